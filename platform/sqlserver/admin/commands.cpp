/*
 * Turns a parsed administration statement into a call of the member that carries it out, and holds
 * the helpers those members share. Run keeps the statement's line, which Info and Error stamp on
 * the messages they emit through the session. Query and Write reach the session's storage; the
 * database and device lookups and RecordFiles build on them to read or change tables in master.
 * Error emits a message and returns, while a thrown SqlException ends the work in progress.
 * InsertSystemDevices stands apart: it works on a bare connection, without a session.
 */
#include "platform/sqlserver/admin/commands.h"

#include <filesystem>

#include "platform/base/paths.h"
#include "platform/sqlserver/admin/permissions.h"

namespace sqlserver {

// The switch has no default, so a command without a case does nothing and raises no error; a new
// AdminCommand value needs its case here.
void AdminCommands::Run(const AdminStmt& st) {
    // Set before the dispatch, or messages from the handlers would carry the line of the statement
    // before.
    line_ = st.line;
    switch (st.command) {
        case AdminCommand::DiskInit:
            DiskInit(st);
            break;
        case AdminCommand::CreateDatabase:
            CreateDatabase(st);
            break;
        case AdminCommand::AlterDatabase:
            AlterDatabase(st);
            break;
        case AdminCommand::DropDatabase:
            DropDatabase(st);
            break;
        case AdminCommand::BackupDatabase:
        case AdminCommand::DumpTransaction:
            Backup(st);
            break;
        case AdminCommand::RestoreDatabase:
            Restore(st);
            break;
        case AdminCommand::RestoreHeaderOnly:
            RestoreHeaderOnly(st);
            break;
        case AdminCommand::RestoreFileListOnly:
            RestoreFileListOnly(st);
            break;
        case AdminCommand::DbccSqlPerf:
            DbccSqlPerf();
            break;
        case AdminCommand::DbccCheckDb:
            DbccCheckDb(st);
            break;
        case AdminCommand::Grant:
        case AdminCommand::Deny:
        case AdminCommand::Revoke:
            Permission(st);
            break;
    }
}

// A numbered message goes out at severity 10, a plain one (number 0) at severity 0. The session's
// last error stays as it was.
void AdminCommands::Info(const std::string& text, int number) {
    s_.Emit(MessageItem(Message{number, number ? 10 : 0, 1, line_, text}));
}

// Returns to the caller after emitting, so DbccCheckDb can report several problems in one run. To
// stop the statement, throw as well, as DeviceFile does.
void AdminCommands::Error(int number, const std::string& text, int severity) {
    s_.Emit(MessageItem(Message{number, severity, 1, line_, text}));
    s_.SetLastError(number);
}

void AdminCommands::Rows(std::vector<Column> columns, std::vector<std::vector<Value>> rows) {
    ResultItem item{ResultItem::Kind::ResultSet, {}, 0, {}};
    item.resultSet.columns = std::move(columns);
    item.resultSet.rows = std::move(rows);
    // Counted before the item is moved into Emit; afterwards its rows can no longer be relied on.
    s_.SetLastRowCount(static_cast<std::int64_t>(item.resultSet.rows.size()));
    s_.Emit(std::move(item));
}

// A sysadmin login is not enough by itself: ModulesOwnedBySysadmin must hold too. The sqlserver::
// prefix is needed because this member hides the free function of the same name.
bool AdminCommands::IsSysadmin() {
    return sqlserver::IsSysadmin(s_.Storage(), s_.LoginName()) && s_.ModulesOwnedBySysadmin();
}

void AdminCommands::RequireOwner() {
    if (!s_.OwnsDatabase(s_.CurrentDatabase()))
        throw SqlException(15247, 16, "User does not have permission to perform this action.");
}

void AdminCommands::RequireSysadmin() {
    if (!IsSysadmin())
        throw SqlException(15247, 16, "User does not have permission to perform this action.");
}

std::vector<std::vector<Value>> AdminCommands::Query(const std::string& sql,
                                                     const std::vector<Value>& params) {
    return s_.Storage().Rows(sql, params);
}

void AdminCommands::Write(const std::string& sql, const std::vector<Value>& params) {
    s_.Storage().Run(sql, params);
}

// A database is a file named after it in the data folder: a name that would lead outside the
// folder is refused as CREATE DATABASE refuses it.
void AdminCommands::CheckDatabaseName(const std::string& name, int line) {
    // The length is counted in bytes, and 123 still passes. "../x" fails on its leading dot, "a/b"
    // on the separator. The function is static and has no line_, hence the line parameter.
    if (name.empty() || name.size() > 123 || name.front() == '.' ||
        name.find_first_of("/\\:*?\"<>|") != std::string::npos)
        throw SqlException(102, 15, "Incorrect syntax near '" + name + "'.", ErrorScope::Batch,
                           line);
}

// Gives the name as DatabaseExists reports it, or an empty string when there is no such database;
// callers must test for empty before going on.
std::string AdminCommands::CanonicalDatabase(const std::string& name) {
    std::string canonical;
    if (!s_.DatabaseExists(name, &canonical)) return "";
    return canonical;
}

// Returns 0 both when no row matches and when the id is not an integer, so 0 means "not found".
std::int64_t AdminCommands::DatabaseIdOf(const std::string& name) {
    auto rows = Query("SELECT dbid FROM master.sysdatabases WHERE name = ?1", {name});
    if (rows.empty() || !std::holds_alternative<std::int64_t>(rows[0][0])) return 0;
    return std::get<std::int64_t>(rows[0][0]);
}

// The server path of a backup device's file; an unknown device ends the statement.
std::string AdminCommands::DeviceFile(const std::string& device, const char* statement) {
    // Only rows with cntrltype 2 count: a device added by DISK INIT has cntrltype 0 and is not
    // found here.
    auto rows =
        Query("SELECT phyname FROM master.sysdevices WHERE name = ?1 COLLATE SS AND cntrltype = 2",
              {device});
    if (rows.empty() || !std::holds_alternative<std::string>(rows[0][0])) {
        // The client gets two messages: 3206 names the device, then the exception says which
        // statement ended.
        Error(3206, "No entry in sysdevices for backup device '" + device +
                        "'. Update sysdevices and rerun statement.");
        throw SqlException(3013, 16, std::string(statement) + " is terminating abnormally.");
    }
    return base::paths::MapWindowsPath(std::get<std::string>(rows[0][0]));
}

namespace {

// Sizes in master are counted in pages, 128 to the megabyte, rounded to the nearest: 1.5 MB gives
// 192, 0.3 MB gives 38.
std::int64_t Pages(double megabytes) {
    return static_cast<std::int64_t>(megabytes * 128 + 0.5);
}

// A MAXSIZE or FILEGROWTH as written: megabytes by default, "UNLIMITED", "10%".
std::int64_t SizeSetting(const std::string& text, bool& percent) {
    // Set before the early returns, so the caller's flag is defined for empty text as well.
    percent = !text.empty() && text.back() == '%';
    if (text.empty()) return 0;
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // -1 stands for no limit, the same value RecordFiles stores when no MAXSIZE is given.
    if (lower == "unlimited") return -1;
    // strtod stops at the unit, so "10%" gives 10, returned as it is and not as pages. "512KB"
    // becomes 0.5 MB and 64 pages, "1GB" 1024 MB and 131072 pages; "MB" needs no step of its own.
    double n = std::strtod(lower.c_str(), nullptr);
    if (percent) return static_cast<std::int64_t>(n);
    if (lower.size() > 2 && lower.substr(lower.size() - 2) == "kb") n /= 1024;
    if (lower.size() > 2 && lower.substr(lower.size() - 2) == "gb") n *= 1024;
    return Pages(n);
}

}  // namespace

// Records a database's files in master (sysaltfiles, and the primary file in sysdatabases), in
// place of those recorded before. The storage keeps the database in one file whatever they say.
void AdminCommands::RecordFiles(const std::string& database,
                                const std::vector<DatabaseFileSpec>& given) {
    std::int64_t dbid = DatabaseIdOf(database);
    std::vector<DatabaseFileSpec> files = given;
    auto hasKind = [&](bool log) {
        for (const auto& f : files)
            if (f.log == log) return true;
        return false;
    };
    // A database is recorded with at least one data file and one log: whichever kind the statement
    // leaves out is made up here at 1 MB.
    if (!hasKind(false)) {
        DatabaseFileSpec f;
        f.name = database;
        f.fileName = s_.Server().DatabaseFile(database);
        f.sizeMB = 1;
        files.insert(files.begin(), f);
    }
    if (!hasKind(true)) {
        DatabaseFileSpec f;
        f.log = true;
        f.name = database + "_log";
        f.fileName = (s_.Server().Folder() / (database + "_log.ldf")).string();
        f.sizeMB = 1;
        files.push_back(f);
    }
    Write("DELETE FROM master.sysaltfiles WHERE dbid = ?1", {dbid});
    int fileid = 0;
    std::string primary;
    // Data files are numbered before logs whatever order they were written in: a log listed ahead
    // of two data files still gets fileid 3.
    for (bool log : {false, true}) {
        for (const auto& f : files) {
            if (f.log != log) continue;
            ++fileid;
            std::string name = f.name, fileName = f.fileName;
            // A file given by device takes its name and path from sysdevices; an unknown device's
            // name serves as both.
            if (!f.device.empty()) {
                auto rows =
                    Query("SELECT name, phyname FROM master.sysdevices WHERE name = ?1 COLLATE SS",
                          {f.device});
                name = rows.empty() ? f.device : std::get<std::string>(rows[0][0]);
                fileName = rows.empty() ? f.device : std::get<std::string>(rows[0][1]);
            }
            // An unnamed data file is called after its number: the second of Sales becomes
            // Sales_2.
            if (name.empty()) name = database + (log ? "_log" : "_" + std::to_string(fileid));
            bool percent = false;
            std::int64_t maxSize = f.maxSize.empty() ? -1 : SizeSetting(f.maxSize, percent);
            // This overwrites the flag left by MAXSIZE, so the percent bit in status speaks of
            // growth alone. Without FILEGROWTH the growth is 10 percent.
            std::int64_t growth = f.growth.empty() ? 10 : SizeSetting(f.growth, percent);
            if (f.growth.empty()) percent = true;
            std::int64_t status = (log ? 0x42 : 0x2) | (percent ? 0x100000 : 0);
            Write(
                "INSERT INTO master.sysaltfiles (fileid, groupid, size, maxsize, growth, status, "
                "perf, dbid, name, "
                "filename) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8, ?9)",
                {std::int64_t{fileid}, std::int64_t{log ? 0 : 1},
                 Pages(f.sizeMB > 0 ? f.sizeMB : 1), maxSize, growth, status, dbid, name,
                 fileName});
            // Data files come first, so this keeps the path of the first data file for
            // sysdatabases.
            if (primary.empty()) primary = fileName;
        }
    }
    Write("UPDATE master.sysdatabases SET filename = ?1 WHERE dbid = ?2", {primary, dbid});
}

void InsertSystemDevices(Connection& c, const std::string& dataFolder) {
    std::filesystem::path folder(dataFolder);
    struct Device {
        const char* name;
        const char* file;
        int size;
    } devices[] = {{"master", "master.db", 1536}, {"mastlog", "mastlog.ldf", 128},
                   {"modeldev", "model.mdf", 96}, {"modellog", "modellog.ldf", 96},
                   {"tempdev", "tempdb.db", 256}, {"templog", "templog.ldf", 64}};
    Statement& st = c.Prepare(
        "INSERT INTO master.sysdevices (name, numbers, low, high, status, size, cntrltype, "
        "phyname) VALUES (?1, 0, 0, ?2, 2, ?3, 0, ?4)");
    // One prepared statement serves all the devices; Reset makes it ready to be bound again. Pages
    // run from 0 to size - 1, so master with 1536 pages ends at 1535.
    for (const auto& d : devices) {
        st.Bind(1, std::string(d.name));
        st.Bind(2, std::int64_t{d.size - 1});
        st.Bind(3, std::int64_t{d.size});
        st.Bind(4, (folder / d.file).string());
        st.Step();
        st.Reset();
    }
}

}  // namespace sqlserver
