#pragma once

namespace assetdesk {

// Whether the current company's depreciation voucher of the month is made (FA_RQ.zjpz is
// "1"); then it says "本月已编制凭证,不能再计算折旧。" and the depreciation run must not start.
bool DepreciationVoucherMade();

}  // namespace assetdesk
