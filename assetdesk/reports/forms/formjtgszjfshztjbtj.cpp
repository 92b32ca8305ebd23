/*
 * Asks for a change method, a year and a span of its months for the group change-method
 * statistics. FormShow presets both months from the business date, and CheckPeriod checks the
 * fields and stores method and months as trimmed text for later use. NewMonthSpinEdit makes the
 * month fields both here and in the header of the report window, so a change to it shows in both.
 */
#include "assetdesk/reports/forms/formjtgszjfshztjbtj.h"

#include "assetdesk/reports/forms/groupcodeedits.h"
#include "assetdesk/reports/forms/periodedits.h"
#include "assetdesk/reports/rows/groupstatistics.h"
#include "assetdesk/session/session.h"
#include "platform/base/strutils.h"

namespace assetdesk {

vcl::TSpinEdit* NewMonthSpinEdit(vcl::TComponent* owner, vcl::TWinControl* parent,
                                 const char* name, int left, int top) {
    // The owner frees the edit and the parent is the control it sits on; callers keep the pointer
    // but must not delete it.
    auto* e = new vcl::TSpinEdit(owner);
    e->SetName(name);
    e->SetParent(parent);
    e->SetBounds(left, top, 48, 24);
    e->SetMaxLength(2);
    e->SetMinValue(1);
    e->SetMaxValue(12);
    BindMonthKeys(*e);
    return e;
}

TFormJtgsZjfsHzTjbTj::TFormJtgsZjfsHzTjbTj(vcl::TComponent* owner)
    : TFormGroupReportTj(owner, {"FormJtgsZjfsHzTjbTj", "条件--[集团公司增减方式汇总统计表]",
                                 "选择集团公司增减方式汇总表的查询条件。", 10876, false}) {
    // Takes the top of the edit beside it and places the text 4 lower, so 24 gives 28.
    auto label = [this](const char* caption, int left, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(GroupBox1);
        l->SetCaption(caption);
        l->SetBounds(left, top + 4, 24, 20);
    };
    SpinEditStartMonth = NewMonthSpinEdit(this, GroupBox1, "SpinEditStartMonth", 156, 24);
    label("月", 206, 24);
    label("至", 230, 24);
    SpinEditEndMonth = NewMonthSpinEdit(this, GroupBox1, "SpinEditEndMonth", 254, 24);
    label("月", 304, 24);
    ComboEditZjdm = AddCodeEdit("ComboEditZjdm", "增减方式：", 60, '2', 70);
    ComboEditZjdm->SetWidth(100);
    LabelZjfs = new vcl::TLabel(this);
    LabelZjfs->SetName("LabelZjfs");
    LabelZjfs->SetParent(GroupBox1);
    LabelZjfs->SetCaption("");
    LabelZjfs->SetBounds(196, 64, 160, 20);
    BindGroupCodeEdit(*ComboEditZjdm, *LabelZjfs, '2');
    ComboEditZjdm->OnExit = [this](vcl::TObject*) {
        // Going to the cancel button skips the lookup, so a wrong code does not hold up closing
        // the dialog.
        if (!BitBtnCancel->Focused()) LookupChangeMethodEdit(*ComboEditZjdm, *LabelZjfs);
    };
    OkOnEnter(*SpinEditStartMonth);
    OkOnEnter(*SpinEditEndMonth);
}

void TFormJtgsZjfsHzTjbTj::FormShow() {
    // The base runs first, so the months and the focus set below are applied last.
    TFormGroupReportTj::FormShow();
    const TAssetSession& s = Session();
    // The month is the two characters after the four of the year: a date starting with 202405
    // gives "05" in both fields, a span of one month.
    SpinEditStartMonth->SetText(s.GszBusinessDate.substr(4, 2));
    SpinEditEndMonth->SetText(s.GszBusinessDate.substr(4, 2));
    // The results are not used here, so a failed check does not stop the opening; CheckPeriod
    // makes the same checks again and does act on them.
    CheckYearSpinEdit(s.GszBusinessDate, s.FszStartDate, *SpinEditYear);
    CheckMonthRangeSpinEdits(s.GszBusinessDate, s.FszStartDate, *SpinEditYear,
                             *SpinEditStartMonth, *SpinEditEndMonth);
    ComboEditZjdm->SetFocus();
}

bool TFormJtgsZjfsHzTjbTj::CheckPeriod() {
    if (!LookupChangeMethodEdit(*ComboEditZjdm, *LabelZjfs)) return false;
    const TAssetSession& s = Session();
    if (!CheckYearSpinEdit(s.GszBusinessDate, s.FszStartDate, *SpinEditYear) ||
        !CheckMonthRangeSpinEdits(s.GszBusinessDate, s.FszStartDate, *SpinEditYear,
                                  *SpinEditStartMonth, *SpinEditEndMonth))
        return false;
    // Reached only when every check has passed, so a rejected entry leaves the earlier values in
    // place.
    MethodCode = std::string(base::Trim(ComboEditZjdm->Text()));
    StartMonth = std::string(base::Trim(SpinEditStartMonth->Text()));
    EndMonth = std::string(base::Trim(SpinEditEndMonth->Text()));
    return true;
}

std::string TFormJtgsZjfsHzTjbTj::CountSql() const {
    return GroupChangeMethodCardsCountSql(Year, EndMonth, MethodCode);
}

}  // namespace assetdesk
