#pragma once

#include <string>
#include <vector>

namespace data {
class TCustomRemoteServer;
}

namespace common {

// The body as it is stored: at most 254 GBK bytes, cut before a double-byte character that
// would not fit whole; every character, quotes and equals signs included, kept as typed.
std::string MailBodyToStore(const std::string& body);
inline constexpr std::size_t MailBodyLimit = 254;

// The send date "yyyymmdd" and time "hh:nn:ss" of now.
std::string MailDateText();
std::string MailTimeText();

// One row of GL_MailUsers as the mail reads it.
struct TMailUser {
    int ID = 0;
    std::string Name;
    std::string Station;  // trailing blanks of the fixed-width column removed
};

// The statements and reads of the internal mail on GL_Mails and GL_MailUsers, through the
// connection's select and statement providers; every value goes in as a quoted literal.
// Reads and writes raise what the server raised.
class TMailStore {
public:
    explicit TMailStore(data::TCustomRemoteServer* connection) : connection_(connection) {}

    // The mail users named so, in the order read.
    std::vector<TMailUser> UsersNamed(const std::string& name) const;
    std::vector<std::string> UserNames() const;
    // The user of an operator number; false when there is none.
    bool UserById(int id, TMailUser& user) const;
    void AddUser(const TMailUser& user) const;
    void CountMail(const std::string& name, int change) const;

    struct TMail {
        int RecID = -1;
        std::string Receiver;
        int SentType = 1;
        std::string Topic;
        std::string Body;
        int SenderID = -1;
        std::string Sender;
        std::string Station;
    };
    void Insert(const TMail& mail) const;
    // The waiting mails of the sender to the receiver become sent.
    void SendWaiting(const std::string& sender, const std::string& receiver) const;
    // The number (xh) of the sender's latest mail to the receiver, 0 when there is none.
    int LatestMail(const std::string& sender, const std::string& receiver) const;

    void Execute(const std::string& sql) const;
    data::TCustomRemoteServer* Connection() const { return connection_; }

private:
    data::TCustomRemoteServer* connection_;
};

}  // namespace common
