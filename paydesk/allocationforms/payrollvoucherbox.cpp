/*
 * Fits the shared voucher editor and voucher box to payroll and supplies the delete commands the
 * box calls back. OpenPayrollVoucherBox tests the viewing right, installs the payroll profile and
 * then opens the box with a set of actions. Deleting has its own right, tested by MayDelete, and
 * the deletions themselves are done by the allocation functions over a database object made for
 * each call.
 */
#include "paydesk/allocationforms/payrollvoucherbox.h"

#include "common/vouchers/formpznotepad.h"
#include "common/vouchers/voucherprofile.h"
#include "paydesk/allocation/allocationvoucher.h"
#include "paydesk/allocation/voucherbox.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"

namespace paydesk {

namespace {

constexpr int VoucherEditRight = 27;  // (工资)凭证_编辑
constexpr int VoucherBoxRight = 58;   // (工资)凭证箱_查阅

wages::TProviderPayrollDatabase Database() {
    return wages::TProviderPayrollDatabase(*TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                                           "ProviderStaticDosk", "ProviderDynamicDosk");
}

// Shows the refusal itself, so a caller only has to stop on false. It serves both as the box's own
// check and as the first step of DeletePeriodVouchers.
bool MayDelete() {
    if (Session().Right(VoucherEditRight)) return true;
    ShowMessageBox("对不起，您没有删除凭证的权限。", pmInformation);
    return false;
}

bool DeleteVoided(const common::TBoxVoucher& voucher) {
    auto db = Database();
    std::string message;
    return allocation::DeleteVoidedVoucher(db, voucher.Company, {voucher.Period, voucher.Source, voucher.Number},
                                           message);
}

// "删除本期工资凭证": the category's vouchers dated after the run date, with their lines and
// marks; refused while one of the period's payroll vouchers is audited.
void DeletePeriodVouchers() {
    if (!MayDelete()) return;
    if (ShowMessageBox("凭证删除后，将无法再恢复，确定删除吗？", pmWarning, pbYesNo) != vcl::mrYes) return;
    try {
        auto db = Database();
        allocation::TAllocationScope scope;
        scope.gsdm = Session().gvGSDM;
        scope.lbdm = Session().gvLBDM;
        // The run date is looked up for the company, the category and the session's gvJZCS.
        data::DataPacket month = db.Select("select jzdate from GZ_Month where gsdm = " + base::QuotedStr(scope.gsdm) +
                                           " and lbdm = " + base::QuotedStr(scope.lbdm) +
                                           " and jzcs = " + std::to_string(Session().gvJZCS));
        std::string runDate = month.Rows.empty() ? std::string() : wages::PacketText(month, 0, "jzdate");
        runDate = std::string(base::Trim(runDate));
        // A missing row and a blank date both become "0", which as text sorts before any date that
        // starts with a year such as 2024.
        if (runDate.empty()) runDate = "0";
        // A non-empty result is the reason for a refusal and is shown as information; a database
        // exception goes to the catch below instead.
        const std::string refused = allocation::DeleteAllocationVouchers(db, scope, runDate);
        if (!refused.empty()) ShowMessageBox(refused, pmInformation);
    } catch (const base::Exception&) {
        ShowMessageBox("存盘失败，请稍候重试。", pmError);
    }
}

}  // namespace

void InstallPayrollVoucherProfile() {
    // The operator's ID and name are read now, while the edit right is passed as a function and so
    // is looked up in the session each time it is asked for.
    common::SetVoucherProfile(common::PayrollVoucherProfile(
        Session().gvCZY.ID, Session().gvCZY.Name, [] { return Session().Right(VoucherEditRight); },
        [](const std::string& text) { return BeginOperationLog(text); }, [](int row) { EndOperationLog(row); }));
    common::CurrentVoucherType() = Session().gvPZLXMC;
}

void OpenPayrollVoucherBox() {
    if (!Session().Right(VoucherBoxRight)) {
        ShowMessageBox("对不起，您没有查阅凭证箱的权限。", pmInformation);
        return;
    }
    // Comes before the box opens, since the profile and the current voucher type are shared
    // settings that another module may have set.
    InstallPayrollVoucherProfile();
    common::TVoucherBoxActions actions;
    actions.Delete = DeleteVoided;
    actions.MayDelete = MayDelete;
    actions.BusinessDate = Session().gvYWRQ;
    actions.VoucherType = Session().gvPZLXMC;
    actions.BeginLog = [](const std::string& text) { return BeginOperationLog(text); };
    actions.EndLog = [](int row) { EndOperationLog(row); };
    actions.OwnCommandCaption = "删除本期工资凭证";
    actions.OwnCommand = DeletePeriodVouchers;
    common::OpenVoucherBoxForm(dynamic_cast<vcl::TCustomForm*>(vcl::Application->MainForm()), std::move(actions));
}

}  // namespace paydesk
