/*
 * Binds the month's routines to the running session. A TMonthLink owns a database channel and a
 * procedure channel on the data module's one connection, and Context hands both out together with
 * the card session, the message box routine and the options. MonthOptions reads the options from
 * the session at the moment of the call, so a context shows the settings as they stood when it was
 * made.
 */
#include "assetdesk/closing/monthlink.h"

#include "assetdesk/session/sessioncards.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/session.h"
#include "platform/base/strutils.h"

namespace assetdesk {

TMonthLink::TMonthLink(const char* selectProvider, const char* statementProvider)
    : db_(std::make_unique<TProviderCardDatabase>(TDataModuleConnect::Instance().Connection(),
                                                  selectProvider, statementProvider)),
      procedures_(std::make_unique<TProviderProcedures>(TDataModuleConnect::Instance().Connection())) {}

// The link keeps ownership of both channels, so it should stay alive while a context made from it
// is in use.
TMonthContext TMonthLink::Context() const {
    return {TCardContext{*db_, CardSessionOfSession(), ShowCardMessage}, *procedures_, MonthOptions()};
}

TMonthOptions MonthOptions() {
    const TAssetSession& s = Session();
    TMonthOptions options;
    options.depreciation = {s.FiRateDecimals, s.FiMonthRateDecimals, s.FblTakeRestAtLastMonth};
    options.computeNextMonth = s.FblJZJSZJ;
    options.voucherBeforeClose = s.FblVoucherBeforeClose;
    options.closeIfUnreconciled = s.FblCloseIfUnreconciled;
    options.administrative = base::Trim(s.FszAccountingKind) == "0";
    options.groupSet = s.GblGroupSet;
    options.assetAccount = std::string(base::Trim(s.FszFAReconAccount));
    options.depreciationAccount = std::string(base::Trim(s.FszDeprReconAccount));
    int right = FunctionRightIndex("(固资)期末结帐");
    // A negative index means the right was not found; it counts as not granted and the rights are
    // not indexed.
    options.mayClose = right >= 0 && s.FunctionRights[static_cast<std::size_t>(right)];
    return options;
}

}  // namespace assetdesk
