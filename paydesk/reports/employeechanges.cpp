/*
 * Builds the query for the recorded employee changes from the company, the operator's rights and,
 * after the first list, the chosen codes.
 */
#include "paydesk/reports/employeechanges.h"

#include "platform/base/strutils.h"

namespace paydesk::reports {

std::string EmployeeChangeStatement(const TReportScope& s, const std::string& department,
                                    const std::string& type, bool first) {
    std::string sql = "select * from GZ_Zyxxbd where " + OwnCompany(s);
    for (const std::string* rights : {&s.departmentRights, &s.typeRights, &s.employeeRights})
        if (!rights->empty()) sql += " and " + *rights;
    // The first list ignores both code arguments. Later, an empty code becomes the pattern "%",
    // while "01" also matches "0102".
    if (!first)
        sql += " and bmdm like " + base::QuotedStr(department + "%") + " and lxdm like " + base::QuotedStr(type + "%");
    return sql + (first ? " order by bmdm, zydm" : " order by bmdm, lxdm");
}

}  // namespace paydesk::reports
