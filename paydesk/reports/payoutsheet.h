#pragma once

#include <string>
#include <vector>

// The statement of the pay-out sheet: the category's wage rows (GZ_GZ) of a pay year and a
// span of its runs, every item a column, the detail rows (a = 0) in department, employee and
// run order followed by the one total row (a = 1).
namespace paydesk::reports {

struct TPayoutQuery {
    std::string gsdm = " ";  // the company, untrimmed
    std::string lbdm;        // the category; blank for every category
    std::string year;        // ffnd; empty for every year
    std::string startRun;    // ffcs from the start to the end run; one of them, or both
    std::string endRun;      // equal, is that one run; neither is every run
    // The department box's code and the ticked departments, each with those below it; empty
    // for every department. The same for the employee types.
    std::vector<std::string> departments;
    std::vector<std::string> types;
    // The operator's rights conditions (departments on bmdm, employee types on lxdm,
    // employees on zydm), each joined with " and "; empty for none.
    std::string departmentRights, typeRights, employeeRights;
    // From BuildSumSelectList: the detail column list and the total row's select list.
    std::string columnList;
    std::string sumSelectList;
};

// "(bmdm like 'c1%' or bmdm like 'c2%') and (lxdm like ...)" of the codes, each a literal
// (a code appears once); empty when neither list has codes.
std::string PayoutScopeCondition(const std::vector<std::string>& departments,
                                 const std::vector<std::string>& types);
// The where-clause of both halves of the sheet.
std::string PayoutWhere(const TPayoutQuery& q);
// The whole statement: the detail rows and the total row kept apart by `a` (a union that keeps
// every row), ordered by a and those of bmdm, zydm and ffcs that the column list holds.
std::string PayoutSheetStatement(const TPayoutQuery& q);

}  // namespace paydesk::reports
