#include "common/vouchers/voucherprofile.h"

#include <utility>

namespace common {

namespace {

TVoucherProfile& Current() {
    static TVoucherProfile profile;
    return profile;
}

}  // namespace

const TVoucherProfile& VoucherProfile() { return Current(); }

void SetVoucherProfile(TVoucherProfile profile) { Current() = std::move(profile); }

bool VoucherEditAllowed() {
    const TVoucherProfile& p = Current();
    return p.CanEdit && p.CanEdit();
}

}  // namespace common
