#include "assetdesk/reports/rows/accrualdetail2.h"

#include <map>

#include "assetdesk/reports/rows/scaledsum.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "platform/base/conversions.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const AccrualDetail2Columns[10] = {"colzcmc",  "colggxh", "colyz",    "colncljzj",
                                               "colyzjl",  "colbqzj", "colbnljzj", "colljzj",
                                               "coljz",    "collbdm"};

std::vector<TAccrualDepartment> LoadAccrualDepartments(ICardDatabase& db,
                                                       const std::string& company) {
    const std::string gsdm = bde::QuotedStr(company);
    const TQueryRows rows = db.Select(
        "select a.bmdm,a.bmmc,(select count(*) from pubbmxx b where b.gsdm=" + gsdm +
        " and b.bmdm like rtrim(a.bmdm)+'%') cc from pubbmxx a where a.gsdm=" + gsdm +
        " order by bmdm");
    std::vector<TAccrualDepartment> out;
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        out.push_back({CellText(rows, r, std::size_t{0}), CellText(rows, r, std::size_t{1}),
                       static_cast<int>(CellNumber(rows, r, std::size_t{2}))});
    return out;
}

std::vector<std::string> DepartmentBoxItems(const std::vector<TAccrualDepartment>& departments,
                                            TDepartmentShow show, const std::string& rule) {
    const std::size_t first = rule.empty() ? 0 : static_cast<std::size_t>(rule[0] - '0');
    std::vector<std::string> out;
    for (const TAccrualDepartment& d : departments)
        if (show == TDepartmentShow::All ||
            (show == TDepartmentShow::FirstLevel && d.code.size() == first) ||
            (show == TDepartmentShow::Detail && d.below <= 1))
            out.push_back(d.code + " " + d.name);
    return out;
}

namespace {

// The month's cards within the department, each with its accumulated depreciation.
struct TSnapshot {
    TQueryRows cards;
    std::vector<std::size_t> within;  // the rows within the department
    std::map<std::string, double> ljzjOf;
};

TSnapshot Snapshot(IProcedureChannel& procedures, const std::string& company,
                   const std::string& ym, const std::string& departmentColumn,
                   const std::string& department) {
    TSnapshot s{LoadMonthCards(procedures, company, ym), {}, {}};
    const std::size_t dept = s.cards.Column(departmentColumn), gddm = s.cards.Column("gddm"),
                      ljzj = s.cards.Column("ljzj");
    for (std::size_t r = 0; r < s.cards.rows.size(); ++r) {
        if (!CodeMatches(CellText(s.cards, r, dept), department, TMatch::Prefix)) continue;
        s.within.push_back(r);
        s.ljzjOf[CellText(s.cards, r, gddm)] = CellNumber(s.cards, r, ljzj);
    }
    return s;
}

}  // namespace

TReportRows LoadAccrualDetail2Rows(IProcedureChannel& procedures, const std::string& company,
                                   const std::string& ym, const std::vector<TCodeName>& categories,
                                   const std::string& departmentColumn,
                                   const std::string& department) {
    TReportRows out({std::begin(AccrualDetail2Columns), std::end(AccrualDetail2Columns)});
    const TSnapshot now = Snapshot(procedures, company, ym, departmentColumn, department);
    const std::string lastDecember =
        std::to_string(base::StrToInt(ym.substr(0, 4)) - 1) + "12";
    // A card's year opening is its own, in whichever department or category it stood then.
    const TSnapshot before = Snapshot(procedures, company, lastDecember, departmentColumn, "");
    const TQueryRows& c = now.cards;
    const std::size_t gddm = c.Column("gddm"), gdmc = c.Column("gdmc"), lbdm = c.Column("lbdm"),
                      yz = c.Column("yz"), ljzj = c.Column("ljzj"), yzje = c.Column("yzje"),
                      yzjl = c.Column("yzjl"), gdgg = c.Column("gdgg");
    auto openingOf = [&before](const std::string& code) {
        const auto was = before.ljzjOf.find(code);
        return was == before.ljzjOf.end() ? std::int64_t{0} : ScaledCount(was->second);
    };
    for (const TCodeName& category : categories) {
        TScaledSum y, l, m;
        std::int64_t start = 0;
        std::vector<std::size_t> own;
        for (std::size_t r : now.within) {
            const std::string code = CellText(c, r, lbdm);
            if (!CodeMatches(code, category.code, TMatch::Prefix)) continue;
            y.Add(CellNumber(c, r, yz));
            l.Add(CellNumber(c, r, ljzj));
            m.Add(CellNumber(c, r, yzje));
            start += openingOf(CellText(c, r, gddm));
            if (code == category.code) own.push_back(r);
        }
        const std::size_t row = out.AddRow();
        out.At(row, "collbdm") = "l" + category.code;
        out.At(row, "colzcmc") = category.code + " " + category.name;
        out.At(row, "colyz") = ScaledText(y.Count());
        out.At(row, "colljzj") = ScaledText(l.Count());
        out.At(row, "coljz") = ScaledText(y.Count() - l.Count());
        out.At(row, "colbqzj") = ScaledText(m.Count());
        out.At(row, "colncljzj") = ScaledText(start);
        out.At(row, "colbnljzj") = ScaledText(l.Count() - start);
        for (std::size_t r : own) {
            const std::string code = CellText(c, r, gddm);
            const std::int64_t opening = openingOf(code);
            const std::int64_t cost = ScaledCount(CellNumber(c, r, yz)),
                               depreciated = ScaledCount(CellNumber(c, r, ljzj));
            const std::size_t card = out.AddRow();
            out.At(card, "collbdm") = "g" + code;
            out.At(card, "colzcmc") = Spaces(static_cast<int>(category.code.size()) + 1) +
                                      CellText(c, r, gdmc);
            out.At(card, "colyz") = ScaledText(cost);
            out.At(card, "colljzj") = ScaledText(depreciated);
            out.At(card, "coljz") = ScaledText(cost - depreciated);
            out.At(card, "colbqzj") = ScaledText(ScaledCount(CellNumber(c, r, yzje)));
            out.At(card, "colyzjl") = AmountText(CellNumber(c, r, yzjl));
            out.At(card, "colggxh") = CellText(c, r, gdgg);
            out.At(card, "colncljzj") = ScaledText(opening);
            out.At(card, "colbnljzj") = ScaledText(depreciated - opening);
        }
    }
    return out;
}

}  // namespace assetdesk
