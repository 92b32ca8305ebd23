#pragma once

// The report query of the user reports: the rows of a report's statement, run on the report
// connection (alias "dbZDY") with its checks and time limit, as a data set that the runner's
// filter works on.

#include <string>

#include "platform/bde/dbdataset.h"

namespace common {

class TUserReportConnection;

class TReportQuery : public bde::TDBDataSet {
public:
    explicit TReportQuery(TUserReportConnection& connection);
    ~TReportQuery() override;

    const std::string& Statement() const { return statement_; }
    // Only while closed.
    void SetStatement(std::string statement);

protected:
    // Raises EUserReportRefused for a text that is not one reading SELECT, and
    // bde::EDBEngineError when the statement fails or runs past the time limit.
    void InternalOpen() override;

private:
    TUserReportConnection& connection_;
    std::string statement_;
};

}  // namespace common
