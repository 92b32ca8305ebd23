#pragma once

namespace paydesk {

// "凭证箱" of the payroll client: the shared voucher box over the vouchers of the source "GZ",
// with the right "(工资)凭证箱_查阅". Deleting vouchers (the void ones chosen, or the category's
// vouchers of the pay period) needs "(工资)凭证_编辑".
void OpenPayrollVoucherBox();

}  // namespace paydesk
