#pragma once

#include <optional>
#include <string>

#include "paydesk/wages/payrolldatabase.h"

// The departments of a company (PUBBMXX, shared with the ledger and the asset books: bmdm code
// under the department scheme, bmmc name, fzrdm the responsible employee, syzt '0' normal, '1'
// in use, '2' frozen, '3' both). Every failure raises base::EDatabaseError.
namespace paydesk::codes {

struct TDepartment {
    std::string bmdm, bmmc;
};

// The select of the department tree: the company's departments by code.
std::string DepartmentListSelect(const std::string& gsdm);

// The select of the printed department list: code, name, telephone, state as "正常" or
// "已冻结", the responsible employee's name and the head count of the subtree from the
// company's staff (PUBZYXX).
std::string DepartmentPrintListSelect(const std::string& gsdm);

// The department of the code, if the company has one.
std::optional<TDepartment> FindDepartment(wages::IPayrollDatabase& db, const std::string& gsdm,
                                          const std::string& bmdm);

// What keeps the department and its subtree (bmdm as a prefix): the payroll records in it and
// the departments of it marked in use or frozen.
int DepartmentHolders(wages::IPayrollDatabase& db, const std::string& gsdm,
                      const std::string& bmdm);

// Deletes the department with its subtree and the staff and payroll records in it, in one
// transaction: empty, or the server's message.
std::string DeleteDepartmentTree(wages::IPayrollDatabase& db, const std::string& gsdm,
                                 const std::string& bmdm);

struct TDepartmentRow {
    std::string bmdm, bmmc, fzrdm, tel;
    std::string syzt = "0";
};

// Writes a new department (created by the operator `operatorId` on `today`, yyyymmdd) or
// changes one; a new name of a changed one follows into the payroll records and every run's
// rows of the company. One transaction: empty, or the server's message.
std::string SaveDepartmentRow(wages::IPayrollDatabase& db, const std::string& gsdm,
                              const TDepartmentRow& row, bool isNew, bool renamed, int operatorId,
                              const std::string& today);

}  // namespace paydesk::codes
