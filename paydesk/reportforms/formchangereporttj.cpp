/*
 * Asks for the conditions of a change report and closes with mrOk once they pass their checks. The
 * constructor builds the item box or the department box depending on the report and leaves the
 * other pointer null; the later methods test these pointers rather than the report kind. FormShow
 * fills the boxes from the pay data at each showing. The checks run when a box is left and again
 * on OK, and they leave their results in FieldName and Department for the caller.
 */
#include "paydesk/reportforms/formchangereporttj.h"

#include <cstdlib>

#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reportforms/payrunboxes.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormChangeReportTj::TFormChangeReportTj(vcl::TComponent* owner, reports::TChangeReport report,
                                         const std::string& name, const std::string& title, int helpContext)
    : vcl::TForm(owner), Report(report) {
    SetName(name);
    SetCaption("条件--[" + title + "]");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetHelpContext(10265);
    const bool extra = report != reports::TChangeReport::StaffChange;
    // An item or department box takes the first line, so the year line moves from 20 to 52. The
    // buttons and the height are offsets from it: the dialog is 160 high with the extra line and
    // 128 without.
    const int top = extra ? 52 : 20;
    SetBounds(0, 0, 360, top + 108);
    if (report == reports::TChangeReport::WageChange) {
        vcl::PlaceFixedLabel(this, this, "LabelXMMC", 24, 20, 72, 18, "项目名称：");
        ComboBoxXMmc = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxXMmc", 98, 16, 200, 24);
        ComboBoxXMmc->OnExit = [this](vcl::TObject*) {
            if (!Quiet()) CheckItem();
        };
    } else if (report == reports::TChangeReport::SummaryChange) {
        vcl::PlaceFixedLabel(this, this, "LabelBM", 24, 20, 72, 18, "部门名称：");
        mwComboTreeDept = vcl::Place<common::TmwComboTree>(this, this, "mwComboTreeDept", 98, 16, 220, 24);
        mwComboTreeDept->SetReadOnly(false);
        mwComboTreeDept->OnExit = [this](vcl::TObject*) {
            if (!Quiet()) CheckDepartment();
        };
    }
    SpinEdityear = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEdityear", 24, top, 70, 24);
    vcl::PlaceFixedLabel(this, this, "LabelYear", 98, top + 4, 32, 18, "年第");
    SpinEditStartCs = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditStartCs", 132, top, 50, 24);
    vcl::PlaceFixedLabel(this, this, "LabelCi", 186, top + 4, 16, 18, "次");
    for (vcl::TSpinEdit* box : {SpinEdityear, SpinEditStartCs})
        box->OnKeyPress = [this](vcl::TObject*, char& key) {
            // Enter is handled before the digit filter and then zeroed, which keeps the edit from
            // processing the key. It calls OK directly, without the focus leaving the box, so the
            // OnExit checks may not have run yet.
            if (key == '\r') {
                key = 0;
                BitBtnOkClick();
                return;
            }
            DigitsOnly(key);
        };
    SpinEditStartCs->OnChange = [this](vcl::TObject*) {
        // Setting the text raises OnChange again; the second pass finds "1" and stops there.
        if (std::string(base::Trim(SpinEditStartCs->Text())) == "0") SpinEditStartCs->SetText("1");
    };
    SpinEdityear->OnExit = [this](vcl::TObject*) {
        if (!Quiet()) CheckYear();
    };
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 30, top + 44, 88, 28,
                                            [this] { BitBtnOkClick(); });
    BitBtnOk->SetDefault(true);
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 128, top + 44, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 226, top + 44, 88, 28,
                                              [helpContext] { vcl::Application->HelpContext(helpContext); });
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// True while Cancel has the focus or is about to get it. The OnExit checks are then skipped; they
// could show a message or pull the focus back, and the user could not leave a wrong entry by
// cancelling.
bool TFormChangeReportTj::Quiet() const {
    return FocusTarget() == BitBtnCancel || BitBtnCancel->Focused();
}

// Proposes the latest data: with pay years 2003 to 2005 and 7 runs in 2005, the boxes show 2005
// and 7. Earlier entries are overwritten at each showing.
void TFormChangeReportTj::FormShow() {
    int first = 0, last = 0;
    reports::QueryPayYearRange(first, last);
    SpinEdityear->SetMinValue(first);
    SpinEdityear->SetMaxValue(last);
    SpinEdityear->SetEnabled(first != last);
    SpinEdityear->SetText(std::to_string(last));
    const int runs = reports::QueryMaxPayRun(std::to_string(last));
    SpinEditStartCs->SetMinValue(1);
    SpinEditStartCs->SetMaxValue(runs);
    if (runs > 0) {
        SpinEditStartCs->SetText(std::to_string(runs));
    } else {
        // With no runs, the year comes from the first four characters of gvYWRQ and the run box is
        // disabled, as there is no run to choose.
        SpinEdityear->SetText(Session().gvYWRQ.substr(0, 4));
        SpinEditStartCs->SetEnabled(false);
    }
    if (ComboBoxXMmc) {
        ComboBoxXMmc->Items().Clear();
        reports::FillWageItemCombo(*ComboBoxXMmc);
        // Preselects the first item, so that OK has one to look up even if the user never opens
        // the list.
        if (ComboBoxXMmc->Items().Count() > 0) ComboBoxXMmc->SetItemIndex(0);
    }
    if (mwComboTreeDept) {
        // The tree offers the departments the operator may see.
        mwComboTreeDept->Items().Clear();
        reports::FillCodeTreeCombo("BM", *mwComboTreeDept);
        mwComboTreeDept->SetHeight(24);
        mwComboTreeDept->Edit()->SetFocus();
    }
}

// The year is checked before it is used to count runs. A run beyond the year's count is lowered to
// it: 12 becomes 7 when the year has 7 runs. An empty run text reads as 0 in atoi and is left
// alone.
bool TFormChangeReportTj::CheckYear() {
    if (!reports::CheckReportYear(*SpinEdityear)) return false;
    const int runs = reports::QueryMaxPayRun(std::string(base::Trim(SpinEdityear->Text())));
    SpinEditStartCs->SetMaxValue(runs);
    if (std::atoi(std::string(base::Trim(SpinEditStartCs->Text())).c_str()) > runs)
        SpinEditStartCs->SetText(std::to_string(runs));
    return true;
}

// FieldName is overwritten on failure too, so an unknown item leaves it empty and never holds an
// earlier choice. The focus then returns to the box.
bool TFormChangeReportTj::CheckItem() {
    FieldName = reports::LookupItemFieldName(std::string(base::Trim(ComboBoxXMmc->Text())));
    if (FieldName.empty()) ComboBoxXMmc->SetFocus();
    return !FieldName.empty();
}

// Emptiness has its own message and is tested before the look-up, which receives Department to
// hold the result.
bool TFormChangeReportTj::CheckDepartment() {
    if (std::string(base::Trim(mwComboTreeDept->Text())).empty()) {
        ShowMessageBox("对不起，部门不能为空!", pmInformation);
        mwComboTreeDept->SetFocus();
        return false;
    }
    return CheckCodeNameBox(*mwComboTreeDept, "BM", "", "没有这样的部门,请重新输入！", Department);
}

// Repeats the checks made on leaving the boxes, since Enter in a spin box gets here without
// leaving it. A null box means that the report does not ask for that condition. A failed check
// returns without a modal result, which keeps the dialog open.
void TFormChangeReportTj::BitBtnOkClick() {
    if (ComboBoxXMmc && !CheckItem()) return;
    if (mwComboTreeDept && !CheckDepartment()) {
        ShowMessageBox("没有这样的部门,请重新输入！", pmInformation);
        return;
    }
    if (CheckYear()) SetModalResult(vcl::mrOk);
}

}  // namespace paydesk
