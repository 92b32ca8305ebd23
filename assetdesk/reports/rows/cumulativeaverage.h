#pragma once

#include <optional>
#include <string>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the cumulative average statistics: for each first-level department (or
// category) the average original value, accumulated depreciation, net salvage value and net
// value over the states at the start and at the end of each month of a range, and the total
// row "合计". Averages are counted in 1/10000.
namespace assetdesk {

extern const char* const CumulativeAverageColumns[5];

struct TCumulativeAverageInput {
    std::string company;
    bool byCategory = false;  // first-level categories, else first-level departments
    std::string codeRule;     // the rule of the departments' or the categories' codes
    std::string year;
    int firstMonth = 1, lastMonth = 1;  // put in order by the load
};
// The cards entered by the end of the first month decide whether there is anything to show:
// none gives no rows. A list that cannot be read stops with the lost connection's text
// (EReportStop), and so does a failed request of the states ("不能使用存储过程,请检查或与系统
// 管理员联系"). The states of a month's start and end come for every code of the first level
// in one request (FA_GDSumMonthByCode); a code without cards averages 0. A failed
// existence request raises base::EDatabaseError.
TReportRows LoadCumulativeAverageRows(IProcedureChannel& procedures, ICardDatabase& db,
                                      const TCumulativeAverageInput& input);

// The months a month box offers for a year: its range and its starting value, by the start
// date and the business date (yyyymmdd); none for a year outside the books (the box stays as
// it is). The caller tells a year 0 ("请先输入查询的会计年度").
struct TMonthRange {
    int low = 1, high = 12, value = 1;
};
std::optional<TMonthRange> CumulativeMonthRange(int year, const std::string& startDate,
                                                const std::string& businessDate);

// An average as the grid shows it: thousands separators and two decimals.
std::string AverageText(double value);

}  // namespace assetdesk
