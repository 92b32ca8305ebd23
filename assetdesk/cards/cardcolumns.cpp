/*
 * Reads a table's column names from the database catalogue once, at construction, and checks names
 * against that set. Has ignores case and outer blanks; Column adds the brackets.
 */
#include "assetdesk/cards/cardcolumns.h"

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

TCardColumns::TCardColumns(const TCardContext& context, const std::string& table) {
    TQueryRows rows = context.db.Select("select name from syscolumns where id=object_id(" +
                                        bde::QuotedStr(table) + ")");
    for (const auto& row : rows.rows)
        lower_.insert(base::LowerCase(std::string(base::Trim(row[0].AsString()))));
}

bool TCardColumns::Has(const std::string& name) const {
    return lower_.count(base::LowerCase(std::string(base::Trim(name)))) > 0;
}

std::string TCardColumns::Column(const std::string& name) const {
    // Raised before any SQL is built, as the error type callers already handle for database
    // failures.
    if (!Has(name)) throw base::EDatabaseError("Invalid column name '" + name + "'.");
    return "[" + std::string(base::Trim(name)) + "]";
}

}  // namespace assetdesk
