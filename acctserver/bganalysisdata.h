#pragma once

#include <string>
#include <vector>

#include "acctserver/database.h"
#include "common/formula/analysisformula.h"

namespace acctserver {

// What the analysis formulas read from a budget account set through a module instance's
// database: the four value procedures (their float OUTPUT `Result`), the report item and fixed
// indicator names for the check, and the report library when it is present.
class TBGAnalysisData : public common::formula::TAnalysisSource,
                        public common::formula::TAnalysisCatalogue {
public:
    TBGAnalysisData(TServerDatabase& database, const common::formula::TReportLink* reportLink)
        : database_(database), reportLink_(reportLink) {}

    std::string CallProcedure(
        const std::string& procedure,
        const std::vector<common::formula::TProcedureArgument>& arguments) override;
    const common::formula::TReportLink* ReportLink() const override { return reportLink_; }

    std::vector<std::string> ReportItemNames(const std::string& reportName) override;
    std::vector<std::string> OtherReportItemNames(const std::string& reportName) override;
    std::vector<std::string> FixedIndicatorNames() override;

    // The rows of a select, every value as text (trimmed; NULL as ""); raises the database
    // error.
    std::vector<std::vector<std::string>> Rows(const std::string& select);

private:
    std::vector<std::string> Column(const std::string& select);

    TServerDatabase& database_;
    const common::formula::TReportLink* reportLink_;
};

}  // namespace acctserver
