/*
 * Builds one grouped select from the columns the operator picked and turns its answer into the
 * data of a decision cube. Items and statistics travel as list texts and are parsed back into the
 * structures the select builder takes. The select puts the grouping columns first and the
 * statistics after them, and the cube is filled by position, so both steps must get the same two
 * lists in the same order. Field names enter the SQL unquoted and must pass a plain-name test
 * first; names shown to the operator become quoted aliases.
 */
#include "paydesk/reports/wagepivot.h"

#include <algorithm>
#include <cctype>

#include "platform/base/strutils.h"

namespace paydesk::reports {

namespace {

// The parameter is unsigned char because isalnum takes no negative values, which a plain char can
// hold for bytes above 127.
bool PlainColumn(const std::string& field) {
    return !field.empty() && std::all_of(field.begin(), field.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
}


// Only the first occurrence goes: erasing "." from "a.b.c" gives "ab.c".
std::string Erased(std::string text, char c) {
    if (const std::size_t at = text.find(c); at != std::string::npos) text.erase(at, 1);
    return text;
}

}  // namespace

std::string PivotItemText(const TPivotItem& item) {
    return item.Field + " " + item.Name;
}

// The first blank splits the text, so a name may hold blanks but a field may not. A leading blank
// is refused because the field would be empty, while "jbgz " is accepted with an empty name.
std::optional<TPivotItem> ParsePivotItem(const std::string& text) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos || blank == 0) return std::nullopt;
    return TPivotItem{text.substr(0, blank), text.substr(blank + 1)};
}

std::string PivotStatisticText(const TPivotStatistic& statistic) {
    return (statistic.Count ? "COUNT(" : "SUM(") + statistic.Item.Field + ") " + statistic.Caption();
}

// "COUNT(jbgz) 基本工资数量" gives the field jbgz, the name 基本工资 and Count set.
std::optional<TPivotStatistic> ParsePivotStatistic(const std::string& text) {
    const bool count = text.starts_with("COUNT(");
    if (!count && !text.starts_with("SUM(")) return std::nullopt;
    const std::size_t open = text.find('('), close = text.find(") ");
    // Refuses a text without ") " and one with nothing between the brackets, such as "SUM() x".
    if (close == std::string::npos || close <= open + 1) return std::nullopt;
    std::string name = text.substr(close + 2);
    // Caption() adds the suffix to a count's name again, so it must come off here or it would
    // double on the next round trip. A sum keeps a name that happens to end in it.
    if (count) {
        if (!name.ends_with("数量")) return std::nullopt;
        name.erase(name.size() - std::string("数量").size());
    }
    return TPivotStatistic{{text.substr(open + 1, close - open - 1), name}, count};
}

std::string PivotItemName(const std::string& name) {
    return Erased(Erased(name, '.'), ';');
}

// Field names are trimmed because a padding blank would make PivotStatement refuse the column and
// would shift the split in ParsePivotItem.
std::vector<TPivotItem> PivotItems(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& itemRights) {
    std::string sql = "Select name,FieldName,FieldType,sdsx,FieldDec From Gz_YsGzx where gsdm=" +
                      base::QuotedStr(s.gsdm) + " and lbdm=" + base::QuotedStr(s.lbdm);
    if (!itemRights.empty()) sql += " and " + itemRights;
    const data::DataPacket rows = db.Select(sql);
    std::vector<TPivotItem> items;
    for (std::size_t r = 0; r < rows.Rows.size(); ++r)
        items.push_back({std::string(base::Trim(wages::PacketText(rows, r, "FieldName"))),
                         PivotItemName(std::string(base::Trim(wages::PacketText(rows, r, "name"))))});
    return items;
}

std::optional<std::string> PivotStatement(const TReportScope& s, const std::string& year, int run,
                                          const std::vector<TPivotItem>& grouping,
                                          const std::vector<TPivotStatistic>& statistics) {
    if (grouping.empty() || statistics.empty()) return std::nullopt;
    std::string select, group;
    for (const TPivotItem& item : grouping) {
        // One unfit column refuses the whole statement; skipping it would shift the columns that
        // FillPivotCube reads by position.
        if (!PlainColumn(item.Field)) return std::nullopt;
        select += (select.empty() ? "" : ", ") + item.Field + " AS " + base::QuotedName(item.Name);
        group += (group.empty() ? "" : ", ") + item.Field;
    }
    for (const TPivotStatistic& statistic : statistics) {
        if (!PlainColumn(statistic.Item.Field)) return std::nullopt;
        // The comma needs no test, since at least one grouping column stands before it.
        select += std::string(", ") + (statistic.Count ? "COUNT(" : "SUM(") + statistic.Item.Field + ") AS " +
                  base::QuotedName(statistic.Caption());
    }
    std::string sql = "SELECT " + select + " FROM GZ_GZ WHERE (gsdm = " + base::QuotedStr(s.gsdm) +
                      ") AND (lbdm = " + base::QuotedStr(s.lbdm) + ") AND (ffnd = " + base::QuotedStr(year) +
                      ") AND (ffcs = " + std::to_string(run) + ")";
    for (const std::string* rights : {&s.departmentRights, &s.typeRights, &s.employeeRights})
        if (!rights->empty()) sql += " and " + *rights;
    return sql + " GROUP BY " + group + " ORDER BY " + group;
}

void FillPivotCube(common::TDecisionCube& cube, const data::DataPacket& answer,
                   const std::vector<TPivotItem>& grouping, const std::vector<TPivotStatistic>& statistics) {
    std::vector<std::string> dimensions;
    for (const TPivotItem& item : grouping) dimensions.push_back(item.Name);
    std::vector<common::TDecisionCube::TStatistic> stats;
    for (const TPivotStatistic& statistic : statistics)
        stats.push_back({statistic.Caption(), statistic.Item.Field, statistic.Count});
    std::vector<common::TDecisionCube::TRow> rows;
    for (const data::PacketRow& packetRow : answer.Rows) {
        common::TDecisionCube::TRow row;
        // With two grouping columns and one statistic, values 0 and 1 become keys and value 2 the
        // amount. A null key becomes an empty text.
        for (std::size_t c = 0; c < grouping.size() && c < packetRow.Values.size(); ++c)
            row.Keys.push_back(packetRow.Values[c].IsNull() ? std::string()
                                                            : std::string(base::Trim(packetRow.Values[c].AsString())));
        // A null or absent value counts as 0, so each row carries exactly one value per statistic.
        for (std::size_t c = grouping.size(); c < grouping.size() + statistics.size(); ++c)
            row.Values.push_back(c < packetRow.Values.size() && !packetRow.Values[c].IsNull()
                                     ? packetRow.Values[c].AsFloat()
                                     : 0.0);
        rows.push_back(std::move(row));
    }
    cube.SetData(dimensions, stats, rows);
}

}  // namespace paydesk::reports
