#pragma once

#include <string>

#include "assetdesk/cards/cardcontext.h"

// Checks of the year and months an operator picks in a report or card condition against the
// business period: from the start of the fixed-asset books to the business month. Each shows
// its own message and returns whether the choice passes.
namespace assetdesk {

// The message a year and one month get, or empty when they pass.
std::string YearMonthProblem(const TCardSession& session, int year, int month);
// The message a year and a month range get, or empty. The range is not tested for order.
std::string YearMonthRangeProblem(const TCardSession& session, int year, int fromMonth,
                                  int toMonth);

// A warning with the problem, if any.
bool CheckYearMonth(const TCardContext& context, int year, int month);
bool CheckYearMonthRange(const TCardContext& context, int year, int fromMonth, int toMonth);
// The year from the start year to the business year; otherwise an error box.
bool CheckYearInBusinessRange(const TCardContext& context, int year);

// What checking a year or month spin edit against the business period does to the edit and
// answers: the edit's limits (and, for a year, whether it stays enabled), its text afterwards
// and the message of a failure. The dates are the session's 8-character yyyymmdd texts.
struct TSpinEditCheck {
    int minValue = 0, maxValue = 0;
    bool enabled = true;
    std::string text;
    bool passes = false;
    std::string message;  // empty when the check passes
};
// A year of four characters from the start year to the business year (compared as texts); an
// empty text becomes the start year and still fails. The edit is disabled when both years are
// one.
TSpinEditCheck CheckYearSpinText(const std::string& businessDate, const std::string& startDate,
                                 const std::string& yearText);
// The business months of the year in the year text: from the start month in the start year, to
// the business month in the business year, 01 to 12 between. A one-digit month gets its "0";
// an empty text becomes the first month and still fails. A range of one month leaves the
// limits at 1 and 12.
TSpinEditCheck CheckMonthSpinText(const std::string& businessDate, const std::string& startDate,
                                  const std::string& yearText, const std::string& monthText);
// A start and an end month of the year: each within the business months, an end month before
// the start month (compared as texts) raised to it, the end edit's lower limit the start month.
// `failing` names the edit that fails: 0 none, 1 the start month, 2 the end month.
struct TMonthRangeCheck {
    TSpinEditCheck from, to;
    int failing = 0;
    std::string message;
};
TMonthRangeCheck CheckMonthRangeSpinTexts(const std::string& businessDate,
                                          const std::string& startDate,
                                          const std::string& yearText,
                                          const std::string& fromText, const std::string& toText);

// The keys of a year or month edit that has the period key rules: a digit, Backspace, Enter or
// Esc passes; any other key is refused with "请输入数字字符。". In a month edit that holds one
// character a digit is also dropped, silently, when it cannot complete a month (after "1" only
// 0 to 2, after "2" to "9" none).
enum class TPeriodKey { Passes, Refused, Dropped };
TPeriodKey YearKeyRule(char key);
TPeriodKey MonthKeyRule(const std::string& monthText, char key);

}  // namespace assetdesk
