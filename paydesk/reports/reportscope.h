#pragma once

#include <string>

// What the payroll report routines read of the login: plain values, so that the routines run
// against any account set without a session. SessionReportScope (reportsession.h) fills it
// from the running session.
namespace paydesk::reports {

struct TReportScope {
    std::string gsdm = " ";   // gvGSDM, the company code, compared untrimmed
    std::string lbdm;         // gvLBDM, the wage category; blank for the summary category
    bool jtzt = false;        // gvJTZT, a group account set
    int jzcs = 1;             // gvJZCS, the open pay run
    std::string qyrq;         // gvQYRQ, the payroll start date yyyymmdd
    std::string bmbmfa;       // gvBMBMFA, the department code scheme
    std::string lxfj;         // gvLXFJ, the employee-type code scheme
    bool dTitle = false;      // gvDTitle, two-row column titles
    // The operator's data-rights conditions on departments (bmdm), employee types (lxdm) and
    // employees (zydm), each to be joined with " and "; empty for none.
    std::string departmentRights;
    std::string typeRights;
    std::string employeeRights;
};

// Whether a company is chosen: the code, trimmed, neither empty nor "_".
bool CompanyChosen(const TReportScope& s);
// The company condition of the scoped routines, joined with " and " (or empty): the company
// group (gsdm like the code followed by "%") in a group set with a company chosen, none in a
// group set without one, the own company otherwise.
std::string ScopedCompany(const TReportScope& s);
// gsdm equal to the own company, untrimmed.
std::string OwnCompany(const TReportScope& s);
// Whether the scope is a real category (its trimmed code not empty).
bool RealCategory(const TReportScope& s);
// The operator's rights on departments, employee types and employees, each after " and "
// (empty without any), to follow a statement's conditions.
std::string RightsConditions(const TReportScope& s);

}  // namespace paydesk::reports
