#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"

// The company's departments (PUBBMXX: bmdm code under the department scheme, bmmc name, fzrdm
// the responsible staff member, syzt '0' unused, '1' in use, '2' frozen, '3' both) and staff
// (PUBZYXX, syzt likewise), shared with the ledger and the payroll. The lookups raise
// base::EDatabaseError; the writes run in one transaction and tell whether they did.
namespace assetdesk {

// The selects of the department tree (every column by code), of the printed department list
// (code, name, the responsible person's name, telephone and the state in words) and of the
// staff (every column the window shows; with a department, its subtree only, by staff code).
std::string DepartmentListSelect(const std::string& gsdm);
// The codes and names of the departments, by code, for the card windows' department trees.
std::string DepartmentNamesSelect(const std::string& gsdm);
std::string DepartmentPrintSelect(const std::string& gsdm);
std::string StaffSelect(const std::string& gsdm);
std::string StaffListSelect(const std::string& gsdm, const std::string& bmdm);

// The name of the staff member, blank for none.
std::string StaffName(ICardDatabase& db, const std::string& gsdm, const std::string& zydm);

bool DepartmentCodeExists(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm);
// Whether a department of the company other than `exceptBmdm` (blank: any) has the name.
bool DepartmentNameTaken(ICardDatabase& db, const std::string& gsdm, const std::string& bmmc,
                         const std::string& exceptBmdm);
// Below the department (its subtree without it): any department, and one in use or frozen.
bool HasSubDepartments(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm);
bool SubDepartmentsHeld(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm);
// Whether a staff member of the department's subtree is in use or frozen.
bool StaffOfSubtreeHeld(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm);

// Whether the company has a staff member of the code.
bool StaffCodeExists(ICardDatabase& db, const std::string& gsdm, const std::string& zydm);

// The set's department code scheme (GL_ZTCS.bmBmfa, "2-2-3": the level lengths) written;
// raises base::EDatabaseError.
void SaveDepartmentScheme(ICardDatabase& db, const std::string& scheme);

// Whether the account set's trigger that carries a department's new name into the cards is
// there (the probe fails without it).
bool DepartmentRenameTriggerPresent(ICardDatabase& db);

struct TDepartmentEntry {
    std::string bmdm, bmmc, fzrdm, tel;
    std::string syzt = "0";
};
// A new department, unused, made by the operator on `today` (yyyymmdd).
bool AddDepartment(ICardDatabase& db, const std::string& gsdm, const TDepartmentEntry& entry,
                   int operatorId, const std::string& today);
// A changed department; with `carryName` its name also goes into the copies the tables of the
// account set's modules keep (the cards, the months' depreciation allocation under the name it
// had, `oldName`, the payroll's records and runs).
bool ChangeDepartment(ICardDatabase& db, const std::string& gsdm, const TDepartmentEntry& entry,
                      int operatorId, const std::string& today, bool carryName,
                      const std::string& oldName);
// Deletes the department with its subtree, their staff and depreciation accounts.
bool DeleteDepartmentTree(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm);

}  // namespace assetdesk
