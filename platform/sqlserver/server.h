#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlserver/result.h"
#include "platform/sqlserver/value.h"

// The database server the suite talks to: a data folder holding master and the user databases,
// logins, and sessions that run Transact-SQL batches.
namespace sqlserver {

class Server;
class SessionImpl;
class ServerImpl;

class Session {
public:
    virtual ~Session();
    BatchResult Execute(std::string_view batchText);   // one batch, no GO splitting
    // The same, the rows of the batch's first result set handed to the receiver as they are
    // read (RowReceiver says which set that is).
    BatchResult Execute(std::string_view batchText, RowReceiver& receiver);
    void Cancel();                                      // from another thread
    std::string CurrentDatabase() const;
    // Runs a stored procedure with its arguments, as EXEC does.
    ProcedureResult CallProcedure(const std::string& name, std::vector<ProcArgument> arguments);
    // The same, the rows of its first result set handed to the receiver as they are read; the
    // output arguments and the return status come back in the result as without one.
    ProcedureResult CallProcedure(const std::string& name, std::vector<ProcArgument> arguments,
                                  RowReceiver& receiver);

    explicit Session(std::unique_ptr<SessionImpl> impl);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    std::unique_ptr<SessionImpl> impl_;
};

// A login whose password this process has checked (Server::Verify). It exists only in memory,
// has no text form, and opens sessions of the server object that made it without hashing the
// password again; a change of the login's password or its removal ends its use.
class VerifiedLogin {
public:
    const std::string& Name() const { return login_; }

private:
    friend class Server;
    VerifiedLogin(std::weak_ptr<ServerImpl> server, std::string login, std::string hash)
        : server_(std::move(server)), login_(std::move(login)), hash_(std::move(hash)) {}
    std::weak_ptr<ServerImpl> server_;
    std::string login_;
    std::string hash_;
};

// The shortest password the tools accept for sa when they make a server.
inline constexpr std::size_t MinimumSaPasswordLength = 6;
// The name of a table's users' view (Server::LoginFor): "GZ_GZ$users".
std::string UsersViewName(const std::string& table);

class Server {
public:
    // Creates a new data folder (must not hold a server yet) with master and login sa.
    static std::unique_ptr<Server> Create(const std::filesystem::path& dataFolder,
                                          const std::string& saPassword);
    static std::unique_ptr<Server> Open(const std::filesystem::path& dataFolder);  // existing
    // Login failure throws sqlserver::SqlError (derived from base::EDatabaseError) carrying
    // Msg 18456 "Login failed for user '<name>'.".
    std::unique_ptr<Session> Login(const std::string& login, const std::string& password,
                                   const std::string& database = "");
    // Checks the password once, failing as Login does.
    std::shared_ptr<const VerifiedLogin> Verify(const std::string& login,
                                                const std::string& password);
    // A session for a login verified by this server object, without the password check; Msg
    // 18456 when the login's password has changed since or the login is gone.
    std::unique_ptr<Session> Login(const VerifiedLogin& login, const std::string& database = "");
    // A session acting as a database user without a login (sp_adduser NULL, 'user'), opened
    // for it by a verified sysadmin or the database's owner: how an application server lets
    // each of its users act with that user's own rights. The session has the user's rights in
    // the database, and in another database those of the user without a login of its name
    // there (none where there is no such user). Msg 18456 as above, also when `by` may not.
    // Such a session sees a table that has a users' view (a view named UsersViewName(table),
    // made by the database's owner) through that view: a name of the table
    // without an owner ("GZ_GZ", "zw0001..GZ_GZ") names the view, in every statement that reads
    // or writes it; "dbo.GZ_GZ" names the table itself, which the owner may deny to the users.
    // The view is how the owner holds each user to the rows he may see and write (a condition
    // on user_name(), WITH CHECK OPTION).
    std::unique_ptr<Session> LoginFor(const VerifiedLogin& by, const std::string& user,
                                      const std::string& database);

    // The folders that BACKUP, RESTORE and dump devices read and write, and nothing outside
    // them: the data folder's "backup" folder unless others are set here. They are the server
    // operator's choice; no statement changes them.
    std::vector<std::filesystem::path> BackupFolders() const;
    void SetBackupFolders(const std::vector<std::filesystem::path>& folders);

    explicit Server(std::shared_ptr<ServerImpl> impl);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

private:
    // The stored hash and default database of a login; false, with both left empty, when there
    // is no such login or it has no password.
    bool LookUp(const std::string& login, std::string& hash, std::string& defaultDb);
    // The password checked against the login's stored hash: an unknown login is checked against
    // a stand-in at the same cost and fails alike, so that neither the answer nor its time tells
    // which logins exist.
    void CheckPassword(const std::string& login, const std::string& password, std::string& hash,
                       std::string& defaultDb);
    std::unique_ptr<Session> OpenSession(const std::string& login, const std::string& database);
    // Whether `by` is a sysadmin or the owner of the database.
    bool MayActIn(const std::string& by, const std::string& database);
    std::shared_ptr<ServerImpl> impl_;
};

// What each statement of a batch is, as the engine's parser reads it; nothing runs. A query
// is a SELECT that reads only: no SELECT ... INTO and no assignment to a variable, in none of
// its UNION members. A batch that does not parse raises SqlError with the message Execute
// would give.
enum class StatementClass { Query, Other };
std::vector<StatementClass> ClassifyBatch(std::string_view batchText);

// Splits a script into batches at lines that hold only "GO" (any case, blanks around).
std::vector<std::string> SplitBatches(std::string_view script);

// The isql text of a batch result, stdout and stderr interleaved in order (see below).
std::string IsqlText(const BatchResult& result);
// The same split in two: what isql writes to stdout and to stderr.
void IsqlText(const BatchResult& result, std::string& out, std::string& err);

}  // namespace sqlserver
