/*
 * Tests a year and its months against the span from the start date to the business date, both cut
 * by position from yyyymmdd texts. The checks given integers turn them into texts and return or
 * show a problem; the spin edit checks take typed texts and return limits, corrected text and
 * message, showing nothing themselves. Most comparisons are between texts, which gives numeric
 * order only while years have four digits and months two, hence the padding before each month
 * test.
 */
#include "assetdesk/cards/periodchecks.h"

#include "assetdesk/cards/cardtexts.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

// The business and start years and months as the checks compare them: texts of four and two
// characters.
struct TPeriod {
    std::string by, bm, sy, sm;

    // Both dates need at least four characters, because substr(4, 2) throws std::out_of_range on a
    // shorter text.
    explicit TPeriod(const TCardSession& s)
        : by(s.GszBusinessDate.substr(0, 4)),
          bm(s.GszBusinessDate.substr(4, 2)),
          sy(s.FszStartDate.substr(0, 4)),
          sm(s.FszStartDate.substr(4, 2)) {}
};

// A month as a number without leading zero, as some messages write it.
std::string Plain(const std::string& month) {
    return base::IntToStr(base::StrToIntDef(month, 0));
}

// An empty result means the year passes; callers test it first, so their month branches can rely
// on a year inside the span.
std::string YearProblem(const TPeriod& p, const std::string& y) {
    if (y <= p.by && y >= p.sy) return {};
    if (p.sy == p.by) return "可以选择的会计年度：" + p.by;
    return "可以选择的会计年度范围：" + p.sy + "--" + p.by;
}

bool Within(const std::string& month, const std::string& from, const std::string& to) {
    return month >= from && month <= to;
}

}  // namespace

std::string YearMonthProblem(const TCardSession& session, int year, int month) {
    TPeriod p(session);
    std::string y = base::IntToStr(year);
    std::string m = TwoDigitMonth(month);
    if (std::string problem = YearProblem(p, y); !problem.empty()) return problem;
    if (y > p.sy && y < p.by) {
        if (!Within(m, "01", "12")) return "可以选择的月份：1--12";
    } else if (y == p.by) {
        // Also when the start year is the business year: the start month is not tested then.
        if (!Within(m, "01", p.bm)) return "可以选择的月份：1--" + p.bm;
    } else if (y == p.sy) {
        if (!Within(m, p.sm, "12")) return "可以选择的月份：" + p.sm + "--12";
    }
    return {};
}

std::string YearMonthRangeProblem(const TCardSession& session, int year, int fromMonth,
                                  int toMonth) {
    TPeriod p(session);
    std::string y = base::IntToStr(year);
    std::string f = TwoDigitMonth(fromMonth);
    std::string t = TwoDigitMonth(toMonth);
    if (std::string problem = YearProblem(p, y); !problem.empty()) return problem;
    auto both = [&](const std::string& from, const std::string& to) {
        return Within(f, from, to) && Within(t, from, to);
    };
    // A business year before the start year needs no branch here, since no year can then pass
    // YearProblem.
    if (p.by > p.sy) {
        if (y == p.by) {
            if (!both("01", p.bm)) return "可以选择的月份：1--" + Plain(p.bm);
        } else if (y == p.sy) {
            if (!both(p.sm, "12")) return "可以选择的月份：" + Plain(p.sm) + "--12";
        } else if (!both("01", "12")) {
            return "可以选择的月份：1--12";
        }
    } else if (p.sy == p.by) {
        // With one year for both dates the start month counts too, unlike in YearMonthProblem. For
        // books started in 03 and business month 08, months 4 to 8 pass while 2 to 5 fail on the
        // lower end.
        if (f < p.sm || t > p.bm) return "可以选择的月份：" + Plain(p.sm) + "--" + Plain(p.bm);
    }
    return {};
}

bool CheckYearMonth(const TCardContext& context, int year, int month) {
    std::string problem = YearMonthProblem(context.session, year, month);
    if (!problem.empty()) context.Show(TCardMessage::Kind::Warning, problem);
    return problem.empty();
}

bool CheckYearMonthRange(const TCardContext& context, int year, int fromMonth, int toMonth) {
    std::string problem = YearMonthRangeProblem(context.session, year, fromMonth, toMonth);
    if (!problem.empty()) context.Show(TCardMessage::Kind::Warning, problem);
    return problem.empty();
}

// Compares the years as numbers, not as texts; a year part that cannot be read counts as 0.
bool CheckYearInBusinessRange(const TCardContext& context, int year) {
    const TCardSession& s = context.session;
    int startYear = base::StrToIntDef(s.FszStartDate.substr(0, 4), 0);
    int businessYear = base::StrToIntDef(s.GszBusinessDate.substr(0, 4), 0);
    if (year >= startYear && year <= businessYear) return true;
    std::string sy = s.FszStartDate.substr(0, 4);
    std::string by = s.GszBusinessDate.substr(0, 4);
    context.Show(TCardMessage::Kind::Error, sy != by ? "可以选择的会计年度范围是:" + sy + "-" + by
                                                     : "可以选择的会计年度是:" + sy);
    return false;
}

namespace {

// The business months of a year as two-digit texts.
struct TMonthRange {
    std::string min, max;
};

// For start 20220301 and business date 20240815 this gives 03 to 12 in 2022, 01 to 12 in 2023 and
// 01 to 08 in 2024. A year outside the span also gets 01 to 12, and when both dates share a year
// the year text is not looked at.
TMonthRange BusinessMonths(const std::string& business, const std::string& start,
                           const std::string& yearText) {
    const std::string by = business.substr(0, 4), bm = business.substr(4, 2);
    const std::string sy = start.substr(0, 4), sm = start.substr(4, 2);
    if (sy == by) return {sm, bm};
    if (yearText == sy) return {sm, "12"};
    return {"01", yearText == by ? bm : "12"};
}

// The edit's limits over a range of months: the range, or 1 to 12 for a single month.
void MonthLimits(TSpinEditCheck& check, const std::string& min, const std::string& max) {
    const int lo = base::StrToIntDef(min, 1), hi = base::StrToIntDef(max, 12);
    // A single open month, say 08 to 08, widens the limits to 1 and 12, so that month is enforced
    // by the callers' text comparison and not by the edit's limits.
    check.minValue = lo == hi ? 1 : lo;
    check.maxValue = lo == hi ? 12 : hi;
}

// The trimmed month text as the check compares it; the edit's text gets the "0" of a one-digit
// month, an empty edit the first month (the compared text stays empty).
std::string CompleteMonth(TSpinEditCheck& check, const std::string& text, const std::string& first) {
    // The edit's text and the returned text differ only for empty input: "8" makes both "08",
    // while an empty text puts the first month in the edit but returns empty, which sorts below
    // every month and so fails the caller's test.
    std::string t(base::Trim(text));
    check.text = t;
    if (t.empty()) {
        check.text = first;
    } else if (t.size() == 1) {
        t = "0" + t;
        check.text = t;
    }
    return t;
}

std::string MonthMessage(const std::string& min, const std::string& max) {
    return "提示：可选有业务年度的月份为(" + (max > min ? min + "-" + max : min) + ")月";
}

}  // namespace

TSpinEditCheck CheckYearSpinText(const std::string& businessDate, const std::string& startDate,
                                 const std::string& yearText) {
    TSpinEditCheck check;
    const std::string by = businessDate.substr(0, 4), sy = startDate.substr(0, 4);
    check.maxValue = base::StrToIntDef(by, 0);
    check.minValue = base::StrToIntDef(sy, 0);
    check.enabled = by != sy;
    const std::string t(base::Trim(yearText));
    check.text = t.empty() ? sy : t;
    // The length test is needed because text order alone would let "203" pass between 2022 and
    // 2031.
    check.passes = t.size() > 3 && t >= sy && t <= by;
    if (!check.passes)
        check.message = "提示：可选有业务年度为(" + (by > sy ? sy + "-" + by : sy) + ")年";
    return check;
}

// The year text only selects the month range and is not checked here, so a year outside the span
// has to be caught by CheckYearSpinText.
TSpinEditCheck CheckMonthSpinText(const std::string& businessDate, const std::string& startDate,
                                  const std::string& yearText, const std::string& monthText) {
    TSpinEditCheck check;
    const TMonthRange range = BusinessMonths(businessDate, startDate, std::string(base::Trim(yearText)));
    MonthLimits(check, range.min, range.max);
    const std::string t = CompleteMonth(check, monthText, range.min);
    check.passes = t >= range.min && t <= range.max;
    if (!check.passes) check.message = MonthMessage(range.min, range.max);
    return check;
}

TMonthRangeCheck CheckMonthRangeSpinTexts(const std::string& businessDate,
                                          const std::string& startDate,
                                          const std::string& yearText,
                                          const std::string& fromText, const std::string& toText) {
    TMonthRangeCheck check;
    const TMonthRange range = BusinessMonths(businessDate, startDate, std::string(base::Trim(yearText)));
    MonthLimits(check.from, range.min, range.max);
    const std::string from = CompleteMonth(check.from, fromText, range.min);
    check.to.text = std::string(base::Trim(toText));
    // The end month is not judged until the start month passes; on this return its edit has just
    // the trimmed text, with limits still 0 and 0.
    if (from < range.min || from > range.max) {
        check.failing = 1;
        check.message = MonthMessage(range.min, range.max);
        return check;
    }
    check.from.passes = true;
    // An empty end month sorts below the start month, so it becomes the start month and passes,
    // whereas an empty start month fails.
    if (from > check.to.text) check.to.text = from;
    const int s = base::StrToIntDef(from.substr(0, 2), 0), hi = base::StrToIntDef(range.max, 12);
    // Start month 05 with last month 08 gives the end edit 5 to 8; start month 08 leaves one
    // month, so the limits open to 1 and 12 as in MonthLimits.
    check.to.minValue = s == hi ? 1 : s;
    check.to.maxValue = s == hi ? 12 : hi;
    const std::string to = CompleteMonth(check.to, check.to.text, from);
    check.to.passes = to >= from && to <= range.max;
    if (!check.to.passes) {
        check.failing = 2;
        // The range named begins at the chosen start month, not at the first business month.
        check.message = MonthMessage(from, range.max);
    }
    return check;
}

TPeriodKey YearKeyRule(char key) {
    constexpr char Backspace = 8, Enter = 13, Escape = 27;
    if ((key >= '0' && key <= '9') || key == Backspace || key == Enter || key == Escape)
        return TPeriodKey::Passes;
    return TPeriodKey::Refused;
}

TPeriodKey MonthKeyRule(const std::string& monthText, char key) {
    const TPeriodKey rule = YearKeyRule(key);
    // Control keys, refused keys and digits typed into an empty or two-character text keep the
    // answer of YearKeyRule; the rest handles a digit that would become the second character.
    if (rule != TPeriodKey::Passes || key < '0' || key > '9' || monthText.size() != 1) return rule;
    if (monthText == "1") return key <= '2' ? TPeriodKey::Passes : TPeriodKey::Dropped;
    // After "0" any digit passes, even a second 0; the resulting "00" is below "01" and fails in
    // the month check instead.
    return monthText[0] >= '2' && monthText[0] <= '9' ? TPeriodKey::Dropped : TPeriodKey::Passes;
}

}  // namespace assetdesk
