/*
 * Builds the month's depreciation detail by category, and the department list that narrows it. The
 * month's cards and those of the previous December are read once each, cut down to the department
 * and paired with their opening depreciation. Then, for each category, a scan over those cards
 * gives the summed row, followed by the cards that stand directly in it. Sums and differences are
 * taken on whole counts of 1/10000 and become text only when a cell is written, so the columns
 * agree to the last digit. The department functions are independent of the rows and share no state
 * with them.
 */
#include "assetdesk/reports/rows/accrualdetail2.h"

#include <cstdint>
#include <unordered_map>

#include "assetdesk/reports/rows/scaledsum.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "platform/base/conversions.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

// The loader finds its cells by these names, not by position, so the order may change freely, but
// a renamed column must be renamed in the loader too.
const char* const AccrualDetail2Columns[10] = {"colzcmc",  "colggxh", "colyz",    "colncljzj",
                                               "colyzjl",  "colbqzj", "colbnljzj", "colljzj",
                                               "coljz",    "collbdm"};

// The subquery counts the codes that begin with the department's own. With 01, 0101 and 0102,
// department 01 gets 3 and 0101 gets 1. The rtrim matters for a padded code, whose trailing blanks
// would otherwise stand before the % and keep the longer codes from matching.
std::vector<TAccrualDepartment> LoadAccrualDepartments(ICardDatabase& db,
                                                       const std::string& company) {
    const std::string gsdm = bde::QuotedStr(company);
    const TQueryRows rows = db.Select(
        "select a.bmdm,a.bmmc,(select count(*) from pubbmxx b where b.gsdm=" + gsdm +
        " and b.bmdm like rtrim(a.bmdm)+'%') cc from pubbmxx a where a.gsdm=" + gsdm +
        " order by bmdm");
    std::vector<TAccrualDepartment> out;
    // The cells are read by position, so the order code, name, count in the select list must stay.
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        out.push_back({CellText(rows, r, std::size_t{0}), CellText(rows, r, std::size_t{1}),
                       static_cast<int>(CellNumber(rows, r, std::size_t{2}))});
    return out;
}

std::vector<std::string> DepartmentBoxItems(const std::vector<TAccrualDepartment>& departments,
                                            TDepartmentShow show, const std::string& rule) {
    // The rule's first digit is the length of a first-level code: a rule starting with "2" shows
    // codes of two characters. An empty rule gives length 0, which no department with a code
    // meets. The rule must start with a digit.
    const std::size_t first = rule.empty() ? 0 : static_cast<std::size_t>(rule[0] - '0');
    std::vector<std::string> out;
    // The count includes the department itself, so one without departments below has 1, not 0.
    for (const TAccrualDepartment& d : departments)
        if (show == TDepartmentShow::All ||
            (show == TDepartmentShow::FirstLevel && d.code.size() == first) ||
            (show == TDepartmentShow::Detail && d.below <= 1))
            out.push_back(d.code + " " + d.name);
    return out;
}

namespace {

// The month's cards within the department, each with its category and its opening of the
// year, read once for all the categories.
struct TMonthCards {
    TQueryRows cards;
    // The three vectors run in parallel: index i means the same card in each, while within[i] is
    // its row in cards. They must be filled together.
    std::vector<std::size_t> within;    // the rows within the department
    std::vector<std::string> category;  // of each row within
    std::vector<std::int64_t> opening;  // of each row within, in 1/10000
};

// Each card's accumulated depreciation at the end of `ym`, in 1/10000, by its code.
std::unordered_map<std::string, std::int64_t> Openings(IProcedureChannel& procedures,
                                                       const std::string& company,
                                                       const std::string& ym) {
    const TQueryRows cards = LoadMonthCards(procedures, company, ym);
    const std::size_t gddm = cards.Column("gddm"), ljzj = cards.Column("ljzj");
    std::unordered_map<std::string, std::int64_t> out;
    out.reserve(cards.rows.size());
    // If a code came twice, emplace would keep the first card's figure.
    for (std::size_t r = 0; r < cards.rows.size(); ++r)
        out.emplace(CellText(cards, r, gddm), ScaledCount(CellNumber(cards, r, ljzj)));
    return out;
}

// The column must be one of AccrualDetail2Columns, as the result is used directly as a subscript.
std::size_t Index(const TReportRows& rows, const char* column) {
    return static_cast<std::size_t>(rows.IndexOf(column));
}

// For ym "200305" the openings are those of "200212". The department filter applies to the current
// month's cards only; the openings are read for the whole company, so a card that has moved
// between departments keeps its opening.
TMonthCards MonthCards(IProcedureChannel& procedures, const std::string& company,
                       const std::string& ym, const std::string& departmentColumn,
                       const std::string& department) {
    TMonthCards m{LoadMonthCards(procedures, company, ym), {}, {}, {}};
    // A card's year opening is its own, in whichever department or category it stood then.
    const auto openings =
        Openings(procedures, company, std::to_string(base::StrToInt(ym.substr(0, 4)) - 1) + "12");
    const TQueryRows& c = m.cards;
    const std::size_t dept = c.Column(departmentColumn), gddm = c.Column("gddm"),
                      lbdm = c.Column("lbdm");
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        if (!CodeMatches(CellText(c, r, dept), department, TMatch::Prefix)) continue;
        m.within.push_back(r);
        m.category.push_back(CellText(c, r, lbdm));
        const auto was = openings.find(CellText(c, r, gddm));
        // With an opening of 0, the card's whole accumulated depreciation counts as this year's.
        m.opening.push_back(was == openings.end() ? 0 : was->second);
    }
    return m;
}

}  // namespace

TReportRows LoadAccrualDetail2Rows(IProcedureChannel& procedures, const std::string& company,
                                   const std::string& ym, const std::vector<TCodeName>& categories,
                                   const std::string& departmentColumn,
                                   const std::string& department) {
    TReportRows out({std::begin(AccrualDetail2Columns), std::end(AccrualDetail2Columns)});
    const TMonthCards now = MonthCards(procedures, company, ym, departmentColumn, department);
    const TQueryRows& c = now.cards;
    const std::size_t gddm = c.Column("gddm"), gdmc = c.Column("gdmc"), yz = c.Column("yz"),
                      ljzj = c.Column("ljzj"), yzje = c.Column("yzje"), yzjl = c.Column("yzjl"),
                      gdgg = c.Column("gdgg");
    // The card rows' cells by position, found once for the many rows.
    const struct {
        std::size_t lbdm, zcmc, yz, ljzj, jz, bqzj, yzjl, ggxh, ncljzj, bnljzj;
    } cell = {Index(out, "collbdm"),  Index(out, "colzcmc"), Index(out, "colyz"),
              Index(out, "colljzj"),  Index(out, "coljz"),   Index(out, "colbqzj"),
              Index(out, "colyzjl"),  Index(out, "colggxh"), Index(out, "colncljzj"),
              Index(out, "colbnljzj")};
    for (const TCodeName& category : categories) {
        // Fresh sums for each category, as the categories overlap and nothing carries over from
        // one to the next.
        TScaledSum y, l, m;
        std::int64_t start = 0;
        std::vector<std::size_t> own;  // indexes into now.within
        for (std::size_t i = 0; i < now.within.size(); ++i) {
            const std::string& code = now.category[i];
            // A card of category 0101 counts in the rows of both 01 and 0101, so adding up the
            // category rows would count it twice.
            if (!CodeMatches(code, category.code, TMatch::Prefix)) continue;
            const std::size_t r = now.within[i];
            y.Add(CellNumber(c, r, yz));
            l.Add(CellNumber(c, r, ljzj));
            m.Add(CellNumber(c, r, yzje));
            start += now.opening[i];
            // Only an exact match lists the card here, which keeps it from appearing again under
            // each parent category.
            if (code == category.code) own.push_back(i);
        }
        const std::size_t row = out.AddRow();
        out.At(row, "collbdm") = "l" + category.code;
        out.At(row, "colzcmc") = category.code + " " + category.name;
        out.At(row, "colyz") = ScaledText(y.Count());
        out.At(row, "colljzj") = ScaledText(l.Count());
        out.At(row, "coljz") = ScaledText(y.Count() - l.Count());
        out.At(row, "colbqzj") = ScaledText(m.Count());
        out.At(row, "colncljzj") = ScaledText(start);
        // Accumulated depreciation of 3000 with an opening of 2400 leaves 600 for this year. The
        // rate and specification cells of a category row stay empty.
        out.At(row, "colbnljzj") = ScaledText(l.Count() - start);
        // The code's length plus one for the blank: under "0101 name" the cards are indented by
        // five, in line with the category's name.
        const std::string indent = Spaces(static_cast<int>(category.code.size()) + 1);
        for (std::size_t i : own) {
            const std::size_t r = now.within[i];
            const std::int64_t opening = now.opening[i];
            const std::int64_t cost = ScaledCount(CellNumber(c, r, yz)),
                               depreciated = ScaledCount(CellNumber(c, r, ljzj));
            // The reference holds only until the next AddRow, which may move the rows, so the card
            // is filled completely first.
            std::vector<std::string>& card = out.cells[out.AddRow()];
            card[cell.lbdm] = "g" + CellText(c, r, gddm);
            card[cell.zcmc] = indent + CellText(c, r, gdmc);
            card[cell.yz] = ScaledText(cost);
            card[cell.ljzj] = ScaledText(depreciated);
            card[cell.jz] = ScaledText(cost - depreciated);
            card[cell.bqzj] = ScaledText(ScaledCount(CellNumber(c, r, yzje)));
            // The rate is not summed, so it goes to text directly, without the 1/10000 count.
            card[cell.yzjl] = AmountText(CellNumber(c, r, yzjl));
            card[cell.ggxh] = CellText(c, r, gdgg);
            card[cell.ncljzj] = ScaledText(opening);
            card[cell.bnljzj] = ScaledText(depreciated - opening);
        }
    }
    return out;
}

}  // namespace assetdesk
