#pragma once

// The rows of the voucher box as its commands read them, and the rule that says which void
// vouchers may be deleted. Plain values, no window.

#include <functional>
#include <string>
#include <vector>

namespace common {

// A voucher of the voucher box: company gsdm, period kjqj, source pzly, number pzh (ten
// bytes), date pzrq ('yyyy-mm-dd' as the box shows it, or 'yyyymmdd'), summary pzzy and the
// header's mark BZ.
struct TBoxVoucher {
    std::string Company;
    std::string Period;
    std::string Source;
    std::string Number;
    std::string Date;
    std::string Summary;
    std::string Mark;
};

// The date without its dashes: 'yyyymmdd'.
std::string BoxVoucherPlainDate(const std::string& date);

// Whether the selected void vouchers (in the list's order) may be deleted: they are the
// latest consecutive numbers of one period, source and type, dated in the business month
// ('yyyymmdd'), and the last of them is the latest number made (nextNumber gives the number
// the period's next voucher of a type would get).
bool VoidedVouchersDeletable(
    const std::vector<TBoxVoucher>& selected, const std::string& businessDate,
    const std::function<std::string(const TBoxVoucher& last)>& nextNumber);

}  // namespace common
