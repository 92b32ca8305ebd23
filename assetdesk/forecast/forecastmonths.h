#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assetdesk/forecast/forecastcardmonth.h"

// The forecast's month loop over its rows, from the month after the business month to the end
// month: each month's cards computed, their figures written into their rows, the month
// counters advanced. Plain values in and out; the rows are the forecast's work table.
namespace assetdesk {

// The month after the business month: "200312" follows "200311", "200401" follows "200312".
std::string NextForecastMonth(const std::string& yyyymm);
// The number of months from start to end, both counted.
int MonthsInPeriodRange(const std::string& start, const std::string& end);

struct TForecastTables {
    std::set<std::string> depreciatingStates;  // the company's FA_SYZK codes "1…" with jtzj '1'
    std::set<std::string> anyDepreciatingStates;  // FA_SYZK codes with jtzj '1', any company
    std::set<std::string> depreciatingCategories;  // FA_GDLB codes with jtss '1'
    std::map<std::string, double> startWorkload;    // gddm → FA_GZL of the start month
    // method code → (rate formula, amount formula) of FA_ZJFF
    std::map<int, std::pair<std::string, std::string>> formulas;
};

enum class TForecastEnd { Completed, Cancelled };

struct TForecastHooks {
    // Between cards: pending window messages; true stops the run after this card.
    std::function<bool()> stopRequested;
    std::function<void(int monthsDone, int months)> monthDone;
    TExceptionPrompt prompt;
    std::function<void(const TEngineNotice&)> message;  // the information boxes of a card
};

class TForecastMonths {
public:
    TForecastMonths(TDepreciationSettings settings, TForecastTables tables, TForecastHooks hooks);

    // Walks start..end over the rows. A month in which no card qualifies ends the walk.
    TForecastEnd Run(std::vector<TForecastRow>& rows, const std::string& start,
                     const std::string& end);
    int MonthsDone() const { return monthsDone_; }

private:
    bool Qualifies(const TForecastRow& row, const std::string& month) const;
    bool CountsMonth(const TForecastRow& row, const std::string& month) const;
    TForecastInputs InputsOf(const TForecastRow& row, const std::string& month) const;

    TDepreciationSettings settings_;
    TForecastTables tables_;
    TForecastHooks hooks_;
    int monthsDone_ = 0;
};

}  // namespace assetdesk

namespace assetdesk {

// The checks of the forecast's end month as the operator typed it, in their order: the
// message to show, or empty with `end` set to yyyymm. A one-digit month gets its "0" (the
// dialog shows it so).
std::string CheckForecastEnd(const std::string& yearText, std::string& monthText,
                             const std::string& businessMonth, std::string& end);

}  // namespace assetdesk
