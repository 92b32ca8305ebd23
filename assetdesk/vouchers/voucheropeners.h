#pragma once

namespace assetdesk {

// 凭证箱(&G): the voucher box of the fixed-asset vouchers, with the right "(固资)凭证箱".
void OpenVoucherBox();

// Registers the openers of the fixed-asset vouchers.
void RegisterVoucherOpeners();

}  // namespace assetdesk
