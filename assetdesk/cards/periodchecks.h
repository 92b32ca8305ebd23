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

}  // namespace assetdesk
