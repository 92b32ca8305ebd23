#include "common/print/userreports/reportquery.h"

#include "common/print/userreports/userreportconnection.h"

namespace common {

TReportQuery::TReportQuery(TUserReportConnection& connection) : connection_(connection) {
    SetDatabaseName("dbZDY");
}

TReportQuery::~TReportQuery() {
    Close();
}

void TReportQuery::SetStatement(std::string statement) {
    CheckInactive();
    statement_ = std::move(statement);
}

void TReportQuery::InternalOpen() {
    const sqlserver::ResultSet rows = connection_.Query(statement_);
    LoadResultSet(Database(), rows);
}

}  // namespace common
