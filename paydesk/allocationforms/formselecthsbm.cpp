/*
 * Keeps a single department dialog alive between openings, so that its ticks and the confirmed
 * choice outlast each showing. The tree is loaded on the first show and clicks change the ticks;
 * OK stores the ticked departments both as quoted text and as plain codes, then has the allocation
 * window rebuilt. Departments hands the codes out, or nothing before the first OK. The dialog has
 * no owner, so it lives until DropAccountingDepartmentChoice frees it.
 */
#include "paydesk/allocationforms/formselecthsbm.h"

#include "common/session/datamodulepubvexo.h"
#include "paydesk/allocationforms/allocationopeners.h"
#include "paydesk/codetrees/codeleveltree.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paycodes.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/codetrees/ticktree.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/application.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* DatabaseFailure =
    "操作数据库出错！可能是因为汇总数据项目太多引起的，请尝试只选择必要的项目进行汇总.";
// Stored when OK is pressed with nothing ticked. An empty DepartmentChoice already means "not
// confirmed yet", so this case needs a text of its own.
constexpr const char* NoDepartment = "-100,-200";

// Returns a reference to the static pointer, so the functions below can both set and clear it.
TFormSelectHSBM*& Dialog() {
    static TFormSelectHSBM* dialog = nullptr;
    return dialog;
}

}  // namespace

TFormSelectHSBM::TFormSelectHSBM(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSelectHSBM");
    SetCaption("核算部门选择");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(10014);
    SetBounds(0, 0, 360, 420);
    fcTreeViewDept = vcl::Place<vcl::TTreeView>(this, this, "fcTreeViewDept", 8, 8, 340, 330);
    auto* boxes = new vcl::TImageList(this);
    boxes->SetName("ImageListTicks");
    DrawTickBoxes(*boxes);
    fcTreeViewDept->SetImages(boxes);
    // The node captions must not be edited, because the department codes are later read back from
    // their text.
    fcTreeViewDept->SetReadOnly(true);
    fcTreeViewDept->OnClick = [this](vcl::TObject*) {
        if (vcl::TTreeNode* node = fcTreeViewDept->Selected()) ToggleTick(node);
    };
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 40, 350, 88, 28, [this] { BitBtnOkClick(); });
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&X)", 136, 350, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 232, 350, 88, 28,
                                              [] { vcl::Application->HelpContext(10014); });
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

void TFormSelectHSBM::FormShow() {
    // Later shows keep the tree as it is; filling it again would lose the ticks.
    if (Loaded) return;
    Loaded = true;
    const TPaySession& s = Session();
    std::string where = " where gsdm = " + base::QuotedStr(s.gvGSDM);
    if (const std::string rights = BuildRightsFilter("0", "bmdm"); !rights.empty()) where += " and " + rights;
    data::TClientDataSet departments;
    common::BindToProvider(departments, TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                           "ProviderStaticGart");
    try {
        // Sorting by bmdm puts a code before the longer codes that begin with it, 01 before 0102,
        // so parents come ahead of their children.
        TDataModuleClient::Select(departments, "select bmdm, bmmc from PubBmxx" + where + " order by bmdm");
    } catch (const base::Exception&) {
        ShowMessageBox(DatabaseFailure, pmInformation);
        return;
    }
    FillTreeByCodeLevels(fcTreeViewDept->Items(), &departments, "bmdm", "bmmc", s.gvBMBMFA, "部门目录");
    departments.Close();
    for (vcl::TTreeNode* node = fcTreeViewDept->Items().GetFirstNode(); node; node = node->GetNext())
        SetTick(node, false);
}

void TFormSelectHSBM::ToggleTick(vcl::TTreeNode* node) {
    // The qualified name is needed: a plain ToggleTick would find this member again and recurse
    // without end.
    paydesk::ToggleTick(node);
}

std::string TFormSelectHSBM::ChosenDepartments() const {
    std::string chosen;
    for (vcl::TTreeNode* node = fcTreeViewDept->Items().GetFirstNode(); node; node = node->GetNext()) {
        if (!node->Parent() || !Ticked(node)) continue;  // the root names no department
        // The code is the node text up to its first blank, so "0102 Sales" gives 0102; ticking 01
        // and 0102 yields '01','0102'. A text without a blank is taken whole.
        const std::string code = node->Text().substr(0, node->Text().find(' '));
        chosen += (chosen.empty() ? "" : ",") + base::QuotedStr(code);
    }
    return chosen;
}

void TFormSelectHSBM::BitBtnOkClick() {
    const std::string chosen(base::Trim(ChosenDepartments()));
    DepartmentChoice = chosen.empty() ? NoDepartment : chosen;
    // The codes are collected with the same test as in ChosenDepartments, so both forms name the
    // same departments. Change the two together.
    codes_.clear();
    for (vcl::TTreeNode* node = fcTreeViewDept->Items().GetFirstNode(); node; node = node->GetNext())
        if (node->Parent() && Ticked(node)) codes_.push_back(node->Text().substr(0, node->Text().find(' ')));
    SetModalResult(vcl::mrOk);
    // The rebuild comes last, when both forms of the choice are stored and can be read through
    // AccountingDepartmentChoice.
    RebuildCostAllocation();
}

std::optional<std::vector<std::string>> TFormSelectHSBM::Departments() const {
    // Unset means that no choice was confirmed; an empty vector means that OK was pressed with no
    // department ticked. Callers must keep the two apart.
    if (DepartmentChoice.empty()) return std::nullopt;
    return codes_;
}

TFormSelectHSBM* AccountingDepartmentChoice() { return Dialog(); }

void OpenAccountingDepartmentChoice() {
    if (!Dialog()) Dialog() = new TFormSelectHSBM(nullptr);
    Dialog()->ShowModal();
}

void DropAccountingDepartmentChoice() {
    if (!Dialog()) return;
    vcl::Free(Dialog());
    // Clearing the pointer makes a second drop harmless and lets the next opening create a fresh
    // dialog with no choice.
    Dialog() = nullptr;
}

}  // namespace paydesk
