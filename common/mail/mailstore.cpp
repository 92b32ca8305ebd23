/*
 * Turns each mail operation into one SQL text and passes it through DataRequest on a short-lived
 * client data set. Selects go to ProviderStaticDosk and load their rows locally; changes go to
 * ProviderDynamicDosk by way of Execute. The store keeps nothing but the connection, so calls
 * share no other state, and exceptions pass through to the caller.
 */
#include "common/mail/mailstore.h"

#include "common/session/datamodulepubvexo.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"

namespace common {

namespace {

using base::QuotedStr;

data::TClientDataSet& Read(data::TClientDataSet& rows, data::TCustomRemoteServer* connection,
                           const std::string& sql) {
    BindToProvider(rows, connection, "ProviderStaticDosk");
    rows.SetData(rows.DataRequest(data::Variant(sql)));
    return rows;
}

}  // namespace

std::string MailBodyToStore(const std::string& body) {
    // The limit counts GBK bytes, not UTF-8 ones: 127 Chinese characters fill it exactly, while
    // one ASCII letter in front leaves room for 126, 253 bytes in all.
    return base::GbkLeft(body, MailBodyLimit);
}

std::string MailDateText() {
    return base::FormatDateTime("yyyymmdd", base::Now());
}

std::string MailTimeText() {
    // In this format language "nn" is minutes, since "mm" stands for the month.
    return base::FormatDateTime("hh:nn:ss", base::Now());
}

std::vector<TMailUser> TMailStore::UsersNamed(const std::string& name) const {
    data::TClientDataSet rows;
    Read(rows, connection_,
         "select ID, Name, Station from GL_MailUsers where Name=" + QuotedStr(name));
    std::vector<TMailUser> users;
    for (rows.First(); !rows.Eof(); rows.Next())
        users.push_back({rows.FieldByName("ID").AsInteger(), FieldText(rows, "Name"),
                         FieldText(rows, "Station")});
    return users;
}

std::vector<std::string> TMailStore::UserNames() const {
    data::TClientDataSet rows;
    Read(rows, connection_, "select Name from GL_MailUsers");
    std::vector<std::string> names;
    for (rows.First(); !rows.Eof(); rows.Next()) names.push_back(FieldText(rows, "Name"));
    return names;
}

bool TMailStore::UserById(int id, TMailUser& user) const {
    data::TClientDataSet rows;
    Read(rows, connection_,
         "select ID, Name, Station from GL_MailUsers where ID=" + std::to_string(id));
    // The caller's user is left untouched when no row is found.
    if (rows.IsEmpty()) return false;
    user = {rows.FieldByName("ID").AsInteger(), FieldText(rows, "Name"),
            FieldText(rows, "Station")};
    return true;
}

void TMailStore::Execute(const std::string& sql) const {
    data::TClientDataSet statement;
    BindToProvider(statement, connection_, "ProviderDynamicDosk");
    // The reply is dropped, so a statement that matches no row looks the same as one that does.
    statement.DataRequest(data::Variant(sql));
}

void TMailStore::AddUser(const TMailUser& user) const {
    Execute("insert GL_MailUsers (ID, Name, Station, MailNum) values (" + std::to_string(user.ID) +
            ", " + QuotedStr(user.Name) + ", " + QuotedStr(user.Station) + ", 0)");
}

// A change of -1 gives "isnull(MailNum, 0) + (-1)"; a null count starts from zero, and all rows
// with this name are changed.
void TMailStore::CountMail(const std::string& name, int change) const {
    Execute("update GL_MailUsers set MailNum = isnull(MailNum, 0) + (" + std::to_string(change) +
            ") where Name=" + QuotedStr(name));
}

// Date and time are taken here, at insertion. The column xh is not supplied, so a caller that
// needs the number has to ask LatestMail.
void TMailStore::Insert(const TMail& mail) const {
    Execute(
        "insert GL_Mails (Station, Receiver, MessSentType, RecID, SenderID, MessTopic, "
        "MessMemoSent, Sender, SendDate, SendTime) values (" +
        QuotedStr(mail.Station) + ", " + QuotedStr(mail.Receiver) + ", " +
        std::to_string(mail.SentType) + ", " + std::to_string(mail.RecID) + ", " +
        std::to_string(mail.SenderID) + ", " + QuotedStr(mail.Topic) + ", " + QuotedStr(mail.Body) +
        ", " + QuotedStr(mail.Sender) + ", " + QuotedStr(MailDateText()) + ", " +
        QuotedStr(MailTimeText()) + ")");
}

// A waiting mail carries "#" before its receiver: "#Li" with type 0 or 10 becomes "Li" with type
// 1. Mails of other types stay as they are.
void TMailStore::SendWaiting(const std::string& sender, const std::string& receiver) const {
    Execute("update GL_Mails set Receiver=" + QuotedStr(receiver) +
            ", MessSentType=1 where Sender=" + QuotedStr(sender) +
            " and Receiver=" + QuotedStr("#" + receiver) + " and MessSentType in (0, 10)");
}

// max over no rows still yields one row holding null, which isnull turns into 0.
int TMailStore::LatestMail(const std::string& sender, const std::string& receiver) const {
    data::TClientDataSet rows;
    Read(rows, connection_,
         "select isnull(max(xh), 0) xh from GL_Mails where Sender=" + QuotedStr(sender) +
             " and Receiver=" + QuotedStr(receiver));
    return rows.IsEmpty() ? 0 : rows.FieldByName("xh").AsInteger();
}

}  // namespace common
