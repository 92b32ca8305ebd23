#pragma once

#include <string>
#include <vector>

#include "paydesk/allocation/allocationrows.h"

// The general-ledger vouchers of the cost allocation (source "GZ"): one per type, its header
// written first and then its lines and the link of every allocation row to it, in one
// transaction. The link keeps the voucher's period beside its number, so that the category's
// vouchers are found again exactly.
namespace paydesk::allocation {

// The first open accounting period ("yyyymm") from the period of a date on, or "0".
std::string FirstOpenPeriod(wages::IPayrollDatabase& db, const std::string& date);

struct TVoucherOptions {
    std::string period;       // the voucher's period, "yyyymm"
    std::string number;       // its number, by the voucher editor's numbering rule
    std::string date;         // the business date
    int operatorId = 0;
    std::string operatorName;
    bool summarizeCredit = false;  // one credit line per credit account
};

struct TVoucherLine {
    std::string kmdm, jdbz, bmdm, zy;
    double je = 0;
};

// The lines of a type's voucher: a debit line per row with an amount above 0 and a credit line
// per row, or per credit account in the order first met; the department only on accounts with
// department accounting (one blank on a summarized credit line).
std::vector<TVoucherLine> AllocationVoucherLines(wages::IPayrollDatabase& db,
                                                 const std::string& gsdm, const std::string& type,
                                                 const std::vector<TAllocationRow>& rows,
                                                 bool summarizeCredit);

// Writes the voucher of a type; false with the message when nothing could be written (no
// amount above 0 gives false without a message).
bool WriteAllocationVoucher(wages::IPayrollDatabase& db, const TAllocationScope& scope,
                            const std::string& type, const std::vector<TAllocationRow>& rows,
                            const TVoucherOptions& options, std::string& message);

// Deletes the category's allocation vouchers dated after the run date (lines, then headers)
// and clears the marks of the rows they were made from, in one transaction; with a department
// choice only the vouchers of the chosen departments' rows. Refused while one of the period's
// payroll vouchers is audited. Empty, or the message.
std::string DeleteAllocationVouchers(wages::IPayrollDatabase& db, const TAllocationScope& scope,
                                     const std::string& runDate);

}  // namespace paydesk::allocation
