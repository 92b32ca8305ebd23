#pragma once

#include <functional>
#include <string>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// The payroll voucher box's deletions without its window: a void voucher with its lines and
// detail, and the check that the void vouchers chosen for deletion are the top of their
// numbering sequence. The period's payroll vouchers of a category go with
// DeleteAllocationVouchers.
namespace paydesk::allocation {

struct TVoucherKey {
    std::string kjqj, pzly, pzh;
};

// Deletes the voucher with its lines (GL_Pznr) and detail (GL_Pzflmx) in one transaction, only
// while its header is void (zt 0); false with the message otherwise or on a failure.
bool DeleteVoidedVoucher(wages::IPayrollDatabase& db, const std::string& gsdm,
                         const TVoucherKey& voucher, std::string& message);

// Whether the chosen vouchers (in list order, all of them void) can go without a gap in the
// numbers: from the last chosen one back, one period, source and type, the sequences s, s - 1,
// s - 2 … where s + 1 is what `nextNumber`(period, source, type) would give next, the
// general ledger's numbering rule. Always true when gaps are allowed.
bool ChosenVouchersAreTheTop(const std::vector<TVoucherKey>& chosen, bool gapsAllowed,
                             const std::function<std::string(const std::string& period,
                                                             const std::string& source,
                                                             const std::string& type)>& nextNumber);

}  // namespace paydesk::allocation
