/*
 * Condenses card rows into figures per pair of codes, so that a report can total any combination
 * of codes without going through the cards again. GroupCards builds the groups and Select adds up
 * those that match. The remaining functions supply the card rows, the count statement and the code
 * lists that serve as report lines.
 */
#include "assetdesk/reports/rows/structurerows.h"

#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

void TFigures::Add(const TFigures& other) {
    count += other.count;
    yz.Add(other.yz);
    ljzj.Add(other.ljzj);
    yzj.Add(other.yzj);
}

// Any match other than Exact is by prefix: "01" takes "01" and "0102", and an empty code takes
// every card.
bool CodeMatches(const std::string& cardCode, const std::string& code, TMatch match) {
    if (match == TMatch::Exact) return cardCode == code;
    return cardCode.compare(0, code.size(), code) == 0;
}

// Both codes must match. If no group does, the figures stay as a new TFigures has them.
TFigures TCodeGroups::Select(const std::string& first, TMatch firstMatch, const std::string& second,
                             TMatch secondMatch) const {
    TFigures out;
    for (const auto& [codes, figures] : groups)
        if (CodeMatches(codes.first, first, firstMatch) &&
            CodeMatches(codes.second, second, secondMatch))
            out.Add(figures);
    return out;
}

TCodeGroups GroupCards(const TQueryRows& rows, const char* first, const char* second,
                       const char* monthDepreciation) {
    TCodeGroups out;
    // Returns before the columns are looked up, so an empty result need not have them.
    if (rows.Empty()) return out;
    const std::size_t a = rows.Column(first), b = rows.Column(second), yz = rows.Column("yz"),
                      ljzj = rows.Column("ljzj");
    // The 0 is only a filler; yzj is read only when monthDepreciation is given.
    const std::size_t yzj = monthDepreciation ? rows.Column(monthDepreciation) : 0;
    std::pair<std::string, std::string> key;
    TFigures* group = nullptr;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        std::string ca = CellText(rows, r, a), cb = CellText(rows, r, b);
        // The rows come in card order: neighbours mostly share their group.
        if (!group || ca != key.first || cb != key.second) {
            key = {std::move(ca), std::move(cb)};
            group = &out.groups[key];
        }
        TFigures card;
        card.count = 1;
        card.yz.Add(CellNumber(rows, r, yz));
        card.ljzj.Add(CellNumber(rows, r, ljzj));
        if (monthDepreciation) card.yzj.Add(CellNumber(rows, r, yzj));
        group->Add(card);
        // The total is summed from the cards, not the groups, so each card counts once however the
        // groups are later combined.
        out.total.Add(card);
    }
    return out;
}

TQueryRows LoadMonthCards(IProcedureChannel& procedures, const std::string& company,
                          const std::string& ym) {
    return procedures.Open("DataSetProviderRestKPData", {{"@gsdm", company}, {"@sYM", ym}});
}

// An empty column or a blank code drops the code condition and counts all the company's cards
// started by that month.
std::string StartedCardsCountSql(const std::string& company, const std::string& ym,
                                 const std::string& column, const std::string& code) {
    return "select count(gddm) sl from FA_KP where gsdm=" + bde::QuotedStr(company) + " and " +
           MonthOf("ksrq", false) + "<=" + bde::QuotedStr(ym) +
           (column.empty() ? std::string() : CodePrefixCondition(column, code));
}

int FirstLevelLength(const std::string& rule) {
    const std::string r(base::Trim(rule));
    // "2-1-1-2" gives 2, and a rule without "-" is read whole. An empty or unreadable rule gives
    // 0, which CategoryListSql takes as no limit on length.
    return base::StrToIntDef(r.substr(0, r.find('-')), 0);
}

std::string CategoryListSql(const std::string& company, int length) {
    return "select lbdm,lbmc from FA_GDLB where gsdm=" + bde::QuotedStr(company) +
           (length > 0 ? " and len(lbdm)=" + std::to_string(length) : std::string()) +
           " order by lbdm";
}

std::string DepartmentListSql(const std::string& company) {
    return "select bmdm,bmmc from PUBBMXX where gsdm=" + bde::QuotedStr(company) + " order by bmdm";
}

std::string UsageStateListSql(const std::string& company) {
    return "select zkdm,zkmc from FA_SYZK where gsdm=" + bde::QuotedStr(company) + " order by zkdm";
}

// Reads by position, code first and name second, so a statement must select them in that order.
// The list keeps the statement's row order.
std::vector<TCodeName> LoadCodeList(ICardDatabase& db, const std::string& sql) {
    const TQueryRows q = db.Select(sql);
    std::vector<TCodeName> out;
    out.reserve(q.rows.size());
    for (std::size_t r = 0; r < q.rows.size(); ++r)
        out.push_back({CellText(q, r, std::size_t{0}), CellText(q, r, std::size_t{1})});
    return out;
}

}  // namespace assetdesk
