/*
 * Collects and checks the conditions a payroll report is opened with. FormShow fills the two code
 * trees and the run boxes, the user edits them, and BitBtnOkClick lets the dialog close with mrOk
 * once the boxes have passed their checks. The checks leave their results in the public fields,
 * where the opener reads them after the dialog has closed. CheckCodeNameBox stands apart from the
 * form, because other windows use it for their own code boxes.
 */
#include "paydesk/reportforms/formgzffbtj.h"

#include "common/session/datamodulepubvexo.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/codetrees/codeleveltree.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paycodes.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

using base::Trimmed;

void FocusBox(common::TmwComboTree& box) {
    if (box.Edit()->CanFocus()) box.Edit()->SetFocus();
    box.Edit()->SelectAll();
}

}  // namespace

// Returns true when the box may stay as it is, with the result in `chosen`; an empty Code there
// means no restriction. The pay slip window passes fields of its selection as `chosen`, so a check
// changes that selection directly.
bool CheckCodeNameBox(common::TmwComboTree& box, const std::string& kind, const std::string& all,
                      const std::string& refusal, reports::TCodeName& chosen) {
    // Cleared first, so a refused text leaves no earlier choice behind for the caller.
    chosen = {};
    const std::string text = Trimmed(box.Text());
    if (text.empty() || (!all.empty() && text == all)) return true;
    const reports::TCodeName split = reports::SplitCodeName(text);
    // A text that already has a name part is accepted without a lookup, so its code is not
    // compared with the database here.
    if (!split.Name.empty()) {
        chosen = split;
        return true;
    }
    const reports::TCodeName found = reports::LookupCodeName(kind, split.Code);
    if (found.Code.empty()) {
        ShowMessageBox(refusal, pmInformation);
        FocusBox(box);
        return false;
    }
    // The completed text has a name part, so a second check of the untouched box takes the short
    // way above. A typed "01" whose name is "X" becomes "01 X".
    box.SetText(found.Code + reports::Spaces(1) + found.Name);
    chosen = found;
    return true;
}

TFormGzFfbTj::TFormGzFfbTj(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormGzFfbTj");
    SetCaption("条件");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 400, 196);
    vcl::PlaceFixedLabel(this, this, "LabelDept", 16, 20, 60, 18, "部门");
    mwComboTreeDept = vcl::Place<common::TmwComboTree>(this, this, "mwComboTreeDept", 84, 16, 290, 24);
    mwComboTreeDept->SetReadOnly(false);
    vcl::PlaceFixedLabel(this, this, "LabelSort", 16, 54, 64, 18, "职员类型");
    mwComboTreeSort = vcl::Place<common::TmwComboTree>(this, this, "mwComboTreeSort", 84, 50, 290, 24);
    mwComboTreeSort->SetReadOnly(false);
    mwComboTreeSort->Edit()->OnKeyPress = [](vcl::TObject*, char& key) { DigitsOnly(key); };
    mwComboTreeSort->Edit()->OnEnter = [this](vcl::TObject*) { mwComboTreeSort->Edit()->SelectAll(); };
    // The type is checked on leaving the box, but not when the user is on the way to Cancel;
    // otherwise a half-typed code would raise a refusal and pull the focus back. The department
    // has no such handler and is checked by OK.
    mwComboTreeSort->OnExit = [this](vcl::TObject*) {
        if (!CancelTakesFocus()) EmployeeTypeValid = CheckEmployeeType();
    };
    SpinEditYear = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditYear", 84, 86, 70, 24);
    vcl::PlaceFixedLabel(this, this, "LabelYear", 158, 90, 32, 18, "年第");
    SpinEditStartCS = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditStartCS", 192, 86, 50, 24);
    vcl::PlaceFixedLabel(this, this, "LabelCi1", 246, 90, 16, 18, "次");
    vcl::PlaceFixedLabel(this, this, "LabelZhi", 264, 90, 16, 18, "至");
    SpinEditEndCS = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditEndCS", 284, 86, 50, 24);
    vcl::PlaceFixedLabel(this, this, "LabelCi2", 338, 90, 16, 18, "次");
    runBoxes_ = std::make_unique<TPayRunBoxes>(SpinEditYear, SpinEditStartCS, SpinEditEndCS);
    // The run boxes get the same Cancel test as the employee type box.
    runBoxes_->Quiet = [this] { return CancelTakesFocus(); };

    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 70, 130, 88, 28,
                                            [this] { BitBtnOkClick(); });
    BitBtnOk->SetDefault(true);
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 166, 130, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 262, 130, 88, 28, [this] {
        if (HelpTopic) vcl::Application->HelpContext(HelpTopic);
    });
    data::TCustomRemoteServer* server = TDataModuleClient::Instance().ClientDataSetStaticGart.RemoteServer();
    common::BindToProvider(ClientDataSetBm, server, "ProviderStaticGart");
    common::BindToProvider(ClientDataSetZYLX, server, "ProviderStaticGart");
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

TFormGzFfbTj::~TFormGzFfbTj() = default;

// Looks at both the pending focus target and the present focus, so the answer holds before and
// after Cancel has received it.
bool TFormGzFfbTj::CancelTakesFocus() const {
    return FocusTarget() == BitBtnCancel || BitBtnCancel->Focused();
}

void TFormGzFfbTj::FormShow() {
    const TPaySession& s = Session();
    const reports::TReportScope scope = reports::SessionReportScope();
    // Both trees share one try block: if the departments cannot be read, the employee types are
    // not asked for either. The dialog still opens, and codes can be typed by hand.
    try {
        TDataModuleClient::Select(ClientDataSetBm, reports::CodeTreeSelect(scope, "BM"));
        if (ClientDataSetBm.RecordCount() > 0)
            FillTreeByCodeLevels(mwComboTreeDept->Items(), &ClientDataSetBm, "bmdm", "bmmc", s.gvBMBMFA, "");
        TDataModuleClient::Select(ClientDataSetZYLX, reports::CodeTreeSelect(scope, "ZYLX"));
        if (ClientDataSetZYLX.RecordCount() > 0)
            FillTreeByCodeLevels(mwComboTreeSort->Items(), &ClientDataSetZYLX, "lxdm", "lxmc", s.gvLXFJ, "");
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
    }
    mwComboTreeDept->SetHeight(24);
    mwComboTreeSort->SetHeight(24);
    // The first four characters of the session value are the year, so a text starting "2024" shows
    // the last run of 2024.
    runBoxes_->ShowLastRun(s.gvYWRQ.substr(0, 4));
    // For this key the year and runs stay locked at what ShowLastRun has just put there. ReportKey
    // must therefore be set before the dialog is shown.
    if (ReportKey == "gzbj") {
        SpinEditYear->SetEnabled(false);
        SpinEditStartCS->SetEnabled(false);
        SpinEditEndCS->SetEnabled(false);
    }
    if (mwComboTreeDept->Edit()->CanFocus()) mwComboTreeDept->Edit()->SetFocus();
}

bool TFormGzFfbTj::CheckDepartment() {
    DepartmentValid = CheckCodeNameBox(*mwComboTreeDept, "BM", "", "没有这样的部门,请重新输入！", Department);
    return DepartmentValid;
}

bool TFormGzFfbTj::CheckEmployeeType() {
    EmployeeTypeValid =
        CheckCodeNameBox(*mwComboTreeSort, "ZYLB", "", "没有这样的职员类别,请重新输入！", EmployeeType);
    return EmployeeTypeValid;
}

void TFormGzFfbTj::BitBtnOkClick() {
    // An end run of 0 is answered first, before the codes are looked up, since there is then no
    // pay run to report on.
    if (Trimmed(SpinEditEndCS->Text()) == "0") {
        ShowMessageBox("当前工资类别无数据", pmInformation);
        return;
    }
    // The checks stop at the first failure, so the user gets one refusal at a time and the dialog
    // stays open.
    if (!CheckDepartment() || !CheckEmployeeType()) return;
    if (!runBoxes_->CheckYear() || !runBoxes_->CheckRuns()) return;
    SetModalResult(vcl::mrOk);
}

}  // namespace paydesk
