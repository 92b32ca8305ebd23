/*
 * Builds the condition dialog of the cumulative average report in code and reads its answers back.
 * Showing it sets the year box from the session's start and business dates, then fits both month
 * boxes to that year; leaving the year box fits them again. The two buttons end it with mrOk or
 * mrCancel, and the accessors turn the controls into a mode and an ordered month range.
 */
#include "assetdesk/reports/forms/formgdzcljpjbtj.h"

#include <algorithm>

#include "assetdesk/reports/rows/cumulativeaverage.h"
#include "assetdesk/session/session.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

// A year that is empty, not a number or 0 reads as 0: the user is told and the month box keeps its
// old range. It also stays as it was when CumulativeMonthRange gives no range for the year.
void ApplyMonthRange(const vcl::TSpinEdit& year, vcl::TSpinEdit& month) {
    const int y = base::StrToIntDef(base::Trim(year.Text()), 0);
    if (y == 0) {
        vcl::MessageDlg("请先输入查询的会计年度", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    const auto range = CumulativeMonthRange(y, Session().FszStartDate, Session().GszBusinessDate);
    if (!range) return;
    month.SetMinValue(range->low);
    month.SetMaxValue(range->high);
    month.SetValue(range->value);
}

TFormGDZCLJPJBTJ::TFormGDZCLJPJBTJ(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormGDZCLJPJBTJ");
    SetCaption("固定资产累计平均表条件");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 320, 210);
    auto radio = [this](const char* name, const char* caption, int left) {
        auto* r = new vcl::TRadioButton(this);
        r->SetName(name);
        r->SetParent(this);
        r->SetCaption(caption);
        r->SetBounds(left, 12, 100, 20);
        return r;
    };
    RadioButtonBM = radio("RadioButtonBM", "部门平均", 30);
    RadioButtonLB = radio("RadioButtonLB", "类别平均", 170);
    RadioButtonBM->SetChecked(true);
    auto spin = [this](const char* name, const char* caption, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(60, top + 4, 60, 20);
        auto* e = new vcl::TSpinEdit(this);
        e->SetName(name);
        e->SetParent(this);
        e->SetBounds(130, top, 80, 24);
        return e;
    };
    SpinEditYear = spin("SpinEditYear", "年度：", 44);
    SpinEditStartMonth = spin("SpinEditStartMonth", "起始月：", 76);
    SpinEditEndMonth = spin("SpinEditEndMonth", "截止月：", 108);
    Button1 = vcl::NewButton<vcl::TButton>(this, this, "Button1", "确定", 60, 146, 80, 28);
    Button1->SetDefault(true);
    Button1->SetModalResult(vcl::mrOk);
    Button2 = vcl::NewButton<vcl::TButton>(this, this, "Button2", "取消", 170, 146, 80, 28);
    Button2->SetCancel(true);
    Button2->SetModalResult(vcl::mrCancel);
    // Where the year has a range, both boxes take the rule's value again, so months picked earlier
    // are replaced.
    SpinEditYear->OnExit = [this](vcl::TObject*) {
        ApplyMonthRange(*SpinEditYear, *SpinEditStartMonth);
        ApplyMonthRange(*SpinEditYear, *SpinEditEndMonth);
    };
    // The session's dates are cut by position: "20210401" and "20240315" give the years 2021 to
    // 2024, with 2024 chosen. The months are fitted explicitly because setting the year in code
    // does not raise OnExit.
    OnShow = [this](vcl::TObject*) {
        const std::string& s = Session().FszStartDate;
        const std::string& b = Session().GszBusinessDate;
        SpinEditYear->SetMinValue(base::StrToIntDef(s.substr(0, 4), 0));
        SpinEditYear->SetMaxValue(base::StrToIntDef(b.substr(0, 4), 0));
        SpinEditYear->SetValue(base::StrToIntDef(b.substr(0, 4), 0));
        ApplyMonthRange(*SpinEditYear, *SpinEditStartMonth);
        ApplyMonthRange(*SpinEditYear, *SpinEditEndMonth);
    };
    DoCreate();
}

bool TFormGDZCLJPJBTJ::ByCategory() const {
    return RadioButtonLB->Checked();
}

// The boxes may be filled in either order: 9 and 3 are taken as 3 to 9.
int TFormGDZCLJPJBTJ::FirstMonth() const {
    return std::min(SpinEditStartMonth->Value(), SpinEditEndMonth->Value());
}

int TFormGDZCLJPJBTJ::LastMonth() const {
    return std::max(SpinEditStartMonth->Value(), SpinEditEndMonth->Value());
}

}  // namespace assetdesk
