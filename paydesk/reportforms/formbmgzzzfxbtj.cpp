/*
 * Asks for the department, year and span of runs before the growth analysis opens. Showing the
 * form fills the department tree and the run boxes; the department is checked on leaving its box
 * and again on OK. Only a fully checked OK ends the dialog with mrOk, and the report then reads
 * the boxes while the dialog still exists.
 */
#include "paydesk/reportforms/formbmgzzzfxbtj.h"

#include "paydesk/reportforms/formbmgzzzfxb.h"
#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormBmGzZzFxbTj::TFormBmGzZzFxbTj(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormBmGzZzFxbTj");
    SetCaption("条件--[部门工资增长分析表]");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 360, 160);
    vcl::PlaceFixedLabel(this, this, "LabelBM", 24, 20, 44, 18, "部门：");
    mwComboTreeDept = vcl::Place<common::TmwComboTree>(this, this, "mwComboTreeDept", 72, 16, 250, 24);
    mwComboTreeDept->SetReadOnly(false);
    mwComboTreeDept->Edit()->OnKeyPress = [](vcl::TObject*, char& key) { DigitsOnly(key); };
    mwComboTreeDept->OnEnter = [this](vcl::TObject*) { mwComboTreeDept->Edit()->SelectAll(); };
    mwComboTreeDept->OnExit = [this](vcl::TObject*) {
        // No check while the focus goes to Cancel or Help, so a half-typed code does not bring up
        // a message there.
        if (!Quiet() && FocusTarget() != BitBtnHelp) CheckDepartment();
    };
    const TRunSpanRow row = PlaceRunSpanRow(*this, 52);
    SpinEdityear = row.Year, SpinEditStartCs = row.Start, SpinEditEndCs = row.End;
    // Made after the row is placed, because it takes the three box pointers. It shares the Quiet
    // test, so cancelling silences its checks as well.
    runBoxes_ = std::make_unique<TPayRunBoxes>(SpinEdityear, SpinEditStartCs, SpinEditEndCs);
    runBoxes_->Quiet = [this] { return Quiet(); };
    const TDialogButtons buttons = PlaceDialogButtons(*this, 96, [this] { BitBtnOkClick(); }, 10295);
    BitBtnOk = buttons.Ok, BitBtnCancel = buttons.Cancel, BitBtnHelp = buttons.Help;
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

TFormBmGzZzFxbTj::~TFormBmGzZzFxbTj() = default;

bool TFormBmGzZzFxbTj::Quiet() const {
    // Covers both moments: the focus on its way to Cancel and the focus already there.
    return FocusTarget() == BitBtnCancel || BitBtnCancel->Focused();
}

void TFormBmGzZzFxbTj::FormShow() {
    // Emptied first, as OnShow can come more than once for the same form.
    mwComboTreeDept->Items().Clear();
    reports::FillCodeTreeCombo("BM", *mwComboTreeDept);
    mwComboTreeDept->SetHeight(24);
    // The first four characters serve as the year: "20240531" would give "2024".
    runBoxes_->ShowLastRun(Session().gvYWRQ.substr(0, 4));
}

bool TFormBmGzZzFxbTj::CheckDepartment() {
    return CheckCodeNameBox(*mwComboTreeDept, "BM", "", "没有这样的部门,请重新输入！", Department);
}

void TFormBmGzZzFxbTj::BitBtnOkClick() {
    // A last run of 0 means the year has no run. It is tested first, so the user gets this message
    // and not one about the department or the span.
    if (base::Trimmed(SpinEditEndCs->Text()) == "0") {
        ShowMessageBox("当前工资类别无数据", pmInformation);
        return;
    }
    // The first failing check ends the chain and the dialog stays open for correction.
    if (!CheckDepartment() || !runBoxes_->CheckYear() || !runBoxes_->CheckRuns()) return;
    SetModalResult(vcl::mrOk);
}

void OpenDepartmentGrowthConditions() {
    if (!Session().Right(FunctionRightIndex("(工资)部门工资增长分析表_查阅"))) {
        ShowMessageBox("对不起，您没有查阅部门工资增长分析表的权限。", pmInformation);
        return;
    }
    // The pointer frees the dialog at the end of this function, after OpenDepartmentGrowth has
    // returned, so the report must copy what it needs; its ShowStep does so.
    std::unique_ptr<TFormBmGzZzFxbTj, vcl::FreeDeleter> dialog(new TFormBmGzZzFxbTj(vcl::Application->MainForm()));
    if (dialog->ShowModal() == vcl::mrOk) OpenDepartmentGrowth(*dialog);
}

}  // namespace paydesk
