#pragma once

namespace assetdesk {

// Tells the shared voucher code that the fixed-asset client runs: source "FA", the logged-in
// operator, the edit right of the voucher box and the compilation ("(固资)凭证箱",
// "(固资)凭证编制") and the administrator's preparer name widened. The login calls it once
// the operator's rights are read.
void InstallAssetVoucherProfile();

}  // namespace assetdesk
