/*
 * Keeps the running program's one voucher profile and voucher type in function-local statics, each
 * built on first use. SetVoucherProfile replaces the contents of the same object, so a reference
 * taken earlier from VoucherProfile shows the new values. PayrollVoucherProfile only fills a
 * profile; it has no effect until installed.
 */
#include "common/vouchers/voucherprofile.h"

#include <utility>

namespace common {

namespace {

TVoucherProfile& Current() {
    static TVoucherProfile profile;
    return profile;
}

}  // namespace

TVoucherProfile PayrollVoucherProfile(int operatorID, const std::string& operatorName,
                                      std::function<bool()> voucherEditRight,
                                      std::function<int(const std::string&)> beginLog,
                                      std::function<void(int)> endLog) {
    TVoucherProfile profile;
    profile.Source = "GZ";
    profile.OperatorID = operatorID;
    profile.OperatorName = operatorName;
    profile.Administrator = operatorName == "系统管理员";
    profile.CanEdit = std::move(voucherEditRight);
    profile.WidenAdministratorName = false;
    profile.BeginLog = std::move(beginLog);
    profile.EndLog = std::move(endLog);
    return profile;
}

const TVoucherProfile& VoucherProfile() { return Current(); }

std::string& CurrentVoucherType() {
    static std::string type = "记账";
    return type;
}

void SetVoucherProfile(TVoucherProfile profile) { Current() = std::move(profile); }

bool VoucherEditAllowed() {
    const TVoucherProfile& p = Current();
    // Asks the right function anew at each call; testing it first keeps an empty std::function
    // from throwing.
    return p.CanEdit && p.CanEdit();
}

}  // namespace common
