/*
 * Builds the text of one select statement from a filled query and runs nothing itself. PayoutWhere
 * collects the conditions, with the department and type codes turned into prefix matches, and
 * PayoutSheetStatement puts the same where-clause into the detail half and the total half, so the
 * total covers exactly the rows listed.
 */
#include "paydesk/reports/payoutsheet.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/strutils.h"

namespace paydesk::reports {

namespace {

using base::Trimmed;

std::string Alternatives(const std::string& column, const std::vector<std::string>& codes) {
    std::vector<std::string> seen;
    std::string text;
    for (const std::string& raw : codes) {
        const std::string code = Trimmed(raw);
        // A blank code would become like '%' and let every row through, so it is dropped.
        if (code.empty() || std::find(seen.begin(), seen.end(), code) != seen.end()) continue;
        seen.push_back(code);
        text += (text.empty() ? "" : " or ") + ("(" + column + " like " + base::QuotedStr(code + "%") + ")");
    }
    return text;
}

void And(std::string& where, const std::string& piece) {
    if (piece.empty()) return;
    where += (where.empty() ? "" : " and ") + piece;
}

// A run box's text as a number: only digits reach the statement.
std::string Run(const std::string& text) {
    // Text that does not start with a number gives 0, and "3x" gives 3.
    return std::to_string(std::atoi(Trimmed(text).c_str()));
}

bool Lists(const std::string& columnList, const std::string& column) {
    // Commas around both list and column make the match whole: "Bmdm, zydm" becomes ",bmdm,zydm,".
    // The column passed in must be lower case.
    std::string list = "," + base::LowerCase(columnList) + ",";
    list.erase(std::remove(list.begin(), list.end(), ' '), list.end());
    return list.find("," + column + ",") != std::string::npos;
}

}  // namespace

std::string PayoutScopeCondition(const std::vector<std::string>& departments,
                                 const std::vector<std::string>& types) {
    const std::string d = Alternatives("bmdm", departments), t = Alternatives("lxdm", types);
    // The brackets keep each "or" chain together, since "and" binds tighter in SQL.
    if (!d.empty() && !t.empty()) return "(" + d + ") and (" + t + ")";
    if (!d.empty()) return "(" + d + ")";
    if (!t.empty()) return "(" + t + ")";
    return {};
}

std::string PayoutWhere(const TPayoutQuery& q) {
    std::string where = "Gsdm=" + base::QuotedStr(q.gsdm);
    if (!Trimmed(q.lbdm).empty()) And(where, "lbdm=" + base::QuotedStr(q.lbdm));
    if (const std::string scope = PayoutScopeCondition(q.departments, q.types); !scope.empty())
        And(where, "(" + scope + ")");
    And(where, q.departmentRights);
    And(where, q.typeRights);
    if (!Trimmed(q.year).empty()) And(where, "ffnd=" + base::QuotedStr(Trimmed(q.year)));
    const std::string start = Trimmed(q.startRun), end = Trimmed(q.endRun);
    // The runs are compared as numbers, so "03" and "3" are one run and give ffcs=3. A start above
    // the end selects no rows.
    if (!start.empty() && !end.empty() && Run(start) != Run(end))
        And(where, "ffcs>=" + Run(start) + " and ffcs<=" + Run(end));
    else if (!start.empty())
        And(where, "ffcs=" + Run(start));
    else if (!end.empty())
        And(where, "ffcs=" + Run(end));
    And(where, q.employeeRights);
    return where;
}

std::string PayoutSheetStatement(const TPayoutQuery& q) {
    const std::string where = PayoutWhere(q);
    std::string order = "a";
    // The order of a union can name only columns of its result, so a sort column missing from the
    // list is left out.
    for (const char* column : {"bmdm", "zydm", "ffcs"})
        if (Lists(q.columnList, column)) order += std::string(",") + column;
    return "( Select  " + q.columnList + ",0 a From Gz_GZ  Where " + where + ") union all (Select " +
           q.sumSelectList + ",1 a From Gz_GZ  Where " + where + ") order by " + order;
}

}  // namespace paydesk::reports
