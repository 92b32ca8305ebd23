/*
 * Lists the company's voucher types in a grid and turns the one chosen into the short name kept in
 * the session. Edit1 alone carries the choice: RowClicked copies the grid's row into it, or the
 * user types a code, and ChosenShortName parses its text again once the dialog has closed. The
 * short name therefore comes from a second query, not from the grid, which loads code and name
 * only.
 */
#include "assetdesk/vouchers/formselectpzlx.h"

#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

TformSelectPZLX::TformSelectPZLX(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("formSelectPZLX");
    SetCaption("凭证类型");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(320);
    SetClientHeight(300);
    vcl::PlaceLabel(this, this, 8, 12, "凭证类型：");
    Edit1 = vcl::Place<vcl::TEdit>(this, this, "Edit1", 76, 8, 236, 22);
    vcl::PlaceLabel(this, this, 8, 40, "凭证类型列表");
    common::BindToProvider(ClientDataSetPZLX,
                           TDMClientPUB::Instance().ClientDataSetPub.RemoteServer(),
                           "ProviderTempBrel");
    source_.SetDataSet(&ClientDataSetPZLX);
    DBGrid1 = vcl::Place<common::TTHDBGrid>(this, this, "DBGrid1", 8, 58, 304, 196);
    DBGrid1->SetReadOnly(true);
    for (auto [field, caption] : {std::pair{"pzlxdm", "凭证类型代码"},
                                  std::pair{"pzlxmc", "凭证类型名称"}}) {
        common::TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(caption);
        column->SetWidth(140);
    }
    DBGrid1->OnCellClick = [this](common::TColumn*) { RowClicked(); };
    // A double click or Enter on a listed type takes it and confirms.
    DBGrid1->OnDblClick = [this](vcl::TObject*) { RowChosen(); };
    DBGrid1->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key != vcl::VK_RETURN) return;
        // Zeroing the key uses Enter up here, so the grid does not act on it as well.
        key = 0;
        RowChosen();
    };
    BitBtnOk = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOk", 136, 264, 84, 28, "确定");
    BitBtnOk->SetDefault(true);
    BitBtnOk->OnClick = [this](vcl::TObject*) {
        if (!Edit1->Text().empty()) SetModalResult(vcl::mrOk);
    };
    BitBtnReturn = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnReturn", 228, 264, 84, 28, "返回");
    BitBtnReturn->SetCancel(true);
    BitBtnReturn->SetModalResult(vcl::mrCancel);
    // A failed load only warns. The dialog still opens with an empty grid, and a code can be typed
    // into Edit1.
    try {
        ClientDataSetPZLX.SetData(ClientDataSetPZLX.DataRequest(data::Variant(
            "select pzlxdm, pzlxmc from GL_PZLX where gsdm=" +
            base::QuotedStr(Session().GszCompanyCode))));
    } catch (const base::Exception&) {
        vcl::MessageDlg("不能连接数据库，请检查或与系统管理员联系", vcl::mtWarning, {vcl::mbYes});
    }
    DBGrid1->SetDataSource(&source_);
}

// The member source_ is destroyed before the base class TForm, so the grid has to let go of it
// first.
TformSelectPZLX::~TformSelectPZLX() { DBGrid1->SetDataSource(nullptr); }

void TformSelectPZLX::RowClicked() {
    if (!ClientDataSetPZLX.Active() || ClientDataSetPZLX.IsEmpty()) return;
    Edit1->SetText(common::FieldText(ClientDataSetPZLX, "pzlxdm") + " " +
                   common::FieldText(ClientDataSetPZLX, "pzlxmc"));
}

void TformSelectPZLX::RowChosen() {
    RowClicked();
    // Going through the button keeps its test for empty text: with no row to copy and nothing
    // typed, the dialog stays open.
    BitBtnOk->Click();
}

std::string TformSelectPZLX::ChosenShortName() const {
    // A code typed alone is the code as well as one followed by its name.
    const std::string text = common::Trimmed(Edit1->Text());
    // Without a blank, find gives npos and substr takes the whole text, so "01" and "01 ABC" both
    // give "01".
    const std::string code = base::GbkLeft(common::Trimmed(text.substr(0, text.find(' '))), 4);
    if (code.empty()) return {};
    // The code's short name is the prefix; the preset type has equal code and short name.
    try {
        data::TClientDataSet& row = TDMClientPUB::Instance().Query(
            "select pzlxjc from GL_PZLX where gsdm=" + base::QuotedStr(Session().GszCompanyCode) +
            " and pzlxdm=" + base::QuotedStr(code));
        // The short name is copied out before Close because row refers to the data module's own
        // query, not to a data set of this method.
        const std::string shortName = row.IsEmpty() ? std::string() : common::FieldText(row, "pzlxjc");
        row.Close();
        return shortName;
    } catch (const base::Exception&) {
        return {};
    }
}

bool SelectVoucherType() {
    TformSelectPZLX dialog(nullptr);
    if (dialog.ShowModal() != vcl::mrOk) return false;
    Session().FszVoucherTypeName = base::GbkLeft(dialog.ChosenShortName(), 4);
    return true;
}

}  // namespace assetdesk
