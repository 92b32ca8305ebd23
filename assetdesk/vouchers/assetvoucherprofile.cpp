/*
 * Copies the logged-in operator's identity from the session into a profile and hands it to the
 * shared voucher code.
 */
#include "assetdesk/vouchers/assetvoucherprofile.h"

#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/session.h"
#include "common/vouchers/voucherprofile.h"

namespace assetdesk {

void InstallAssetVoucherProfile() {
    const TAssetSession& s = Session();
    common::TVoucherProfile profile;
    profile.Source = "FA";
    profile.OperatorID = s.GOperator.ID;
    profile.OperatorName = s.GOperator.Name;
    profile.Administrator = s.GOperator.Name == "系统管理员";
    // The rights are read from the session at each question, not copied here, and either right is
    // enough; a negative index grants nothing.
    profile.CanEdit = [] {
        const TAssetSession& session = Session();
        for (const char* right : {"(固资)凭证箱", "(固资)凭证编制"}) {
            const int index = FunctionRightIndex(right);
            if (index >= 0 && session.FunctionRights[index]) return true;
        }
        return false;
    };
    profile.WidenAdministratorName = true;
    common::SetVoucherProfile(std::move(profile));
}

}  // namespace assetdesk
