/*
 * Asks FA_RQ for the current company's voucher mark and tells the operator when it is set.
 */
#include "assetdesk/session/depreciationvoucher.h"

#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

bool DepreciationVoucherMade() {
    data::TClientDataSet& row = TDMClientPUB::Instance().Query(
        "Select zjpz From FA_RQ where gsdm=" + base::QuotedStr(Session().GszCompanyCode));
    // No row for the company counts as not made. The mark is copied before the data set closes, as
    // the message comes afterwards.
    const bool made = !row.IsEmpty() && base::Trim(common::FieldText(row, "zjpz")) == "1";
    row.Close();
    if (made)
        vcl::MessageDlg("本月已编制凭证,不能再计算折旧。", vcl::mtInformation, {vcl::mbOK}, 0);
    return made;
}

}  // namespace assetdesk
