/*
 * Reads code tables of the same shape through one set of functions, with the table and column
 * names passed in. Those names are joined into the SQL as they stand, while the company and the
 * codes are quoted as values. Texts come back trimmed, which removes the padding of the
 * fixed-width columns.
 */
#include "assetdesk/codetables/codetablerows.h"

#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

using base::QuotedStr;

std::string Text(const data::Variant& value) {
    return value.IsNull() ? std::string() : base::Trimmed(value.AsString());
}

}  // namespace

std::string CodeTableSelect(const std::string& table, const std::string& codeColumn,
                            const std::string& gsdm) {
    return "select * from " + table + " where gsdm=" + QuotedStr(gsdm) + " order by " + codeColumn;
}

bool CodeTableHasCode(ICardDatabase& db, const std::string& table, const std::string& codeColumn,
                      const std::string& gsdm, const std::string& code) {
    return !db.Select("select " + codeColumn + " from " + table + " where gsdm=" +
                      QuotedStr(gsdm) + " and " + codeColumn + "=" + QuotedStr(code))
                .Empty();
}

// Takes the last existing code as a number and adds one. Below "1", the rows 1001 and 1003 give
// 1004, and with no rows the result is 1001. For a blank code, first-level rows 1 to 3 give 4.
std::string NextChildCode(ICardDatabase& db, const std::string& table,
                          const std::string& codeColumn, const std::string& gsdm,
                          const std::string& code) {
    // The pattern code% also matches the row of the code itself. Leaving that row out makes a code
    // with nothing below it return no rows, which leads to the "001" case. At the first level
    // '[0-9]' takes single-digit codes only.
    const std::string where =
        " where gsdm=" + QuotedStr(gsdm) + " and " + codeColumn +
        (code.empty() ? " like '[0-9]'"
                      : " like " + QuotedStr(code + "%") + " and " + codeColumn + "<>" +
                            QuotedStr(code));
    const TQueryRows rows =
        db.Select("select " + codeColumn + " from " + table + where + " order by " + codeColumn);
    if (rows.Empty()) return code.empty() ? "1" : code + "001";
    // The rows are sorted by code, so the last one is the highest. It must begin with digits,
    // since std::stol throws on anything else.
    const long last = std::stol(Text(rows.Value(rows.rows.size() - 1, codeColumn)));
    return std::to_string(last + 1);
}

// A null name comes back as an empty text, so its code still appears in the list.
std::vector<std::pair<std::string, std::string>> CodeTableNames(ICardDatabase& db,
                                                                const std::string& table,
                                                                const std::string& codeColumn,
                                                                const std::string& nameColumn,
                                                                const std::string& gsdm) {
    const TQueryRows rows = db.Select("select " + codeColumn + "," + nameColumn + " from " + table +
                                      " where gsdm=" + QuotedStr(gsdm) + " order by " + codeColumn);
    std::vector<std::pair<std::string, std::string>> names;
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        names.emplace_back(Text(rows.Value(r, codeColumn)), Text(rows.Value(r, nameColumn)));
    return names;
}

}  // namespace assetdesk
