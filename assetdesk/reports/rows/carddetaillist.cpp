/*
 * Builds whole-card lists in two halves: the descriptions of the columns, derived from the item
 * rows of FA_KPJG, and the card rows themselves. Both column functions go through ItemColumns and
 * differ in the items they skip and the switches they pass; TextColumns later matches such a list
 * against loaded rows. The two loaders of cards at a month's end open the same stored procedure
 * and finish with AddCardTotalRow, while the original data list is selected from fa_kpBak and gets
 * no total.
 */
#include "assetdesk/reports/rows/carddetaillist.h"

#include <algorithm>
#include <optional>

#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/scaledsum.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

namespace {

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* n) { return base::SameText(name, n); });
}

// The kind of a column by its first value that is not null.
std::optional<data::VarType> KindOf(const TQueryRows& rows, std::size_t column) {
    for (const auto& row : rows.rows)
        if (!row[column].IsNull()) return row[column].Type();
    // No rows, or nulls throughout. TextColumns then takes an unlisted column for text, and
    // AddCardTotalRow leaves its total null.
    return std::nullopt;
}

}  // namespace

std::string CardItemsSql(const std::string& company) {
    return "select * from FA_KPJG where gsdm=" + bde::QuotedStr(company);
}

namespace {

// The code and name columns are put in by hand, which is why both callers list them as skipped:
// otherwise they would appear twice. Rows without an Fname are passed over too.
std::vector<TCardItemColumn> ItemColumns(const TQueryRows& items,
                                         std::initializer_list<const char*> skipped,
                                         bool administrative, bool methodName, int rateDecimals,
                                         int monthRateDecimals) {
    std::vector<TCardItemColumn> out = {{"gddm", "固定资产代码", 'C', 0},
                                        {"gdmc", "固定资产名称", 'C', 0}};
    for (std::size_t r = 0; r < items.rows.size(); ++r) {
        const std::string name = CellText(items, r, "Fname");
        if (name.empty() || OneOf(name, skipped))
            continue;
        if (administrative && OneOf(name, {"zjff", "zjkmdm", "ljzj", "gzzl", "yzjl", "yzje",
                                           "yyyf", "ljgzl", "gzldw", "jcz", "jczl"}))
            continue;
        const std::string type = CellText(items, r, "FType");
        // FType's first letter decides the type, and an empty one counts as C. Decimals are set
        // for N alone; other types keep 0.
        TCardItemColumn c{name, CellText(items, r, "name"), type.empty() ? 'C' : type[0], 0};
        if (c.type == 'N')
            c.decimals = base::SameText(name, "jczl")   ? rateDecimals
                         : base::SameText(name, "yzjl") ? monthRateDecimals
                                                        : 2;
        out.push_back(c);
    }
    if (methodName) out.push_back({"zjffmc", "折旧方法名称", 'C', 0});
    return out;
}

}  // namespace

std::vector<TCardItemColumn> CardItemColumns(const TQueryRows& items, bool administrative,
                                             bool methodName, int rateDecimals,
                                             int monthRateDecimals) {
    return ItemColumns(items, {"gddm", "gdmc", "gsdm", "shr", "ysh", "yzx", "bzpz"},
                       administrative, methodName, rateDecimals, monthRateDecimals);
}

std::vector<TCardItemColumn> GroupCardItemColumns(const TQueryRows& items, int rateDecimals,
                                                  int monthRateDecimals) {
    return ItemColumns(items, {"gddm", "gdmc", "shr", "zxr", "ysh", "yzx", "bzpz", "zxrq"},
                       false, true, rateDecimals, monthRateDecimals);
}

std::vector<std::string> TextColumns(const std::vector<TCardItemColumn>& columns,
                                     const TQueryRows& rows) {
    std::vector<std::string> out;
    for (std::size_t c = 0; c < rows.columns.size(); ++c) {
        const std::string& name = rows.columns[c];
        const auto listed = std::find_if(columns.begin(), columns.end(), [&](const auto& column) {
            return base::SameText(column.name, name);
        });
        const auto kind = KindOf(rows, c);
        const bool text = listed != columns.end() ? listed->type != 'N'
                                                  : !kind || *kind == data::VarType::String;
        if (text) out.push_back(name);
    }
    return out;
}

// The sums must be taken before the total row is appended, or it would count itself. The rows need
// a gddm column, as the label goes there; with no rows the function returns before looking for it.
void AddCardTotalRow(TQueryRows& cards, std::int64_t leftOut) {
    if (cards.rows.empty()) return;
    std::vector<data::Variant> total(cards.columns.size());
    for (std::size_t c = 0; c < cards.columns.size(); ++c) {
        const std::string& name = cards.columns[c];
        // A sum of these columns would mean nothing, so their cells stay null, as do those of text
        // columns.
        if (OneOf(name, {"kpbh", "yzjl", "jczl", "zjff", "yyyf", "yynx", "yjnx"})) continue;
        const auto kind = KindOf(cards, c);
        if (!kind) continue;
        if (*kind == data::VarType::Integer) {
            std::int64_t sum = 0;
            for (const auto& row : cards.rows)
                if (!row[c].IsNull()) sum += row[c].AsInt64();
            // leftOut counts cards and takes one unit off for each: three cards of quantity 1, one
            // of them left out, total 2.
            if (base::SameText(name, "gdsl")) sum -= leftOut;
            total[c] = data::Variant(sum);
        } else if (*kind == data::VarType::Double || *kind == data::VarType::Currency) {
            TScaledSum sum;
            for (const auto& row : cards.rows)
                if (!row[c].IsNull()) sum.Add(row[c].AsFloat());
            std::int64_t count = sum.Count();
            // The sum is in 1/10000 here, so two left-out cards take off 20000: a quantity of 5
            // goes from 50000 to 30000 and comes out as 3.
            if (base::SameText(name, "gdsl")) count -= leftOut * 10000;
            total[c] = data::Variant(static_cast<double>(count) / 10000);
        }
    }
    total[cards.Column("gddm")] = data::Variant(std::string("  合计"));
    cards.rows.push_back(std::move(total));
}

TCardDetailRows LoadCardDetailRows(IProcedureChannel& procedures, const std::string& company,
                                   const std::string& ym, const std::string& category,
                                   const std::string& department, bool lower) {
    TCardDetailRows out;
    TQueryRows all = procedures.Open("DataSetProviderKPAllData", {{"@gsdm", company},
                                                                  {"@sYM", ym},
                                                                  {"@lbdm", category},
                                                                  {"@bmdm", department},
                                                                  {"@sType", "Y"}});
    out.cards.columns = all.columns;
    const std::size_t lbdm = all.Column("lbdm"), bmdm = all.Column("bmdm"),
                      yz = all.Column("yz");
    for (std::size_t r = 0; r < all.rows.size(); ++r) {
        // Without lower a row stays only if it matches each given code exactly, which drops the
        // sub-codes. An empty code sets no condition.
        if (!lower && ((!category.empty() && CellText(all, r, lbdm) != category) ||
                       (!department.empty() && CellText(all, r, bmdm) != department)))
            continue;
        // Cards of zero value are counted but stay in the rows; just the quantity in the total row
        // passes over them. The test comes before the move, which takes the row's cells away.
        if (ScaledCount(CellNumber(all, r, yz)) == 0) ++out.zeroValue;
        out.cards.rows.push_back(std::move(all.rows[r]));
    }
    AddCardTotalRow(out.cards, out.zeroValue);
    return out;
}

TQueryRows LoadGroupCardDetailRows(IProcedureChannel& procedures,
                                   const std::vector<std::string>& companies,
                                   const std::string& ym, const std::string& category,
                                   const std::string& department) {
    TQueryRows out;
    for (const std::string& company : companies) {
        TQueryRows rows = procedures.Open("DataSetProviderKPAllData", {{"@gsdm", company},
                                                                       {"@sYM", ym},
                                                                       {"@lbdm", category},
                                                                       {"@bmdm", department},
                                                                       {"@sType", "Y"}});
        // The first company's result names the columns and later rows are appended by position, so
        // the results must agree in column order. With no companies nothing is loaded and no total
        // row is added.
        if (out.columns.empty()) out.columns = rows.columns;
        for (auto& row : rows.rows) out.rows.push_back(std::move(row));
    }
    AddCardTotalRow(out, 0);
    return out;
}

TQueryRows LoadOriginalDataRows(ICardDatabase& db, const std::string& company,
                                const std::string& ym, const std::string& category,
                                const std::string& department, bool lower, bool* entered) {
    TQueryRows all = db.Select("select * from fa_kpBak where gsdm=" + bde::QuotedStr(company) +
                               CodePrefixCondition("lbdm", category) +
                               CodePrefixCondition("bmdm", department) + " and " +
                               MonthOf("lrrq", false) + "=" + bde::QuotedStr(ym));
    // Read after the code conditions of the request but before the exact match below: when only
    // sub-codes of the category come back and lower is false, entered is true and the list empty.
    if (entered) *entered = !all.Empty();
    if (lower) return all;
    TQueryRows out;
    out.columns = all.columns;
    const std::size_t lbdm = all.Column("lbdm"), bmdm = all.Column("bmdm");
    for (std::size_t r = 0; r < all.rows.size(); ++r)
        if ((category.empty() || CellText(all, r, lbdm) == category) &&
            (department.empty() || CellText(all, r, bmdm) == department))
            out.rows.push_back(std::move(all.rows[r]));
    return out;
}

}  // namespace assetdesk
