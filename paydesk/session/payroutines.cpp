/*
 * Small helpers for payroll windows: a message box, the accounting period of a date, and the start
 * and end of an operation-log row. The period and log helpers take the pay year, operator and
 * business date from the session, so they need a completed login. A window keeps the number from
 * BeginOperationLog and hands it to EndOperationLog.
 */
#include "paydesk/session/payroutines.h"

#include "common/session/datamodulepubvexo.h"
#include "common/session/operationlog.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paysession.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogmessage.h"

namespace paydesk {

namespace {

constexpr const char* OpenFailed = "打开数据表出错，请退出重试。";

}  // namespace

// Both tables are indexed by the enum values, so their order must follow TPayMessageKind and
// TPayButtons. For example, pbOKCancel is 3 and picks the fourth set; a new enum value needs an
// entry at the same place.
vcl::TModalResult ShowMessageBox(const std::string& text, TPayMessageKind kind, TPayButtons buttons,
                                 int helpContext) {
    static const vcl::TMsgDlgType kinds[] = {vcl::mtWarning, vcl::mtError, vcl::mtInformation,
                                             vcl::mtConfirmation};
    static const vcl::TMsgDlgButtons sets[] = {
        {vcl::mbOK},     vcl::mbYesNo, vcl::mbYesNoCancel,
        vcl::mbOKCancel, {vcl::mbYes}, {vcl::mbYes, vcl::mbNo, vcl::mbNoToAll, vcl::mbYesToAll},
    };
    return vcl::MessageDlg(text, kinds[kind], sets[buttons], helpContext);
}

// Bounds are compared as stored texts, so the date must be written the way qsrq and jsrq are. With
// pay year "2024", period "3" gives "202403" and "12" gives "202412".
std::string PeriodOfDate(const std::string& date) {
    data::TClientDataSet& row = TDataModuleClient::Select(
        TDataModuleClient::Instance().ClientDataSetPub,
        "Select kjqjxh from PubKjqj where Kjnd = " + base::QuotedStr(Session().gvFFND) +
            " and  qsrq<=" + base::QuotedStr(date) + " and jsrq>=" + base::QuotedStr(date));
    std::string period;
    if (!row.IsEmpty()) {
        const std::string number = common::FieldText(row, "kjqjxh");
        period = Session().gvFFND + (number.size() == 1 ? "0" + number : number);
    }
    row.Close();
    return period;
}

int BeginOperationLog(const std::string& text) {
    const TPaySession& s = Session();
    if (const auto number = common::OpenOperationLogRow(s.gvCZY.Name, s.gvYWRQ, text))
        return *number;
    ShowMessageBox(OpenFailed, pmInformation);
    return -1;
}

int EndOperationLog(int number) {
    // A number from a failed start is turned away without a second message.
    if (number <= 0) return -1;
    if (common::CloseOperationLogRow(Session().gvCZY.Name, number)) return number;
    ShowMessageBox(OpenFailed, pmInformation);
    return -1;
}

}  // namespace paydesk
