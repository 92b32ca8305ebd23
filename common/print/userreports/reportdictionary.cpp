#include "common/print/userreports/reportdictionary.h"

#include "common/print/userreports/reportvalue.h"
#include "common/print/userreports/userreportconnection.h"
#include "platform/base/strutils.h"
#include "platform/bde/valuetext.h"

namespace common {

std::vector<TDictionaryTable> TReportDictionary::Tables(const std::string& system) {
    const sqlserver::ResultSet rows = connection_.QueryOwn(
        "select bdm, bywm, bzwm from UsersTables where sysdm = " + base::QuotedStr(system));
    std::vector<TDictionaryTable> tables;
    for (const std::vector<sqlserver::Value>& row : rows.rows)
        tables.push_back(
            {ReportInt(row.at(0)), bde::DisplayText(row.at(1)), bde::DisplayText(row.at(2))});
    return tables;
}

std::vector<std::string> TReportDictionary::TableNames(const std::string& system) {
    std::string sql = "select bywm from UsersTables";
    if (!system.empty()) sql += " where sysdm = " + base::QuotedStr(system);
    std::vector<std::string> names;
    for (const std::vector<sqlserver::Value>& row : connection_.QueryOwn(sql).rows)
        names.push_back(bde::DisplayText(row.at(0)));
    return names;
}

std::vector<TDictionaryColumn> TReportDictionary::Columns(const std::string& system, int table) {
    const sqlserver::ResultSet rows = connection_.QueryOwn(
        "select Lywm, Lzwm from UsersColumns where sysdm = " + base::QuotedStr(system) +
        " and bdm = " + std::to_string(table));
    std::vector<TDictionaryColumn> columns;
    for (const std::vector<sqlserver::Value>& row : rows.rows)
        columns.push_back({bde::DisplayText(row.at(0)), bde::DisplayText(row.at(1))});
    return columns;
}

}  // namespace common
