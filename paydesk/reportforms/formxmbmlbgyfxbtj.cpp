/*
 * Asks for the wage item and the span of pay runs, then opens the employee item statistics.
 * OpenEmployeeItemStatisticsConditions checks the user's right, shows the dialog and passes it on
 * after OK. FormShow sets the starting values, and BitBtnOkClick closes the dialog with mrOk once
 * its checks have passed. The run boxes are watched by runBoxes_, which works on the same three
 * spin edits that the report reads.
 */
#include "paydesk/reportforms/formxmbmlbgyfxbtj.h"

#include "paydesk/reportforms/formxmbmlbgyfxb.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormXmBmLbgyfxbTj::TFormXmBmLbgyfxbTj(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormXmBmLbgyfxbTj");
    SetCaption("条件--[职员项目工资统计表]");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 360, 160);
    vcl::PlaceFixedLabel(this, this, "LabelXMMC", 24, 20, 72, 18, "项目名称：");
    ComboBoxXMmc = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxXMmc", 98, 16, 200, 24);
    const TRunSpanRow row = PlaceRunSpanRow(*this, 52);
    SpinEdityear = row.Year, SpinEditStartCs = row.Start, SpinEditEndCs = row.End;
    runBoxes_ = std::make_unique<TPayRunBoxes>(SpinEdityear, SpinEditStartCs, SpinEditEndCs);
    // The lambda reads BitBtnCancel through this when it is called, not here: the button is
    // created just below, so Quiet must not be called before then.
    runBoxes_->Quiet = [this] { return FocusTarget() == BitBtnCancel || BitBtnCancel->Focused(); };
    const TDialogButtons buttons = PlaceDialogButtons(*this, 96, [this] { BitBtnOkClick(); }, 10265);
    BitBtnOk = buttons.Ok, BitBtnCancel = buttons.Cancel, BitBtnHelp = buttons.Help;
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

TFormXmBmLbgyfxbTj::~TFormXmBmLbgyfxbTj() = default;

void TFormXmBmLbgyfxbTj::FormShow() {
    // The first four characters of gvYWRQ serve as the year, so a value starting with 2024 selects
    // 2024.
    runBoxes_->ShowLastRun(Session().gvYWRQ.substr(0, 4));
    ComboBoxXMmc->Items().Clear();
    reports::FillWageItemCombo(*ComboBoxXMmc);
    if (ComboBoxXMmc->Items().Count() > 0) ComboBoxXMmc->SetItemIndex(0);
}

// Leaves the column in FieldName; on failure that is empty and the focus returns to the item box.
bool TFormXmBmLbgyfxbTj::CheckItem() {
    FieldName = reports::LookupItemFieldName(std::string(base::Trim(ComboBoxXMmc->Text())));
    if (FieldName.empty()) ComboBoxXMmc->SetFocus();
    return !FieldName.empty();
}

void TFormXmBmLbgyfxbTj::BitBtnOkClick() {
    // An end run of 0 stands for a year without runs, and is answered before the item and range
    // checks.
    if (std::string(base::Trim(SpinEditEndCs->Text())) == "0") {
        ShowMessageBox("当前工资类别无数据", pmInformation);
        return;
    }
    // The checks stop at the first failure, and the modal result is then not set, so the dialog
    // stays open for a correction.
    if (!CheckItem() || !runBoxes_->CheckYear() || !runBoxes_->CheckRuns()) return;
    SetModalResult(vcl::mrOk);
}

void OpenEmployeeItemStatisticsConditions() {
    if (!Session().Right(FunctionRightIndex("(工资)职员项目工资统计表_查阅"))) {
        ShowMessageBox("对不起，您没有查阅职员项目工资统计表的权限。", pmInformation);
        return;
    }
    std::unique_ptr<TFormXmBmLbgyfxbTj, vcl::FreeDeleter> dialog(
        new TFormXmBmLbgyfxbTj(vcl::Application->MainForm()));
    if (dialog->ShowModal() == vcl::mrOk) OpenEmployeeItemStatistics(*dialog);
}

}  // namespace paydesk
