/*
 * Asks for the wage item and year of the group pay-out table and opens that report once both hold.
 * FormShow fills the boxes, the exit handlers check each box as it is left, and BitBtnOkClick
 * checks both again before closing with mrOk. CheckItem leaves the column it found in FieldName,
 * which the report reads from the dialog.
 */
#include "paydesk/reportforms/formjtgsgzffhzbtj.h"

#include <memory>

#include "paydesk/reportforms/formjtgsgzffhzb.h"
#include "paydesk/reportforms/payrunboxes.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormJTGSgzFfHzbTJ::TFormJTGSgzFfHzbTJ(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormJTGSgzFfHzbTJ");
    SetCaption("条件--[集团公司工资发放汇总表]");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 340, 150);
    vcl::PlaceFixedLabel(this, this, "LabelXMMC", 24, 20, 72, 18, "项目名称：");
    ComboBoxXMmc = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxXMmc", 98, 16, 200, 24);
    ComboBoxXMmc->OnExit = [this](vcl::TObject*) {
        // Leaving the box for the cancel button skips the check, so an unknown item cannot hold
        // the user in the dialog.
        if (FocusTarget() != BitBtnCancel && !BitBtnCancel->Focused()) CheckItem();
    };
    SpinEdityear = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEdityear", 98, 52, 70, 24);
    SetUpYearBox(*SpinEdityear, [this] { BitBtnOkClick(); });
    SpinEdityear->OnExit = [this](vcl::TObject*) {
        if (FocusTarget() != BitBtnCancel && !BitBtnCancel->Focused()) YearValid = reports::CheckReportYear(*SpinEdityear);
    };
    vcl::PlaceFixedLabel(this, this, "LabelYear", 172, 56, 20, 18, "年");
    const TDialogButtons buttons = PlaceDialogButtons(*this, 92, [this] { BitBtnOkClick(); }, 10335);
    BitBtnOk = buttons.Ok, BitBtnCancel = buttons.Cancel, BitBtnHelp = buttons.Help;
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

void TFormJTGSgzFfHzbTJ::FormShow() {
    ComboBoxXMmc->Items().Clear();
    reports::FillWageItemCombo(*ComboBoxXMmc);
    if (ComboBoxXMmc->Items().Count() > 0) ComboBoxXMmc->SetItemIndex(0);
    // The first four characters of the business date serve as the year, so a value starting
    // "202403" gives "2024".
    ShowPayYears(*SpinEdityear, Session().gvYWRQ.substr(0, 4));
}

bool TFormJTGSgzFfHzbTJ::CheckItem() {
    FieldName = base::Trimmed(reports::LookupItemFieldName(base::Trimmed(ComboBoxXMmc->Text())));
    if (FieldName.empty() && ComboBoxXMmc->Enabled()) ComboBoxXMmc->SetFocus();
    return !FieldName.empty();
}

void TFormJTGSgzFfHzbTJ::BitBtnOkClick() {
    // A maximum of 0 stands for a category with no paid year, so there is nothing to check the
    // year against.
    if (SpinEdityear->MaxValue() == 0) {
        ShowMessageBox("当前工资类别无数据", pmInformation);
        return;
    }
    // Checked again here so that OK does not depend on an exit handler having run.
    YearValid = reports::CheckReportYear(*SpinEdityear);
    // A failed year ends the test before CheckItem, which could otherwise move the focus to the
    // item box.
    if (!YearValid || !CheckItem()) return;
    SetModalResult(vcl::mrOk);
}

void OpenGroupPayoutSummaryConditions() {
    if (!Session().Right(FunctionRightIndex("(工资)工资发放汇总表_查阅"))) {
        ShowMessageBox("对不起，您没有查阅集团公司工资发放汇总表的权限。", pmInformation);
        return;
    }
    std::unique_ptr<TFormJTGSgzFfHzbTJ, vcl::FreeDeleter> dialog(
        new TFormJTGSgzFfHzbTJ(vcl::Application->MainForm()));
    if (dialog->ShowModal() == vcl::mrOk) OpenGroupPayoutSummary(*dialog);
}

}  // namespace paydesk
