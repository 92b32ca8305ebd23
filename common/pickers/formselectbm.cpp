/*
 * Lets the user pick one code from a code tree. SelectCode creates the form and shows it; OnShow
 * runs Open, which sets up the tree for the kind, opens the kind's statement on the scope's shared
 * Pub dataset and selects the initial node. Each selection passes through TreeClick into the
 * result box, whose text enables OK and is what SelectCode finally returns.
 */
#include "common/pickers/formselectbm.h"

#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

struct TCodeKind {
    char Kind;
    const char* Caption;
    const char* Table;
    const char* CodeField;
    const char* NameField;
};

// Z, J and 2 read the same table and differ in Statement, which limits Z and J by the first
// character of the code. CodeField and NameField must be columns of the kind's statement, since
// Open binds the tree to them.
constexpr TCodeKind CodeKinds[] = {
    {'B', "选择使用部门", "PUBBMXX", "bmdm", "bmmc"},
    {'S', "选择使用状况", "FA_SYZK", "zkdm", "zkmc"},
    {'Z', "选择增加方式", "FA_ZJFS", "zjdm", "zjfs"},
    {'J', "选择减少方式", "FA_ZJFS", "zjdm", "zjfs"},
    {'2', "选择增减方式", "FA_ZJFS", "zjdm", "zjfs"},
    {'F', "选择折旧方法", "FA_ZJFF", "zjffdm", "zjffmc"},
    {'G', "选择固定资产类别", "FA_GDLB", "lbdm", "lbmc"},
    {'X', "选择项目", "GL_Xmzl", "xmdm", "xmmc"},
    {'M', "选择部门", "FA_BMZJ", "bmdm", "bmmc"},
};

// A kind that is not in the table falls back to the first row, so the reference is valid for any
// character.
const TCodeKind& KindOf(char kind) {
    for (const TCodeKind& k : CodeKinds)
        if (k.Kind == kind) return k;
    return CodeKinds[0];
}

}  // namespace

TFormSelectBM::TFormSelectBM(vcl::TComponent* owner, const TPickerScope& scope, char kind,
                             std::string initialCode, bool leafOnly)
    : vcl::TForm(owner),
      scope_(scope),
      kind_(kind),
      initialCode_(std::move(initialCode)),
      leafOnly_(leafOnly) {
    SetName("FormSelectBM");
    SetBorderStyle(vcl::bsToolWindow);
    SetPosition(vcl::poScreenCenter);
    SetCaption(KindOf(kind).Caption);
    SetHelpContext(10014);
    SetClientWidth(300);
    SetClientHeight(380);

    DBTreeBM = vcl::Place<TDBTree>(this, this, "DBTreeBM", 8, 8, 284, 290);
    DBTreeBM->SetReadOnly(true);
    DBTreeBM->OnClick = [this](vcl::TObject*) { TreeClick(); };
    DBTreeBM->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) { TreeClick(); };
    DBTreeBM->OnDblClick = [this](vcl::TObject*) { TreeDblClick(); };

    vcl::PlaceFixedLabel(this, this, "", 8, 313, 40, 18, "结果:");
    EditBM = vcl::Place<vcl::TEdit>(this, this, "EditBM", 50, 310, 242, 22);
    EditBM->SetReadOnly(true);
    // The result box alone governs the button: empty text means there is nothing to choose. The
    // handler uses ButtonOk, created just below, so the text must not change before that.
    EditBM->OnChange = [this](vcl::TObject*) { ButtonOk->SetEnabled(!EditBM->Text().empty()); };

    ButtonOk = vcl::Place<vcl::TButton>(this, this, "ButtonOk", 120, 344, 80, 28, "确定(&O)");
    ButtonOk->SetDefault(true);
    ButtonOk->SetEnabled(false);
    ButtonOk->SetModalResult(vcl::mrOk);
    ButtonCancel =
        vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 212, 344, 80, 28, "取消(&C)");
    ButtonCancel->SetCancel(true);
    ButtonCancel->SetModalResult(vcl::mrCancel);

    OnShow = [this](vcl::TObject*) { Open(); };
}

// source_ is a member and is destroyed before the base class, so the tree is detached here first.
// The handler is cleared before that, so that detaching cannot call TreeClick.
TFormSelectBM::~TFormSelectBM() {
    DBTreeBM->OnChange = nullptr;
    DBTreeBM->SetDataSource(nullptr);
}

std::string TFormSelectBM::Statement() const {
    const TCodeKind& k = KindOf(kind_);
    const std::string company = base::QuotedStr(scope_.CompanyCode);
    switch (kind_) {
        // Codes beginning with 1 are listed for Z and those beginning with 2 for J. Kind 2 goes
        // through the default branch and gets both.
        case 'Z':
        case 'J':
            return std::string("Select * from FA_ZJFS where zjdm like '") +
                   (kind_ == 'Z' ? "1" : "2") + "%' and gsdm=" + company;
        // The names come from the department table. Codes are compared trimmed, because differing
        // padding would otherwise break the join, and both tables are limited to the company so
        // that equal codes elsewhere add no rows.
        case 'M':
            return "select a.bmdm bmdm,b.bmmc bmmc from FA_BMZJ a,PUBBMXX b where "
                   "ltrim(rtrim(a.bmdm))=ltrim(rtrim(b.bmdm)) and a.gsdm=" +
                   company + " and b.gsdm=" + company + " and a.kmdm<>' ' order by bmdm ";
        // Method 5 gives 5-10<0 and becomes '05', while 12 stays '12'; this fits the rule "2" that
        // Open sets for the kind.
        case 'F':
            // The method number as a code of two characters; the company's methods only.
            return "select zjffdm=case when (zjffdm-10)<0 then '0'+convert(char(1),zjffdm) "
                   "else convert(char(2),zjffdm) end, zjffmc from FA_ZJFF where gsdm=" +
                   company + " order by zjffdm";
        default:
            return std::string("Select * from ") + k.Table + " where gsdm=" + company +
                   (kind_ == 'B' ? " order by bmdm" : "");
    }
}

// The tree is detached while its fields and rule change and is attached only after the dataset is
// open, so it is built once with matching settings.
void TFormSelectBM::Open() {
    const TCodeKind& k = KindOf(kind_);
    scope_.Pub->Close();
    DBTreeBM->SetDataSource(nullptr);
    DBTreeBM->SetDataField(k.CodeField);
    DBTreeBM->SetFieldCodeName(k.NameField);
    std::string rule = "1-3";
    if (kind_ == 'B' || kind_ == 'M') rule = scope_.DeptCodeRule;
    if (kind_ == 'F') rule = "2";
    if (kind_ == 'G') rule = scope_.CategoryCodeRule;
    if (kind_ == 'X') rule = scope_.ProjectCodeRule;
    DBTreeBM->SetFieldCodeRule(rule);
    OpenSelect(*scope_.Pub, Statement());
    source_.SetDataSet(scope_.Pub);
    DBTreeBM->SetDataSource(&source_);
    // The handler is off during the first selection, and TreeClick is then called once by hand,
    // which fills the result box whether or not the selection changed.
    const auto change = DBTreeBM->OnChange;
    DBTreeBM->OnChange = nullptr;
    vcl::TTreeNode* node =
        initialCode_.empty() ? DBTreeBM->Items().GetFirstNode() : DBTreeBM->FindNode(initialCode_);
    DBTreeBM->SetSelected(node);
    DBTreeBM->OnChange = change;
    TreeClick();
}

// With leafOnly a node with children empties the result box, which in turn disables OK. Without a
// selected node the box keeps its text.
void TFormSelectBM::TreeClick() {
    vcl::TTreeNode* node = DBTreeBM->Selected();
    if (!node) return;
    EditBM->SetText(leafOnly_ && node->HasChildren() ? "" : node->Text());
}

// Closes the form directly without going through ButtonOk, so it has to repeat the leaf test.
void TFormSelectBM::TreeDblClick() {
    vcl::TTreeNode* node = DBTreeBM->Selected();
    if (!node) return;
    if (leafOnly_ && node->HasChildren()) {
        EditBM->SetText("");
        return;
    }
    EditBM->SetText(node->Text());
    SetModalResult(vcl::mrOk);
}

std::string TFormSelectBM::SelectCode(const TPickerScope& scope, char kind, const std::string& text,
                                      bool leafOnly) {
    // The text "0101 Office" gives the code "0101"; text without a blank is taken whole, and empty
    // text makes Open select the first node.
    TFormSelectBM dialog(nullptr, scope, kind, text.substr(0, text.find(' ')), leafOnly);
    if (dialog.ShowModal() != vcl::mrOk) return {};
    return dialog.EditBM->Text();
}

}  // namespace common
