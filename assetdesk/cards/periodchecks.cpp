#include "assetdesk/cards/periodchecks.h"

#include "assetdesk/cards/cardtexts.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"

namespace assetdesk {

namespace {

// The business and start years and months as the checks compare them: texts of four and two
// characters.
struct TPeriod {
    std::string by, bm, sy, sm;

    explicit TPeriod(const TCardSession& s)
        : by(s.GszBusinessDate.substr(0, 4)),
          bm(s.GszBusinessDate.substr(4, 2)),
          sy(s.FszStartDate.substr(0, 4)),
          sm(s.FszStartDate.substr(4, 2)) {}
};

// A month as a number without leading zero, as some messages write it.
std::string Plain(const std::string& month) {
    return base::IntToStr(base::StrToIntDef(month, 0));
}

std::string YearProblem(const TPeriod& p, const std::string& y) {
    if (y <= p.by && y >= p.sy) return {};
    if (p.sy == p.by) return "可以选择的会计年度：" + p.by;
    return "可以选择的会计年度范围：" + p.sy + "--" + p.by;
}

bool Within(const std::string& month, const std::string& from, const std::string& to) {
    return month >= from && month <= to;
}

}  // namespace

std::string YearMonthProblem(const TCardSession& session, int year, int month) {
    TPeriod p(session);
    std::string y = base::IntToStr(year);
    std::string m = TwoDigitMonth(month);
    if (std::string problem = YearProblem(p, y); !problem.empty()) return problem;
    if (y > p.sy && y < p.by) {
        if (!Within(m, "01", "12")) return "可以选择的月份：1--12";
    } else if (y == p.by) {
        // Also when the start year is the business year: the start month is not tested then.
        if (!Within(m, "01", p.bm)) return "可以选择的月份：1--" + p.bm;
    } else if (y == p.sy) {
        if (!Within(m, p.sm, "12")) return "可以选择的月份：" + p.sm + "--12";
    }
    return {};
}

std::string YearMonthRangeProblem(const TCardSession& session, int year, int fromMonth,
                                  int toMonth) {
    TPeriod p(session);
    std::string y = base::IntToStr(year);
    std::string f = TwoDigitMonth(fromMonth);
    std::string t = TwoDigitMonth(toMonth);
    if (std::string problem = YearProblem(p, y); !problem.empty()) return problem;
    auto both = [&](const std::string& from, const std::string& to) {
        return Within(f, from, to) && Within(t, from, to);
    };
    if (p.by > p.sy) {
        if (y == p.by) {
            if (!both("01", p.bm)) return "可以选择的月份：1--" + Plain(p.bm);
        } else if (y == p.sy) {
            if (!both(p.sm, "12")) return "可以选择的月份：" + Plain(p.sm) + "--12";
        } else if (!both("01", "12")) {
            return "可以选择的月份：1--12";
        }
    } else if (p.sy == p.by) {
        if (f < p.sm || t > p.bm) return "可以选择的月份：" + Plain(p.sm) + "--" + Plain(p.bm);
    }
    return {};
}

bool CheckYearMonth(const TCardContext& context, int year, int month) {
    std::string problem = YearMonthProblem(context.session, year, month);
    if (!problem.empty()) context.Show(TCardMessage::Kind::Warning, problem);
    return problem.empty();
}

bool CheckYearMonthRange(const TCardContext& context, int year, int fromMonth, int toMonth) {
    std::string problem = YearMonthRangeProblem(context.session, year, fromMonth, toMonth);
    if (!problem.empty()) context.Show(TCardMessage::Kind::Warning, problem);
    return problem.empty();
}

bool CheckYearInBusinessRange(const TCardContext& context, int year) {
    const TCardSession& s = context.session;
    int startYear = base::StrToIntDef(s.FszStartDate.substr(0, 4), 0);
    int businessYear = base::StrToIntDef(s.GszBusinessDate.substr(0, 4), 0);
    if (year >= startYear && year <= businessYear) return true;
    std::string sy = s.FszStartDate.substr(0, 4);
    std::string by = s.GszBusinessDate.substr(0, 4);
    context.Show(TCardMessage::Kind::Error, sy != by ? "可以选择的会计年度范围是:" + sy + "-" + by
                                                     : "可以选择的会计年度是:" + sy);
    return false;
}

}  // namespace assetdesk
