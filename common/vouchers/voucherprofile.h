#pragma once

// What a client tells the shared voucher code about itself: the one door through which the
// fixed-asset client and the payroll client set the editor, the trial audit and the voucher
// box apart. A program installs its profile once its operator has logged in; every voucher
// form reads it when it opens.

#include <functional>
#include <string>

namespace common {

struct TVoucherProfile {
    // pzly of every voucher the client makes: "FA" fixed assets, "GZ" payroll.
    std::string Source;
    // The logged-in operator (GL_CZY.ID and name), written as the preparer of a saved voucher.
    int OperatorID = -1;
    std::string OperatorName;
    // The built-in administrator holds every voucher right.
    bool Administrator = false;
    // The function right to change vouchers at all; without it the editor only shows them.
    std::function<bool()> CanEdit;
    // The fixed-asset client shows the stored preparer "系统管理" as "系统管理员".
    bool WidenAdministratorName = false;
    // The operation log of an editor: started when it is created (the row number is kept),
    // ended when it closes. Empty functions write no log.
    std::function<int(const std::string& text)> BeginLog;
    std::function<void(int row)> EndLog;
};

// The payroll client's profile: source "GZ", its right 27 "(工资)凭证_编辑" as the edit
// right, the stored preparer name shown as it is, and an operation-log row "编辑，修改凭证"
// for the life of every editor.
TVoucherProfile PayrollVoucherProfile(int operatorID, const std::string& operatorName,
                                      std::function<bool()> voucherEditRight,
                                      std::function<int(const std::string&)> beginLog,
                                      std::function<void(int)> endLog);

// The profile of the running client; the initial one has an empty source and no edit right.
const TVoucherProfile& VoucherProfile();
void SetVoucherProfile(TVoucherProfile profile);

// The voucher type the find dialog takes as the number's prefix (a short name pzlxjc), "记账"
// at first; the voucher box sets it from the session's type.
std::string& CurrentVoucherType();

// Whether the profile grants the edit right (false without a right function).
bool VoucherEditAllowed();

}  // namespace common
