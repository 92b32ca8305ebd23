/*
 * Decides which set of tables serves a system and reads the dictionary of tables and columns from
 * it. The three queries take their table name from ReportStoreOf and their system filter from
 * OfSystem, so a change of store needs no change in them.
 */
#include "common/print/userreports/reportdictionary.h"

#include "common/print/userreports/reportvalue.h"
#include "common/print/userreports/userreportconnection.h"
#include "platform/base/strutils.h"
#include "platform/bde/valuetext.h"

namespace common {

// The stores are function statics, so the returned reference stays valid and callers may hold it.
// Only the exact code "GZ" selects the payroll store; any other text gets the common one.
const TReportStore& ReportStoreOf(const std::string& system) {
    static const TReportStore common{"Reports", "RepColumns", "UsersTables", "UsersColumns", false};
    static const TReportStore payroll{"GZ_Zdyzbs", "GZ_ZdyzbXX", "GZ_Tables", "GZ_BColumns", true};
    return system == "GZ" ? payroll : common;
}

namespace {

// The dictionary rows of a system: the store's own, or the system's rows of the common one.
std::string OfSystem(const std::string& system, const std::string& joiner) {
    // The joiner comes from the caller because the filter may open the condition or extend it: "
    // where " with system AB gives " where sysdm = 'AB'", while a store kept by category adds
    // nothing.
    return ReportStoreOf(system).ByCategory ? "" : joiner + "sysdm = " + base::QuotedStr(system);
}

}  // namespace

std::vector<TDictionaryTable> TReportDictionary::Tables(const std::string& system) {
    const sqlserver::ResultSet rows = connection_.QueryOwn(
        "select bdm, bywm, bzwm from " + ReportStoreOf(system).Dictionary + OfSystem(system, " where "));
    std::vector<TDictionaryTable> tables;
    for (const std::vector<sqlserver::Value>& row : rows.rows)
        tables.push_back(
            {ReportInt(row.at(0)), bde::DisplayText(row.at(1)), bde::DisplayText(row.at(2))});
    return tables;
}

std::vector<std::string> TReportDictionary::TableNames(const std::string& system) {
    std::string sql = "select bywm from " + ReportStoreOf(system).Dictionary;
    // An empty system skips the filter and so lists the names of all systems in the common
    // dictionary.
    if (!system.empty()) sql += OfSystem(system, " where ");
    std::vector<std::string> names;
    for (const std::vector<sqlserver::Value>& row : connection_.QueryOwn(sql).rows)
        names.push_back(bde::DisplayText(row.at(0)));
    return names;
}

// The table number is the bdm that Tables returns first in each entry. The condition is already
// open here, hence the " and " joiner.
std::vector<TDictionaryColumn> TReportDictionary::Columns(const std::string& system, int table) {
    const sqlserver::ResultSet rows = connection_.QueryOwn(
        "select Lywm, Lzwm from " + ReportStoreOf(system).DictionaryColumns + " where bdm = " +
        std::to_string(table) + OfSystem(system, " and "));
    std::vector<TDictionaryColumn> columns;
    for (const std::vector<sqlserver::Value>& row : rows.rows)
        columns.push_back({bde::DisplayText(row.at(0)), bde::DisplayText(row.at(1))});
    return columns;
}

}  // namespace common
