/*
 * Produces the wage statistics by running grouped selects over the wage rows and folding the
 * answers in memory into subtotals, cross tables, shares and growth rates. Item field names are
 * checked before they enter the SQL, where each serves both as the summed column and as the alias
 * under which the amount is read back. Department, type and company trees come from the codes
 * alone: a code that starts with another lies beneath it. Several totals rely on that, and on
 * lists sorted by code, to count nested groups once. Nothing is kept between calls.
 */
#include "paydesk/reports/wagestatistics.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/base/strutils.h"

namespace paydesk::reports {

namespace {

using base::Currency;
using base::QuotedStr;

using base::Trimmed;

// A column of GZ_GZ as an item names it: letters, digits and "_".
bool IsPlainName(const std::string& name) {
    // The unsigned char parameter keeps bytes above 127 inside the range isalnum accepts. The
    // empty name is refused separately, because all_of is true for an empty range.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_';
    });
}

}  // namespace

// FFCS is left out because the run tables already select ffcs as their key; a sum under the same
// alias would give two columns of one name. The field name is kept trimmed, since it goes into the
// SQL and is later used to find the column.
std::vector<TGZFields> StatisticsItems(const std::vector<TGZFields>& items) {
    std::vector<TGZFields> kept;
    for (const TGZFields& item : items)
        if (IsPlainName(Trimmed(item.FieldName)) && !base::SameText(Trimmed(item.FieldName), "FFCS"))
            kept.push_back({item.Name, Trimmed(item.FieldName), item.FieldDec});
    return kept;
}

namespace {

// Reports apply the filter to whatever list they are given, even one that came from
// StatisticsItems; a second pass changes nothing.
std::vector<TGZFields> PlainItems(const std::vector<TGZFields>& items) {
    return StatisticsItems(items);
}

// The wage rows of the company, the category (unless the summary category), the year and,
// with runs, the range; the operator's rights.
std::string WageRows(const TReportScope& s, const TStatRange& range, bool runs = true) {
    // The text opens the where clause and ends in a complete condition, so callers can append
    // further " and ..." parts and then the grouping.
    std::string where = " where " + OwnCompany(s) + " and ffnd=" + QuotedStr(range.Year);
    // ItemsByRun and ItemByCodes pass false and read the whole year; CrossRow then picks the runs
    // of the range.
    if (runs)
        where += " and ffcs between " + std::to_string(range.First) + " and " +
                 std::to_string(range.Last);
    if (RealCategory(s)) where += " and lbdm=" + QuotedStr(Trimmed(s.lbdm));
    return where + RightsConditions(s);
}

// Each sum brings its own leading comma, so a key column must stand before the text: fields a and
// b give ",sum(a) a,sum(b) b".
std::string Sums(const std::vector<TGZFields>& items) {
    std::string sums;
    for (const TGZFields& item : items) sums += ",sum(" + item.FieldName + ") " + item.FieldName;
    return sums;
}

// Matches a code and those beneath it: "01" also takes "0102". An empty code gives the pattern
// '%', which lets through each row whose column is not null.
std::string Like(const std::string& column, const std::string& code) {
    return " and " + column + " like " + QuotedStr(Trimmed(code) + "%");
}

// SQL gives null for a sum over nothing but nulls; it counts as zero here.
Currency Amount(const data::DataPacket& p, std::size_t row, const std::string& column) {
    const data::Variant v = wages::PacketValue(p, row, column);
    return v.IsNull() ? Currency() : Currency(v.AsFloat());
}

std::string CodeAndName(const std::string& code, const std::string& name) {
    return Trimmed(code) + " " + Trimmed(name);
}

// The grouped rows of a summary with their codes trimmed.
struct TGroupRow {
    // Type and TypeName stay empty when the select groups by department alone.
    std::string Dept, DeptName, Type, TypeName;
    long People = 0;
    // One amount per item, in the order of the item list the rows were read with.
    std::vector<Currency> Values;
};

// Columns are found by name, so their order in the select is free, but it must deliver bmdm, bmmc,
// rs and a column per item, plus lxdm and lxmc when withTypes is set.
std::vector<TGroupRow> GroupRows(wages::IPayrollDatabase& db, const std::string& sql,
                                 const std::vector<TGZFields>& items, bool withTypes) {
    const data::DataPacket p = db.Select(sql);
    std::vector<TGroupRow> rows;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        TGroupRow row;
        row.Dept = Trimmed(wages::PacketText(p, r, "bmdm"));
        row.DeptName = Trimmed(wages::PacketText(p, r, "bmmc"));
        if (withTypes) {
            row.Type = Trimmed(wages::PacketText(p, r, "lxdm"));
            row.TypeName = Trimmed(wages::PacketText(p, r, "lxmc"));
        }
        row.People = wages::PacketValue(p, r, "rs").AsInteger();
        for (const TGZFields& item : items) row.Values.push_back(Amount(p, r, item.FieldName));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The order of the select is kept. Callers that test prefixes or use TGrandTotal need it sorted by
// code, so that a parent comes before its children.
std::vector<TCodeName> CodeList(wages::IPayrollDatabase& db, const std::string& sql,
                                const std::string& code, const std::string& name) {
    const data::DataPacket p = db.Select(sql);
    std::vector<TCodeName> list;
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        list.push_back({Trimmed(wages::PacketText(p, r, code)), Trimmed(wages::PacketText(p, r, name))});
    return list;
}

// The rights narrow the list itself, so IsLeaf and IsTop judge only the departments the operator
// may see: one whose parent is hidden from him counts as top.
std::vector<TCodeName> Departments(wages::IPayrollDatabase& db, const TReportScope& s) {
    std::string sql = "select bmdm,bmmc from Pubbmxx where " + OwnCompany(s);
    if (!s.departmentRights.empty()) sql += " and " + s.departmentRights;
    return CodeList(db, sql + " order by bmdm", "bmdm", "bmmc");
}

std::vector<TCodeName> Types(wages::IPayrollDatabase& db, const TReportScope& s) {
    std::string sql = "select lxdm,lxmc from GZ_Zylx where " + OwnCompany(s);
    if (!s.typeRights.empty()) sql += " and " + s.typeRights;
    return CodeList(db, sql + " order by lxdm", "lxdm", "lxmc");
}

// Leaf means that no longer code in the list begins with this one. Of 01, 0101 and 02, the leaves
// are 0101 and 02.
bool IsLeaf(const std::vector<TCodeName>& all, const std::string& code) {
    return std::none_of(all.begin(), all.end(), [&](const TCodeName& c) {
        return c.Code != code && c.Code.starts_with(code);
    });
}

// Top means that no other code in the list is a prefix of this one. A blank code is passed over as
// a parent, because every text starts with the empty text and nothing else would remain on top.
bool IsTop(const std::vector<TCodeName>& all, const std::string& code) {
    return std::none_of(all.begin(), all.end(), [&](const TCodeName& c) {
        return !c.Code.empty() && c.Code != code && code.starts_with(c.Code);
    });
}

// The length of the first n levels of a scheme "2-2-2".
std::size_t LevelLength(const std::string& scheme, int n) {
    // For "2-2-2" and n = 2 the loop adds 2 and 2 and returns 4. More levels than the scheme has
    // give its full length, here 6; an empty scheme gives 0.
    std::size_t length = 0;
    int level = 0;
    for (std::size_t start = 0; start <= scheme.size() && level < n; ++level) {
        // The minimum turns "no dash found" into the end of the text, so the last part is read
        // whole and the next start lies past the end, which stops the loop.
        const std::size_t dash = std::min(scheme.find('-', start), scheme.size());
        length += static_cast<std::size_t>(std::atoi(scheme.substr(start, dash - start).c_str()));
        start = dash + 1;
    }
    return length;
}

// Adds a group's sums to the grand total unless the group lies inside the one counted last.
struct TGrandTotal {
    // The code counted last; groups whose codes start with it are already inside its subtotal.
    std::string Last;
    bool Any = false;
    TSummaryRow Row;
    // Groups must come in code order and Row.Values must be sized beforehand, since the loop runs
    // over its length. For 01, 0101, 02 the total takes 01, passes over 0101 and takes 02. If a
    // filter leaves out 01, then 0101 is counted itself.
    void Count(const std::string& code, const TSummaryRow& subtotal) {
        // Any is needed because Last starts out empty, and each code starts with an empty text:
        // without it the first group would be passed over.
        if (Any && code.starts_with(Last)) return;
        Any = true;
        Last = code;
        Row.People += subtotal.People;
        for (std::size_t i = 0; i < Row.Values.size(); ++i) Row.Values[i] += subtotal.Values[i];
    }
};

// The values are sized first, so a group without rows gives zeros. Each row must hold at least as
// many values as items, which GroupRows ensures for the same list.
TSummaryRow Summed(const std::vector<const TGroupRow*>& group, std::size_t items) {
    TSummaryRow row;
    row.Values.assign(items, Currency());
    for (const TGroupRow* g : group) {
        row.People += g->People;
        for (std::size_t i = 0; i < items; ++i) row.Values[i] += g->Values[i];
    }
    return row;
}

// The labels come from the caller, because the report's order decides which of the two columns
// repeats the subtotal's heading and is left blank.
TSummaryRow Detail(const TGroupRow& g, std::string dept, std::string type) {
    TSummaryRow row;
    row.Kind = TSummaryRow::Detail;
    row.Dept = std::move(dept);
    row.Type = std::move(type);
    row.People = g.People;
    row.Values = g.Values;
    return row;
}

// Takes the rows of the code and of those beneath it, so a parent's subtotal includes its
// children. The pointers refer into rows, which must outlive the result and must not grow
// meanwhile.
std::vector<const TGroupRow*> Under(const std::vector<TGroupRow>& rows, const std::string& code,
                                    bool byType) {
    std::vector<const TGroupRow*> group;
    for (const TGroupRow& row : rows)
        if ((byType ? row.Type : row.Dept).starts_with(code)) group.push_back(&row);
    return group;
}

// The extra text lands between the where clause and the grouping, so it must be empty or start
// with " and ". Names are grouped along with codes; a department spelt two ways comes back as two
// rows, which Summed joins again.
std::string SummarySelect(const TReportScope& s, const std::vector<TGZFields>& items,
                          const TStatRange& range, const std::string& extra, bool withTypes) {
    const std::string keys = withTypes ? "bmdm,bmmc,lxdm,lxmc" : "bmdm,bmmc";
    return "select " + keys + ",count(*) rs" + Sums(items) + " from GZ_GZ" + WageRows(s, range) +
           extra + " group by " + keys;
}

// Expects rows grouped with their types, and serves both the type-ordered list, with details, and
// the type summary, without.
std::vector<TSummaryRow> ByTypes(wages::IPayrollDatabase& db, const TReportScope& s,
                                 const std::vector<TGroupRow>& rows, const std::string& type,
                                 std::size_t items, bool details) {
    std::vector<TSummaryRow> result;
    TGrandTotal total;
    total.Row.Kind = TSummaryRow::Total;
    total.Row.Values.assign(items, Currency());
    const std::vector<TCodeName> all = Types(db, s);
    for (const TCodeName& t : all) {
        // The same prefix test as in the select, so that a type above the chosen one gets no line
        // of its own.
        if (!t.Code.starts_with(Trimmed(type))) continue;
        const auto group = Under(rows, t.Code, true);
        if (group.empty()) continue;
        TSummaryRow sub = Summed(group, items);
        sub.Dept = " ";
        sub.Type = CodeAndName(t.Code, t.Name);
        total.Count(t.Code, sub);
        result.push_back(sub);
        // Details stand under leaf types only. A parent's group also holds its children's rows,
        // which would otherwise be listed twice.
        if (details && IsLeaf(all, t.Code))
            for (const TGroupRow* g : group)
                result.push_back(Detail(*g, CodeAndName(g->Dept, g->DeptName), " "));
    }
    // The total row is added even when no group was found; it then holds zeros.
    total.Row.Dept = " ";
    total.Row.Type = "合计";
    result.push_back(total.Row);
    return result;
}

// The raw sums of a cross table by key and run: one amount per field, added up where a key
// and run come back more than once (a name spelt two ways).
using TRawCells = std::map<std::pair<std::string, int>, std::vector<Currency>>;

// With an empty key column the rows share the empty key and the cells differ by run alone, as
// ItemsByRun needs.
TRawCells RawCells(const data::DataPacket& p, const std::string& keyColumn,
                   const std::vector<std::string>& fields) {
    TRawCells cells;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        const std::string key = keyColumn.empty() ? std::string() : Trimmed(wages::PacketText(p, r, keyColumn));
        const int run = static_cast<int>(wages::PacketValue(p, r, "ffcs").AsInteger());
        std::vector<Currency>& values = cells[{key, run}];
        // The first visit finds an empty vector and fills it with zeros; a later visit to the same
        // cell leaves the size and the amounts as they are.
        values.resize(fields.size());
        for (std::size_t f = 0; f < fields.size(); ++f) values[f] += Amount(p, r, fields[f]);
    }
    return cells;
}

// The field is an index into the list that RawCells was given, and the key must be trimmed as the
// keys there are.
TCrossRow CrossRow(const TStatRange& range, std::string code, std::string name, const TRawCells& cells,
                   const std::string& key, std::size_t field) {
    TCrossRow row;
    row.Code = std::move(code);
    row.Name = std::move(name);
    for (int run = range.First; run <= range.Last; ++run) {
        const auto found = cells.find({key, run});
        // A run without wage rows still gets a zero cell, so the columns line up across rows. For
        // runs 3 to 5 with nothing in 4, Runs holds the amount of 3, a zero and the amount of 5.
        const Currency cell = found == cells.end() ? Currency() : found->second[field];
        row.Runs.push_back(cell);
        row.Total += cell;
    }
    return row;
}

// Call it after sorting, so that the total row stays at the end, and with the range the rows were
// built for, since total.Runs is sized from that range and indexed by each row's runs.
void Finish(std::vector<TCrossRow>& rows, const TStatRange& range, bool totalRow,
            const std::string& totalName) {
    // Averages divide by the number of runs in the range, not by those with data: 300, 0 and 600
    // give 900 / 3 = 300. The lower bound of 1 avoids dividing by zero when Last is below First.
    const int count = std::max(1, range.Last - range.First + 1);
    TCrossRow total;
    total.IsTotal = true;
    total.Code = "合计";
    total.Name = totalName;
    total.Runs.assign(static_cast<std::size_t>(std::max(0, range.Last - range.First + 1)), Currency());
    for (TCrossRow& row : rows) {
        row.Average = Currency(row.Total.ToDouble() / count);
        for (std::size_t i = 0; i < row.Runs.size(); ++i) total.Runs[i] += row.Runs[i];
        total.Total += row.Total;
    }
    // The total's average comes from the total itself and is not added up from the rows' averages.
    total.Average = Currency(total.Total.ToDouble() / count);
    // An empty table stays empty instead of showing a lone total.
    if (totalRow && !rows.empty()) rows.push_back(total);
}

// The column is trimmed in SQL because the codes in the list are trimmed here and padded values
// would not match exactly.
std::string InList(const std::string& column, const std::vector<TCodeName>& codes) {
    // An empty list adds no condition; both callers build their output by looping over the same
    // codes, so nothing unwanted shows.
    if (codes.empty()) return {};
    std::string list;
    for (const TCodeName& c : codes) list += (list.empty() ? "" : ",") + QuotedStr(Trimmed(c.Code));
    return " and Ltrim(Rtrim(" + column + ")) in (" + list + ")";
}

// Gives one row per item over the wage rows under one code. The column is the name of a code
// column, bmdm or lxdm, and decides whether that code is a department or a type.
std::vector<TCrossRow> ItemsByRun(wages::IPayrollDatabase& db, const TReportScope& s,
                                  const std::string& column, const std::string& code,
                                  const std::vector<TGZFields>& given, const TStatRange& range) {
    const std::vector<TGZFields> items = PlainItems(given);
    std::vector<TCrossRow> rows;
    if (items.empty()) return rows;
    std::vector<std::string> fields;
    for (const TGZFields& item : items) fields.push_back(item.FieldName);
    const auto cells = RawCells(db.Select("select ffcs" + Sums(items) + " from gz_gz" +
                                          WageRows(s, range, false) + Like(column, code) +
                                          " group by ffcs"),
                                "", fields);
    // The item's position doubles as the index of its amount in each cell, because fields was
    // filled in the same order.
    for (std::size_t i = 0; i < items.size(); ++i)
        rows.push_back(CrossRow(range, {}, Trimmed(items[i].Name), cells, {}, i));
    return rows;
}

// Gives one row per listed code, in list order, and zeros for a code without wage rows. Codes
// match exactly here, so a child's amounts are not added to its parent.
std::vector<TCrossRow> ItemByCodes(wages::IPayrollDatabase& db, const TReportScope& s,
                                   const std::string& field, const std::vector<TCodeName>& codes,
                                   const TStatRange& range, const std::string& column,
                                   const std::string& nameColumn) {
    std::vector<TCrossRow> rows;
    // The field becomes part of the SQL text, so an unfit name ends with an empty table before
    // anything is read.
    if (!IsPlainName(Trimmed(field))) return rows;
    const std::string f = Trimmed(field);
    const auto cells = RawCells(
        db.Select("select ffcs," + column + "," + nameColumn + ",sum(" + f + ") " + f +
                  " from gz_gz" + WageRows(s, range, false) + InList(column, codes) +
                  " group by ffcs," + column + "," + nameColumn),
        column, {f});
    for (const TCodeName& c : codes)
        rows.push_back(CrossRow(range, Trimmed(c.Code), Trimmed(c.Name), cells, Trimmed(c.Code), 0));
    return rows;
}

}  // namespace

// "LX" asks for employee types and any other kind for departments. A leaf is judged within the
// list the operator's rights leave him.
std::vector<TCodeName> LeafCodes(wages::IPayrollDatabase& db, const TReportScope& s,
                                 const std::string& kind) {
    const std::vector<TCodeName> all = kind == "LX" ? Types(db, s) : Departments(db, s);
    std::vector<TCodeName> leaves;
    for (const TCodeName& c : all)
        if (IsLeaf(all, c.Code)) leaves.push_back(c);
    return leaves;
}

std::vector<TSummaryRow> DeptCategoryWageList(wages::IPayrollDatabase& db, const TReportScope& s,
                                              const std::string& order, const std::string& dept,
                                              const std::string& type,
                                              const std::vector<TGZFields>& given,
                                              const TStatRange& range, TDeptLevel level) {
    const std::vector<TGZFields> items = PlainItems(given);
    if (items.empty()) return {};
    // Rows are grouped by department and type together, so the same answer can be folded in either
    // order below.
    const std::vector<TGroupRow> rows = GroupRows(
        db, SummarySelect(s, items, range, Like("bmdm", dept) + Like("lxdm", type), true), items,
        true);
    if (order == "LX") return ByTypes(db, s, rows, type, items.size(), true);
    std::vector<TSummaryRow> result;
    TGrandTotal total;
    total.Row.Kind = TSummaryRow::Total;
    total.Row.Values.assign(items.size(), Currency());
    const std::vector<TCodeName> all = Departments(db, s);
    for (const TCodeName& d : all) {
        if (!d.Code.starts_with(Trimmed(dept))) continue;
        const bool leaf = IsLeaf(all, d.Code);
        // Top and Leaf leave out the departments that do not fit; another level keeps each one,
        // parents and children alike.
        if ((level == TDeptLevel::Top && !IsTop(all, d.Code)) || (level == TDeptLevel::Leaf && !leaf))
            continue;
        // The group reaches down the tree, so a top department's subtotal covers its children
        // although they get no line.
        const auto group = Under(rows, d.Code, false);
        if (group.empty()) continue;
        TSummaryRow sub = Summed(group, items.size());
        sub.Dept = CodeAndName(d.Code, d.Name);
        sub.Type = " ";
        result.push_back(sub);
        // A leaf lists its rows by type under a blank department. A parent lists only the rows
        // booked directly on it, since the others appear under their own departments. The top
        // level shows subtotals alone.
        if (level != TDeptLevel::Top)
            for (const TGroupRow* g : group)
                if (leaf || g->Dept == d.Code)
                    result.push_back(Detail(*g, leaf ? " " : CodeAndName(d.Code, d.Name),
                                            CodeAndName(g->Type, g->TypeName)));
        // With parents and children both listed, only the outermost shown group enters the total:
        // 01 with 0101 beneath it adds once.
        total.Count(d.Code, sub);
    }
    total.Row.Dept = "合计";
    total.Row.Type = " ";
    result.push_back(total.Row);
    return result;
}

std::vector<TSummaryRow> EmployeeTypeWageSummary(wages::IPayrollDatabase& db, const TReportScope& s,
                                                 const std::string& dept, const std::string& type,
                                                 const std::vector<TGZFields>& given,
                                                 const TStatRange& range) {
    const std::vector<TGZFields> items = PlainItems(given);
    if (items.empty()) return {};
    // The rows are still split by department here; ByTypes sums them across departments for each
    // type.
    const std::vector<TGroupRow> rows = GroupRows(
        db, SummarySelect(s, items, range, Like("bmdm", dept) + Like("lxdm", type), true), items,
        true);
    std::vector<TSummaryRow> result = ByTypes(db, s, rows, type, items.size(), false);
    // ByTypes puts a blank into the department column for the two-column list; this summary has
    // only the type, so it is emptied.
    for (TSummaryRow& row : result) {
        if (row.Kind == TSummaryRow::Total) row.Type = "合计";
        row.Dept.clear();
    }
    return result;
}

// Codes of one list are alternatives and the two lists must both hold. Departments 01 and 02 with
// type A give "((bmdm like '01%') or (bmdm like '02%')) and ((lxdm like 'A%'))". The caller adds
// the leading " and ".
std::string DeptScopeCondition(const std::vector<std::string>& depts,
                               const std::vector<std::string>& types) {
    auto part = [](const std::vector<std::string>& codes, const std::string& column) {
        std::string text;
        for (const std::string& code : codes)
            text += (text.empty() ? "" : " or ") + std::string("(") + column + " like " +
                    QuotedStr(Trimmed(code) + "%") + ")";
        return text;
    };
    const std::string d = part(depts, "bmdm"), t = part(types, "lxdm");
    if (!d.empty() && !t.empty()) return "(" + d + ") and (" + t + ")";
    // The outer brackets matter: "and" binds tighter than "or", so without them the second
    // department would escape the company and year conditions around it.
    if (!d.empty()) return "(" + d + ")";
    if (!t.empty()) return "(" + t + ")";
    return {};
}

std::vector<TSummaryRow> DeptWageSummary(wages::IPayrollDatabase& db, const TReportScope& s,
                                         const std::vector<std::string>& depts,
                                         const std::vector<std::string>& types,
                                         const std::vector<TGZFields>& given,
                                         const TStatRange& range, TDeptLevel level,
                                         int levelNumber) {
    const std::vector<TGZFields> items = PlainItems(given);
    if (items.empty()) return {};
    const std::string scope = DeptScopeCondition(depts, types);
    const std::vector<TGroupRow> rows = GroupRows(
        db, SummarySelect(s, items, range, scope.empty() ? "" : " and " + scope, false), items,
        false);
    std::vector<TSummaryRow> result;
    TGrandTotal total;
    total.Row.Kind = TSummaryRow::Total;
    total.Row.Values.assign(items.size(), Currency());
    const std::vector<TCodeName> all = Departments(db, s);
    for (const TCodeName& d : all) {
        // AtLevel picks departments by the length of their code: with the scheme "2-2-2" and level
        // 2 only codes of length 4 stay.
        if ((level == TDeptLevel::Top && !IsTop(all, d.Code)) ||
            (level == TDeptLevel::Leaf && !IsLeaf(all, d.Code)) ||
            (level == TDeptLevel::AtLevel && d.Code.size() != LevelLength(s.bmbmfa, levelNumber)))
            continue;
        const auto group = Under(rows, d.Code, false);
        // The department list is not narrowed to the chosen scope, but the wage rows are.
        // Departments without rows in it drop out here, and a parent above a chosen department
        // shows just the part that was chosen.
        if (group.empty()) continue;
        TSummaryRow sub = Summed(group, items.size());
        sub.Dept = CodeAndName(d.Code, d.Name);
        result.push_back(sub);
        total.Count(d.Code, sub);
    }
    total.Row.Dept = "合计";
    result.push_back(total.Row);
    return result;
}

std::vector<TItemStatRow> ItemWageStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                             const std::string& dept, const std::string& type,
                                             const std::vector<TGZFields>& given,
                                             const TStatRange& range, bool showStopped) {
    // Heads are counted in the employee table, not in the wage rows, so someone paid in three runs
    // counts once.
    std::string employees = "select count(*) rs from gz_zyxx where " + OwnCompany(s) +
                            Like("bmdm", dept) + Like("lxdm", type);
    if (RealCategory(s)) employees += " and lbdm=" + QuotedStr(Trimmed(s.lbdm));
    // This condition touches the head count alone; the wage totals below are the same either way.
    if (!showStopped) employees += " and gztf='否'";
    const data::DataPacket count = db.Select(employees + RightsConditions(s));
    const long people = count.Rows.empty() ? 0 : wages::PacketValue(count, 0, "rs").AsInteger();
    const std::vector<TGZFields> items = PlainItems(given);
    std::vector<TItemStatRow> rows;
    if (items.empty()) return rows;
    // Built apart from Sums, because this select has no key column and its first sum must not
    // start with a comma.
    std::string sums;
    for (const TGZFields& item : items)
        sums += (sums.empty() ? "" : ",") + std::string("sum(") + item.FieldName + ") " + item.FieldName;
    // Without grouping the select sums over the whole range at once, so only the first row is
    // read.
    const data::DataPacket totals = db.Select("select " + sums + " from Gz_gz" + WageRows(s, range) +
                                              Like("bmdm", dept) + Like("lxdm", type));
    for (std::size_t i = 0; i < items.size(); ++i) {
        TItemStatRow row;
        row.No = static_cast<int>(i) + 1;
        row.Item = Trimmed(items[i].Name);
        row.Total = totals.Rows.empty() ? Currency() : Amount(totals, 0, items[i].FieldName);
        row.People = people;
        // The average is per head over the whole range: 9000 paid in three runs to 3 people gives
        // 3000. Without people it is 0 instead of a division by zero.
        row.Average = people ? row.Total.ToDouble() / static_cast<double>(people) : 0;
        rows.push_back(row);
    }
    return rows;
}

std::vector<TCompositionRow> CompositionAnalysis(wages::IPayrollDatabase& db, const TReportScope& s,
                                                 const std::vector<TGZFields>& given,
                                                 const std::vector<TCodeName>& depts,
                                                 const TStatRange& range) {
    const std::vector<TGZFields> items = PlainItems(given);
    std::vector<TCompositionRow> rows;
    if (items.empty()) return rows;
    // One select brings the amounts of the chosen items for the listed departments; the loops
    // below only rearrange them, items down and departments across.
    const std::vector<TGroupRow> sums = GroupRows(
        db,
        "select bmmc,bmdm,count(*) rs" + Sums(items) + " from gz_gz" + WageRows(s, range) +
            InList("bmdm", depts) + " group by bmmc,bmdm",
        items, false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        TCompositionRow row;
        row.Item = Trimmed(items[i].Name);
        for (const TCodeName& d : depts) {
            Currency amount;
            // A department whose name is spelt two ways has two rows, so the amounts are added.
            // Without a row the amount stays zero and keeps its place in the list.
            for (const TGroupRow& g : sums)
                if (g.Dept == Trimmed(d.Code)) amount += g.Values[i];
            row.Amounts.push_back(amount);
            row.Total += amount;
        }
        // Shares need the finished total and so take a second pass. Amounts of 300 and 100 give 75
        // and 25; a total of zero or below gives 0 throughout.
        for (const Currency& amount : row.Amounts)
            row.Shares.push_back(row.Total > Currency() ? amount.ToDouble() / row.Total.ToDouble() * 100 : 0);
        rows.push_back(row);
    }
    return rows;
}

std::vector<TCrossRow> ItemDeptStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                          const std::string& field,
                                          const std::vector<TCodeName>& depts,
                                          const TStatRange& range) {
    std::vector<TCrossRow> rows = ItemByCodes(db, s, field, depts, range, "bmdm", "bmmc");
    // For the summary category the rows keep the order of the given list.
    if (RealCategory(s))
        std::stable_sort(rows.begin(), rows.end(), [](const TCrossRow& a, const TCrossRow& b) {
            return a.Code + a.Name < b.Code + b.Name;
        });
    Finish(rows, range, true, {});
    return rows;
}

std::vector<TCrossRow> DeptItemStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                          const std::string& dept,
                                          const std::vector<TGZFields>& items,
                                          const TStatRange& range) {
    std::vector<TCrossRow> rows = ItemsByRun(db, s, "bmdm", dept, items, range);
    // The total row adds the chosen items together, run by run.
    Finish(rows, range, true, {});
    return rows;
}

std::vector<TCrossRow> ItemCategoryStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                              const std::string& field,
                                              const std::vector<TCodeName>& types,
                                              const TStatRange& range) {
    std::vector<TCrossRow> rows = ItemByCodes(db, s, field, types, range, "lxdm", "lxmc");
    // Sorting precedes Finish, or the total row would be sorted in among the types.
    std::stable_sort(rows.begin(), rows.end(), [](const TCrossRow& a, const TCrossRow& b) {
        return CodeAndName(a.Code, a.Name) < CodeAndName(b.Code, b.Name);
    });
    Finish(rows, range, true, {});
    return rows;
}

std::vector<TCrossRow> CategoryItemStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                              const std::string& type,
                                              const std::vector<TGZFields>& items,
                                              const TStatRange& range) {
    std::vector<TCrossRow> rows = ItemsByRun(db, s, "lxdm", type, items, range);
    // Finish is called for the averages; the total row is switched off.
    Finish(rows, range, false, {});
    return rows;
}

// The mode "LB" reads the code as an employee type, any other mode as a department; both take the
// codes beneath it as well.
std::vector<TCrossRow> EmployeeItemStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                              const std::string& field, const std::string& mode,
                                              const std::string& code, const TStatRange& range) {
    std::vector<TCrossRow> rows;
    const std::string f = Trimmed(field);
    if (!IsPlainName(f)) return rows;
    const data::DataPacket p =
        db.Select("select zydm,zyxm,ffcs,sum(" + f + ") " + f + " from gz_gz" + WageRows(s, range) +
                  Like(mode == "LB" ? "lxdm" : "bmdm", code) + " group by zydm,zyxm,ffcs");
    const auto cells = RawCells(p, "zydm", {f});
    // The map lists each employee once, in code order. emplace keeps the first name met for a
    // code, while the cells are keyed by code alone, so amounts under a second spelling still
    // reach the same row.
    std::map<std::string, std::string> employees;
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        employees.emplace(Trimmed(wages::PacketText(p, r, "zydm")), Trimmed(wages::PacketText(p, r, "zyxm")));
    for (const auto& [zydm, zyxm] : employees) rows.push_back(CrossRow(range, zydm, zyxm, cells, zydm, 0));
    Finish(rows, range, true, RealCategory(s) ? "   " : "");
    return rows;
}

std::vector<TGZFields> CompanyNumericItems(wages::IPayrollDatabase& db, const TReportScope& s) {
    // The grouping merges an item that several categories define alike into one row.
    const data::DataPacket p = db.Select(
        "select gzdm,name,FieldName,FieldDec from Gz_YsGzx where " + OwnCompany(s) +
        " and FieldType in ('N','I') group by gzdm,FieldName,name,FieldDec order by gzdm");
    std::vector<TGZFields> items;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        const std::string name = wages::PacketText(p, r, "name");
        // Of items with the same name only the first stays, which is the one with the lowest gzdm.
        if (std::any_of(items.begin(), items.end(), [&](const TGZFields& i) { return i.Name == name; }))
            continue;
        items.push_back({name, wages::PacketText(p, r, "FieldName"),
                         static_cast<int>(wages::PacketValue(p, r, "FieldDec").AsInt64())});
    }
    return StatisticsItems(items);
}

TCategoryStatistics SummaryCategoryStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                              const std::vector<TGZFields>& chosen,
                                              const TStatRange& range) {
    const std::vector<TGZFields> items = PlainItems(chosen);
    TCategoryStatistics result;
    if (items.empty()) return result;
    // The conditions are written out here instead of taken from WageRows, which would limit the
    // rows to the scope's category; this report compares the categories with each other.
    const data::DataPacket sums = db.Select(
        "select lbdm" + Sums(items) + " from GZ_GZ where " + OwnCompany(s) +
        " and ffnd=" + QuotedStr(range.Year) + " and ffcs between " + std::to_string(range.First) +
        " and " + std::to_string(range.Last) + RightsConditions(s) + " group by lbdm");
    // Wage rows are checked before the category list, so NoData is reported when both are absent.
    // With no usable item the result goes back even earlier, without rows and with its outcome
    // untouched.
    if (sums.Rows.empty()) {
        result.Outcome = TCategoryStatistics::NoData;
        return result;
    }
    const std::vector<TCodeName> categories =
        CodeList(db, "select lbdm,lbmc from GZ_GZLB where " + OwnCompany(s) + " order by lbdm", "lbdm", "lbmc");
    if (categories.empty()) {
        result.Outcome = TCategoryStatistics::NoCategories;
        return result;
    }
    TCategoryStatRow total{"合计", std::vector<Currency>(items.size()), true};
    // Each category gets a row, with zeros when it has no wages in the range.
    for (const TCodeName& category : categories) {
        TCategoryStatRow row{category.Name, std::vector<Currency>(items.size()), false};
        for (std::size_t r = 0; r < sums.Rows.size(); ++r) {
            if (Trimmed(wages::PacketText(sums, r, "lbdm")) != category.Code) continue;
            for (std::size_t i = 0; i < items.size(); ++i) {
                // Assigning is enough for the row, as the select returns one row per category; the
                // total gathers over the categories.
                row.Values[i] = Amount(sums, r, items[i].FieldName);
                total.Values[i] += row.Values[i];
            }
        }
        result.Rows.push_back(std::move(row));
    }
    result.Rows.push_back(std::move(total));
    return result;
}

// From 80 to 100 is 25. A start of zero has no rate, so growth from nothing counts as 100 and no
// change at zero as 0.
double GrowthPercent(double before, double now) {
    if (before == 0 && now == 0) return 0;
    if (before == 0) return 100;
    if (now == 0) return -100;
    return (now - before) / before * 100;
}

std::vector<TGrowthRow> DepartmentWageGrowth(wages::IPayrollDatabase& db, const TReportScope& s,
                                             const std::string& dept,
                                             const std::vector<TGZFields>& chosen,
                                             const TStatRange& range) {
    const std::vector<TGZFields> items = PlainItems(chosen);
    if (items.empty()) return {};
    // The year is held as text, so it is turned into a number to step back by one.
    const std::string lastYear = std::to_string(std::atoi(range.Year.c_str()) - 1);
    // One select covers the same runs of both years, grouped by year and run, so each pair of
    // figures is read under the same conditions.
    std::string sql = "select ffnd,ffcs,count(*) rs" + Sums(items) + " from GZ_GZ where " + OwnCompany(s) +
                      " and ffnd in (" + QuotedStr(lastYear) + "," + QuotedStr(range.Year) + ")" +
                      " and ffcs between " + std::to_string(range.First) + " and " + std::to_string(range.Last);
    if (RealCategory(s)) sql += " and lbdm=" + QuotedStr(Trimmed(s.lbdm));
    const data::DataPacket p = db.Select(sql + Like("bmdm", dept) + RightsConditions(s) + " group by ffnd,ffcs");
    if (p.Rows.empty()) return {};
    // The people and wage total of a year's run (none: 0 and 0).
    const auto runOf = [&](const std::string& year, int run, long& people, Currency& total) {
        // Cleared first, so that a run without wage rows reports zeros.
        people = 0;
        total = Currency();
        for (std::size_t r = 0; r < p.Rows.size(); ++r) {
            if (Trimmed(wages::PacketText(p, r, "ffnd")) != year ||
                wages::PacketValue(p, r, "ffcs").AsInteger() != run)
                continue;
            people = wages::PacketValue(p, r, "rs").AsInteger();
            // The chosen items are added into one amount, since the report compares whole wages
            // and not single items.
            for (const TGZFields& item : items) total += Amount(p, r, item.FieldName);
        }
    };
    const auto average = [](Currency total, long people) {
        return people > 0 ? total.ToDouble() / static_cast<double>(people) : 0.0;
    };
    std::vector<TGrowthRow> rows;
    TGrowthRow sum;
    sum.Run = "合计";
    sum.IsTotal = true;
    // Each run of the range gets a row, even if neither year has data for it.
    for (int run = range.First; run <= range.Last; ++run) {
        TGrowthRow row;
        row.Run = "第" + std::to_string(run) + "次";
        runOf(lastYear, run, row.LastPeople, row.LastTotal);
        runOf(range.Year, run, row.ThisPeople, row.ThisTotal);
        sum.LastPeople += row.LastPeople;
        sum.ThisPeople += row.ThisPeople;
        sum.LastTotal += row.LastTotal;
        sum.ThisTotal += row.ThisTotal;
        rows.push_back(row);
    }
    for (TGrowthRow& row : rows) {
        row.LastAverage = average(row.LastTotal, row.LastPeople);
        row.ThisAverage = average(row.ThisTotal, row.ThisPeople);
    }
    // The total's heads are summed over the runs, so its average is per head and run: 1000 and
    // 3000 paid to 10 people each gives 4000 / 20 = 200. It has to be set before the row is copied
    // into the list.
    sum.LastAverage = average(sum.LastTotal, sum.LastPeople);
    sum.ThisAverage = average(sum.ThisTotal, sum.ThisPeople);
    rows.push_back(sum);
    // Growth comes last because it needs the averages, and after the total has joined the rows, so
    // that the total gets its rates in the same loop.
    for (TGrowthRow& row : rows) {
        row.TotalGrowth = GrowthPercent(row.LastTotal.ToDouble(), row.ThisTotal.ToDouble());
        row.AverageGrowth = GrowthPercent(row.LastAverage, row.ThisAverage);
    }
    return rows;
}

std::vector<TGZFields> GroupItems(wages::IPayrollDatabase& db, const TReportScope& s) {
    std::string sql = "select name,FieldName,FieldDec from Gz_YsGzx where FieldType in ('N','I') and gzdm>10";
    if (RealCategory(s)) sql += " and lbdm=" + QuotedStr(Trimmed(s.lbdm));
    // An empty company condition leaves the items of the companies unrestricted.
    if (const std::string company = ScopedCompany(s); !company.empty()) sql += " and " + company;
    const data::DataPacket p = db.Select(sql + " order by gzdm");
    std::vector<TGZFields> items;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        const std::string field = Trimmed(wages::PacketText(p, r, "FieldName"));
        // Companies and categories can define the same column repeatedly. Here the column decides,
        // not the name, and the definition with the lowest gzdm stays.
        if (std::any_of(items.begin(), items.end(), [&](const TGZFields& i) { return base::SameText(i.FieldName, field); }))
            continue;
        items.push_back({wages::PacketText(p, r, "name"), field,
                         static_cast<int>(wages::PacketValue(p, r, "FieldDec").AsInt64())});
    }
    return StatisticsItems(items);
}

std::vector<TCompanyRow> GroupItemSummary(wages::IPayrollDatabase& db, const TReportScope& s,
                                          const std::vector<TGZFields>& chosen, const TStatRange& range) {
    const std::vector<TGZFields> items = PlainItems(chosen);
    if (items.empty()) return {};
    // The same condition limits both the wage sums and the company list, so the two cover the same
    // companies.
    const std::string company = ScopedCompany(s);
    std::string sql = "select gsdm" + Sums(items) + " from GZ_GZ where ffnd=" + QuotedStr(range.Year) +
                      " and ffcs between " + std::to_string(range.First) + " and " + std::to_string(range.Last);
    if (!company.empty()) sql += " and " + company;
    if (RealCategory(s)) sql += " and lbdm=" + QuotedStr(Trimmed(s.lbdm));
    const data::DataPacket sums = db.Select(sql + RightsConditions(s) + " group by gsdm");
    // Without wage rows the result is empty and has no total row either.
    if (sums.Rows.empty()) return {};
    const std::vector<TCodeName> companies = CodeList(
        db, "select gsdm,gsmc from PUBGSZL" + (company.empty() ? "" : " where " + company) + " order by gsdm",
        "gsdm", "gsmc");
    std::vector<TCompanyRow> rows;
    TCompanyRow total{"合计", std::vector<Currency>(items.size()), true};
    for (const TCodeName& c : companies) {
        TCompanyRow row{c.Name, std::vector<Currency>(items.size()), false};
        bool any = false;
        for (std::size_t r = 0; r < sums.Rows.size(); ++r) {
            const std::string code = Trimmed(wages::PacketText(sums, r, "gsdm"));
            // A blank code is a company of its own, not the prefix of every other.
            if (c.Code.empty() ? !code.empty() : !code.starts_with(c.Code)) continue;
            // Marks that the company or one beneath it has wages; companies without them are left
            // out.
            any = true;
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Currency value = Amount(sums, r, items[i].FieldName);
                // A company's row includes those beneath it, but the total takes a sum only at its
                // own code, so nested companies are not added twice. With 100 in 01 and 50 in 0101
                // the rows show 150 and 50, and the total is 150.
                row.Values[i] += value;
                if (code == c.Code) total.Values[i] += value;
            }
        }
        if (any) rows.push_back(std::move(row));
    }
    rows.push_back(std::move(total));
    return rows;
}

}  // namespace paydesk::reports
