/*
 * Creates or opens the server kept in a data folder, checks logins against its master catalog and
 * opens sessions on it. Sessions pass their calls on to SessionImpl, and those a Server opens are
 * given its shared ServerImpl. The login paths meet in LookUp, which reads the stored hash afresh
 * on each call; a password is checked against that hash, while a VerifiedLogin must still carry
 * the same one. Where errors are caught here, SqlException and StorageError leave as SqlError or
 * as a refused login.
 */
#include "platform/sqlserver/server.h"

#include "platform/sqlserver/admin/commands.h"
#include "platform/sqlserver/admin/passwords.h"
#include "platform/sqlserver/admin/permissions.h"
#include "platform/sqlserver/exec/session.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/parser/parser.h"

namespace sqlserver {
namespace {

[[noreturn]] void LoginFailed(const std::string& login) {
    throw SqlError(Message{18456, 14, 1, 1, "Login failed for user '" + login + "'."});
}

// A SELECT qualifies when it has no INTO and no item that sets a variable, and the same holds, by
// recursion, for each of its UNION parts. A part without a select counts as not qualifying.
bool ReadsOnly(const Select& select) {
    if (!select.into.Empty()) return false;
    for (const SelectItem& item : select.items)
        if (!item.variable.empty()) return false;
    for (const Select::UnionPart& part : select.unions)
        if (!part.select || !ReadsOnly(*part.select)) return false;
    return true;
}

}  // namespace

// Parses the batch without running it and gives one class per statement, in batch order. SELECT 1
// followed by SELECT @a = 2 gives Query, Other. A syntax error raises SqlError, so no partial list
// comes back.
std::vector<StatementClass> ClassifyBatch(std::string_view batchText) {
    Batch batch;
    try {
        batch = ParseBatch(batchText, Tokenize(batchText, true));
    } catch (const SqlException& e) {
        throw SqlError(e.ToMessage(1));
    }
    std::vector<StatementClass> classes;
    for (const StmtPtr& statement : batch.statements) {
        const auto* select = dynamic_cast<const SelectStmt*>(statement.get());
        classes.push_back(select && select->select && ReadsOnly(*select->select)
                              ? StatementClass::Query
                              : StatementClass::Other);
    }
    return classes;
}

std::string UsersViewName(const std::string& table) {
    return table + UsersViewSuffix;
}

Session::Session(std::unique_ptr<SessionImpl> impl) : impl_(std::move(impl)) {}
Session::~Session() = default;
BatchResult Session::Execute(std::string_view batchText) {
    return impl_->Execute(batchText);
}
BatchResult Session::Execute(std::string_view batchText, RowReceiver& receiver) {
    // The guard needs a name: an unnamed temporary would be destroyed before Execute runs, while
    // this one lasts until the method returns.
    const SessionImpl::Receiving receiving(*impl_, receiver);
    return impl_->Execute(batchText);
}
void Session::Cancel() {
    impl_->Cancel();
}
std::string Session::CurrentDatabase() const {
    return impl_->CurrentDatabase();
}

ProcedureResult Session::CallProcedure(const std::string& name,
                                       std::vector<ProcArgument> arguments) {
    return impl_->CallProcedure(name, std::move(arguments));
}
ProcedureResult Session::CallProcedure(const std::string& name, std::vector<ProcArgument> arguments,
                                       RowReceiver& receiver) {
    const SessionImpl::Receiving receiving(*impl_, receiver);
    return impl_->CallProcedure(name, std::move(arguments));
}

Server::Server(std::shared_ptr<ServerImpl> impl) : impl_(std::move(impl)) {}
Server::~Server() = default;

std::vector<std::filesystem::path> Server::BackupFolders() const {
    return impl_->BackupFolders();
}

void Server::SetBackupFolders(const std::vector<std::filesystem::path>& folders) {
    try {
        impl_->SetBackupFolders(folders);
    } catch (const SqlException& e) {
        throw SqlError(e.ToMessage(1));
    }
}

// Refuses a folder whose master file exists, then writes the system tables, the device rows, the
// database rows for master and tempdb, and the sa login.
std::unique_ptr<Server> Server::Create(const std::filesystem::path& dataFolder,
                                       const std::string& saPassword) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    auto impl = std::make_shared<ServerImpl>(dataFolder);
    if (std::filesystem::exists(impl->MasterFile()))
        throw SqlError(Message{1801, 16, 1, 1, "The data folder already holds a server."});
    try {
        Connection c;
        c.Attach(impl->MasterFile(), "master");
        // The catalog's texts compare by the server's collation from the start.
        RegisterBuiltins(c, nullptr);
        // The tables and first rows share one transaction, so they are committed together or not
        // at all.
        c.Exec("BEGIN");
        CreateSystemTables(c, "master", true);
        InsertSystemDevices(c, impl->Folder().string());
        // Read once, so both databases and the sa login carry the same date.
        std::string now = CurrentDateTimeText();
        Statement& db = c.Prepare(
            "INSERT INTO master.sysdatabases (name, dbid, sid, mode, status, status2, crdate, "
            "reserved, category, "
            "cmptlevel, filename, version) VALUES (?1, ?2, X'01', 0, 24, 0, ?3, '1900-01-01 "
            "00:00:00.000', 0, 70, ?4, 515)");
        db.Bind(1, std::string("master"));
        db.Bind(2, std::int64_t{1});
        db.Bind(3, now);
        db.Bind(4, impl->MasterFile());
        db.Step();
        // The statement is run twice: Reset ends the first run, then all four parameters are bound
        // again for tempdb's row.
        db.Reset();
        db.Bind(1, std::string("tempdb"));
        db.Bind(2, std::int64_t{2});
        db.Bind(3, now);
        db.Bind(4, std::string(""));
        db.Step();
        db.Reset();
        Statement& login = c.Prepare(
            "INSERT INTO master.syslogins (sid, status, createdate, updatedate, accdate, totcpu, "
            "totio, spacelimit, "
            "timelimit, resultlimit, name, dbname, password, language, denylogin, hasaccess, "
            "isntname, isntgroup, "
            "isntuser, sysadmin, securityadmin, serveradmin, setupadmin, processadmin, diskadmin, "
            "dbcreator, loginname) "
            "VALUES (X'01', 9, ?1, ?1, ?1, 0, 0, 0, 0, 0, 'sa', 'master', ?2, 'us_english', 0, 1, "
            "0, 0, 0, 1, 1, 1, 1, "
            "1, 1, 1, 'sa')");
        login.Bind(1, now);
        // The row stores HashPassword's result, which LookUp later reads back and CheckPassword
        // hands to VerifyPassword.
        login.Bind(2, HashPassword(saPassword));
        login.Step();
        login.Reset();
        c.Exec("COMMIT");
    } catch (const StorageError& e) {
        throw SqlError(Message{5123, 16, 1, 1, "The server cannot be created: " + e.Message()});
    }
    return std::make_unique<Server>(impl);
}

// The master file must already be there; a missing one raises 17113 before a Server is handed out.
std::unique_ptr<Server> Server::Open(const std::filesystem::path& dataFolder) {
    auto impl = std::make_shared<ServerImpl>(dataFolder);
    if (!std::filesystem::exists(impl->MasterFile()))
        throw SqlError(
            Message{17113, 16, 1, 1, "The data folder holds no server: " + dataFolder.string()});
    return std::make_unique<Server>(impl);
}

// True only when the login has a row with a non-empty text hash. Both outputs are cleared first,
// so nothing the caller passed in survives a miss.
bool Server::LookUp(const std::string& login, std::string& hash, std::string& defaultDb) {
    hash.clear();
    defaultDb.clear();
    try {
        Connection c;
        RegisterBuiltins(c, nullptr);
        c.Attach(impl_->MasterFile(), "master");
        Statement& st =
            c.Prepare("SELECT password, dbname FROM master.syslogins WHERE name = ?1 COLLATE SS");
        st.Bind(1, login);
        if (!st.Step()) {
            st.Reset();
            return false;
        }
        Value h = st.ColumnValue(0), d = st.ColumnValue(1);
        // The values are taken out before Reset, which gives up the current row.
        st.Reset();
        if (auto* s = std::get_if<std::string>(&h)) hash = *s;
        if (auto* s = std::get_if<std::string>(&d)) defaultDb = *s;
    } catch (const StorageError&) {
        // A master that cannot be read gives the caller the same 18456 as a wrong password.
        LoginFailed(login);
    }
    // A NULL or empty password leaves hash empty; the login then counts as not found and its
    // default database is dropped too.
    if (hash.empty()) defaultDb.clear();
    return !hash.empty();
}

void Server::CheckPassword(const std::string& login, const std::string& password, std::string& hash,
                           std::string& defaultDb) {
    const bool known = LookUp(login, hash, defaultDb);
    // Runs for an unknown login as well, with an empty hash; the two results are tested together
    // afterwards, so both cases end in the same error.
    const bool matches = VerifyPassword(hash, password);
    if (!known || !matches) LoginFailed(login);
}

// Checks no password: callers must have established the login first. An SqlException keeps its own
// message, while a storage failure becomes 4060.
std::unique_ptr<Session> Server::OpenSession(const std::string& login,
                                             const std::string& database) {
    try {
        return std::make_unique<Session>(std::make_unique<SessionImpl>(impl_, login, database));
    } catch (const SqlException& e) {
        throw SqlError(e.ToMessage(1));
    } catch (const StorageError& e) {
        throw SqlError(
            Message{4060, 11, 1, 1, "Cannot open the server's databases: " + e.Message()});
    }
}

std::unique_ptr<Session> Server::Login(const std::string& login, const std::string& password,
                                       const std::string& database) {
    std::string hash, defaultDb;
    CheckPassword(login, password, hash, defaultDb);
    // An empty database means the login's default; for sa as Create writes it, that is master.
    return OpenSession(login, database.empty() ? defaultDb : database);
}

// The result keeps the login and the hash that was matched, not the password. Later logins compare
// that hash with the stored one.
std::shared_ptr<const VerifiedLogin> Server::Verify(const std::string& login,
                                                    const std::string& password) {
    std::string hash, defaultDb;
    CheckPassword(login, password, hash, defaultDb);
    return std::shared_ptr<const VerifiedLogin>(new VerifiedLogin(impl_, login, hash));
}

// Counts the login's row if it is a sysadmin or its sid is the one recorded for the database in
// sysdatabases. With sysadmin 0 and a different sid the count is 0. A storage error answers false,
// so LoginFor refuses.
bool Server::MayActIn(const std::string& by, const std::string& database) {
    try {
        Connection c;
        RegisterBuiltins(c, nullptr);
        c.Attach(impl_->MasterFile(), "master");
        Statement& st = c.Prepare(
            "SELECT count(*) FROM master.syslogins l WHERE l.name = ?1 COLLATE SS AND "
            "(l.sysadmin <> 0 OR EXISTS (SELECT 1 FROM master.sysdatabases d WHERE d.sid = l.sid "
            "AND d.name = ?2 COLLATE SS))");
        st.Bind(1, by);
        st.Bind(2, database);
        const bool may = st.Step() && IntegerOf(st.ColumnValue(0)) > 0;
        st.Reset();
        return may;
    } catch (const StorageError&) {
        return false;
    }
}

// Opens a session for `user` on the strength of another, already verified login; no password of
// the user's is asked for. The database is passed on as given, with no default filled in.
std::unique_ptr<Session> Server::LoginFor(const VerifiedLogin& by, const std::string& user,
                                          const std::string& database) {
    std::string hash, defaultDb;
    // LookUp must come before the hash comparison, since it fills `hash`. A hash changed since
    // Verify, a VerifiedLogin from another server, or one whose server is gone (lock() gives null)
    // is refused, and the error names `user`, not the verified login.
    if (user.empty() || !LookUp(by.login_, hash, defaultDb) || by.server_.lock() != impl_ ||
        hash != by.hash_ || !MayActIn(by.login_, database))
        LoginFailed(user);
    try {
        return std::make_unique<Session>(
            std::make_unique<SessionImpl>(impl_, std::string(), database, user));
    } catch (const SqlException& e) {
        throw SqlError(e.ToMessage(1));
    } catch (const StorageError& e) {
        throw SqlError(
            Message{4060, 11, 1, 1, "Cannot open the server's databases: " + e.Message()});
    }
}

// Stands in for the password login once Verify has succeeded: the same stored hash and the same
// server are required. The default database is read anew, so a change to it since Verify takes
// effect.
std::unique_ptr<Session> Server::Login(const VerifiedLogin& login, const std::string& database) {
    std::string hash, defaultDb;
    if (!LookUp(login.login_, hash, defaultDb) || login.server_.lock() != impl_ ||
        hash != login.hash_)
        LoginFailed(login.login_);
    return OpenSession(login.login_, database.empty() ? defaultDb : database);
}

}  // namespace sqlserver
