/*
 * Runs the administration side of the engine against real files: backup and restore, devices,
 * database options, logins, user types, index help and bound defaults. The EngineAdmin fixture
 * gives its tests a database zw0001 with two rows in card; a typical test backs it up, changes the
 * rows, restores, and reads the row count to tell which state it sees. Errors are compared by
 * their isql text or by the message number at its start. Sessions matter as much as statements,
 * since a session that is in a database blocks its restore and its drop. The drive tests also set
 * an environment variable, which belongs to the whole process and has to be unset again.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

// Fixture with a database worth backing up. Its two rows are the baseline of the counts below: 2
// means the state of the first backup, 3 means that a test's extra row is there.
class EngineAdmin : public EngineTest {
protected:
    // The base fixture comes first, because the statements below need its server and session. The
    // closing "use master" takes the session out of zw0001, so that it does not itself occupy the
    // database that tests restore and drop.
    void SetUp() override {
        EngineTest::SetUp();
        Ok("create database zw0001");
        Ok("use zw0001 create table card (k int primary key, v varchar(10)) insert card values (1, "
           "'one') "
           "insert card values (2, 'two') use master");
    }
    // The path is built from the data folder of the running test, so media files of different
    // tests do not meet.
    std::string Bak(const char* name = "zw.bak") const {
        return (folder_ / "backup" / name).string();
    }
    // Names the database in the query instead of moving to it, which leaves the session where it
    // was.
    std::string Count(const char* db = "zw0001") {
        return Scalar(std::string("select count(*) from ") + db + "..card");
    }
    // The messages of a batch that are errors, as isql shows them.
    std::string Errors(std::string_view batch) {
        // Runs the batch directly and copies just the error messages into a second result, so
        // IsqlText formats them as usual while result sets and informational messages drop out. A
        // batch without errors gives an empty string.
        BatchResult r = session_->Execute(batch);
        BatchResult errors;
        for (const auto& item : r.items)
            if (item.kind == ResultItem::Kind::Message && item.message.IsError())
                errors.items.push_back(item);
        return IsqlText(errors);
    }
};

// Under umask 000 the data folder is its owner's alone (0700) and so is every file the engine
// writes there (0600): databases and their journals, backups appended to, devices, a restored copy.
TEST(EngineFileModes, EverythingWrittenIsTheOwnersAlone) {
    // mkdtemp writes the final name into its argument, so this has to be a writable array and not
    // a string literal.
    char pattern[] = "/tmp/engine_modes_XXXXXX";
    const std::filesystem::path root = mkdtemp(pattern);
    // mkdtemp itself makes the root 0700. The server therefore gets a folder below it that does
    // not exist yet, so that the mode checked later is one the engine chose.
    const std::filesystem::path folder = root / "data";
    // With an empty umask nothing is masked off: a file opened with mode 0666 would really end up
    // as 0666 and be caught. The umask belongs to the process, hence the old value is put back
    // afterwards.
    const mode_t umaskBefore = ::umask(0);
    {
        // The block ends the session and the server before the folder is removed.
        auto server = Server::Create(folder, "secret");
        auto session = server->Login("sa", "secret");
        const std::string bak = (folder / "backup" / "zw.bak").string();
        // The order matters: the table needs its database, the second backup has no INIT and so
        // appends to the first one's file, and the restore then picks set 1 of the two to make
        // zw0002, which the last batch reads.
        for (const std::string& batch : std::vector<std::string>{
                 "create database zw0001",
                 "create table zw0001..card (k int primary key) insert zw0001..card values (1)",
                 "backup database zw0001 to disk = '" + bak + "' with init",
                 "backup database zw0001 to disk = '" + bak + "'",
                 "restore database zw0002 from disk = '" + bak + "' with file = 1",
                 "disk init name = 'ZWDATA', physname = '" + (folder / "ZWDATA.DAT").string() +
                     "', vdevno = 5, size = 512",
                 "select * into #copy from zw0002..card"}) {
            BatchResult r = session->Execute(batch);
            EXPECT_FALSE(r.Failed()) << batch << "\n" << IsqlText(r);
        }
        // Keeps the nine permission bits and drops the file type. The struct starts zeroed, so a
        // failed stat gives mode 0, which matches neither expected value.
        auto modeOf = [](const std::filesystem::path& p) {
            struct stat info {};
            EXPECT_EQ(::stat(p.c_str(), &info), 0) << p;
            return info.st_mode & 0777;
        };
        // Checked by itself because the iterator below yields what is inside the folder, not the
        // folder.
        EXPECT_EQ(modeOf(folder), 0700u);
        int files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            ++files;
            EXPECT_EQ(modeOf(entry.path()), entry.is_directory() ? 0700u : 0600u) << entry.path();
        }
        // Guards against a loop that had little to look at: at least six entries, directories
        // counted too, must have been checked.
        EXPECT_GT(files, 5);
    }
    ::umask(umaskBefore);
    std::filesystem::remove_all(root);
}

// A restore to a new name registers the database only once its file is the complete copy; the
// copies a killed restore or backup left behind go when a server opens the folder, but not one
// that a running restore or backup holds.
TEST_F(EngineAdmin, RestoreToANewNameAndLeftOverCopies) {
    Ok("backup database zw0001 to disk = '" + Bak() + "' with init");
    // No REPLACE is needed, since no database zw0009 exists yet.
    Ok("restore database zw0009 from disk = '" + Bak() + "'");
    EXPECT_EQ(Count("zw0009"), "2");
    EXPECT_EQ(Scalar("select count(*) from master..sysdatabases where name = 'zw0009'"), "1");
    // A finished restore must leave no working copy behind. The iterator does not descend, so this
    // looks at the data folder's own entries.
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path().extension() == ".restoring" || entry.path().extension() == ".writing")
            left.push_back(entry.path());
    EXPECT_TRUE(left.empty());

    // The journal is listed apart because its extension is ".restoring-journal", not ".restoring";
    // a sweep that compares extensions alone would pass it by.
    const std::vector<std::string> leftOver = {"zw0010.db.restoring", "zw0010.db.restoring-journal",
                                               "zw.bak.writing"};
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete and held by nobody when the server opens the folder.
    for (const auto& name : leftOver) std::ofstream(folder_ / name) << "partial";
    std::ofstream(folder_ / "held.bak.writing") << "partial";
    // A flock belongs to the open file description, not to the process. The server's own open of
    // this file therefore meets the lock as a foreign one, and the test can play the running
    // backup without a second process.
    const int held = ::open((folder_ / "held.bak.writing").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Opening the folder is what triggers the sweep. The fixture's server is still running on the
    // same folder meanwhile.
    auto reopened = Server::Open(folder_);
    for (const auto& name : leftOver) EXPECT_FALSE(std::filesystem::exists(folder_ / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(folder_ / "held.bak.writing"));
    ::close(held);
    // A finished backup is no leftover and must survive the sweep.
    EXPECT_TRUE(std::filesystem::exists(Bak()));
}

TEST_F(EngineAdmin, BackupAndRestoreBringTheRowsBack) {
    std::string out =
        Ok("backup database zw0001 to disk = '" + Bak() + "' with init, name = 'full'");
    EXPECT_NE(out.find("Processed "), std::string::npos) << out;
    EXPECT_NE(out.find("BACKUP DATABASE successfully processed "), std::string::npos) << out;
    // Changes the table in both directions, so that the restore has to bring a row back and also
    // take one away; the count alone, 2 before and after, would not show it.
    Ok("delete zw0001..card where k = 1 insert zw0001..card values (3, 'three')");
    // Another session that reads the database from master keeps it open over the restore.
    auto observer = server_->Login("sa", "secret");
    // Makes the observer really open the file before the restore. Its current database stays
    // master, so it does not count as a user of zw0001 and the restore is not refused.
    EXPECT_EQ(IsqlText(observer->Execute("select count(*) n from zw0001..card where k = 3")),
              "n\n1\n(1 rows affected)\n");
    out = Ok("restore database zw0001 from disk = '" + Bak() + "' with replace");
    // The observer has to see the restored content, not the file it had open: row 1 is back and
    // row 3 is gone.
    EXPECT_EQ(IsqlText(observer->Execute("select k from zw0001..card order by k")),
              "k\n1\n2\n(2 rows affected)\n");
    EXPECT_NE(out.find("RESTORE DATABASE successfully processed "), std::string::npos) << out;
    EXPECT_EQ(Run("select k, v from zw0001..card order by k"),
              "k\tv\n1\tone\n2\ttwo\n(2 rows affected)\n");
    // The restored database is a sound one.
    out = Ok("dbcc checkdb (zw0001)");
    EXPECT_NE(
        out.find(
            "CHECKDB found 0 allocation errors and 0 consistency errors in database 'zw0001'.\n"
            "DBCC execution completed. If DBCC printed error messages, contact your system "
            "administrator.\n"),
        std::string::npos)
        << out;
}

TEST_F(EngineAdmin, ARestoreMakesADatabaseThatIsGone) {
    Ok("backup database zw0001 to disk = '" + Bak() + "'");
    Ok("drop database zw0001");
    // Confirms that the name is free, so the restore below creates the database and does not
    // overwrite one.
    EXPECT_EQ(Scalar("select count(*) from master..sysdatabases where name = 'zw0001'"), "0");
    Ok("restore database zw0001 from disk = '" + Bak() + "'");
    EXPECT_EQ(Count(), "2");
    // Logs straight into the restored database, which shows that it can be entered as well as
    // queried from outside.
    auto other = server_->Login("sa", "secret", "zw0001");
    EXPECT_EQ(IsqlText(other->Execute("select v from card where k = 2")),
              "v\ntwo\n(1 rows affected)\n");
}

TEST_F(EngineAdmin, BackupWhileAnotherSessionWritesHoldsACommittedState) {
    // The writer stays in zw0001 to the end of the test. That is no obstacle, since the backups do
    // not need exclusive access and the restores go to another database.
    auto writer = server_->Login("sa", "secret", "zw0001");
    std::atomic<bool> stop = false;
    // Each transaction adds ten rows: a committed state always holds a multiple of ten of them.
    std::thread t([&] {
        // Keys start at 100, clear of the fixture's 1 and 2, and each round takes the next ten:
        // 100 to 109, then 110 to 119. The upper bound ends the thread even if the flag were not
        // seen.
        for (int i = 100; !stop && i < 100000; i += 10) {
            std::string batch = "begin tran";
            for (int k = i; k < i + 10; ++k)
                batch += " insert card values (" + std::to_string(k) + ", 'w')";
            writer->Execute(batch + " commit tran");
        }
    });
    // The pauses let transactions commit between the backups. The first one starts the media and
    // the other four append, which gives sets 1 to 5.
    for (int n = 1; n <= 5; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Ok("backup database zw0001 to disk = '" + Bak() + "' with " + (n == 1 ? "init" : "noinit"));
    }
    // The thread uses the writer session and the flag by reference, so it is joined before the
    // test goes on.
    stop = true;
    t.join();
    Ok("create database copy1");
    for (int n = 1; n <= 5; ++n) {
        // REPLACE is needed because the sets come from zw0001 while copy1 already exists under
        // another name.
        Ok("restore database copy1 from disk = '" + Bak() +
           "' with replace, file = " + std::to_string(n));
        // A remainder other than 0 would mean that the set caught part of a transaction, for
        // example 3 of its ten rows.
        EXPECT_EQ(Scalar("select count(*) % 10 from copy1..card where v = 'w'"), "0")
            << "set " << n;
        // The fixture's two rows must be in every set, which also rules out an empty copy passing
        // the check above.
        EXPECT_EQ(Scalar("select count(*) from copy1..card where v <> 'w'"), "2");
    }
}

// A damaged media file, in its several kinds, is refused and the database stays as it was.
TEST_F(EngineAdmin, ARestoreFromADamagedFileLeavesTheDatabaseAlone) {
    Ok("backup database zw0001 to disk = '" + Bak() + "' with init");
    // The third row is not in the backup, so a count of 3 means the database was left alone and 2
    // would mean it was overwritten.
    Ok("insert zw0001..card values (3, 'three')");
    auto size = std::filesystem::file_size(Bak());
    std::ifstream in(Bak(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated in the image", whole.substr(0, size / 2)},
        {"truncated in the digest", whole.substr(0, size - 5)},
        {"truncated in the header", whole.substr(0, 30)},
        {"one byte of the image changed",
         [&] {
             std::string b = whole;
             // Exclusive-or with 0x40 flips one bit, so the byte changes whatever its value was,
             // while the file keeps its length. Only a check of the content can notice it.
             b[size / 2] = static_cast<char>(b[size / 2] ^ 0x40);
             return b;
         }()},
        {"no media file at all", std::string("just some text, not a backup")},
    };
    for (const auto& c : cases) {
        // Truncation makes the file hold exactly this case's bytes, not the tail of a longer one
        // before it. The temporary stream closes here, so the restore reads the whole text.
        std::ofstream(Bak("bad.bak"), std::ios::binary | std::ios::trunc) << c.bytes;
        // Every kind of damage gives the same pair of messages: 3241 for the cause and 3013 for
        // the statement that ends.
        EXPECT_EQ(
            Errors("restore database zw0001 from disk = '" + Bak("bad.bak") + "' with replace"),
            "Msg 3241, Level 16, State 1, Line 1\nThe media family on device '" + Bak("bad.bak") +
                "' is incorrectly formed. SQL Server cannot process this media family.\n"
                "Msg 3013, Level 16, State 1, Line 1\nRESTORE DATABASE is terminating "
                "abnormally.\n")
            << c.what;
        EXPECT_EQ(Count(), "3") << c.what;
    }
    // The file still holds the last case, plain text, so reading headers refuses it just as a
    // restore does.
    EXPECT_EQ(Errors("restore headeronly from disk = '" + Bak("bad.bak") + "'").substr(0, 9),
              "Msg 3241,");
    // A file that is not there is told apart from a damaged one: 3201 instead of 3241.
    EXPECT_EQ(
        Errors("restore database zw0001 from disk = '" + Bak("none.bak") + "'"),
        "Msg 3201, Level 16, State 1, Line 1\nCannot open backup device '" + Bak("none.bak") +
            "'. Device error or device off line. See the SQL Server error log for more details.\n"
            "Msg 3013, Level 16, State 1, Line 1\nRESTORE DATABASE is terminating abnormally.\n");
    EXPECT_EQ(Count(), "3");
}

TEST_F(EngineAdmin, RestoreRefusesADatabaseInUseOrOfAnotherName) {
    Ok("backup database zw0001 to disk = '" + Bak() + "' with init");
    // The other session belongs to this server, or to another server on the same data folder
    // as another program's would.
    auto otherServer = Server::Open(folder_);
    // Both rounds expect the same refusals, so use of a database has to be visible across servers
    // that share the folder and cannot live in one server's memory alone.
    for (Server* other : {server_.get(), otherServer.get()}) {
        // The session is declared inside the loop, so it ends with its round and does not block
        // the next one.
        auto user = other->Login("sa", "secret", "zw0001");
        EXPECT_EQ(Errors("restore database zw0001 from disk = '" + Bak() + "' with replace"),
                  "Msg 3101, Level 16, State 1, Line 1\nExclusive access could not be obtained "
                  "because the database is "
                  "in use.\nMsg 3013, Level 16, State 1, Line 1\nRESTORE DATABASE is terminating "
                  "abnormally.\n");
        // Dropping asks for the same exclusive access but reports it with a single message of its
        // own.
        EXPECT_EQ(Errors("drop database zw0001"),
                  "Msg 3702, Level 16, State 1, Line 1\nCannot drop the database 'zw0001' because "
                  "it is currently in use.\n");
        // A session that moves to another database leaves this one free.
        EXPECT_FALSE(user->Execute("use master").Failed());
        // The user session is still logged in here, only in master: what blocks a restore is the
        // current database, not the login.
        Ok("restore database zw0001 from disk = '" + Bak() + "' with replace");
    }
    // Once the other session has gone, the restore goes ahead.
    Ok("restore database zw0001 from disk = '" + Bak() + "' with replace");
    Ok("create database zw0002");
    // The set was taken from zw0001, and without REPLACE it may not overwrite an existing database
    // of another name.
    EXPECT_EQ(Errors("restore database zw0002 from disk = '" + Bak() + "'"),
              "Msg 3154, Level 16, State 1, Line 1\nThe backup set holds a backup of a database "
              "other than the existing "
              "'zw0002' database.\nMsg 3013, Level 16, State 1, Line 1\nRESTORE DATABASE is "
              "terminating abnormally.\n");
    // The refusal has to come before anything is copied, so zw0002 is still without the table.
    EXPECT_EQ(Scalar("select count(*) from zw0002..sysobjects where name = 'card'"), "0");
    Ok("restore database zw0002 from disk = '" + Bak() + "' with replace");
    EXPECT_EQ(Count("zw0002"), "2");
}

TEST_F(EngineAdmin, MediaHoldSeveralSetsAndTellAboutThem) {
    Ok("backup database zw0001 to disk = '" + Bak() +
       "' with init, name = 'first', description = 'before'");
    Ok("insert zw0001..card values (3, 'three')");
    Ok("backup database zw0001 to disk = '" + Bak() + "' with noinit, name = 'second'");
    std::string headers = Run("restore headeronly from disk = '" + Bak() + "'");
    // The first 74 characters are the first six column names with the tabs between them; the
    // columns after Position are left out of the comparison.
    EXPECT_EQ(headers.substr(0, 74),
              "BackupName\tBackupDescription\tBackupType\tExpirationDate\tCompressed\tPosition");
    // Runs the statement again for its typed values, since the text above would have to be split
    // at tabs.
    BatchResult r = session_->Execute("restore headeronly from disk = '" + Bak() + "'");
    // These two checks are ASSERTs because the lines below index into the items and rows.
    ASSERT_EQ(r.items.size(), 1u);
    const ResultSet& sets = r.items[0].resultSet;
    ASSERT_EQ(sets.rows.size(), 2u);
    // Finds a column by name, so the checks do not depend on its position. An unknown name is
    // reported as a failure and yields 0, which keeps the row access that follows within range.
    auto column = [&](const char* name) {
        for (std::size_t i = 0; i < sets.columns.size(); ++i)
            if (sets.columns[i].name == name) return i;
        ADD_FAILURE() << name;
        return std::size_t{0};
    };
    EXPECT_EQ(std::get<std::string>(sets.rows[0][column("BackupName")]), "first");
    EXPECT_EQ(std::get<std::string>(sets.rows[0][column("BackupDescription")]), "before");
    EXPECT_EQ(std::get<std::string>(sets.rows[1][column("BackupName")]), "second");
    // Positions count from 1, so the second set has 2, the same number that FILE takes in a
    // restore.
    EXPECT_EQ(std::get<std::int64_t>(sets.rows[1][column("Position")]), 2);
    EXPECT_EQ(std::get<std::string>(sets.rows[1][column("DatabaseName")]), "zw0001");

    // Set 1 was taken before the third row was added and set 2 after it, so the counts 2 and 3
    // prove which one was read.
    Ok("restore database zw0001 from disk = '" + Bak() + "' with file = 1, replace");
    EXPECT_EQ(Count(), "2");
    Ok("restore database zw0001 from disk = '" + Bak() + "' with file = 2, replace");
    EXPECT_EQ(Count(), "3");
    EXPECT_EQ(Errors("restore database zw0001 from disk = '" + Bak() + "' with file = 3, replace"),
              "Msg 4038, Level 16, State 1, Line 1\nCannot find file ID 3 on device '" + Bak() +
                  "'.\nMsg 3013, Level 16, State 1, Line 1\nRESTORE DATABASE is terminating "
                  "abnormally.\n");
    // INIT starts the media again.
    Ok("backup database zw0001 to disk = '" + Bak() + "' with init");
    r = session_->Execute("restore headeronly from disk = '" + Bak() + "'");
    // One row instead of two: the earlier sets are gone from the media.
    EXPECT_EQ(r.items[0].resultSet.rows.size(), 1u);
}

TEST_F(EngineAdmin, DatabaseFilesAreRecordedAndMoved) {
    // The Windows paths are recorded as given and shown again by the catalog and the media; the
    // sizes are in megabytes.
    Ok("create database TavoSys on (name = TavoSys_dat, filename = "
       "'C:\\MSSQL7\\DATA\\TavoSys.mdf', size = 5, "
       "maxsize = 30, filegrowth = 5) log on (name = TavoSys_log, filename = "
       "'C:\\MSSQL7\\DATA\\TavoSys.ldf', size = 5, "
       "maxsize = 30, filegrowth = 5)");
    EXPECT_EQ(Scalar("select filename from master..sysdatabases where name = 'TavoSys'"),
              "C:\\MSSQL7\\DATA\\TavoSys.mdf");
    Ok("backup database TavoSys to disk = '" + Bak() + "' with init");
    // The list gives bytes: 5 MB is 5 * 1048576 = 5242880 and the limit of 30 MB is 31457280.
    EXPECT_EQ(Run("restore filelistonly from disk = '" + Bak() + "'"),
              "LogicalName\tPhysicalName\tType\tFileGroupName\tSize\tMaxSize\n"
              "TavoSys_dat\tC:\\MSSQL7\\DATA\\TavoSys.mdf\tD\tPRIMARY\t5242880\t31457280\n"
              "TavoSys_log\tC:\\MSSQL7\\DATA\\TavoSys.ldf\tL\tNULL\t5242880\t31457280\n(2 rows "
              "affected)\n");
    // With the database gone, the restores below have to take its file list from the media.
    Ok("drop database TavoSys");
    // MOVE works on logical names, and one that the set does not hold stops the restore.
    EXPECT_EQ(Errors("restore database TavoSys from disk = '" + Bak() +
                     "' with move 'nosuch' to 'x.mdf'"),
              "Msg 3234, Level 16, State 1, Line 1\nLogical file 'nosuch' is not part of database "
              "'TavoSys'. Use "
              "RESTORE FILELISTONLY to list the logical file names.\n"
              "Msg 3013, Level 16, State 1, Line 1\nRESTORE DATABASE is terminating abnormally.\n");
    // Just the data file is moved. The log is not mentioned and keeps the path recorded in the
    // backup.
    Ok("restore database TavoSys from disk = '" + Bak() +
       "' with move 'TavoSys_dat' to 'D:\\data\\t.mdf'");
    EXPECT_EQ(Run("select name, filename from master..sysaltfiles where dbid = db_id('TavoSys') "
                  "order by fileid"),
              "name\tfilename\nTavoSys_dat\tD:\\data\\t.mdf\nTavoSys_log\tC:"
              "\\MSSQL7\\DATA\\TavoSys.ldf\n(2 rows affected)\n");
    // A database is a file of the data folder: a restore cannot make one outside it.
    for (const char* name : {"[../outside]", "[a/b]", "[..]", "[c:\\x]"}) {
        // Such names are refused as a syntax error, number 102, before a file is touched.
        EXPECT_EQ(Errors(std::string("restore database ") + name + " from disk = '" + Bak() + "'")
                      .substr(0, 8),
                  "Msg 102,")
            << name;
    }
    // Looks beside the data folder, where "../outside" would have landed. The working copy is
    // checked too, because a restore writes that file first.
    EXPECT_FALSE(std::filesystem::exists(folder_.parent_path() / "outside.db"));
    EXPECT_FALSE(std::filesystem::exists(folder_.parent_path() / "outside.db.restoring"));
    Ok("alter database TavoSys modify file (name = TavoSys_dat, size = 10)");
    // The catalog counts in pages of 8 KB: 10 MB is 10 * 1024 / 8 = 1280.
    EXPECT_EQ(Scalar("select size from master..sysaltfiles where name = 'TavoSys_dat'"), "1280");
}

TEST_F(EngineAdmin, DevicesHoldDatabasesAndBackups) {
    Ok("disk init name = 'ZWDATA', physname = '" + (folder_ / "ZWDATA.DAT").string() +
       "', vdevno = 100, size = 10240");
    EXPECT_EQ(Run("select name, status, cntrltype from master..sysdevices where name = 'ZWDATA'"),
              "name\tstatus\tcntrltype\nZWDATA\t2\t0\n(1 rows affected)\n");
    // A second device may not take over a file that already belongs to one, even under a new name
    // and number.
    EXPECT_EQ(Errors("disk init name = 'ZWDATA2', physname = '" +
                     (folder_ / "ZWDATA.DAT").string() + "', vdevno = 101, size = 512")
                  .substr(0, 9),
              "Msg 5123,");
    // The older form names a device instead of a file, so the database's recorded filename is the
    // device's physical path.
    Ok("create database TavoSys on ZWDATA = 11");
    EXPECT_EQ(Scalar("select filename from master..sysdatabases where name = 'TavoSys'"),
              (folder_ / "ZWDATA.DAT").string());
    EXPECT_EQ(Run("exec sp_addumpdevice 'disk', 'zwbak', '" + Bak("dev.bak") + "'"),
              "'Disk' device added.\n");
    // The type tells the two kinds of device apart: 2 for this backup device, 0 for the database
    // device above.
    EXPECT_EQ(Run("select phyname, cntrltype from master..sysdevices where name = 'zwbak'"),
              "phyname\tcntrltype\n" + Bak("dev.bak") + "\t2\n(1 rows affected)\n");
    // DUMP and LOAD are the older spellings of BACKUP and RESTORE. A bare device name takes the
    // place of DISK = 'path' in both pairs.
    Ok("dump database zw0001 to zwbak with init");
    Ok("insert zw0001..card values (3, 'three')");
    // No REPLACE is needed to overwrite zw0001, because the set was taken from a database of that
    // name. The row added since the dump goes.
    Ok("load database zw0001 from zwbak");
    EXPECT_EQ(Count(), "2");
    Ok("backup database zw0001 to zwbak with init");
    Ok("restore database zw0001 from zwbak with replace");
    EXPECT_EQ(Errors("backup database zw0001 to nodevice"),
              "Msg 3206, Level 16, State 1, Line 1\nNo entry in sysdevices for backup device "
              "'nodevice'. Update "
              "sysdevices and rerun statement.\nMsg 3013, Level 16, State 1, Line 1\nBACKUP "
              "DATABASE is terminating "
              "abnormally.\n");
    EXPECT_EQ(Run("exec sp_dropdevice 'zwbak'"), "Device dropped.\n");
    // The second call fails, which proves that the first one really removed the entry.
    EXPECT_EQ(Run("exec sp_dropdevice 'zwbak'"),
              "Msg 15012, Level 16, State 1, Line 1\nThe device 'zwbak' does not exist. Use "
              "sp_helpdevice to show "
              "available devices.\n");
    // The model log device tells where the server keeps its files.
    EXPECT_EQ(Scalar("select count(*) from master..sysdevices where name = 'modellog'"), "1");
}

TEST_F(EngineAdmin, WindowsDrivePathsLieInTheDrivesFolder) {
    ::testing::ScopedTrace trace(__FILE__, __LINE__, "drives");
    std::string drives = (folder_ / "drives").string();
    // Sets where drive letters are looked up. The variable is shared by the whole process, so the
    // test unsets it at its end.
    setenv("TAVO_DRIVES_DIR", drives.c_str(), 1);
    // The folder for drive C: is a lower-case "c", and it has to exist before the backup writes
    // into it.
    std::filesystem::create_directories(folder_ / "drives" / "c" / "backup");
    server_->SetBackupFolders({folder_ / "drives" / "c" / "backup"});
    Ok("backup database zw0001 to disk = 'C:\\backup\\zw0001.bak' with init");
    // C:\backup\zw0001.bak lands in drives/c/backup/zw0001.bak: the letter becomes a folder and
    // the backslashes become separators.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "drives" / "c" / "backup" / "zw0001.bak"));
    // The same file is found under an upper-case path, so the lookup has to ignore case even where
    // the host's file names do not.
    Ok("restore database zw0001 from disk = 'C:\\BACKUP\\ZW0001.BAK' with replace");
    unsetenv("TAVO_DRIVES_DIR");
}

TEST_F(EngineAdmin, LogStatementsAndDbcc) {
    // Both forms that merely cut the log succeed without a word, whereas writing the log to a file
    // is refused below.
    EXPECT_EQ(Run("dump transaction zw0001 with no_log"), "");
    EXPECT_EQ(Run("backup log zw0001 with truncate_only"), "");
    EXPECT_EQ(Errors("dump transaction zw0001 to disk = '" + Bak() + "'").substr(0, 9),
              "Msg 4208,");
    std::string perf = Run("dbcc sqlperf(logspace)");
    EXPECT_EQ(perf.substr(0, perf.find('\n')),
              "Database Name\tLog Size (MB)\tLog Space Used (%)\tStatus");
    // The newline before and the tab after the name make it match a whole first column, not part
    // of another name.
    EXPECT_NE(perf.find("\nzw0001\t"), std::string::npos) << perf;
    EXPECT_NE(perf.find("\nmaster\t"), std::string::npos) << perf;
    BatchResult r = session_->Execute("dbcc sqlperf(logspace)");
    // Column 2 is the used share of the log in percent. The bound of 65 has to hold for every
    // database listed, not just for zw0001.
    for (const auto& row : r.items[0].resultSet.rows) EXPECT_LT(std::get<double>(row[2]), 65.0);
    // Without a name CHECKDB takes the current database, which is why the batch moves to zw0001
    // first.
    EXPECT_EQ(Run("use zw0001 dbcc checkdb"),
              "DBCC results for 'zw0001'.\nCHECKDB found 0 allocation errors and 0 consistency "
              "errors in database "
              "'zw0001'.\nDBCC execution completed. If DBCC printed error messages, contact your "
              "system administrator.\n");
    EXPECT_EQ(Run("dbcc checkdb ('nodb')"),
              "Msg 2520, Level 16, State 1, Line 1\nCould not find database 'nodb'. Check "
              "sysdatabases.\n");
}

TEST_F(EngineAdmin, DatabaseOptionsAreKeptInMaster) {
    // A shortened option name will do as long as it fits one option; the list below shows the full
    // name, select into/bulkcopy.
    EXPECT_EQ(Run("exec sp_dboption 'zw0001', 'select into', 'true'"),
              "CHECKPOINTing database that was changed.\n");
    Ok("exec sp_dboption zw0001, 'trunc. log on chkpt.', true");
    // The mask 12 covers two bits of status, 4 for select into/bulkcopy and 8 for trunc. log on
    // chkpt., so 12 means both are on. Once the first is switched off below, 8 remains.
    EXPECT_EQ(Scalar("select status & 12 from master..sysdatabases where name = 'zw0001'"), "12");
    EXPECT_EQ(Run("exec sp_dboption 'zw0001'"),
              "The following options are set:\n\nselect into/bulkcopy\ntorn page detection\ntrunc. "
              "log on chkpt.\n"
              "(3 rows affected)\n");
    Ok("exec sp_dboption 'zw0001', 'select into/bulkcopy', 'false'");
    EXPECT_EQ(Scalar("select status & 12 from master..sysdatabases where name = 'zw0001'"), "8");
    // One case for each way a call can be wrong: the database, an unknown option, a shortening
    // that is ambiguous, and a value that is neither true nor false.
    struct Case {
        const char* call;
        const char* error;
    } cases[] = {
        {"exec sp_dboption 'nodb', 'single user', 'true'", "Msg 15010,"},
        {"exec sp_dboption 'zw0001', 'no such option', 'true'", "Msg 15011,"},
        {"exec sp_dboption 'zw0001', 'a', 'true'", "Msg 15242,"},
        {"exec sp_dboption 'zw0001', 'single user', 'maybe'", "Msg 15241,"},
    };
    for (const auto& c : cases) EXPECT_EQ(Errors(c.call).substr(0, 10), c.error) << c.call;
}

TEST_F(EngineAdmin, LoginsUsersAndPasswords) {
    EXPECT_EQ(Run("exec sp_addlogin 'zw', 'first', 'zw0001'"), "New login created.\n");
    EXPECT_EQ(Errors("exec sp_addlogin 'zw', 'again'").substr(0, 10), "Msg 15025,");
    // The stored password must not contain the plain text that was given.
    EXPECT_EQ(
        Scalar(
            "select count(*) from master..syslogins where name = 'zw' and password like '%first%'"),
        "0");
    // A login is let into its default database once it is a user there.
    try {
        // A try block is used instead of EXPECT_THROW because the error's number is checked too:
        // 4060 says that the database cannot be opened, not that the password is wrong.
        server_->Login("zw", "first");
        ADD_FAILURE() << "logged in to a database it is no user of";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.Error().number, 4060);
    }
    EXPECT_EQ(Run("use zw0001 exec sp_adduser 'zw'"), "Granted database access to 'zw'.\n");
    EXPECT_EQ(Scalar("select count(*) from zw0001..sysusers where name = 'zw'"), "1");
    EXPECT_EQ(Errors("use zw0001 exec sp_adduser 'zw'").substr(0, 10), "Msg 15023,");
    auto zw = server_->Login("zw", "first");
    // No database was named at login, so the session has to start in the default one given to
    // sp_addlogin.
    EXPECT_EQ(zw->CurrentDatabase(), "zw0001");
    // A login that is no administrator changes only its own password, and needs the old one.
    EXPECT_EQ(IsqlText(zw->Execute("exec sp_password 'wrong', 'second'")),
              "Msg 15211, Level 16, State 1, Line 1\nOld (current) password incorrect for user. "
              "The password was not "
              "changed.\n");
    // Naming another login is refused for lack of permission, whatever the old password given.
    EXPECT_EQ(IsqlText(zw->Execute("exec sp_password 'x', 'y', 'sa'")),
              "Msg 15247, Level 16, State 1, Line 1\nUser does not have permission to perform this "
              "action.\n");
    // Being a user of the database is not enough to back it up.
    EXPECT_EQ(
        IsqlText(zw->Execute("backup database zw0001 to disk = '" + Bak() + "'")).substr(0, 10),
        "Msg 15247,");
    EXPECT_EQ(IsqlText(zw->Execute("exec sp_password 'first', 'second'")), "Password changed.\n");
    // The change takes effect at the next login: the old password fails and the new one works,
    // while the session zw stays open.
    EXPECT_THROW(server_->Login("zw", "first"), SqlError);
    EXPECT_NO_THROW(server_->Login("zw", "second"));
    // The administrator sets another login's password without the old one; NULL is the empty one.
    Ok("exec sp_password null, 'third', 'zw'");
    EXPECT_NO_THROW(server_->Login("zw", "third"));
    // Ends the login's own session before the login is dropped.
    zw.reset();
    EXPECT_EQ(Run("exec sp_droplogin 'zw'"), "Login dropped.\n");
    EXPECT_THROW(server_->Login("zw", "third"), SqlError);
}

TEST_F(EngineAdmin, HelpWhoAndTypes) {
    // The first 53 characters are the header line and the row up to the creation time, which
    // differs from run to run.
    EXPECT_EQ(Run("use zw0001 exec sp_help card").substr(0, 53),
              "Name\tOwner\tType\tCreated_datetime\ncard\tdbo\tuser table\t");
    EXPECT_EQ(Run("use zw0001 exec sp_help TG_PUBBMXX_FAKP"),
              "Msg 15009, Level 16, State 1, Line 1\nThe object 'TG_PUBBMXX_FAKP' does not exist "
              "in database 'zw0001'.\n");
    EXPECT_EQ(Run("use zw0001 exec sp_addtype zw_date, 'char(8)'"), "Type added.\n");
    EXPECT_EQ(Scalar("select length from zw0001..systypes where name = 'zw_date'"), "8");
    EXPECT_EQ(Errors("use zw0001 exec sp_addtype zw_date, 'char(8)'").substr(0, 10), "Msg 15029,");
    // Columns of the type take its base type and its number; the type cannot go while they use it.
    Ok("use zw0001 exec sp_addtype zw_code, 'varchar(6)', 'null' create table coded (c zw_code, d "
       "zw_date)");
    // Length and nullability come from the types, as the table states neither: zw_code was added
    // with 'null' and gives 6 and 1, zw_date without it and gives 8 and 0.
    EXPECT_EQ(
        Run("select c.name, t.name, c.length, c.isnullable from zw0001..syscolumns c, "
            "zw0001..systypes t "
            "where c.id = object_id('zw0001..coded') and c.usertype = t.usertype order by c.colid"),
        "name\tname\tlength\tisnullable\nc\tzw_code\t6\t1\nd\tzw_date\t8\t0\n(2 rows affected)\n");
    // The usual join of administrators' scripts, on xusertype, names the user type as well,
    // and sp_help shows it where the base type stands otherwise.
    EXPECT_EQ(
        Run("select c.name, t.name from zw0001..syscolumns c join zw0001..systypes t "
            "on c.xusertype = t.xusertype where c.id = object_id('zw0001..coded') order by c.colid"),
        "name\tname\nc\tzw_code\nd\tzw_date\n(2 rows affected)\n");
    std::string help = Run("use zw0001 exec sp_help coded");
    EXPECT_NE(help.find("\nc\tzw_code\tno\t6\t"), std::string::npos) << help;
    EXPECT_NE(help.find("\nd\tzw_date\tno\t8\t"), std::string::npos) << help;
    // Seven characters do not fit a type based on varchar(6), so the base type's length is
    // enforced through the user type.
    EXPECT_EQ(
        Errors("set ansi_warnings on insert zw0001..coded values ('1234567', '1')").substr(0, 9),
        "Msg 8152,");
    // A variable of the type behaves as char(8): '2001' is padded with four blanks before the bar.
    EXPECT_EQ(Run("use zw0001 declare @d zw_date select @d = '2001' select @d + '|' d"),
              "d\n2001    |\n(1 rows affected)\n");
    // The table coded still has a column of this type. Once the table is dropped below, the same
    // call succeeds.
    EXPECT_EQ(Errors("use zw0001 exec sp_droptype zw_date").substr(0, 10), "Msg 15180,");
    Ok("drop table zw0001..coded");
    EXPECT_EQ(Run("use zw0001 exec sp_droptype zw_date"), "Type has been dropped.\n");
    std::string helpdb = Run("exec sp_helpdb zw0001");
    EXPECT_EQ(helpdb.substr(0, helpdb.find('\n')),
              "name\tdb_size\towner\tdbid\tcreated\tstatus\tcompatibility_level");
    EXPECT_NE(helpdb.find("zw0001_log\t2\t"), std::string::npos) << helpdb;
    // This session stays open and idle in zw0001 so that sp_who has a sleeping one to show.
    auto other = server_->Login("sa", "secret", "zw0001");
    // The system procedures have to be found through the master prefix, through the owner alone
    // and, below, by their bare name.
    EXPECT_EQ(Run("execute master..sp_who").substr(0, 10), "spid\tecid\t");
    EXPECT_EQ(Run("exec dbo.sp_helpdb").substr(0, 13), "name\tdb_size\t");
    std::string who = Run("exec sp_who");
    EXPECT_EQ(who.substr(0, who.find('\n')),
              "spid\tecid\tstatus\tloginame\thostname\tblk\tdbname\tcmd");
    // Matches from the status on, because the session number in front is not fixed. The empty
    // field is the host name, and 0 means that nobody blocks it.
    EXPECT_NE(who.find("\tsleeping\tsa\t\t0\tzw0001\tAWAITING COMMAND\n"), std::string::npos)
        << who;
    // A procedure of the database's own comes before the system one of the same name.
    EXPECT_EQ(
        Run("exec sp_nosuch"),
        "Msg 2812, Level 16, State 62, Line 1\nCould not find stored procedure 'sp_nosuch'.\n");
    EXPECT_EQ(Run("declare @rc int exec @rc = sp_droptype 'nothing' select @rc rc").substr(0, 10),
              "Msg 15040,");
}

TEST_F(EngineAdmin, IndexesAsTheHelpProcedureAndIndexColShowThem) {
    Ok("use zw0001 create table k (a char(4) not null, b int not null, c int null, "
       "constraint PK_k primary key (a, b)) create index ix_k_c on k (c) "
       "create unique index ux_k_cb on k (c, b) create table plain (x int)");
    // Rows come in order of name without regard to case, which puts PK_k between ix_k_c and
    // ux_k_cb. Keys keep their order within the index, so the last one reads c, b.
    EXPECT_EQ(Run("use zw0001 exec sp_helpindex k"),
              "index_name\tindex_description\tindex_keys\n"
              "ix_k_c\tnonclustered located on PRIMARY\tc\n"
              "PK_k\tclustered, unique, primary key located on PRIMARY\ta, b\n"
              "ux_k_cb\tnonclustered, unique located on PRIMARY\tc, b\n"
              "(3 rows affected)\n");
    EXPECT_EQ(Run("use zw0001 exec sp_helpindex plain"), "The object does not have any indexes.\n");
    EXPECT_EQ(Errors("use zw0001 exec sp_helpindex nothing").substr(0, 10), "Msg 15009,");
    // INDEX_COL by the index's id from sysindexes, key by key; NULL past the last key.
    EXPECT_EQ(Run("use zw0001 select index_col('k', i.indid, 1) k1, index_col('k', i.indid, 2) k2, "
                  "index_col('k', i.indid, 3) k3 from sysindexes i "
                  "where i.id = object_id('k') and i.name = 'PK_k'"),
              "k1\tk2\tk3\na\tb\tNULL\n(1 rows affected)\n");
    // An unknown table gives NULL and no error; ISNULL turns it into a text that can be compared.
    EXPECT_EQ(Scalar("select isnull(index_col('zw0001..nothing', 1, 1), 'none')"), "none");
}

TEST_F(EngineAdmin, BoundDefaultsFillOmittedColumns) {
    Ok("use zw0001 create table t (k int, s char(4) null)");
    Ok("use zw0001 create default d_s as 'none'");
    EXPECT_EQ(Run("use zw0001 exec sp_bindefault d_s, 't.s'"), "Default bound to column.\n");
    // Leaves out s, because a bound default applies where the insert gives no value.
    Ok("insert zw0001..t (k) values (1)");
    EXPECT_EQ(Run("use zw0001 exec sp_unbindefault 't.s'"), "Default unbound from table column.\n");
    Ok("insert zw0001..t (k) values (2)");
    // Row 1 keeps 'none' after the unbinding, and row 2, inserted later, gets NULL: binding acts
    // at the insert and does not rewrite stored rows.
    EXPECT_EQ(Run("select k, s from zw0001..t order by k"),
              "k\ts\n1\tnone\n2\tNULL\n(2 rows affected)\n");
    EXPECT_EQ(Errors("use zw0001 exec sp_bindefault nodefault, 't.s'").substr(0, 10), "Msg 15016,");
}

}  // namespace
}  // namespace sqlserver::testing

namespace sqlserver::testing {
namespace {

// The operator's script: every batch runs, and the restored database holds the rows, the
// procedure and the trigger that were backed up.
TEST_F(EngineTest, AnAdministrationScriptRoundTripsADatabase) {
    // Works on the plain fixture, without zw0001, since the script makes its own database. The
    // drive folder and the variable have to be in place before the first batch uses a C: path.
    std::filesystem::path drives = folder_ / "drives";
    std::filesystem::create_directories(drives / "c" / "backup");
    server_->SetBackupFolders({drives / "c" / "backup"});
    setenv("TAVO_DRIVES_DIR", drives.c_str(), 1);
    std::ifstream in(std::filesystem::path(TAVO_TESTS_DIR) / "admin_roundtrip.sql");
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> outputs;
    // Batches run in order in one session. A failed one is reported with its text and the loop
    // goes on, so the numbering of the outputs stays in step with the script.
    for (const auto& batch : SplitBatches(script)) {
        BatchResult r = session_->Execute(batch);
        EXPECT_FALSE(r.Failed()) << batch << "\n" << IsqlText(r);
        outputs.push_back(IsqlText(r));
    }
    // Unset before the assertion below, which would leave the test at once and let the variable
    // reach later tests.
    unsetenv("TAVO_DRIVES_DIR");
    // The checks that follow index up to 16, so a script with fewer batches has to stop here.
    // Adding a batch to the script shifts these indexes.
    ASSERT_EQ(outputs.size(), 17u);
    // The data file lies on a device and shows its Windows path, with 11 * 1048576 = 11534336
    // bytes; the log has 1 MB and a path in the data folder.
    EXPECT_EQ(outputs[9],
              "LogicalName\tPhysicalName\tType\tFileGroupName\tSize\tMaxSize\n"
              "ZWDATA\tC:\\backup\\ZWDATA.DAT\tD\tPRIMARY\t11534336\t35184372080640\n"
              "zw0001_log\t" +
                  (folder_ / "zw0001_log.ldf").string() +
                  "\tL\tNULL\t1048576\t35184372080640\n"
                  "(2 rows affected)\n");
    // Chinese text has to survive the round trip, and the amounts show the four decimals of money.
    EXPECT_EQ(outputs[12],
              "kpbh\tmc\tyz\n00000001\t办公楼\t1200000.0000\n00000002\t汽车\t150000.5000\n(2 rows "
              "affected)\n");
    EXPECT_EQ(outputs[15],
              "cards\n2\n(1 rows affected)\nDBCC execution completed. If DBCC printed error "
              "messages, contact "
              "your system administrator.\n");
    // After the restore the procedure answers and the trigger logs the new card only: the
    // card added before the load went with it.
    EXPECT_EQ(outputs[16], "n\n2\n(1 rows affected)\nkpbh\n00000004\n(1 rows affected)\n");
    // The device's file was really made in the folder that stands for drive C:, with its name in
    // the script's own case.
    EXPECT_TRUE(std::filesystem::exists(drives / "c" / "backup" / "ZWDATA.DAT"));
}

}  // namespace
}  // namespace sqlserver::testing
