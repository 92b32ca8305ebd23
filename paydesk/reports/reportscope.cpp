/*
 * Turns the login values of a report scope into SQL conditions and yes/no answers, so that the
 * report routines limit their rows alike.
 */
#include "paydesk/reports/reportscope.h"

#include "platform/base/strutils.h"

namespace paydesk::reports {

bool CompanyChosen(const TReportScope& s) {
    const std::string code(base::Trim(s.gsdm));
    return !code.empty() && code != "_";
}

std::string OwnCompany(const TReportScope& s) {
    return "gsdm=" + base::QuotedStr(s.gsdm);
}

std::string ScopedCompany(const TReportScope& s) {
    if (!s.jtzt) return OwnCompany(s);
    // Empty means no company condition at all, so the caller must leave out its " and " too.
    if (!CompanyChosen(s)) return {};
    return "gsdm like " + base::QuotedStr(std::string(base::Trim(s.gsdm)) + "%");
}

bool RealCategory(const TReportScope& s) {
    return !std::string(base::Trim(s.lbdm)).empty();
}

std::string RightsConditions(const TReportScope& s) {
    std::string rights;
    for (const std::string* fragment : {&s.departmentRights, &s.typeRights, &s.employeeRights})
        if (!fragment->empty()) rights += " and " + *fragment;
    return rights;
}

}  // namespace paydesk::reports
