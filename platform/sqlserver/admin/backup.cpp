/*
 * Carries out the BACKUP and RESTORE statements of a session. Backup turns a database into one
 * image in memory and writes it with a descriptive header as a set of a media file; Restore reads
 * such a set, has the storage check it in a temporary file, and only then creates or overwrites
 * the target. The two listing statements read the headers alone. File access passes through
 * MediaPath first, and a failure is reported by its own number before exception 3013 ends the
 * statement.
 */
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/base/paths.h"
#include "platform/sqlserver/admin/commands.h"
#include "platform/sqlserver/admin/mediafile.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/storage/ownerfiles.h"

namespace sqlserver {
namespace {

constexpr const char* kBackup = "BACKUP DATABASE";
constexpr const char* kRestore = "RESTORE DATABASE";

std::string ServerName() {
    char host[256] = {};
    // One byte less than the buffer is offered, so the zeroed last byte ends the name even when it
    // is cut short. A failed call leaves the name empty.
    if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    std::string h = host;
    for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return h;
}

// The 8 KB pages the bytes fill.
std::int64_t PagesOf(std::uint64_t bytes) {
    // Rounds up: 8192 bytes are one page, 8193 are two, and none are zero.
    return static_cast<std::int64_t>((bytes + 8191) / 8192);
}

std::string Throughput(const char* statement, std::int64_t pages,
                       std::chrono::steady_clock::time_point start) {
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A page is 1/128 MB, so 256 pages in 2 seconds come to 1 MB/sec. The test avoids a division
    // by zero when the clock has not advanced.
    double rate = seconds > 0 ? static_cast<double>(pages) * 8192 / (1024 * 1024) / seconds : 0;
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "%s successfully processed %lld pages in %.3f seconds (%.3f MB/sec).", statement,
                  static_cast<long long>(pages), seconds, rate);
    return buf;
}

// Msg 3241: the file is no backup media family.
std::string MalformedMediaText(const std::string& media) {
    return "The media family on device '" + media +
           "' is incorrectly formed. SQL Server cannot process this media family.";
}

// Msg 3201: the file cannot be opened.
std::string DeviceErrorText(const std::string& media) {
    return "Cannot open backup device '" + media +
           "'. Device error or device off line. See the SQL Server error log for more details.";
}

// The backup sets of the file. A file that cannot be read as backup sets is told through
// `error` (3241 or 3201) and ends the statement.
template <class ReportError>
std::vector<BackupSetHeader> ReadSetsOrEnd(const std::string& path, const std::string& media,
                                           const char* statement, ReportError error) {
    // The caller gets either the sets or an exception, never a partial list. Kinds of MediaError
    // other than Malformed are reported as a device error.
    try {
        return ReadBackupSets(path);
    } catch (const MediaError& e) {
        if (e.GetKind() == MediaError::Kind::Malformed)
            error(3241, MalformedMediaText(media));
        else
            error(3201, DeviceErrorText(media));
        throw SqlException(3013, 16, std::string(statement) + " is terminating abnormally.");
    }
}

}  // namespace

// Messages name the media as the statement wrote it, not by the mapped path that MediaPath
// returns.
std::string AdminCommands::MediaName(const AdminStmt& st) const {
    return st.media;
}

// The server path of the statement's backup file: DISK = 'path' or a backup device.
std::string AdminCommands::MediaPath(const AdminStmt& st, const char* statement) {
    // Only disk files are supported; tapes and pipes end as a device that cannot be opened.
    if (st.HasOption("media tape") || st.HasOption("media pipe")) {
        Error(3201, DeviceErrorText(st.media));
        throw SqlException(3013, 16, std::string(statement) + " is terminating abnormally.");
    }
    std::string path =
        st.mediaIsDevice ? DeviceFile(st.media, statement) : base::paths::MapWindowsPath(st.media);
    // The test is made on the final path, after the device lookup or the mapping, so a backup
    // device is held to the same folders as a path written in the statement.
    if (!s_.Server().InBackupFolders(path)) {
        Error(3201, "Cannot open backup device '" + st.media + "'. " + OutsideBackupFolders());
        throw SqlException(3013, 16, std::string(statement) + " is terminating abnormally.");
    }
    return path;
}

// Why a file is refused: backups are read and written only in the folders the server is set up
// with, so that no statement reaches another file of the server's machine.
std::string AdminCommands::OutsideBackupFolders() {
    std::string folders;
    for (const auto& folder : s_.Server().BackupFolders())
        folders += (folders.empty() ? "" : ", ") + folder.string();
    return "The file lies outside the server's backup folders (" + folders + ").";
}

void AdminCommands::Backup(const AdminStmt& st) {
    bool log = st.command == AdminCommand::DumpTransaction;
    const char* statement = log ? "BACKUP LOG" : kBackup;
    // Never returns: it reports the specific error and then throws, so the code after a failed
    // check can rely on the condition it tested.
    auto fail = [&](int number, const std::string& text) {
        Error(number, text);
        throw SqlException(3013, 16, std::string(statement) + " is terminating abnormally.");
    };
    // From here on the name is the one the server knows the database by, whatever spelling the
    // statement used; an empty result means there is no such database.
    std::string name = CanonicalDatabase(st.names[0]);
    if (name.empty())
        fail(911,
             "Could not locate entry in sysdatabases for database '" + st.names[0] +
                 "'. No entry found with that name. Make sure that the name is entered correctly.");
    if (log) {
        // The storage truncates its own log: only the forms that throw the log away apply.
        if (st.media.empty() && (st.HasOption("no_log") || st.HasOption("truncate_only"))) return;
        fail(4208,
             "BACKUP LOG is not allowed while the trunc. log on chkpt. option is enabled. Use "
             "BACKUP DATABASE or "
             "disable the option using sp_dboption.");
    }
    RequireSysadmin();
    // Refused before the path is resolved or the database read, so a statement inside a
    // transaction leaves the media untouched.
    if (s_.TranCount() > 0)
        fail(3021, "Cannot perform a backup or restore operation within a transaction.");
    if (CatalogKey(name) == "tempdb")
        fail(3147, "Backup and restore operations are not allowed on database tempdb.");
    std::string path = MediaPath(st, statement);
    auto start = std::chrono::steady_clock::now();
    DatabaseCatalog& cat = s_.Catalog(name);

    BackupSetHeader header;
    // The two dates enclose the copying: this one is taken before the database is read, finishDate
    // once the image is complete.
    header.startDate = CurrentDateTimeText();
    std::vector<unsigned char> image;
    {
        // The image is taken from a copy on a connection of its own, not from the session's
        // database directly. The block ends that connection as soon as the bytes are in `image`,
        // which outlives it.
        Connection copy;
        std::string why;
        // A failed copy answers false with its reason in `why`, while a failed image throws; both
        // end as error 3203.
        if (!copy.CopyDatabase("main", s_.Storage(), cat.Schema(), &why))
            fail(3203, "Read on '" + name + "' failed: " + why);
        try {
            image = copy.Image("main");
        } catch (const StorageError& e) {
            fail(3203, "Read on '" + name + "' failed: " + e.Message());
        }
    }
    header.finishDate = CurrentDateTimeText();
    if (const std::string* v = st.Option("name")) header.name = *v;
    if (const std::string* v = st.Option("description")) header.description = *v;
    header.databaseName = name;
    header.serverName = ServerName();
    header.userName = s_.LoginName();
    header.databaseSize = image.size();
    std::int64_t dbid = DatabaseIdOf(name);
    auto created = Query("SELECT crdate FROM master.sysdatabases WHERE dbid = ?1", {dbid});
    // Without a row in sysdatabases the creation date stays as the header has it by default, and
    // RESTORE HEADERONLY shows an empty one as NULL.
    if (!created.empty()) header.createDate = TextOf(created[0][0]);
    for (const auto& r : Query("SELECT name, filename, groupid, size, maxsize FROM "
                               "master.sysaltfiles WHERE dbid = ?1 "
                               "ORDER BY fileid",
                               {dbid})) {
        MediaFileEntry f;
        f.logicalName = TextOf(r[0]);
        f.physicalName = TextOf(r[1]);
        // Group 0 marks a log file; every other group is data.
        f.type = IntegerOf(r[2]) == 0 ? 'L' : 'D';
        // The catalog counts in 8 KB pages and the header in bytes: 128 pages become 1048576.
        f.size = static_cast<std::uint64_t>(IntegerOf(r[3])) * 8192;
        // A negative maximum means no limit and is stored as 0, which Restore and
        // RestoreFileListOnly both read back as unlimited.
        f.maxSize = IntegerOf(r[4]) < 0 ? 0 : static_cast<std::uint64_t>(IntegerOf(r[4])) * 8192;
        // The recorded size of a data file may lag behind the real one; it is raised so that the
        // header never claims less than the image holds.
        if (f.type == 'D' && f.size < image.size()) f.size = image.size();
        header.files.push_back(std::move(f));
    }
    // A database without rows in sysaltfiles still gets one data file and a 1 MB log, so that the
    // set lists files and MOVE has logical names to refer to.
    if (header.files.empty()) {
        header.files.push_back({name, s_.Server().DatabaseFile(name), 'D', image.size(), 0});
        header.files.push_back({name + "_log",
                                (s_.Server().Folder() / (name + "_log.ldf")).string(), 'L', 1048576,
                                0});
    }
    try {
        // INIT and FORMAT have the same effect here: either one sets the flag.
        WriteBackupSet(path, st.HasOption("init") || st.HasOption("format"), header, image);
    } catch (const MediaError& e) {
        if (e.GetKind() == MediaError::Kind::Malformed)
            fail(3241, MalformedMediaText(MediaName(st)));
        fail(3201, DeviceErrorText(MediaName(st)));
    }
    std::int64_t pages = PagesOf(image.size());
    // The image holds no separate log, so a log file is reported as one page. An image of 10 pages
    // gives 10 for the data file, 1 for the log and 11 in the closing line.
    for (const auto& f : header.files)
        Info("Processed " + std::to_string(f.type == 'D' ? pages : 1) + " pages for database '" +
                 name + "', file '" + f.logicalName + "' on file " +
                 std::to_string(header.position) + ".",
             4035);
    Info(Throughput(kBackup, pages + 1, start), 3014);
}

// Works in three stages: the refusals and the reading of the set, which change nothing; the check
// of the image in a temporary file; and the change of the database with its file records. A new
// step that can refuse the statement belongs before the third stage, since nothing here undoes a
// database already replaced.
void AdminCommands::Restore(const AdminStmt& st) {
    auto fail = [&](int number, const std::string& text) {
        Error(number, text);
        throw SqlException(3013, 16, std::string(kRestore) + " is terminating abnormally.");
    };
    RequireSysadmin();
    if (s_.TranCount() > 0)
        fail(3021, "Cannot perform a backup or restore operation within a transaction.");
    std::string target = st.names[0];
    CheckDatabaseName(target, st.line);
    // Names are compared by their catalog key throughout, never as spelled in the statement.
    std::string key = CatalogKey(target);
    if (key == "tempdb")
        fail(3147, "Backup and restore operations are not allowed on database tempdb.");
    if (key == "master")
        fail(3108,
             "RESTORE DATABASE must be used in single user mode when trying to restore the master "
             "database.");
    std::string path = MediaPath(st, kRestore);
    auto start = std::chrono::steady_clock::now();
    long long position = 1;
    // Sets are counted from 1, and the first is the default. Text that is no number reads as 0 and
    // is refused below.
    if (const std::string* v = st.Option("file")) position = std::strtoll(v->c_str(), nullptr, 10);

    // The whole set is read and checked before anything is touched.
    std::vector<unsigned char> image;
    BackupSetHeader header;
    try {
        // Thrown inside the try so that a position below 1 gets the same message 4038 as a set the
        // file does not have.
        if (position < 1) throw MediaError(MediaError::Kind::NoSuchSet, "");
        header = ReadBackupSet(path, static_cast<std::uint32_t>(position), image);
    } catch (const MediaError& e) {
        if (e.GetKind() == MediaError::Kind::Malformed)
            fail(3241, MalformedMediaText(MediaName(st)));
        if (e.GetKind() == MediaError::Kind::NoSuchSet)
            fail(4038, "Cannot find file ID " + std::to_string(position) + " on device '" +
                           MediaName(st) + "'.");
        fail(3201, DeviceErrorText(MediaName(st)));
    }
    // Each MOVE must name a file of the set. A misspelled logical name is refused here, before any
    // file is written, instead of being ignored when the records are made.
    for (const auto& [logical, file] : st.moves) {
        bool found = false;
        for (const auto& f : header.files)
            found = found || CatalogKey(f.logicalName) == CatalogKey(logical);
        if (!found)
            fail(3234, "Logical file '" + logical + "' is not part of database '" + target +
                           "'. Use RESTORE FILELISTONLY to list the logical file names.");
    }
    // Empty when the target is new; this decides below between registering the image as a database
    // and copying it into the present one.
    std::string existing = CanonicalDatabase(target);
    if (!existing.empty()) {
        // The session's own current database counts as in use too: it has to switch to another
        // before restoring over it.
        if (CatalogKey(s_.CurrentDatabase()) == key ||
            s_.Server().processes.InUseByOthers(existing, s_.Spid()))
            fail(3101, "Exclusive access could not be obtained because the database is in use.");
        // Restoring a backup of Sales over an existing Stock needs REPLACE; over Sales itself, or
        // under a name not yet taken, it does not.
        if (!st.HasOption("replace") && CatalogKey(header.databaseName) != key)
            fail(3154, "The backup set holds a backup of a database other than the existing '" +
                           existing + "' database.");
    }

    // The image goes to a file of its own first, where the storage checks it.
    std::string temp = s_.Server().DatabaseFile(target) + ".restoring";
    // Cleans up on every way out, exceptions included. It is declared before `restored`, so it is
    // destroyed after it: the connection has let go of the file by the time it is deleted.
    struct RemoveOnExit {
        std::string file;
        int lock = -1;
        ~RemoveOnExit() {
            // Errors are ignored because the files are often not there, as when the image has
            // become the database's own file or no side files were made.
            std::error_code ec;
            for (const char* suffix : {"", "-journal", "-wal", "-shm"})
                std::filesystem::remove(file + suffix, ec);
            // The lock is given up only after the files are gone, so the temporary file is never
            // left unlocked under its name.
            if (lock >= 0) ::close(lock);
        }
    } removeTemp{temp};
    // An image taken from a database in write-ahead mode says so in its header; the checked
    // copy is read in rollback mode, so that reading it makes no files beside it.
    if (image.size() >= 100 && image[18] == 2 && image[19] == 2) image[18] = image[19] = 1;
    {
        std::FILE* f = OpenOwnerOnly(temp, "wb");
        // Locked before the first byte is written, and held through the check and the creation of
        // the database, as CreateDatabaseFrom requires.
        removeTemp.lock = LockTemporary(temp);
        bool written = f && std::fwrite(image.data(), 1, image.size(), f) == image.size();
        // Buffered bytes may reach the disk only at the close, so a full disk can show up here
        // after fwrite has succeeded.
        if (f && std::fclose(f) != 0) written = false;
        if (!written) fail(3203, "Write on '" + temp + "' failed.");
    }
    // The check reads the indexes, which compare by the server's collation.
    Connection restored;
    RegisterBuiltins(restored, nullptr);
    bool sound = false;
    try {
        restored.Exec("ATTACH DATABASE " + QuoteText(temp) + " AS restored");
        Statement& check = restored.Prepare("PRAGMA restored.quick_check");
        // A sound database answers with the single row "ok"; otherwise the first row already
        // describes a problem, so one step is enough.
        Value verdict = check.Step() ? check.ColumnValue(0) : Value{};
        sound =
            std::holds_alternative<std::string>(verdict) && std::get<std::string>(verdict) == "ok";
        // Ends the read on the attached file; the DETACH below would fail while the statement is
        // still active.
        check.Reset();
    } catch (const StorageError&) {
        // An image the storage cannot even open as a database is treated like one that fails the
        // check.
        sound = false;
    }
    if (!sound) fail(3241, MalformedMediaText(MediaName(st)));

    if (existing.empty()) {
        // A new database is the checked copy itself, registered once it is in place.
        restored.Exec("DETACH DATABASE restored");
        DatabaseStmt create(StmtKind::CreateDatabase, st.line);
        create.name = target;
        s_.CreateDatabaseFrom(create, temp);
        // The copy is the database's file now: its lock stays with the process (see
        // KeepOpenForProcess).
        if (removeTemp.lock >= 0) KeepOpenForProcess(std::exchange(removeTemp.lock, -1));
        // The steps below use `existing` for both cases.
        existing = target;
    } else {
        DatabaseCatalog& cat = s_.Catalog(existing);
        // The copy into the database is one storage transaction: complete, or the database
        // stays as it was. Other connections to the file see the new state when it commits.
        std::string why;
        if (!s_.Storage().CopyDatabase(cat.Schema(), restored, "restored", &why))
            fail(3203, "Write on '" + existing + "' failed: " + why);
        // The tables and other objects may all differ from those the catalog was read with, so the
        // session is told once the copy has succeeded.
        s_.SchemaChanged(cat);
    }

    // The file records are rebuilt from the backup's header, for a new and an overwritten database
    // alike.
    std::vector<DatabaseFileSpec> files;
    for (const auto& f : header.files) {
        DatabaseFileSpec entry;
        entry.log = f.type == 'L';
        entry.name = f.logicalName;
        entry.fileName = f.physicalName;
        // MOVE replaces the physical name recorded for the file; the data is already in place by
        // now. If a logical name is given twice, the last one counts.
        for (const auto& [logical, file] : st.moves)
            if (CatalogKey(logical) == CatalogKey(f.logicalName)) entry.fileName = file;
        // Bytes to MB with the fraction kept: 1572864 gives 1.5. The maximum below is cut to whole
        // MB, and left unset when it is 0.
        entry.sizeMB = static_cast<double>(f.size) / (1024 * 1024);
        if (f.maxSize) entry.maxSize = std::to_string(f.maxSize / (1024 * 1024));
        files.push_back(std::move(entry));
    }
    RecordFiles(existing, files);

    std::int64_t pages = PagesOf(image.size());
    for (const auto& f : header.files)
        Info("Processed " + std::to_string(f.type == 'D' ? pages : 1) + " pages for database '" +
                 existing + "', file '" + f.logicalName + "' on file " +
                 std::to_string(header.position) + ".",
             4035);
    Info(Throughput(kRestore, pages + 1, start), 3014);
}

// Answers one row per backup set, in the order of the media file, without reading the images.
void AdminCommands::RestoreHeaderOnly(const AdminStmt& st) {
    std::string path = MediaPath(st, "RESTORE HEADERONLY");
    const std::vector<BackupSetHeader> sets =
        ReadSetsOrEnd(path, MediaName(st), "RESTORE HEADERONLY",
                      [this](int number, const std::string& text) { Error(number, text); });
    // Texts that were not given appear as NULL instead of an empty string.
    auto text = [](const std::string& s) -> Value {
        if (s.empty()) return std::monostate{};
        return s;
    };
    // Columns and row values are matched by position alone: a column added or moved here needs the
    // same change in the rows below.
    std::vector<Column> columns = {
        {"BackupName", "nvarchar", 128, 0, 0},       {"BackupDescription", "nvarchar", 255, 0, 0},
        {"BackupType", "smallint", 2, 5, 0},         {"ExpirationDate", "datetime", 8, 0, 0},
        {"Compressed", "tinyint", 1, 3, 0},          {"Position", "smallint", 2, 5, 0},
        {"DeviceType", "tinyint", 1, 3, 0},          {"UserName", "nvarchar", 128, 0, 0},
        {"ServerName", "nvarchar", 128, 0, 0},       {"DatabaseName", "nvarchar", 128, 0, 0},
        {"DatabaseVersion", "int", 4, 10, 0},        {"DatabaseCreationDate", "datetime", 8, 0, 0},
        {"BackupSize", "numeric", 13, 20, 0},        {"FirstLsn", "numeric", 13, 25, 0},
        {"LastLsn", "numeric", 13, 25, 0},           {"CheckpointLsn", "numeric", 13, 25, 0},
        {"DatabaseBackupLsn", "numeric", 13, 25, 0}, {"BackupStartDate", "datetime", 8, 0, 0},
        {"BackupFinishDate", "datetime", 8, 0, 0},   {"SortOrder", "smallint", 2, 5, 0},
        {"CodePage", "smallint", 2, 5, 0},           {"UnicodeLocaleId", "int", 4, 10, 0},
        {"UnicodeComparisonStyle", "int", 4, 10, 0}, {"CompatibilityLevel", "tinyint", 1, 3, 0},
        {"SoftwareVendorId", "int", 4, 10, 0},       {"SoftwareVersionMajor", "int", 4, 10, 0},
        {"SoftwareVersionMinor", "int", 4, 10, 0},   {"SoftwareVersionBuild", "int", 4, 10, 0},
        {"MachineName", "nvarchar", 128, 0, 0},
    };
    std::vector<std::vector<Value>> rows;
    for (const auto& h : sets) {
        // The storage has no log sequence numbers, so they are derived from the position to rise
        // from set to set: set 2 gets 2000000001 as its first and 2000000002 as its last.
        double lsn = static_cast<double>(h.position) * 1000000000.0;
        rows.push_back({text(h.name),
                        text(h.description),
                        std::int64_t{1},
                        std::monostate{},
                        std::int64_t{0},
                        std::int64_t{h.position},
                        std::int64_t{st.mediaIsDevice ? 102 : 2},
                        h.userName,
                        h.serverName,
                        h.databaseName,
                        std::int64_t{515},
                        text(h.createDate),
                        static_cast<double>(PagesOf(h.databaseSize) * 8192 + 8192),
                        lsn + 1,
                        lsn + 2,
                        lsn + 1,
                        std::monostate{},
                        h.startDate,
                        h.finishDate,
                        std::int64_t{52},
                        std::int64_t{936},
                        std::int64_t{2052},
                        std::int64_t{196609},
                        std::int64_t{70},
                        std::int64_t{4608},
                        std::int64_t{7},
                        std::int64_t{0},
                        std::int64_t{623},
                        h.serverName});
    }
    Rows(std::move(columns), std::move(rows));
}

void AdminCommands::RestoreFileListOnly(const AdminStmt& st) {
    std::string path = MediaPath(st, "RESTORE FILELIST");
    long long position = 1;
    if (const std::string* v = st.Option("file")) position = std::strtoll(v->c_str(), nullptr, 10);
    const std::vector<BackupSetHeader> sets =
        ReadSetsOrEnd(path, MediaName(st), "RESTORE FILELIST",
                      [this](int number, const std::string& text) { Error(number, text); });
    // Checked before the list is indexed: with two sets, 1 and 2 pass while 0 and 3 are refused.
    if (position < 1 || static_cast<std::size_t>(position) > sets.size()) {
        Error(4038, "Cannot find file ID " + std::to_string(position) + " on device '" +
                        MediaName(st) + "'.");
        throw SqlException(3013, 16, "RESTORE FILELIST is terminating abnormally.");
    }
    std::vector<std::vector<Value>> rows;
    // The position counts from 1 and the list from 0. A maximum of 0 is shown as a fixed large
    // number, since it stands for no limit.
    for (const auto& f : sets[static_cast<std::size_t>(position - 1)].files)
        rows.push_back({f.logicalName, f.physicalName, std::string(1, f.type),
                        f.type == 'D' ? Value{std::string("PRIMARY")} : Value{},
                        static_cast<double>(f.size),
                        static_cast<double>(f.maxSize ? f.maxSize : 35184372080640ULL)});
    Rows({{"LogicalName", "nvarchar", 128, 0, 0},
          {"PhysicalName", "nvarchar", 260, 0, 0},
          {"Type", "char", 1, 0, 0},
          {"FileGroupName", "nvarchar", 128, 0, 0},
          {"Size", "numeric", 13, 20, 0},
          {"MaxSize", "numeric", 13, 20, 0}},
         std::move(rows));
}

}  // namespace sqlserver
