#pragma once

#include <string>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// The banks of a company's pay-out (GZ_YH: yhdm code, yhname name) and the employee records that
// name one (GZ_ZYXX.dfyhdm). Every failure raises base::EDatabaseError.
namespace paydesk::codes {

// The select of the bank list: yhdm and yhname of the company's banks.
std::string BankListSelect(const std::string& gsdm);

// Whether an employee record of the company is paid through the bank.
bool IsBankUsed(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& yhdm);
bool BankExists(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& yhdm);
// The company's bank codes and names, as stored.
std::vector<std::string> BankCodes(wages::IPayrollDatabase& db, const std::string& gsdm);
std::vector<std::string> BankNames(wages::IPayrollDatabase& db, const std::string& gsdm);

void InsertBank(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& yhdm,
                const std::string& yhname);
void RenameBank(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& yhdm,
                const std::string& yhname);
void DeleteBank(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& yhdm);

}  // namespace paydesk::codes
