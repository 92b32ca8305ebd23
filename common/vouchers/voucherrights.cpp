/*
 * Answers a right from the installed profile where that is enough, and otherwise by counting the
 * operator's matching rows in GL_PZQX. The profile must be installed first, as its OperatorID goes
 * into the query.
 */
#include "common/vouchers/voucherrights.h"

#include <string>

#include "common/messagebox.h"
#include "common/session/datamodulepubvexo.h"
#include "common/vouchers/voucherprofile.h"
#include "platform/base/exceptions.h"

namespace common {

bool VoucherRightGranted(TVoucherRight right, int preparerID) {
    const TVoucherProfile& profile = VoucherProfile();
    if (profile.Administrator || preparerID == profile.OperatorID) return true;
    try {
        data::TClientDataSet& row = TDataModuleDataPubVexo::Instance().Query(
            "select n=count(*) from GL_PZQX where UserID=" + std::to_string(profile.OperatorID) +
            " and Qxlx='" + std::string(1, static_cast<char>(right)) +
            "' and PZSR=" + std::to_string(preparerID));
        // The count returns a row even when nothing matches, so its value decides, not the row's
        // presence.
        const bool granted = !row.IsEmpty() && row.FieldByName("n").AsInteger() > 0;
        row.Close();
        return granted;
    } catch (const base::Exception&) {
        SysMessageBox("打开数据表出错，请退出重试。", 269, SysButtons({smOK}));
        return false;
    }
}

}  // namespace common
