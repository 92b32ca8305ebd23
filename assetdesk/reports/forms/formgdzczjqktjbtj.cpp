/*
 * Builds the condition dialog for statistics over a category, a department and a run of months
 * within one year, on top of the general report dialog. The constructor adds the code boxes and
 * the end month to the base's group box, FormShow seeds the end month, and CheckPeriod validates
 * the input and copies it into fields. Query and CountSql read those fields, not the controls, so
 * they reflect the user's input once CheckPeriod has returned true.
 */
#include "assetdesk/reports/forms/formgdzczjqktjbtj.h"

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/session/session.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

// Pads a one-character month, so "3" becomes "03", while "12" and an empty text come back trimmed
// but otherwise unchanged.
std::string TwoDigits(const std::string& text) {
    std::string t(base::Trim(text));
    return t.size() == 1 ? "0" + t : t;
}

}  // namespace

TFormGdzczjqkTjbTj::TFormGdzczjqkTjbTj(vcl::TComponent* owner)
    : TFormGdzczjqkTjbTj(owner, {"FormGdzczjqkTjbTj", "条件--[固定资产增减情况统计表]",
                                 "选择固定资产增减情况统计表的查询条件。", 10864, true}) {}

// Lets a derived dialog pass its own name, caption and prompt and still get the same controls and
// checks.
TFormGdzczjqkTjbTj::TFormGdzczjqkTjbTj(vcl::TComponent* owner, const TSetup& setup)
    : TFormReportTj(owner, setup) {
    SetBounds(0, 0, 400, 250);
    GroupBox1->SetBounds(12, 8, 368, 140);
    SpinEditYear->SetMinValue(1000);
    SpinEditYear->SetMaxValue(4000);
    ComboEditLbdm = AddCodeEdit("ComboEditLbdm", "类别", 72, 'G');
    ComboEditBmdm = AddCodeEdit("ComboEditBmdm", "部门", 102, 'B');
    // The month's "月" follows the end month; "至" stands in its place.
    for (int i = 0; i < GroupBox1->ControlCount(); ++i)
        if (auto* l = dynamic_cast<vcl::TLabel*>(GroupBox1->Controls(i)); l && l->Caption() == "月")
            l->SetLeft(286);
    auto* to = new vcl::TLabel(this);
    to->SetParent(GroupBox1);
    to->SetCaption("至");
    to->SetBounds(210, 28, 20, 20);
    SpinEditEndMonth = new vcl::TSpinEdit(this);
    SpinEditEndMonth->SetName("SpinEditEndMonth");
    SpinEditEndMonth->SetParent(GroupBox1);
    SpinEditEndMonth->SetBounds(232, 24, 50, 24);
    SpinEditEndMonth->SetMaxLength(2);
    SpinEditEndMonth->SetMinValue(1);
    SpinEditEndMonth->SetMaxValue(12);
    SpinEditmonth->SetName("SpinEditstarMonth");
    for (vcl::TBitBtn* b : {BitBtnOk, BitBtnCancel, BitBtnhelp}) b->SetTop(170);
}

// The base runs first so that the month it leaves in the start box is the one copied; the range
// then opens as a single month, such as 05 to 05.
void TFormGdzczjqkTjbTj::FormShow() {
    TFormReportTj::FormShow();
    SpinEditEndMonth->SetText(SpinEditmonth->Text());
    ComboEditLbdm->SetFocus();
}

bool TFormGdzczjqkTjbTj::CheckPeriod() {
    if (!CheckDeptCategoryEdit("LB", *ComboEditLbdm) || !CheckDeptCategoryEdit("BM", *ComboEditBmdm))
        return false;
    TSessionCards cards;
    // Text that is no number becomes 0 here, so the range check judges it instead of a conversion
    // throwing.
    if (!CheckYearMonthRange(cards.Context(), base::StrToIntDef(base::Trim(SpinEditYear->Text()), 0),
                             base::StrToIntDef(base::Trim(SpinEditmonth->Text()), 0),
                             base::StrToIntDef(base::Trim(SpinEditEndMonth->Text()), 0)))
        return false;
    // Reached after every check has passed, so refused input leaves these three fields as they
    // were.
    CategoryCode = SplitCodeName(ComboEditLbdm->Text()).code;
    DepartmentCode = SplitCodeName(ComboEditBmdm->Text()).code;
    EndMonth = TwoDigits(SpinEditEndMonth->Text());
    return true;
}

TIncreaseDecreaseQuery TFormGdzczjqkTjbTj::Query() const {
    return {Session().GszCompanyCode, Year, Month, EndMonth, CategoryCode, DepartmentCode};
}

std::string TFormGdzczjqkTjbTj::CountSql() const {
    return IncreaseDecreaseCountSql(Query());
}

}  // namespace assetdesk
