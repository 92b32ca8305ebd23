/*
 * Asks the user which cards to print and turns the dialog's controls into a TCardPrintChoice. The
 * constructor builds the controls, sets default dates from the session and loads the department
 * and category rows; showing the form fills the two tree boxes from those rows. AskCardPrintRange
 * runs the dialog modally and reads the controls after OK. The root texts of the tree boxes link
 * these steps, since they stand for no restriction.
 */
#include "assetdesk/cardforms/formkprange.h"

#include "assetdesk/codes/codetreefill.h"
#include "assetdesk/codetables/categoryrows.h"
#include "assetdesk/codetables/departmentstaff.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/mwcombotree.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/datetime.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// The code of a tree box's text "code name", none for its root text.
std::string CodeOf(const std::string& text, const char* all) {
    // The code ends at the first space: "0102 设备" gives "0102". Text without a space is taken
    // whole, because substr accepts npos as its length.
    if (text.empty() || text == all) return {};
    return text.substr(0, text.find(' '));
}

}  // namespace

TFormKPRange::TFormKPRange(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormKPRange");
    SetCaption("卡片打印范围");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(340);
    SetClientHeight(190);
    auto label = [this](const char* caption, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(10, top + 3, 90, 18);
    };
    auto picker = [this](const char* name, int left) {
        auto* p = new vcl::TDateTimePicker(this);
        p->SetName(name);
        p->SetParent(this);
        p->SetBounds(left, 10, 110, 22);
        p->OnExit = [this](vcl::TObject*) { CheckCardPrintRange(); };
        return p;
    };
    auto spin = [this](const char* name, int left) {
        auto* s = new vcl::TSpinEdit(this);
        s->SetName(name);
        s->SetParent(this);
        s->SetMinValue(0);
        s->SetMaxValue(999999999);
        s->SetValue(0);
        s->SetBounds(left, 42, 110, 22);
        s->OnExit = [this](vcl::TObject*) { CheckCardPrintRange(); };
        return s;
    };
    auto tree = [this](const char* name, const char* text, int top) {
        auto* t = new common::TmwComboTree(this);
        t->SetName(name);
        t->SetParent(this);
        t->SetBounds(100, top, 230, 22);
        t->SetText(text);
        return t;
    };
    label("期间:", 10);
    DateTimePickerBegin = picker("DateTimePickerBegin", 100);
    DateTimePickerEnd = picker("DateTimePickerEnd", 220);
    label("卡片号:", 42);
    SpinEditBegin = spin("SpinEditBegin", 100);
    SpinEditEnd = spin("SpinEditEnd", 220);
    label("所属部门:", 74);
    // This text must equal the root passed in FormShow and the one compared in AskCardPrintRange.
    // If one differed, CodeOf would return the root text itself as a department code; the same
    // holds for the category box.
    mwComboTreeBM = tree("mwComboTreeBM", "所有部门", 74);
    label("固定资产类别:", 106);
    mwComboTreeLB = tree("mwComboTreeLB", "所有类别", 106);
    Button1 = new vcl::TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetCaption("确定(&O)");
    Button1->SetBounds(160, 150, 80, 26);
    Button1->OnClick = [this](vcl::TObject*) { SetModalResult(vcl::mrOk); };
    Button2 = new vcl::TButton(this);
    Button2->SetName("Button2");
    Button2->SetParent(this);
    Button2->SetCaption("取消(&C)");
    Button2->SetBounds(250, 150, 80, 26);
    Button2->OnClick = [this](vcl::TObject*) { SetModalResult(vcl::mrCancel); };

    const TAssetSession& s = Session();
    DateTimePickerEnd->SetDate(base::YmdToDate(s.GszBusinessDate));
    // The default period runs from the first of the business month to the business date: 20240315
    // gives 20240301 to 20240315.
    DateTimePickerBegin->SetDate(base::YmdToDate(s.GszBusinessDate.substr(0, 6) + "01"));
    multitier::TSocketConnection* connection = &TDataModuleConnect::Instance().Connection();
    // Sends the SQL text through the provider and loads the returned packet into the given
    // dataset, which stays filled for FormShow.
    auto read = [&](data::TClientDataSet& rows, const std::string& sql) {
        common::BindToProvider(rows, connection, "ProviderStaticPUB");
        data::Variant packet = rows.DataRequest(data::Variant(sql));
        rows.SetData(packet);
    };
    read(ClientDataSetKPRangeBM, DepartmentNamesSelect(s.GszCompanyCode));
    read(ClientDataSetKPRangeLB, CategoryNamesSelect(s.GszCompanyCode));
    OnShow = [this](vcl::TObject*) { FormShow(); };
}

void TFormKPRange::FormShow() {
    const TAssetSession& s = Session();
    auto fill = [](common::TmwComboTree* box, data::TDataSet& rows, const char* code,
                   const char* name, const std::string& rule, const char* root) {
        // Cleared first, so that showing the form again doesn't add the same nodes twice.
        box->Items().Clear();
        FillCodeTree(box->Items(), &rows, code, name, rule, root);
        // Opens the root one level; false leaves the deeper branches closed.
        if (vcl::TTreeNode* first = box->Items().GetFirstNode()) first->Expand(false);
    };
    fill(mwComboTreeBM, ClientDataSetKPRangeBM, "bmdm", "bmmc", s.GszDeptCodeRule, "所有部门");
    fill(mwComboTreeLB, ClientDataSetKPRangeLB, "lbdm", "lbmc", s.FszCategoryCodeRule, "所有类别");
}

// Runs when focus leaves one of the two date or two number boxes. Both tests are made each time,
// so two messages can follow one exit. Equal ends pass, and a first number of 0 skips the number
// test.
void TFormKPRange::CheckCardPrintRange() {
    if (DateTimePickerEnd->Date() < DateTimePickerBegin->Date())
        vcl::ShowMessage("期间范围必须保证结束日期大于开始日期。");
    if (SpinEditBegin->Value() > 0 && SpinEditEnd->Value() < SpinEditBegin->Value())
        vcl::ShowMessage("卡片号范围必须保证结束号大于开始号。");
}

bool AskCardPrintRange(TCardPrintChoice& choice) {
    // The form is a local object without an owner, so its controls must be read before this
    // function returns and destroys it.
    TFormKPRange form(nullptr);
    if (form.ShowModal() != vcl::mrOk) return false;
    choice.FromDate = base::DateToYmd(form.DateTimePickerBegin->Date());
    choice.ToDate = base::DateToYmd(form.DateTimePickerEnd->Date());
    choice.FirstCard = form.SpinEditBegin->Value();
    choice.LastCard = form.SpinEditEnd->Value();
    choice.DepartmentCode = CodeOf(form.mwComboTreeBM->Text(), "所有部门");
    choice.CategoryCode = CodeOf(form.mwComboTreeLB->Text(), "所有类别");
    return true;
}

}  // namespace assetdesk
