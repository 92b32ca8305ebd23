/*
 * Carries out DISK INIT, the creating, altering and dropping of databases, and two DBCC reports.
 * The files, sizes and devices handled here are mostly rows in master: changing a size updates
 * sysaltfiles and resizes nothing on disk. Creating and dropping the database itself is left to
 * the session, with the file rows written after the one and removed after the other. The four
 * statements that change something check the caller's rights before anything else. The DBCC
 * reports measure or check the real storage files and answer through Rows, Info and Error.
 */
#include <cmath>
#include <filesystem>

#include "platform/base/paths.h"
#include "platform/sqlserver/admin/commands.h"
#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/storage/ownerfiles.h"

namespace sqlserver {
namespace {

// Precision and scale stay 0 for types that have none, such as varchar.
Column MakeColumn(const std::string& name, const char* type, int size, int precision = 0,
                  int scale = 0) {
    return Column{name, type, size, precision, scale};
}

}  // namespace

// Checks come first, then the file, then the row, so a refused or failed DISK INIT leaves no row
// in sysdevices.
void AdminCommands::DiskInit(const AdminStmt& st) {
    RequireSysadmin();
    const std::string* name = st.Option("name");
    const std::string* physname = st.Option("physname");
    if (!name || !physname || name->empty() || physname->empty())
        throw SqlException(15097, 16, "DISK INIT needs the options NAME and PHYSNAME.");
    if (!Query("SELECT 1 FROM master.sysdevices WHERE name = ?1 COLLATE SS", {*name}).empty())
        throw SqlException(15026, 16, "Logical device '" + *name + "' already exists.");
    // An option left out, or one that does not start with a number, counts as 0.
    std::int64_t vdevno = 0, size = 0;
    if (const std::string* v = st.Option("vdevno")) vdevno = std::strtoll(v->c_str(), nullptr, 10);
    if (const std::string* v = st.Option("size")) size = std::strtoll(v->c_str(), nullptr, 10);
    // A device number is the part of a page address above 16777216, so dividing low by that gives
    // it back. Number 0 is not checked: the system devices all start at low 0 and share it.
    if (vdevno > 0 &&
        !Query("SELECT 1 FROM master.sysdevices WHERE cntrltype = 0 AND low / 16777216 = ?1",
               {vdevno})
             .empty())
        throw SqlException(5162, 16, "VDEVNO " + std::to_string(vdevno) + " is already in use.");
    std::string path = base::paths::MapWindowsPath(*physname);
    // A device is a file of the data folder or the backup folders: no statement writes a file
    // elsewhere on the machine.
    if (!s_.Server().InDataOrBackupFolders(path))
        throw SqlException(15061, 16,
                           "The device '" + *name +
                               "' cannot be added: it lies outside the server's data and backup "
                               "folders.");
    std::error_code ec;
    // Opening with "wb" would empty a file already there, so an existing one is refused first. The
    // error_code form keeps exists from throwing its own exception; a path that cannot be examined
    // goes on to the open below.
    if (std::filesystem::exists(path, ec))
        throw SqlException(5123, 16,
                           "DISK INIT encountered operating system error 80 (The file exists.) "
                           "while attempting to "
                           "open or create the physical file '" +
                               *physname + "'.");
    // The file is created empty and closed at once; the size asked for is only recorded.
    std::FILE* f = OpenOwnerOnly(path, "wb");
    if (!f)
        throw SqlException(
            5123, 16,
            "DISK INIT encountered operating system error 3 (The system cannot find the path "
            "specified.) while attempting to open or create the physical file '" +
                *physname + "'.");
    std::fclose(f);
    // Device 3 with 512 pages covers 50331648 to 50332159. A size of 0 counts as one page here, so
    // high never falls below low. The row keeps the path as the user wrote it, not the mapped one.
    std::int64_t low = vdevno * 16777216;
    Write(
        "INSERT INTO master.sysdevices (name, numbers, low, high, status, size, cntrltype, "
        "phyname) "
        "VALUES (?1, 0, ?2, ?3, 2, ?4, 0, ?5)",
        {*name, low, low + std::max<std::int64_t>(size, 1) - 1, size, *physname});
}

void AdminCommands::CreateDatabase(const AdminStmt& st) {
    // ModulesOwnedBySysadmin is required of everyone; after that either a sysadmin or a login
    // marked dbcreator in syslogins may go on.
    if (!s_.ModulesOwnedBySysadmin() ||
        (!IsSysadmin() &&
         Query("SELECT 1 FROM master.syslogins WHERE name = ?1 COLLATE SS AND dbcreator <> 0",
               {s_.LoginName()})
             .empty()))
        throw SqlException(262, 16, "CREATE DATABASE permission denied in database 'master'.");
    DatabaseStmt create(StmtKind::CreateDatabase, st.line);
    create.name = st.names[0];
    // Must come before RecordFiles, which looks up the new database's id in sysdatabases.
    s_.ExecCreateDatabase(create);
    RecordFiles(create.name, st.files);
    // Reads back what was recorded instead of using st.files, so files added by default and names
    // taken from devices are reported too. Sizes go from pages to megabytes: 128 is shown as 1.00
    // MB.
    for (const auto& r :
         Query("SELECT size, name FROM master.sysaltfiles WHERE dbid = ?1 ORDER BY fileid",
               {DatabaseIdOf(create.name)})) {
        char buf[400];
        std::snprintf(
            buf, sizeof buf, "The CREATE DATABASE process is allocating %.2f MB on disk '%s'.",
            static_cast<double>(std::get<std::int64_t>(r[0])) / 128, TextOf(r[1]).c_str());
        Info(buf, 1802);
    }
}

// Each file in the statement takes one of three ways: MODIFY changes a recorded size, a device
// adds room to the first data file, and anything else becomes a new file row.
void AdminCommands::AlterDatabase(const AdminStmt& st) {
    RequireSysadmin();
    std::string name = CanonicalDatabase(st.names[0]);
    if (name.empty())
        throw SqlException(
            911, 16,
            "Could not locate entry in sysdatabases for database '" + st.names[0] +
                "'. No entry found with that name. Make sure that the name is entered correctly.");
    std::int64_t dbid = DatabaseIdOf(name);
    for (const auto& f : st.files) {
        if (st.HasOption("modify")) {
            auto rows = Query(
                "SELECT fileid FROM master.sysaltfiles WHERE dbid = ?1 AND name = ?2 COLLATE SS",
                {dbid, f.name});
            if (rows.empty())
                throw SqlException(5041, 16,
                                   "MODIFY FILE failed. File '" + f.name + "' does not exist.");
            // The new size replaces the old one and is not added to it: 2.5 MB is stored as 320
            // pages. Without a size the row stays as it is, though the file must still exist.
            if (f.sizeMB > 0)
                Write("UPDATE master.sysaltfiles SET size = ?1 WHERE dbid = ?2 AND fileid = ?3",
                      {static_cast<std::int64_t>(f.sizeMB * 128 + 0.5), dbid, rows[0][0]});
            continue;
        }
        if (!f.device.empty()) {
            // More room on a device: the first data file grows by it.
            Write(
                "UPDATE master.sysaltfiles SET size = size + ?1 WHERE dbid = ?2 AND fileid = "
                "(SELECT min(fileid) FROM master.sysaltfiles WHERE dbid = ?2 AND groupid = 1)",
                {static_cast<std::int64_t>(f.sizeMB * 128 + 0.5), dbid});
            // snprintf cuts a message longer than the buffer, so a long device name is shortened
            // and cannot overrun it.
            char buf[160];
            std::snprintf(buf, sizeof buf, "Extending database by %.2f MB on disk '%s'.", f.sizeMB,
                          f.device.c_str());
            Info(buf, 1804);
            continue;
        }
        // File names need to be unique only within this database, as the search is limited to its
        // dbid.
        if (!Query("SELECT 1 FROM master.sysaltfiles WHERE dbid = ?1 AND name = ?2 COLLATE SS",
                   {dbid, f.name})
                 .empty())
            throw SqlException(
                1828, 16,
                "The file named '" + f.name + "' is already in use. Choose another name.");
        // The new file takes the highest fileid plus one, so a data file added to a database with
        // files 1 and 2 becomes 3, after the log. It is recorded with no size limit and 10 percent
        // growth, and at 1 MB when no size is given.
        Write(
            "INSERT INTO master.sysaltfiles (fileid, groupid, size, maxsize, growth, status, perf, "
            "dbid, name, filename) "
            "VALUES ((SELECT coalesce(max(fileid), 0) + 1 FROM master.sysaltfiles WHERE dbid = "
            "?1), ?2, ?3, -1, 10, ?4, 0, "
            "?1, ?5, ?6)",
            {dbid, std::int64_t{f.log ? 0 : 1},
             static_cast<std::int64_t>((f.sizeMB > 0 ? f.sizeMB : 1) * 128 + 0.5),
             std::int64_t{(f.log ? 0x42 : 0x2) | 0x100000}, f.name, f.fileName});
    }
}

// Names are handled in turn: the second is checked only after the first has been dropped.
void AdminCommands::DropDatabase(const AdminStmt& st) {
    RequireSysadmin();
    for (const auto& n : st.names) {
        std::string name = CanonicalDatabase(n);
        // Sessions other than this one block the drop. A name that matches no database skips the
        // test and goes to ExecDropDatabase as written.
        if (!name.empty() && s_.Server().processes.InUseByOthers(name, s_.Spid()))
            throw SqlException(
                3702, 16,
                "Cannot drop the database '" + name + "' because it is currently in use.");
        // Read before the drop, while sysdatabases can still give the id; the file rows go last,
        // so they survive a drop that throws.
        std::int64_t dbid = name.empty() ? 0 : DatabaseIdOf(name);
        DropStmt drop(StmtKind::DropDatabase, st.line);
        drop.names.push_back(ObjectName{"", "", n});
        s_.ExecDropDatabase(drop);
        Write("DELETE FROM master.sysaltfiles WHERE dbid = ?1", {dbid});
    }
}

void AdminCommands::DbccSqlPerf() {
    std::vector<std::vector<Value>> rows;
    for (const auto& r : Query("SELECT name FROM master.sysdatabases ORDER BY dbid")) {
        std::string name = TextOf(r[0]);
        // master and tempdb have files of their own; the rest are found by name. CatalogKey is
        // applied so that the comparison works on the key form of the name.
        std::string file = CatalogKey(name) == "master"   ? s_.Server().MasterFile()
                           : CatalogKey(name) == "tempdb" ? s_.Server().GlobalTempFile()
                                                          : s_.Server().DatabaseFile(name);
        std::error_code ec;
        double wal = 0;
        // SQLite keeps the write-ahead log beside the database under the same name plus "-wal"; no
        // such file counts as an empty log.
        if (std::filesystem::exists(file + "-wal", ec))
            wal = static_cast<double>(std::filesystem::file_size(file + "-wal", ec));
        double usedMB = wal / (1024.0 * 1024.0);
        // The log is the storage's write-ahead file; it is given twice the room it fills.
        double sizeMB = std::max(0.9921875, std::ceil(usedMB * 2));
        // A 1.4 MB log is given 3 MB and shows 46.6667 percent, rounded to four decimals. Rounding
        // up makes any log with content at least 1 MB, so the 0.9921875 floor applies only to an
        // empty one, where it also prevents a division by zero.
        double used = std::round(usedMB / sizeMB * 100 * 10000) / 10000;
        rows.push_back({name, sizeMB, used, std::int64_t{0}});
    }
    Rows({MakeColumn("Database Name", "varchar", 128), MakeColumn("Log Size (MB)", "real", 4, 24),
          MakeColumn("Log Space Used (%)", "real", 4, 24), MakeColumn("Status", "int", 4, 10)},
         std::move(rows));
    Info(
        "DBCC execution completed. If DBCC printed error messages, contact your system "
        "administrator.",
        2528);
}

void AdminCommands::DbccCheckDb(const AdminStmt& st) {
    // Without a name the current database is checked.
    std::string given = st.names.empty() ? s_.CurrentDatabase() : st.names[0];
    std::string name = CanonicalDatabase(given);
    if (name.empty())
        throw SqlException(2520, 16,
                           "Could not find database '" + given + "'. Check sysdatabases.");
    // Checking a database reads all of it: its owner's or an administrator's work.
    if (!s_.OwnsDatabase(name))
        throw SqlException(15247, 16, "User does not have permission to perform this action.");
    bool quiet = st.HasOption("no_infomsgs");
    DatabaseCatalog& cat = s_.Catalog(name);
    if (!quiet) Info("DBCC results for '" + name + "'.", 2536);
    int errors = 0;
    for (const auto& r : Query("PRAGMA " + QuoteName(cat.Schema()) + ".integrity_check")) {
        std::string text = TextOf(r[0]);
        if (text == "ok") continue;
        ++errors;
        Error(8939, "Table error: " + text);
    }
    // NO_INFOMSGS silences the summary only when nothing was found. Problems are all counted as
    // consistency errors; the allocation count is fixed text. The closing message below is sent in
    // either case.
    if (!quiet || errors)
        Info("CHECKDB found 0 allocation errors and " + std::to_string(errors) +
                 " consistency errors in database '" + name + "'.",
             8989);
    Info(
        "DBCC execution completed. If DBCC printed error messages, contact your system "
        "administrator.",
        2528);
}

}  // namespace sqlserver
