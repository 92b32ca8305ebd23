#pragma once

namespace paydesk {

// "凭证箱" of the payroll client: the shared voucher box over the vouchers of the source "GZ",
// with the right "(工资)凭证箱_查阅". Deleting vouchers (the void ones chosen, or the category's
// vouchers of the pay period) needs "(工资)凭证_编辑".
void OpenPayrollVoucherBox();

// Makes the shared voucher editor and box the payroll's (source "GZ", the session's operator,
// his right to edit vouchers, the payroll's operation log and voucher type); every payroll
// window that opens them installs it first, as the fixed-asset windows install theirs.
void InstallPayrollVoucherProfile();

}  // namespace paydesk
