#pragma once

// Voucher rights of GL_PZQX: an operator (UserID) holds a right kind (Qxlx) over the
// vouchers one preparer (PZSR, GL_PZML.srID) made. Every operator holds every right over the
// vouchers they prepared themselves, and the built-in administrator over all vouchers.

namespace common {

enum class TVoucherRight : char {
    View = 'R',    // 查阅: the search and the box list the vouchers
    Change = 'W',  // 修改: edit, void, restore and delete
    Audit = 'C',   // 审核: the trial audit
};

// Whether the operator of the voucher profile holds the right over a preparer's vouchers.
// False when the rights cannot be read (the message has been shown).
bool VoucherRightGranted(TVoucherRight right, int preparerID);

}  // namespace common
