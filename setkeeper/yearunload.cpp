/*
 * Removes and looks up one year's ledger rows through two shared table lists. Voucher tables are
 * matched by the start of kjqj, balance tables by an equal kjnd. YearHasBalances walks the same
 * balance list that DeleteYear empties, so a table added there reaches both.
 */
#include "setkeeper/yearunload.h"

#include <cstdint>
#include <variant>

#include "platform/base/exceptions.h"
#include "platform/bde/sqltext.h"

namespace setkeeper {

namespace {

// DeleteYear follows this order: analysis lines, then voucher lines, then the vouchers themselves.
const char* const VoucherTables[] = {"GL_PZFLMX", "GL_PZNR", "GL_PZML"};
const char* const BalanceTables[] = {"GL_KMYE",  "GL_KMYEK", "GL_FZYE",
                                     "GL_FZYEK", "GL_XMLJE", "GL_XMLJEK"};

// Meant for a select count(*): no result set, no row or a value that is not a 64-bit integer
// counts as 0.
long long Count(bde::TDatabase& set, const std::string& sql) {
    sqlserver::BatchResult result = set.ExecuteBatch(sql);
    const sqlserver::ResultSet* rows = result.FirstResultSet();
    if (!rows || rows->rows.empty()) return 0;
    const sqlserver::Value& value = rows->rows[0][0];
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return *whole;
    return 0;
}

}  // namespace

void DeleteYear(bde::TDatabase& set, const std::string& year) {
    const std::string like = bde::QuotedStr(year + "%"), equal = bde::QuotedStr(year);
    try {
        set.StartTransaction();
        for (const char* table : VoucherTables)
            set.Execute(std::string("delete from ") + table + " where kjqj like " + like);
        for (const char* table : BalanceTables)
            set.Execute(std::string("delete from ") + table + " where kjnd = " + equal);
        set.Commit();
    } catch (const base::EDatabaseError&) {
        // A failed StartTransaction lands here too, hence the test before rolling back.
        if (set.InTransaction()) set.Rollback();
        throw;
    }
}

long long YearVoucherCount(bde::TDatabase& set, const std::string& year) {
    return Count(set, "select count(*) from GL_PZML where kjqj like " + bde::QuotedStr(year + "%"));
}

// Stops at the first table that has a row.
bool YearHasBalances(bde::TDatabase& set, const std::string& year) {
    for (const char* table : BalanceTables)
        if (Count(set, std::string("select count(*) from ") + table +
                           " where kjnd = " + bde::QuotedStr(year)) != 0)
            return true;
    return false;
}

}  // namespace setkeeper
