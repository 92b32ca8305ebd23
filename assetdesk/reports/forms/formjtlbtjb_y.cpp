/*
 * Builds the group variant of the yearly category report and checks its year and month boxes. The
 * constructor hands the base form a setup and the group flag, then adds a month box beside the
 * base's year box and puts the period's controls on the print-out. Leaving a box checks its value
 * at once; the base's refresh comes back here through the virtual ChoosePeriod, so both paths
 * apply the same month rule. The opener brings up a window that is already there instead of making
 * a second one.
 */
#include "assetdesk/reports/forms/formjtlbtjb_y.h"

#include "assetdesk/session/session.h"
#include "common/print/engine/formprint.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormJTLBTJB_Y::TFormJTLBTJB_Y(vcl::TComponent* owner)
    : TFormLBTJB_Y(owner, {"FormJTLBTJB_Y", "固定资产类别年度统计表", 10865, false, false, true}, true) {
    SetCaption("固定资产类别年统计表");
    const auto label = [this](const char* name, const char* caption, int left, int width) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(PanelTop);
        l->SetCaption(caption);
        l->SetBounds(left, 48, width, 18);
        return l;
    };
    LabelYZ = label("LabelYZ", "1  月  至", 150, 64);
    SpinEditMonth = new vcl::TSpinEdit(this);
    SpinEditMonth->SetName("SpinEditMonth");
    SpinEditMonth->SetParent(PanelTop);
    SpinEditMonth->SetBounds(216, 44, 48, 24);
    SpinEditMonth->SetMaxLength(2);
    SpinEditMonth->SetMinValue(1);
    SpinEditMonth->SetMaxValue(12);
    SpinEditMonth->SetText(Session().GszBusinessDate.substr(4, 2));
    LabelMonth = label("LabelMonth", "月", 268, 20);
    // Continues the printed period line after the base's items: the label is at 260, the year at
    // 300 and 340, and these three go to 420, 470 and 520.
    int left = 420;
    for (vcl::TComponent* bound : std::initializer_list<vcl::TComponent*>{LabelYZ, SpinEditMonth, LabelMonth}) {
        common::TOtherItem& item = FormPrint->OtherItems().Add();
        item.SetComponent(bound);
        item.Left = left;
        item.Top = 90;
        left += 50;
    }
    SpinEditYear->OnExit = [this](vcl::TObject*) { SpinEditYearExit(); };
    SpinEditMonth->OnExit = [this](vcl::TObject*) { SpinEditMonthExit(); };
}

void TFormJTLBTJB_Y::SpinEditYearExit() {
    const TAssetSession& s = Session();
    const std::string year = base::Trimmed(SpinEditYear->Text());
    // Compared as text, which orders years correctly while both have four digits. An empty box
    // sorts before the start year and is set to it.
    if (year > s.GszBusinessDate.substr(0, 4)) {
        vcl::MessageDlg("选择的期间年度在当前业务年度之后。", vcl::mtError, {vcl::mbOK});
        SpinEditYear->SetText(s.GszBusinessDate.substr(0, 4));
    } else if (year < s.FszStartDate.substr(0, 4)) {
        vcl::MessageDlg("选择的期间年度在帐套启用年度之前。", vcl::mtError, {vcl::mbOK});
        SpinEditYear->SetText(s.FszStartDate.substr(0, 4));
    }
}

void TFormJTLBTJB_Y::SpinEditMonthExit() {
    if (base::Trimmed(SpinEditMonth->Text()).empty()) SpinEditMonth->SetText("01");
    // Called for its message and its reset of the month; the period it returns is not needed here.
    ChoosePeriod(base::Trimmed(SpinEditYear->Text()));
}

std::optional<TYearlyPeriod> TFormJTLBTJB_Y::ChoosePeriod(const std::string& year) {
    const TAssetSession& s = Session();
    // A month that is not a number goes on as 0, and ChooseGroupYearlyPeriod decides about it.
    const int month = base::StrToIntDef(base::Trimmed(SpinEditMonth->Text()), 0);
    const TGroupYearlyPeriodChoice choice = ChooseGroupYearlyPeriod(year, month, s.FszStartDate, s.GszBusinessDate);
    if (choice.period) return choice.period;
    vcl::MessageDlg(choice.refusal, vcl::mtError, {vcl::mbOK});
    if (!choice.resetMonth.empty()) SpinEditMonth->SetText(choice.resetMonth);
    return std::nullopt;
}

void OpenGroupCategoryYearStatistics() {
    if (!ReportOpenChecks("(固资)集团公司类别统计表_查询", "对不起,您没有查询固定资产类别年度统计表的权限。")) return;
    // The cast gives null both for no window and for one of another type; either way a new form is
    // made.
    auto* form = dynamic_cast<TFormJTLBTJB_Y*>(FindReportWindow("FormJTLBTJB_Y"));
    if (!form) form = new TFormJTLBTJB_Y(vcl::Application->MainForm());
    BringReport(*form);
}

}  // namespace assetdesk
