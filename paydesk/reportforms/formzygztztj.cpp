/*
 * Asks for the employee and year of the wage ledger and opens it. OpenEmployeeLedgerConditions
 * checks the operator's right, runs the dialog modally and, on OK alone, passes the dialog itself
 * on to the ledger. Entries are checked as the operator leaves a box, except on his way to Cancel,
 * and OK checks employee and year once more because a box may never have been entered. The checks
 * write the code and name they found back into the boxes, so the ledger reads corrected text.
 */
#include "paydesk/reportforms/formzygztztj.h"

#include <memory>

#include "common/pickers/formtreeselectdm.h"
#include "paydesk/reportforms/formselectzy.h"
#include "paydesk/reportforms/formzygztz.h"
#include "paydesk/reportforms/payrunboxes.h"
#include "paydesk/reports/employeeledger.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormZyGzTzTj::TFormZyGzTzTj(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormZyGzTzTj");
    SetCaption("条件--[职员工资台帐]");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 360, 230);
    const auto edit = [this](const char* name, const char* label, int top) {
        // The label's name is "Label" plus the box's name, which keeps component names distinct
        // within the form.
        vcl::PlaceFixedLabel(this, this, (std::string("Label") + name).c_str(), 24, top + 4, 60, 18, label);
        return vcl::Place<vcl::TComboEdit>(this, this, name, 90, top, 200, 24);
    };
    SMaskEditBMDM = edit("SMaskEditBMDM", "部门：", 16);
    WEditbm = edit("WEditbm", "职员编码：", 50);
    WEditXM = edit("WEditXM", "职员姓名：", 84);
    SpinEdityear = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEdityear", 90, 118, 70, 24);
    vcl::PlaceFixedLabel(this, this, "LabelYear", 164, 122, 20, 18, "年");
    SetUpYearBox(*SpinEdityear, [this] { BitBtnOkClick(); });
    SpinEdityear->OnExit = [this](vcl::TObject*) {
        if (!Quiet()) reports::CheckReportYear(*SpinEdityear);
    };
    SMaskEditBMDM->OnButtonClick = [this](vcl::TObject*) {
        common::TPickerScope scope = common::GLPickerScope();
        scope.Payroll = true;
        scope.CompanyCode = Session().gvGSDM;
        scope.DeptCodeRule = Session().gvBMBMFA;
        const std::string chosen = common::TFormTreeSelectDM::SelectFromCodeTree(scope, "slBM", "", "");
        // An empty result leaves the department already entered in place.
        if (!chosen.empty()) SMaskEditBMDM->SetText(chosen);
    };
    SMaskEditBMDM->OnExit = [this](vcl::TObject*) { SMaskEditBMDMExit(); };
    for (vcl::TComboEdit* box : {WEditbm, WEditXM}) {
        box->OnButtonClick = [this](vcl::TObject*) { PickEmployeeInDepartment(); };
        box->OnExit = [this](vcl::TObject*) {
            if (!Quiet()) CheckLedgerEmployee();
        };
    }
    const TDialogButtons buttons = PlaceDialogButtons(*this, 160, [this] { BitBtnOkClick(); }, 10225);
    BitBtnOk = buttons.Ok, BitBtnCancel = buttons.Cancel, BitBtnHelp = buttons.Help;
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

bool TFormZyGzTzTj::Quiet() const {
    // True when the focus is on Cancel or moving there. Without this test the exit checks would
    // raise messages at an operator who only wants to leave.
    return FocusTarget() == BitBtnCancel || BitBtnCancel->Focused();
}

void TFormZyGzTzTj::FormShow() {
    // The first four characters of the session's date are passed as the year, so "2024-05-31"
    // gives "2024".
    ShowPayYears(*SpinEdityear, Session().gvYWRQ.substr(0, 4));
}

void TFormZyGzTzTj::SMaskEditBMDMExit() {
    const std::string text = base::Trimmed(SMaskEditBMDM->Text());
    if (text.empty() || Quiet()) return;
    // The text may be a bare code or the "code name" form written below, so leaving the box a
    // second time finds the same department again.
    const reports::TCodeName dept = reports::LookupCodeName("BM", reports::SplitCodeName(text).Code);
    if (!dept.Code.empty()) {
        SMaskEditBMDM->SetText(dept.Code + " " + dept.Name);
        return;
    }
    ShowMessageBox("所输入的部门代码不存在或不是明细代码！！", pmWarning);
    // The box is emptied before it takes the focus back, so the next exit passes the test for
    // empty text and the operator is not caught in it.
    SMaskEditBMDM->SetText("");
    SMaskEditBMDM->SetFocus();
}

void TFormZyGzTzTj::PickEmployeeInDepartment() {
    const std::string text = base::Trimmed(SMaskEditBMDM->Text());
    std::string dept;
    // The picker is given the department's name. "0101 Office" yields "Office" from the text
    // itself, while a bare code has to be looked up.
    if (const std::size_t blank = text.find(' '); blank != std::string::npos)
        dept = base::Trimmed(text.substr(blank + 1));
    else if (!text.empty())
        dept = reports::LookupCodeName("BM", text).Name;
    std::string code, name, type;
    SelectEmployee(code, name, type, dept);
    // Kept after the picker has run, so it holds the department as the picker left it.
    // OpenEmployeeLedger reads it for a new window.
    PickedDept = dept;
    WEditbm->SetText(code);
    WEditXM->SetText(name);
}

bool TFormZyGzTzTj::CheckLedgerEmployee() {
    const std::string code = base::Trimmed(WEditbm->Text());
    const std::string text = code.empty() ? base::Trimmed(WEditXM->Text()) : code;
    // Empty boxes fail without a message, since this also runs when the operator merely passes
    // through them.
    if (text.empty()) return false;
    std::optional<reports::TLedgerEmployee> found;
    try {
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        found = reports::FindLedgerEmployee(db, reports::SessionReportScope(), !code.empty(), text);
        if (!found) ShowMessageBox("对不起，没有这样的职员或你无权查看该职员数据，请重新输入。", pmInformation);
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
    }
    // After a failed search or a database error found is empty, so both boxes are cleared and the
    // result is false.
    WEditbm->SetText(found ? found->Code : "");
    WEditXM->SetText(found ? found->Name : "");
    return found.has_value();
}

void TFormZyGzTzTj::BitBtnOkClick() {
    // A maximum of 0 means that the year box has no years to offer, so this is tested before the
    // employee and the year.
    if (SpinEdityear->MaxValue() == 0) {
        ShowMessageBox("当前工资类别无数据", pmInformation);
        return;
    }
    if (!CheckLedgerEmployee()) {
        WEditbm->SetFocus();
        return;
    }
    if (!reports::CheckReportYear(*SpinEdityear)) return;
    // Reached only when all checks have passed; it closes the dialog and lets the caller open the
    // ledger.
    SetModalResult(vcl::mrOk);
}

void OpenEmployeeLedgerConditions() {
    if (!Session().Right(FunctionRightIndex("(工资)职员工资台帐_查阅"))) {
        ShowMessageBox("对不起，您没有查阅职员工资台账的权限。", pmInformation);
        return;
    }
    // The dialog lives until the end of the function, because OpenEmployeeLedger still reads its
    // boxes after it has closed.
    std::unique_ptr<TFormZyGzTzTj, vcl::FreeDeleter> dialog(new TFormZyGzTzTj(vcl::Application->MainForm()));
    if (dialog->ShowModal() == vcl::mrOk) OpenEmployeeLedger(*dialog);
}

}  // namespace paydesk
