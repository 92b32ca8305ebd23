#pragma once

#include <string>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// The parameters of a category's pay runs (GZ_Month: klbz '1' net pay rounded, klsz its unit
// 'Y' yuan, 'J' jiao, '5' five jiao, 'F' fen; yhdf '1' paid out through banks; ksbz '1' income
// tax withheld) and of the set (GZ_Ztcs: zglxfj the employee-type scheme, pzlxdm/pzlxmc the
// default voucher type), with what their dialog reads beside them.
namespace paydesk::codes {

struct TVoucherType {
    std::string pzlxdm, pzlxjc;
};

// The ledger's voucher types of the company (GL_Pzlx); raises base::EDatabaseError.
std::vector<TVoucherType> VoucherTypes(wages::IPayrollDatabase& db, const std::string& gsdm);

// Whether the category (blank: any category) has a wage item on the GZ_GZ column, named
// without regard to case; raises base::EDatabaseError.
bool WageItemColumnExists(wages::IPayrollDatabase& db, const std::string& gsdm,
                          const std::string& lbdm, const std::string& column);

struct TPayParameters {
    bool klbz = false;
    std::string klsz = "J";
    bool yhdf = false, ksbz = false;
    std::string zglxfj;
    std::string pzlxdm, pzlxmc;  // both blank: the voucher type stays as stored
};

// Writes the category's runs and the set's row in one transaction: empty, or the server's
// message.
std::string SaveParameters(wages::IPayrollDatabase& db, const std::string& gsdm,
                           const std::string& lbdm, const TPayParameters& p);

// Gives every stopped employee of the category (GZ_ZYXX.gztf '是') without a row in the run a
// row with default amounts; none is removed. Raises base::EDatabaseError.
void AddStoppedEmployeesToRun(wages::IPayrollDatabase& db, const std::string& gsdm,
                              const std::string& lbdm, const std::string& ffnd,
                              const std::string& ffDate, int ffcs);

}  // namespace paydesk::codes
