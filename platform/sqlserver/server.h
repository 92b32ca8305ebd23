#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/exceptions.h"

// The database server the suite talks to: a data folder holding master and the user databases,
// logins, and sessions that run Transact-SQL batches.
namespace sqlserver {

struct Column {                 // a result column
    std::string name;           // "" when the expression has no name
    std::string typeName;       // SQL Server type name in lower case: "int", "char", "varchar",
                                // "numeric", "money", "float", "datetime", "bit", ...
    int size = 0;               // bytes (char/varchar: declared length; int: 4; ...)
    int precision = 0, scale = 0;
};

// A value as it leaves the engine: NULL, integer, real, text (UTF-8; char values padded as
// stored), or binary bytes. Decimal/numeric/money values are reals.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<unsigned char>>;

struct ResultSet { std::vector<Column> columns; std::vector<std::vector<Value>> rows; };

struct Message {                // an error, or an informational message (PRINT, RAISERROR <= 10)
    int number = 0;             // 0 for PRINT
    int severity = 0;           // 0 for PRINT; errors 11..25
    int state = 1;
    int line = 1;               // 1-based line in the batch (procedure) text
    std::string text;
    bool IsError() const { return severity > 10; }
};

// One entry of a batch's output, in the order produced.
struct ResultItem {
    enum class Kind { ResultSet, RowCount, Message } kind;
    ResultSet resultSet;        // Kind::ResultSet
    std::int64_t rowCount = 0;  // Kind::RowCount: rows affected by INSERT/UPDATE/DELETE/SELECT INTO
                                // (not produced under SET NOCOUNT ON)
    Message message;            // Kind::Message
};

struct BatchResult {
    std::vector<ResultItem> items;
    bool Failed() const;        // true when any error message is present
};

// An error the server raises outside a batch (a failed login, a data folder that cannot be
// opened); the message carries its number and text.
class SqlError : public base::EDatabaseError {
public:
    explicit SqlError(sqlserver::Message message);
    const sqlserver::Message& Error() const noexcept { return error_; }

private:
    sqlserver::Message error_;
};

// An argument of a procedure call: by name ("@a") or by position (""); an OUTPUT argument
// takes back the parameter's value when the procedure returns.
struct ProcArgument {
    std::string name;
    Value value;
    bool output = false;
};

struct ProcedureResult {
    BatchResult result;                   // what the procedure produced
    std::vector<ProcArgument> arguments;  // the arguments, OUTPUT ones with the values returned
    std::int64_t returnStatus = 0;        // RETURN n, 0 when the procedure returned none
};

class Server;
class SessionImpl;
class ServerImpl;

class Session {
public:
    virtual ~Session();
    BatchResult Execute(std::string_view batchText);   // one batch, no GO splitting
    void Cancel();                                      // from another thread
    std::string CurrentDatabase() const;
    // Runs a stored procedure with its arguments, as EXEC does.
    ProcedureResult CallProcedure(const std::string& name, std::vector<ProcArgument> arguments);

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

    explicit Server(std::shared_ptr<ServerImpl> impl);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

private:
    // The stored hash and default database of a login; Msg 18456 when there is none.
    void LookUp(const std::string& login, std::string& hash, std::string& defaultDb);
    std::unique_ptr<Session> OpenSession(const std::string& login, const std::string& database);
    std::shared_ptr<ServerImpl> impl_;
};

// Splits a script into batches at lines that hold only "GO" (any case, blanks around).
std::vector<std::string> SplitBatches(std::string_view script);

// The isql text of a batch result, stdout and stderr interleaved in order (see below).
std::string IsqlText(const BatchResult& result);
// The same split in two: what isql writes to stdout and to stderr.
void IsqlText(const BatchResult& result, std::string& out, std::string& err);

}  // namespace sqlserver
