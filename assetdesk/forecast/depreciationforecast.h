#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/forecast/forecastmonths.h"

// The depreciation forecast over the account set: the company's cards not disposed of are
// copied into the session's own work table #fa_yckp, the months are walked over them, and the
// figures reached go back into that table, which the forecast report reads. The books are only
// read. The work table is a # table of the session: two operators forecasting at once never
// see each other's rows, and no operator needs the right to create tables in the set.
namespace assetdesk {

enum class TForecastOutcome {
    Completed,  // the report follows
    Cancelled,  // stopped by the operator: the table holds the months done, no report
    Failed      // a message was shown, no report
};

class TDepreciationForecast {
public:
    static constexpr const char* WorkTable = "#fa_yckp";

    TDepreciationForecast(TCardContext context, TDepreciationSettings settings,
                          TForecastHooks hooks = {});

    // The month after the business month.
    std::string StartPeriod() const;
    TForecastOutcome Run(const std::string& start, const std::string& end);
    int MonthsDone() const { return monthsDone_; }

    // The work table's rows of the company, as the report reads them.
    std::vector<TForecastRow> ReadWorkRows(bool auditedOnly) const;

private:
    bool BuildWorkTable();
    TForecastTables ReadTables(const std::string& start) const;
    void WriteBack(const std::vector<TForecastRow>& rows);

    TCardContext c_;
    TDepreciationSettings settings_;
    TForecastHooks hooks_;
    int monthsDone_ = 0;
};

}  // namespace assetdesk
