/*
 * Finds cards of the company by one card item and a value, and hands the asset code of the clicked
 * row back to the caller. FindCard shows the dialog modally; FormShow fills the item list,
 * FindClick checks the value against the item's type and runs the query, and CellClick copies code
 * and name into Edit1. That text is the only carrier of the choice: 确定 closes the dialog only when
 * it is filled, and FindCard cuts the code out of it. Database errors show no message.
 */
#include "assetdesk/register/formkpfind.h"

#include "assetdesk/cards/cardcolumns.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "common/controls/thdbgrid.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormKPFind::TFormKPFind(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormKPFind");
    SetCaption("卡片查找");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(330);
    SetClientHeight(330);
    common::BindToProvider(ClientDataSetData, &TDataModuleConnect::Instance().Connection(),
                           "ProviderTempBrel");
    source_.SetDataSet(&ClientDataSetData);

    auto label = [this](vcl::TWinControl* parent, const char* caption, int left, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(parent);
        l->SetCaption(caption);
        l->SetBounds(left, top, 80, 18);
    };
    label(this, "固定资产：", 8, 12);
    Edit1 = new vcl::TEdit(this);
    Edit1->SetName("Edit1");
    Edit1->SetParent(this);
    Edit1->SetBounds(78, 8, 244, 22);
    Edit1->SetReadOnly(true);
    GroupBox1 = new vcl::TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetCaption(" 查找条件 ");
    GroupBox1->SetBounds(8, 36, 314, 80);
    label(GroupBox1, "查找项目：", 8, 22);
    ComboBoxXM = new vcl::TComboBox(this);
    ComboBoxXM->SetName("ComboBoxXM");
    ComboBoxXM->SetParent(GroupBox1);
    ComboBoxXM->SetStyle(vcl::csDropDownList);
    ComboBoxXM->SetBounds(78, 18, 140, 22);
    CheckBox1 = new vcl::TCheckBox(this);
    CheckBox1->SetName("CheckBox1");
    CheckBox1->SetParent(GroupBox1);
    CheckBox1->SetCaption("模糊查找");
    CheckBox1->SetBounds(226, 20, 84, 18);
    label(GroupBox1, "值：", 8, 52);
    EditValue = new vcl::TEdit(this);
    EditValue->SetName("EditValue");
    EditValue->SetParent(GroupBox1);
    EditValue->SetBounds(78, 48, 140, 22);
    Buttonfind = new vcl::TButton(this);
    Buttonfind->SetName("Buttonfind");
    Buttonfind->SetParent(GroupBox1);
    Buttonfind->SetCaption("查找");
    Buttonfind->SetBounds(226, 46, 75, 25);
    Buttonfind->OnClick = [this](vcl::TObject*) { FindClick(); };

    THDBGrid1 = new common::TTHDBGrid(this);
    THDBGrid1->SetName("THDBGrid1");
    THDBGrid1->SetParent(this);
    THDBGrid1->SetBounds(8, 122, 314, 166);
    THDBGrid1->SetReadOnly(true);
    for (auto [field, caption, width] : {std::tuple{"kpbh", "卡片编号", 77},
                                         {"gddm", "固定资产代码", 114},
                                         {"gdmc", "固定资产名称", 103}}) {
        common::TColumn* column = THDBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(caption);
        column->SetWidth(width);
    }
    THDBGrid1->SetDataSource(&source_);
    THDBGrid1->OnCellClick = [this](common::TColumn*) { CellClick(); };

    Button1 = new vcl::TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetCaption("确定");
    Button1->SetBounds(160, 298, 75, 25);
    Button1->OnClick = [this](vcl::TObject*) {
        if (!Edit1->Text().empty()) SetModalResult(vcl::mrOk);
    };
    Button2 = new vcl::TButton(this);
    Button2->SetName("Button2");
    Button2->SetParent(this);
    Button2->SetCaption("返回");
    Button2->SetBounds(246, 298, 75, 25);
    Button2->OnClick = [this](vcl::TObject*) { SetModalResult(vcl::mrCancel); };
    OnShow = [this](vcl::TObject*) { FormShow(); };
}

TFormKPFind::~TFormKPFind() {
    // The grid is freed by the base class after the member source_ is gone, so the link is cut
    // first.
    THDBGrid1->SetDataSource(nullptr);
}

void TFormKPFind::FormShow() {
    try {
        items_ = ReadCardItems(cards_.Context());
    } catch (const base::EDatabaseError&) {
        // Without items the combo box stays empty, and FindClick then stops at its first check.
        items_.clear();
    }
    // The company code is not offered, because the query in FindClick carries its own company
    // condition. Names are added without clearing the box, which works because FindCard builds a
    // new form for each call.
    for (const TCardItemRow& item : items_)
        if (!base::SameText(item.fname, "gsdm")) ComboBoxXM->Items().Add(item.name);
}

void TFormKPFind::FindClick() {
    auto warn = [](const std::string& text) {
        vcl::MessageDlg(text, vcl::mtWarning, {vcl::mbYes});
    };
    const std::string name = ComboBoxXM->Text();
    if (name.empty()) {
        warn("请选择查询的卡片项目");
        return;
    }
    const TCardItemRow* item = nullptr;
    // The box holds only names, so the item is looked up by name; of two equal names the later row
    // wins.
    for (const TCardItemRow& row : items_)
        if (row.name == name) item = &row;
    if (!item) return;
    const std::string value = EditValue->Text();
    const bool numeric = item->ftype == "N" || item->ftype == "I";
    if (item->ftype == "N") {
        double number;
        if (!base::TryStrToFloat(value, number)) return warn("查询值应为实数类型,请重新输入");
    } else if (item->ftype == "I") {
        std::int64_t number;
        if (!base::TryStrToInt64(value, number)) return warn("查询值应为整数,请重新输入");
    } else if (item->ftype == "D") {
        if (base::GbkLength(value) > 8) return warn("日期的长度不能大于8,请重新输入");
    } else if (item->ftype == "C") {
        if (static_cast<int>(base::GbkLength(value)) > item->flen)
            return warn("该卡片项目的最大长度为" + base::IntToStr(item->flen) + ",请重新输入");
    } else {
        // An item of another type ends the search without a message or a query.
        return;
    }
    const vcl::TCursor cursor = vcl::Screen->Cursor();
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // Puts the earlier cursor back on every way out, exceptions included.
    struct TRestore {
        vcl::TCursor cursor;
        ~TRestore() { vcl::Screen->SetCursor(cursor); }
    } restore{cursor};
    try {
        TCardContext context = cards_.Context();
        const std::string column = TCardColumns(context).Column(item->fname);
        std::string condition;
        // The ticked box is tested first and gives a prefix match whatever the type: 12 becomes
        // like '12%', which finds 120 but not 312. In an exact search a number is parsed and
        // written out again, so 007 is sent as 7 without quotes, while other values go quoted as
        // typed.
        if (CheckBox1->Checked())
            condition = column + " like " + bde::QuotedStr(LikeLiteral(value) + "%");
        else if (numeric)
            condition = column + "=" + base::FloatToStr(base::StrToFloat(value));
        else
            condition = column + "=" + bde::QuotedStr(value);
        const std::string sql =
            "select kpbh, gddm, gdmc from FA_KP where " + context.Company() + " and " + condition;
        // The old rows are closed only once the new ones have arrived, so a failed query leaves
        // the grid filled.
        data::Variant rows = ClientDataSetData.DataRequest(data::Variant(sql));
        ClientDataSetData.Close();
        ClientDataSetData.SetData(rows);
    } catch (const base::EDatabaseError&) {
        // The grid keeps what it showed.
    }
}

void TFormKPFind::CellClick() {
    // A click before the first search or on an empty result must not fill Edit1, since 确定 takes
    // any text there as a choice.
    if (!ClientDataSetData.Active() || ClientDataSetData.RecordCount() == 0) return;
    // The blank between code and name is what FindCard splits on. A later search does not clear
    // this text, so the card clicked last stays chosen.
    Edit1->SetText(common::FieldText(ClientDataSetData, "gddm") + " " +
                   common::FieldText(ClientDataSetData, "gdmc"));
}

std::string FindCard() {
    TFormKPFind form(nullptr);
    if (form.ShowModal() != vcl::mrOk) return {};
    const std::string text = form.Edit1->Text();
    // Cuts at the first blank, so "A01 Lathe 2" gives A01; this relies on codes that hold no blank
    // themselves.
    const std::size_t blank = text.find(' ');
    return blank == std::string::npos ? std::string() : text.substr(0, blank);
}

}  // namespace assetdesk
