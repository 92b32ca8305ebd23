#pragma once

#include <map>
#include <string>
#include <vector>

#include "acctserver/bganalysisdata.h"

namespace acctserver {

// The analyses of the budget module's report items, financial indicators and analysis factors
// over ranges of periods, as the analysis module answers them: requests are name=value lines,
// replies lines "order number=value;value;..." where a value is a number, "?" for a formula
// that cannot be evaluated or "§" for an item whose references cannot be resolved.
class TBGAnalysis {
public:
    explicit TBGAnalysis(TBGAnalysisData& data) : data_(data) {}

    // Every item of a report (FXLX "BB"), every shown indicator ("ZB") or every factor ("YS")
    // for each period of the request. Raises base::EConvertError when FXND1 or another given
    // year or period is not an integer.
    std::string ComputeFinancialAnalysis(const std::string& request);
    // Each formula for the analysis period, its year and the comparison period.
    std::string ComputeFactorAnalysis(const std::string& conditions, const std::string& formulas);
    // One formula for every period of a range of years.
    std::string ComputeUserAnalysisData(const std::string& conditions, const std::string& formula);

    // Reference expansions; each gives "§" when the references cannot be resolved and "?" for
    // a reference that is never closed.
    std::string ResolveOwnReportRefs(std::string text, const std::string& ownItem) const;
    std::string ResolveOtherReportRefs(std::string text, const std::string& currentReport,
                                       const std::string& company);
    std::string ResolveReportRefs(std::string text, const std::string& company);

private:
    struct Row {
        std::string Formula;
        std::string Item;  // the item number of a report item
    };

    void ComputeReportItemsForPeriod(base::TStringList& conditions);
    void ComputeIndicatorsForPeriod(base::TStringList& conditions, const std::string& kind);
    std::string Evaluate(const std::string& formula, const base::TStringList& conditions);
    // The report formulas of a company as keys "report．item".
    std::map<std::string, std::string> ReportFormulas(const std::string& company);
    std::string FixedIndicatorValues(const std::string& formula,
                                     const base::TStringList& conditions);
    void Append(int order, const std::string& value);

    TBGAnalysisData& data_;
    std::map<int, Row> rows_;  // by order number
    int last_ = 0;
    std::vector<int> order_;
    std::map<int, std::string> lines_;
    std::map<std::string, std::string> byItem_;
};

}  // namespace acctserver
