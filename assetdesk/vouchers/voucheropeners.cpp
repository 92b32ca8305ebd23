/*
 * Joins the fixed-asset vouchers to the rest of the client, which reaches them by registered names
 * and an installed interface. OpenVoucherBox checks the right first, then hands the common voucher
 * box its void, restore, delete and log actions as callbacks, so the common form needs no
 * knowledge of fixed assets.
 */
#include "assetdesk/vouchers/voucheropeners.h"

#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "assetdesk/cards/changevoucher.h"
#include "assetdesk/vouchers/assetvouchers.h"
#include "assetdesk/vouchers/formdjbnew.h"
#include "common/vouchers/formpznotepad.h"
#include "platform/base/conversions.h"
#include "platform/vcl/application.h"

namespace assetdesk {

namespace {

constexpr int VoucherBoxRight = 61;  // (固资)凭证箱

// The compilation the card forms reach through their hook.
class TAssetChangeVoucher : public IChangeVoucher {
public:
    bool MakeAndShowChangeVoucher(const std::string& company, const std::string& gddm,
                                  const std::string& kind, const std::string& bddbh,
                                  const std::string& date) override {
        // The namespace must be written out: the bare name would find this method, which takes the
        // same arguments, and call itself without end.
        return assetdesk::MakeAndShowChangeVoucher(company, gddm, kind, bddbh, date);
    }
};

}  // namespace

void OpenVoucherBox() {
    if (!HasAnyRight({VoucherBoxRight}, "对不起,您没有查阅凭证箱的权限。")) return;
    common::TVoucherBoxActions actions;
    actions.Void = VoidAssetVoucher;
    actions.Restore = RestoreAssetVoucher;
    actions.Delete = DeleteAssetVoucher;
    actions.BusinessDate = Session().GszBusinessDate;
    actions.VoucherType = Session().FszVoucherTypeName;
    actions.BeginLog = BeginOperationLog;
    actions.EndLog = [](int row) { EndOperationLog(row); };
    common::OpenVoucherBoxForm(vcl::Application->MainForm(), std::move(actions));
}

void RegisterVoucherOpeners() {
    RegisterOpener("OpenVoucherBox", OpenVoucherBox);
    RegisterKeyedOpener("OpenVoucherWorkbench", [](const std::string& key) {
        int mode = 0;
        // The result is ignored, so a key that is no number does not stop the workbench from
        // opening.
        base::TryStrToInt(key, mode);
        OpenVoucherWorkbench(mode);
    });
    // Static, because its address is handed out and must stay valid after this function returns.
    static TAssetChangeVoucher changeVoucher;
    InstallChangeVoucher(&changeVoucher);
}

}  // namespace assetdesk
