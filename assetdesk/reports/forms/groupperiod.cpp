/*
 * Checks the year and month edits of the group reports against the session's business date and
 * start date, and gives Enter its meaning in them. Windows bind their two edits to a load
 * function, while the condition dialog makes Enter run OK. Both use the same key rules for typing.
 */
#include "assetdesk/reports/forms/groupperiod.h"

#include "assetdesk/reports/forms/periodedits.h"
#include "assetdesk/session/session.h"

namespace assetdesk {

bool CheckGroupPeriod(vcl::TSpinEdit& year, vcl::TSpinEdit& month, bool monthFirst) {
    const TAssetSession& s = Session();
    auto yearOk = [&] { return CheckYearSpinEdit(s.GszBusinessDate, s.FszStartDate, year); };
    auto monthOk = [&] {
        return CheckMonthSpinEdit(s.GszBusinessDate, s.FszStartDate, year, month);
    };
    // The second check is skipped when the first fails, so the user gets one message at a time.
    return monthFirst ? monthOk() && yearOk() : yearOk() && monthOk();
}

void BindGroupPeriodKeys(vcl::TSpinEdit& year, vcl::TSpinEdit& month, std::function<void()> load) {
    BindYearKeys(year);
    BindMonthKeys(month);
    // The key rules sit in OnKeyPress and Enter in OnKeyDown, so neither binding replaces the
    // other.
    year.OnKeyDown = [&year, &month](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        const TAssetSession& s = Session();
        if (key == vcl::VK_RETURN && CheckYearSpinEdit(s.GszBusinessDate, s.FszStartDate, year))
            month.SetFocus();
    };
    month.OnKeyDown = [&year, &month, load](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        const TAssetSession& s = Session();
        if (key == vcl::VK_RETURN &&
            CheckMonthSpinEdit(s.GszBusinessDate, s.FszStartDate, year, month))
            load();
    };
}

TFormGroupReportTj::TFormGroupReportTj(vcl::TComponent* owner, const TSetup& setup)
    : TFormReportTj(owner, setup) {
    SetBounds(0, 0, 400, 202);
    GroupBox1->SetBounds(12, 8, 368, 102);
    // The group box ends at 8 + 102 = 110, which leaves room for the buttons at 128.
    for (vcl::TBitBtn* b : {BitBtnOk, BitBtnCancel, BitBtnhelp}) b->SetTop(128);
    BindYearKeys(*SpinEditYear);
    OkOnEnter(*SpinEditYear);
    if (SpinEditmonth) {
        BindMonthKeys(*SpinEditmonth);
        OkOnEnter(*SpinEditmonth);
    }
}

void TFormGroupReportTj::OkOnEnter(vcl::TSpinEdit& edit) {
    edit.OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_RETURN) BitBtnOkClick();
    };
}

void TFormGroupReportTj::FormShow() {
    TFormReportTj::FormShow();
    // The result is ignored: the check runs here to set the edits' limits and text as the dialog
    // appears.
    if (SpinEditmonth) CheckGroupPeriod(*SpinEditYear, *SpinEditmonth);
}

bool TFormGroupReportTj::CheckPeriod() {
    return CheckGroupPeriod(*SpinEditYear, *SpinEditmonth);
}

}  // namespace assetdesk
