/*
 * Turns the result sets of two group procedures into typed lines and supplies the SQL, name maps
 * and amount texts that the group reports build on. A loader asks the procedure channel for one
 * month, and GroupLines converts the rows, differing only in which code and name columns it reads.
 * Nothing is kept between calls. Failures of the channel or the database pass through to the
 * caller.
 */
#include "assetdesk/reports/rows/groupdata.h"

#include "platform/base/formatting.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

namespace {

TGroupLines GroupLines(const TQueryRows& rows, const char* code, const char* name) {
    TGroupLines out;
    // No rows gives an empty list, which the reports test to tell a month without cards.
    if (rows.Empty()) return out;
    const std::size_t g = rows.Column("gsdm"), c = rows.Column(code), n = rows.Column(name),
                      yz = rows.Column("yz"), ljzj = rows.Column("ljzj"),
                      yzj = rows.Column("yzj"), sl = rows.Column("sl");
    out.reserve(rows.rows.size());
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        TGroupLine line{CellText(rows, r, g), CellText(rows, r, c), CellText(rows, r, n), {}};
        // The quantity arrives as a floating number and the cast drops any fraction, while the
        // amounts go into scaled sums.
        line.figures.count = static_cast<std::int64_t>(CellNumber(rows, r, sl));
        line.figures.yz.Add(CellNumber(rows, r, yz));
        line.figures.ljzj.Add(CellNumber(rows, r, ljzj));
        line.figures.yzj.Add(CellNumber(rows, r, yzj));
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace

TGroupLines LoadGroupCategoryLines(IProcedureChannel& procedures, const std::string& ym,
                                   const std::string& pattern) {
    return GroupLines(
        procedures.Open("DataSetProviderJTLBData", {{"@sYM", ym}, {"@gsdm", pattern}}), "lbdm",
        "lbmc");
}

TGroupLines LoadGroupUsageStateLines(IProcedureChannel& procedures, const std::string& ym,
                                     const std::string& pattern) {
    return GroupLines(
        procedures.Open("DataSetProviderJTZKData", {{"@sYM", ym}, {"@gsdm", pattern}}), "zkdm",
        "zkmc");
}

std::vector<TCodeName> LoadGroupCompanies(ICardDatabase& db, const std::string& code,
                                          TMatch match) {
    std::string sql = "select gsdm, gsmc from PubGszl";
    if (!code.empty())
        sql += match == TMatch::Exact ? " where gsdm=" + bde::QuotedStr(code)
                                      : " where 1=1" + CodePrefixCondition("gsdm", code);
    return LoadCodeList(db, sql + " order by gsdm");
}

std::map<std::string, std::string> CompanyNames(const std::vector<TCodeName>& companies) {
    std::map<std::string, std::string> out;
    // emplace keeps the first name when a code occurs twice.
    for (const TCodeName& c : companies) out.emplace(c.code, c.name);
    return out;
}

std::string GroupCodeListSql(const char* table, const char* code, const char* name,
                             const std::string& only, bool prefix) {
    const std::string c = code;
    // Grouping by code with min(name) leaves one row per code even if companies spell the name
    // differently. Table and column names enter the text unquoted, so callers pass fixed
    // identifiers; only the code value is quoted.
    std::string sql = "select " + c + ", min(" + name + ") from " + table;
    if (!only.empty())
        sql += prefix ? " where 1=1" + CodePrefixCondition(c, only)
                      : " where " + c + "=" + bde::QuotedStr(only);
    return sql + " group by " + c + " order by " + c;
}

std::string AmountAbove(double value, double threshold) {
    // The comparison is strict: with 0.001, an amount of 0.001, zero or a negative one gives an
    // empty cell.
    return value > threshold ? AmountText(value) : std::string();
}

void WriteGroupAmounts(TReportRows& rows, std::size_t row, const char* const (&columns)[4],
                       const TFigures& figures, double yzjAbove, bool ljzjAlways) {
    rows.At(row, columns[0]) = ScaledText(figures.yz.Count());
    rows.At(row, columns[1]) = AmountAbove(figures.yzj.Value(), yzjAbove);
    rows.At(row, columns[2]) = ljzjAlways ? ScaledText(figures.ljzj.Count())
                                          : AmountAbove(figures.ljzj.Value(), 0.001);
    // Net() counts ten-thousandths, so 12345000 becomes 1234.5 before the threshold is applied.
    rows.At(row, columns[3]) = AmountAbove(static_cast<double>(figures.Net()) / 10000, 0.001);
}

std::string NumberText(double value) {
    return base::FloatToStrF(value, base::ffNumber, 14, 2);
}

}  // namespace assetdesk
