/*
 * Extends the shared condition dialog with an end month, so that one year and a span of its months
 * can be chosen. The base's OK handler drives it: CheckPeriod validates the span and stores
 * EndMonth, the base then stores Year and Month, and CountSql and Query read all three, so both
 * are meaningful only after that.
 */
#include "assetdesk/reports/forms/formselectflmxztj.h"

#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/session/session.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

TFormSelectFlMxzTj::TFormSelectFlMxzTj(vcl::TComponent* owner)
    : TFormReportTj(owner, {"FormSelectFlMxzTj", "条件-[分类明细账]",
                            "选择固定资产分类明细帐的查询条件。", 10825, true}) {
    SpinEditmonth->SetName("SpinEditStartMonth");
    SpinEditYear->SetMinValue(1000);
    auto* to = new vcl::TLabel(this);
    to->SetParent(GroupBox1);
    to->SetCaption("至");
    to->SetBounds(210, 28, 20, 20);
    SpinEditEndmonth = new vcl::TSpinEdit(this);
    SpinEditEndmonth->SetName("SpinEditEndmonth");
    SpinEditEndmonth->SetParent(GroupBox1);
    SpinEditEndmonth->SetBounds(232, 24, 50, 24);
    SpinEditEndmonth->SetMaxLength(2);
    SpinEditEndmonth->SetMinValue(1);
    SpinEditEndmonth->SetMaxValue(12);
}

void TFormSelectFlMxzTj::FormShow() {
    TFormReportTj::FormShow();
    // The base call has just set the start month, so the span opens as one single month.
    SpinEditEndmonth->SetText(SpinEditmonth->Text());
}

bool TFormSelectFlMxzTj::CheckPeriod() {
    TSessionCards cards;
    if (!CheckYearMonthRange(cards.Context(), base::StrToIntDef(base::Trim(SpinEditYear->Text()), 0),
                             base::StrToIntDef(base::Trim(SpinEditmonth->Text()), 0),
                             base::StrToIntDef(base::Trim(SpinEditEndmonth->Text()), 0)))
        return false;
    // Stored here because the base's OK handler fills only Year and Month. 6 becomes 06, and a
    // refused range leaves the earlier value.
    EndMonth = std::string(base::Trim(SpinEditEndmonth->Text()));
    if (EndMonth.size() == 1) EndMonth = "0" + EndMonth;
    return true;
}

TCategoryLedgerQuery TFormSelectFlMxzTj::Query() const {
    return {Session().GszCompanyCode, Year, Month, EndMonth, "", "", false};
}

std::string TFormSelectFlMxzTj::CountSql() const {
    // Day 31 serves for every month, since the bound is plain text: 20240630 still sorts below
    // 20240631.
    const std::string end = bde::QuotedStr(Year + EndMonth + "31");
    return "select count(gddm) sl from FA_KP where lrrq<=" + end +
           " and (zxrq is null or ltrim(zxrq)='' or zxrq>=" + end + ") and gsdm=" +
           bde::QuotedStr(Session().GszCompanyCode) + " and ysh='1'";
}

}  // namespace assetdesk
