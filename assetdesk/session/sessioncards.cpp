/*
 * Connects the card services to the client's session: they get the session's connection, a copy of
 * the values they need and a function that shows their messages. The services thus depend on the
 * context they are handed, not on the global session.
 */
#include "assetdesk/session/sessioncards.h"

#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "platform/vcl/dialogmessage.h"

namespace assetdesk {

TSessionCards::TSessionCards() : db_(TDataModuleConnect::Instance().Connection()) {}

// Collects the session values anew at each call, so a context fetched after a re-login carries the
// new set's values.
TCardContext TSessionCards::Context() {
    return TCardContext{db_, CardSessionOfSession(), ShowCardMessage};
}

TCardSession CardSessionOfSession() {
    const TAssetSession& s = Session();
    // Filled field by field: a member added to TCardSession keeps its default until it is assigned
    // here too.
    TCardSession c;
    c.GszCompanyCode = s.GszCompanyCode;
    c.GszBusinessDate = s.GszBusinessDate;
    c.FszStartDate = s.FszStartDate;
    c.GszAssetCodeKind = s.GszAssetCodeKind;
    c.GszAssetCodeLength = s.GszAssetCodeLength;
    c.OperatorName = s.GOperator.Name;
    c.FiRateDecimals = s.FiRateDecimals;
    c.FiMonthRateDecimals = s.FiMonthRateDecimals;
    c.FblYZLJZJ = s.FblYZLJZJ;
    c.FblAuditOwn = s.FblAuditOwn;
    c.FblFBD = s.FblFBD;
    c.FblBDLastMonth = s.FblBDLastMonth;
    c.FblVoucherBeforeClose = s.FblVoucherBeforeClose;
    c.FszAccountingKind = s.FszAccountingKind;
    return c;
}

void ShowCardMessage(const TCardMessage& message) {
    // There is no default branch, so a kind added later shows nothing until it gets a case.
    switch (message.kind) {
        case TCardMessage::Kind::Warning:
            vcl::MessageDlg(message.text, vcl::mtWarning, {vcl::mbYes});
            break;
        case TCardMessage::Kind::Error:
            vcl::MessageDlg(message.text, vcl::mtError, {vcl::mbOK});
            break;
        case TCardMessage::Kind::Information:
            vcl::MessageDlg(message.text, vcl::mtInformation, {vcl::mbOK});
            break;
    }
}

}  // namespace assetdesk
