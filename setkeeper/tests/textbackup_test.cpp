/*
 * Drives text backups of an account set through a full cycle against a real database: a writer
 * turns the set's rows into a file, the test changes the rows or the file's bytes, and a restorer
 * reads the file back. The fixture gives each test the same starting vouchers and balances plus
 * one connection that writer and restorer share. Results are judged by comparing queries taken
 * before and after, by the restore's outcome and message, or by the raw bytes of the file. Some
 * tests assemble files by hand to stand for older or damaged ones, so those byte strings must
 * follow the layout of header lines, 0x01 before a table name and 0x02 between values.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/bde/database.h"
#include "setkeeper/textbackupformat.h"
#include "setkeeper/textbackuprestorer.h"
#include "setkeeper/textbackupwriter.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/tempfolder.h"

namespace setkeeper {
namespace {

// Binary mode keeps CR LF and control bytes as they are on disk, which the byte comparisons and
// the edits by offset depend on. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The stream is a temporary, so it is closed, and its bytes flushed, at the end of the statement;
// a restore started right after sees the whole file. Truncation lets a test reuse one path for
// several contents.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A set with vouchers and balances of 2001 and 2002, whose texts hold CR, LF, 0x01, 0x02, the
// escape byte and Chinese.
class TextBackupTest : public testsupport::TempAccountSetTest {
protected:
    // The tests count on these exact rows: vouchers in 200101, 200103 and 200201, so a year backup
    // of 2001 holds two of the three. Changing a row here also changes the golden files and the
    // literals searched for in the backup bytes, such as 300.5 and 500.
    TextBackupTest() {
        Ok("insert GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, shID, sh, jsr, jzrID, jzr,"
           " srrq, shrq, jzrq, zt, pzzy, pzje) values"
           " ('', '200101', '01', '0001', '20010105', 1, 1, '张三', 0, '', '', 0, '', '20010105',"
           " '', '', 0, '收到货款' + char(13) + char(10) + '第二行', 100)"
           " insert GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, shID, sh, jsr, jzrID,"
           " jzr, srrq, shrq, jzrq, zt, pzzy, pzje) values"
           " ('', '200103', '01', '0001', '20010310', 0, 1, '张三', 0, '', '', 0, '', '20010310',"
           " '', '', 0, 'a' + char(1) + 'b' + char(2) + 'c' + char(27) + 'd', 300.5)"
           " insert GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, shID, sh, jsr, jzrID,"
           " jzr, srrq, shrq, jzrq, zt, pzzy, pzje) values"
           " ('', '200201', '01', '0001', '20020110', 0, 1, '李四', 0, '', '', 0, '', '20020110',"
           " '', '', 0, '下一年', 7)");
        // Only a few amounts differ from zero, so that a merge shows clearly: in the third pair of
        // columns (kmjf3, kmdf3) account 101 of 2001 has 500 and 50, account 102 has 40 and 4, and
        // account 101 of 2002 has 900 and 90.
        Ok("insert GL_Kmye (kjnd, yeblx, kmdm, wbdm, gsdm, kmncj, kmncd, kmjf1, kmdf1, kmjf2, "
           "kmdf2,"
           " kmjf3, kmdf3, kmjf4, kmdf4, kmjf5, kmdf5, kmjf6, kmdf6, kmjf7, kmdf7, kmjf8, kmdf8,"
           " kmjf9, kmdf9, kmjf10, kmdf10, kmjf11, kmdf11, kmjf12, kmdf12, kmjf13, kmdf13)"
           " select '2001', 'SJ', '101', 'RMB', '', 10, 0, 1, 0, 2, 0, 500, 50, "
           "0,0,0,0,0,0,0,0,0,0,"
           " 0,0,0,0,0,0,0,0,0,0"
           " union all select '2001', 'SJ', '102', 'RMB', '', 0, 0, 0, 0, 0, 0, 40, 4, 0,0,0,0,0,0,"
           " 0,0,0,0,0,0,0,0,0,0,0,0,0,0"
           " union all select '2002', 'SJ', '101', 'RMB', '', 0, 0, 0, 0, 0, 0, 900, 90, 0,0,0,0,0,"
           " 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
        // The connection opens the database named by Database(), the same name that Scope and
        // Target hand on, so the name in a backup's header and the one a restore checks against
        // agree by default.
        connection_.SetDatabaseName("textbackup");
        connection_.Params().Add("SERVER NAME=.");
        connection_.Params().Add(std::string("DATABASE NAME=") + Database());
        connection_.Params().Add("USER NAME=sa");
        connection_.Params().Add(std::string("PASSWORD=") +
                                 testsupport::TempAccountSet::SaPassword);
    }

    static const char* Database() { return testsupport::TempAccountSet::Database; }

    // A period of -1 asks for the whole year 2001, whose period key is then "2001"; a period of 3
    // gives the key "200103".
    TextBackupScope Scope(int period, bool businessOnly = true) {
        return {"2001", period, businessOnly, "*0001", "测试账套", Database()};
    }
    // The period key has to be the one in the file's header: "2001" for a year backup, "200103"
    // for the backup of period 3. The values are filled in by position, and their order differs
    // from that in Scope.
    TextRestoreTarget Target(const std::string& periodKey, bool businessOnly = true) {
        return {"2001", periodKey, "*0001", Database(), businessOnly, false};
    }
    // The name follows from the period, giving backup-1.bak for the year and backup3.bak for
    // period 3, so a second backup of the same period in one test goes to the same path.
    // EXPECT_TRUE is used because the fatal ASSERT macros need a function returning void; after a
    // failed write the path is still returned.
    std::filesystem::path Backup(int period, bool businessOnly = true) {
        std::filesystem::path file =
            std::filesystem::path(folder_.Path()) / ("backup" + std::to_string(period) + ".bak");
        TTextBackupWriter writer(connection_, Scope(period, businessOnly));
        EXPECT_TRUE(writer.Write(file.string()));
        return file;
    }
    // Each call uses a fresh restorer with no ConfirmWildcard set, so this suits files that name
    // their set. Tests whose header holds a wildcard build their own restorer to answer the
    // question.
    RestoreResult Restore(const std::filesystem::path& file, const TextRestoreTarget& target) {
        TTextBackupRestorer restorer(connection_, target);
        return restorer.Restore(file.string());
    }

    testsupport::TempFolder folder_;
    // As a member of the derived fixture it is destroyed before the base class that provides the
    // account set.
    bde::TDatabase connection_;
};

// The golden files are byte for byte what the writer makes of the fixture; with
// SETKEEPER_UPDATE_GOLDEN set the test writes them afresh instead.
void ExpectGolden(const std::filesystem::path& file, const char* golden) {
    std::filesystem::path path = std::filesystem::path(SETKEEPER_TEST_DATA) / golden;
    // When updating, the copy comes before the comparison, which then reads the file just copied
    // and so agrees with any output; a changed golden file has to be judged by its own contents.
    // Without overwrite_existing, copy_file would fail on the golden file already there.
    if (std::getenv("SETKEEPER_UPDATE_GOLDEN"))
        std::filesystem::copy_file(file, path, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(ReadBytes(file), ReadBytes(path)) << golden;
}

TEST_F(TextBackupTest, YearAndPeriodBackupsMatchTheirGoldenFiles) {
    // Under a umask of 022 a file created with the usual mode 0666 would be readable by group and
    // others, so the owner-only permissions expected below must come from the writer and not from
    // the environment. The umask belongs to the whole process, hence the old value is kept and put
    // back.
    const mode_t before = ::umask(022);
    ExpectGolden(Backup(-1), "year2001.bak");
    ::umask(before);
    // The set's rows are its owner's to read alone.
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(folder_.Path()) / "backup-1.bak")
                      .permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ExpectGolden(Backup(3), "period200103.bak");
}

TEST_F(TextBackupTest, YearBackupRestoresIntoAnEmptiedSetWithEveryByteOfItsTexts) {
    // Taken before the backup and over both years, so the later comparison covers the restored
    // rows of 2001 as well as the untouched ones of 2002.
    std::string before =
        Run("select kjqj, pzzy, pzje from GL_Pzml order by kjqj select * from GL_Kmye order by "
            "kjnd, kmdm");
    std::filesystem::path file = Backup(-1);
    Ok("delete GL_Pzml where kjqj like '2001%' delete GL_Kmye where kjnd = '2001'");
    RestoreResult result = Restore(file, Target("2001"));
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
    EXPECT_EQ(Run("select kjqj, pzzy, pzje from GL_Pzml order by kjqj select * from GL_Kmye order "
                  "by kjnd, kmdm"),
              before);
    // The server itself compares the bytes 1, 2 and 27 here, so the check does not depend on how
    // Run renders control characters.
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where pzzy = 'a' + char(1) + 'b' + char(2) + "
                     "'c' + char(27) + 'd'"),
              "1");
}

TEST_F(TextBackupTest, YearRestoreReplacesTheYearsRowsAndKeepsOtherYears) {
    std::filesystem::path file = Backup(-1);
    // The update has no condition and so reaches the voucher of 2002 too, while the added voucher
    // of 200105 is missing from the backup. After the restore the year is back to its two
    // vouchers, 200105 being gone, and 200201 still says 'changed'.
    Ok("update GL_Pzml set pzzy = 'changed' insert GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, "
       "srID,"
       " sr, shID, sh, jsr, jzrID, jzr, srrq, shrq, jzrq, zt, pzzy, pzje) values ('', '200105', "
       "'01',"
       " '0009', '20010501', 0, 1, '', 0, '', '', 0, '', '', '', '', 0, 'later', 1)");
    ASSERT_EQ(Restore(file, Target("2001")).outcome, RestoreOutcome::Restored);
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where kjqj like '2001%'"), "2");
    EXPECT_EQ(Scalar("select pzzy from GL_Pzml where kjqj = '200201'"), "changed");
}

TEST_F(TextBackupTest, PeriodRestoreMergesBalancesByKey) {
    std::filesystem::path file = Backup(3);
    // Sets up one case for each way a balance can differ from the backup: account 101 has another
    // amount (777, in both years, as the update names no year), account 103 is unknown to the
    // backup, and account 102 has been deleted.
    Ok("update GL_Kmye set kmjf3 = 777 where kmdm = '101'"
       " insert GL_Kmye (kjnd, yeblx, kmdm, wbdm, gsdm, kmncj, kmncd, kmjf1, kmdf1, kmjf2, kmdf2,"
       " kmjf3, kmdf3, kmjf4, kmdf4, kmjf5, kmdf5, kmjf6, kmdf6, kmjf7, kmdf7, kmjf8, kmdf8, kmjf9,"
       " kmdf9, kmjf10, kmdf10, kmjf11, kmdf11, kmjf12, kmdf12, kmjf13, kmdf13) select '2001', "
       "'SJ',"
       " '103', 'RMB', '', 0,0,0,0,0,0, 66, 6, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"
       " delete GL_Kmye where kmdm = '102'");
    ASSERT_EQ(Restore(file, Target("200103")).outcome, RestoreOutcome::Restored);
    // 101 of 2001 gets its 500 back and keeps kmjf1 at 1; 102 returns with 40 and 4; 103 stays as
    // a row, but its 66 and 6 for the restored period become 0; 101 of 2002 keeps the 777, since
    // its year is not the file's.
    EXPECT_EQ(
        Rows("select kjnd, rtrim(kmdm), kmjf1, kmjf3, kmdf3 from GL_Kmye order by kjnd, kmdm"),
        (std::vector<std::string>{"2001\t101\t1\t500\t50", "2001\t102\t0\t40\t4",
                                  "2001\t103\t0\t0\t0", "2002\t101\t0\t777\t90"}));
}

TEST_F(TextBackupTest, DamagedFilesAreRefusedBeforeAnyRowIsDeleted) {
    std::filesystem::path file = Backup(-1);
    std::string whole = ReadBytes(file);
    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::string altered = whole;
    // 300.5 becomes 900.5, which is still a valid number in a well-formed line, so the layout
    // gives no sign of the change and the checksum has to reveal it.
    altered[altered.find("300.5")] = '9';
    // The last case cuts twice, first at the checksum line and then at the end mark, because
    // removing the checksum alone would leave a file like those of the earlier writer, which are
    // accepted.
    const Damage damages[] = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"altered", altered},
        {"without its last line",
         whole.substr(0, whole.rfind("==CHECKSUM")).substr(0, whole.rfind("==END=="))}};
    for (const Damage& damage : damages) {
        WriteBytes(file, damage.bytes);
        RestoreResult result = Restore(file, Target("2001"));
        EXPECT_EQ(result.outcome, RestoreOutcome::Refused) << damage.name;
        // Three is the full count of the fixture's vouchers, so nothing was deleted before the
        // file was refused.
        EXPECT_EQ(Scalar("select count(*) from GL_Pzml"), "3") << damage.name;
    }
}

TEST_F(TextBackupTest, HeaderMustMatchTheCurrentSetAndPeriod) {
    std::filesystem::path file = Backup(-1);
    struct Case {
        TextRestoreTarget target;
        const char* message;
    };
    // Each case departs from the matching target in one field: set number, database name, then
    // period key. The first two share a message, as either one means another set; the third asks
    // for one period from a year's file.
    const Case cases[] = {
        {{"2001", "2001", "0002", Database(), true, false}, "指定数据会计账套不符。"},
        {{"2001", "2001", "*0001", "zw0002", true, false}, "指定数据会计账套不符。"},
        {{"2001", "200103", "*0001", Database(), true, false}, "指定数据会计年度,会计期间不符。"},
    };
    for (const Case& c : cases) {
        RestoreResult result = Restore(file, c.target);
        EXPECT_EQ(result.outcome, RestoreOutcome::Refused);
        EXPECT_EQ(result.message, c.message);
    }
}

TEST_F(TextBackupTest, FileOfTheEarlierWriterStillRestores) {
    // No escapes, no checksum: the values stand as they are.
    const std::string columns[] = {"gsdm", "kjqj", "pzly", "pzh",  "pzrq",  "fjzs", "srID",
                                   "sr",   "shID", "sh",   "jsr",  "jzrID", "jzr",  "srrq",
                                   "shrq", "jzrq", "zt",   "pzzy", "pzje"};
    // The values stand in the order of the columns above, 19 of each. The bytes BE C9 are one
    // Chinese character in GBK, and the 0x1B before the n must come back as a plain byte instead
    // of being taken for an escape.
    const std::string values[] = {
        "", "200102", "01", "0005", "20010201",      "0", "1", "", "0", "", "", "0", "",
        "", "",       "",   "0",    "\xBE\xC9\x1Bn", "5"};
    // The set number is "@" and the database "*", so this header names no set and the restore has
    // to ask. The table name is in upper case, which must still reach GL_Pzml.
    std::string old = "TavoBAK File\r\n2001\r\n2001\r\n@\r\n\r\n*\r\n\x01GL_PZML\r\n";
    // Both arrays decay to pointers, so one loop writes the line of column names and then the line
    // of values, with 0x02 between fields and none before the first.
    for (const std::string* line : {columns, values}) {
        for (int i = 0; i < 19; ++i) old += (i ? "\x02" : "") + line[i];
        old += "\r\n";
    }
    old += "==END==\r\n";
    std::filesystem::path file = std::filesystem::path(folder_.Path()) / "old.bak";
    WriteBytes(file, old);
    std::vector<std::string> asked;
    TTextBackupRestorer restorer(connection_, Target("2001"));
    restorer.ConfirmWildcard = [&](const std::string& setNo, const std::string& database) {
        asked.push_back(setNo + database);
        return true;
    };
    RestoreResult result = restorer.Restore(file.string());
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
    // The question came exactly once and carried the header's own two values, "@" and "*", not
    // those of the target.
    EXPECT_EQ(asked, std::vector<std::string>{"@*"});
    // The fixture's two vouchers of 2001 gave way to the file's single one.
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where kjqj like '2001%'"), "1");
    EXPECT_EQ(Scalar("select pzzy from GL_Pzml where pzh = '0005'"), "旧\x1Bn");
}

// A byte that is no GBK refuses the file with its line named, nothing deleted; a character that
// GBK cannot hold stops the backup with its table, row and column named.
TEST_F(TextBackupTest, TextsThatAreNoGbkAreNamedWhereTheyStand) {
    std::string file = "TavoBAK File\r\n2001\r\n2001\r\n*0001\r\n\r\n" + std::string(Database()) +
                       "\r\n\x01GL_PZML\r\ngsdm\x02kjqj\x02pzzy\r\n\x02" +
                       "200102\x02\xBE\xC9\r\n\x02" + "200102\x02\x80\xFF\r\n==END==\r\n";
    const std::filesystem::path path = std::filesystem::path(folder_.Path()) / "bytes.bak";
    WriteBytes(path, file);
    RestoreResult result = Restore(path, Target("2001"));
    EXPECT_EQ(result.outcome, RestoreOutcome::Refused);
    EXPECT_EQ(result.message, "备份文件第10行不是GBK编码的文本，不能恢复。");
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml"), "3");

    // The four bytes after the a are the UTF-8 form of an emoji, a character outside GBK. The
    // voucher of 200103 is the second one of the year, hence row 2 in the message expected below.
    Ok("update GL_Pzml set pzzy = 'a\xF0\x9F\x98\x80' where kjqj = '200103'");
    TTextBackupWriter writer(connection_, Scope(-1));
    const std::filesystem::path target = std::filesystem::path(folder_.Path()) / "emoji.bak";
    try {
        writer.Write(target.string());
        // Reached only if Write returns without throwing, so a silent replacement of the character
        // fails the test too.
        ADD_FAILURE() << "a character GBK cannot hold was written";
    } catch (const base::EConvertError& e) {
        // rfind with position 0 matches at the very start or not at all, which makes this a test
        // for the prefix.
        EXPECT_EQ(e.Message().rfind("数据表GL_", 0), 0u) << e.Message();
        EXPECT_NE(e.Message().find("第2行pzzy列的值有GBK编码不能表示的字符，不能备份。"),
                  std::string::npos)
            << e.Message();
    }
    // A backup that stops half way must not leave a file that could be mistaken for a complete
    // one.
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(TextBackupTest, MailNumbersTheColumnCannotTakeAreRefusedWithTheirFileAndLine) {
    // xh is an identity column, so a number of one's own needs identity_insert. It is switched off
    // again because SQL Server allows it for one table per session at a time.
    Ok("set identity_insert GL_Mails on insert GL_Mails (xh, RecID, Receiver, SenderID,"
       " SendDate, SendTime) values (5, 1, 'r', 1, '20010601', '10:00:00')"
       " set identity_insert GL_Mails off");
    const std::filesystem::path path = std::filesystem::path(folder_.Path()) / "mails.bak";
    // Written as the earlier writer did: line 9 holds a sound mail, line 10 the given number's.
    auto write = [&](const std::string& number) {
        WriteBytes(path, "TavoBAK File\r\n2001\r\n2001\r\n*0001\r\n\r\n" +
                             std::string(Database()) +
                             "\r\n\x01GL_Mails\r\nxh\x02RecID\x02Receiver\x02SenderID\x02"
                             "SendDate\x02SendTime\r\n1\x02" "1\x02r\x02" "1\x02" "20010601\x02"
                             "10:00:00\r\n" + number +
                             "\x02" "1\x02r\x02" "1\x02" "20010601\x02" "10:00:00\r\n==END==\r\n");
    };
    // 2147483648 is one above the largest int and the next number is too long even for 64 bits; 0
    // and -3 are below the accepted range; the others are empty or written in a form that is not
    // plain decimal digits.
    for (const char* number : {"2147483648", "99999999999999999999999", "0", "-3", "1.5", "",
                               "1e3", "0x10"}) {
        SCOPED_TRACE(number);
        write(number);
        RestoreResult result = Restore(path, Target("2001", false));
        EXPECT_EQ(result.outcome, RestoreOutcome::Refused);
        EXPECT_EQ(result.message, "备份文件" + path.string() +
                                      "第10行GL_Mails表的编号xh不是该列能取的值，不能恢复。");
        EXPECT_EQ(Run("select xh from GL_Mails"), Run("select 5 xh"));
    }
    // The next mail takes the number after the set's own.
    Ok("insert GL_Mails (RecID, Receiver, SenderID, SendDate, SendTime)"
       " values (1, 'r', 1, '20010601', '10:00:00')");
    EXPECT_EQ(Run("select xh from GL_Mails order by xh"), Run("select 5 xh union select 6"));

    // The largest int is still accepted. The restore replaces the table's mails, so 5 and 6 are
    // gone and the file's 1 and 2147483647 stand in their place.
    write("2147483647");
    RestoreResult result = Restore(path, Target("2001", false));
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
    EXPECT_EQ(Run("select xh from GL_Mails order by xh"), Run("select 1 xh union select 2147483647"));
}

TEST_F(TextBackupTest, WildcardHeaderIsRefusedWhenNotConfirmed) {
    std::string bytes = ReadBytes(Backup(-1));
    // The checksum covers everything before its own line, so that line is cut off, the header
    // edited and a new checksum computed over the result. With the old one the file would be
    // refused for its checksum and the question never tested.
    bytes = bytes.substr(0, bytes.rfind("==CHECKSUM"));
    std::size_t at = bytes.find("*0001");
    bytes.replace(at, 5, "@");
    bytes += std::string(BackupChecksumPrefix) + BackupChecksum(bytes) + "\r\n";
    std::filesystem::path file = std::filesystem::path(folder_.Path()) / "wild.bak";
    WriteBytes(file, bytes);
    TTextBackupRestorer restorer(connection_, Target("2001"));
    // Answering no must end in Refused, the same outcome as for a file that does not fit.
    restorer.ConfirmWildcard = [](const std::string&, const std::string&) { return false; };
    EXPECT_EQ(restorer.Restore(file.string()).outcome, RestoreOutcome::Refused);
}

// A backup that names no set says where it came from ("@0001", "*zw0001") and restores into
// another set once the question is answered; the set it was made from asks the same. A backup
// that names its set is refused there (above).
TEST_F(TextBackupTest, BackupForAnySetRestoresIntoAnotherSetAfterTheQuestion) {
    TextBackupScope scope = Scope(-1);
    scope.anySet = true;
    const std::filesystem::path file = std::filesystem::path(folder_.Path()) / "any.bak";
    TTextBackupWriter writer(connection_, scope);
    ASSERT_TRUE(writer.Write(file.string()));
    // The leading star of the set number "*0001" has turned into "@", and below the database name
    // has a star put before it; these marks make the header a wildcard while still telling the
    // origin.
    EXPECT_EQ(ReadBytes(file).substr(0, 40).find("TavoBAK File\r\n2001\r\n2001\r\n@0001\r\n"), 0u);
    EXPECT_NE(ReadBytes(file).find("\r\n*" + std::string(Database()) + "\r\n"), std::string::npos);
    const std::string before = Run("select * from GL_Pzml order by kjqj");
    Ok("delete GL_Pzml where kjqj like '2001%'");
    // The second round starts with the rows the first one restored, so it also shows that a
    // repeated restore replaces the vouchers and does not add them twice.
    for (const char* setNo : {"0002", "*0001"}) {
        std::vector<std::string> asked;
        TTextBackupRestorer restorer(connection_, {"2001", "2001", setNo, Database(), true, false});
        restorer.ConfirmWildcard = [&](const std::string& no, const std::string& database) {
            asked.push_back(no + " " + database);
            return true;
        };
        RestoreResult result = restorer.Restore(file.string());
        EXPECT_EQ(result.outcome, RestoreOutcome::Restored) << setNo << ": " << result.message;
        EXPECT_EQ(asked, std::vector<std::string>{"@0001 *" + std::string(Database())}) << setNo;
        EXPECT_EQ(Run("select * from GL_Pzml order by kjqj"), before) << setNo;
    }
}

TEST_F(TextBackupTest, FailureInTheMiddleLeavesTheSetAsItWas) {
    std::filesystem::path file = Backup(-1);
    std::string before =
        Run("select * from GL_Pzml order by kjqj select * from GL_Kmye order by kjnd, kmdm");
    // A number column whose text is no number fails the balance block after the vouchers
    // were already replaced.
    std::string bytes = ReadBytes(file);
    bytes = bytes.substr(0, bytes.rfind("==CHECKSUM"));
    // This finds the 500 of account 101 together with its separators; the match starts at the
    // 0x02, so the replacement begins one byte later and covers three digits. The new text starts
    // with a digit but is no number as a whole.
    std::size_t at = bytes.find(
        "\x02"
        "500\x02");
    bytes.replace(at + 1, 3, "5;drop table GL_Pzml");
    // With a fresh checksum the file passes the check of its bytes, so the error arises during the
    // restore itself. That is why Failed is expected below and not Refused.
    bytes += std::string(BackupChecksumPrefix) + BackupChecksum(bytes) + "\r\n";
    WriteBytes(file, bytes);
    EXPECT_EQ(Restore(file, Target("2001")).outcome, RestoreOutcome::Failed);
    EXPECT_EQ(Run("select * from GL_Pzml order by kjqj select * from GL_Kmye order by kjnd, kmdm"),
              before);
}

TEST_F(TextBackupTest, OperatorTablesAreRestoredOnlyWhenTicked) {
    // Passing false for businessOnly brings GL_Czy and GL_Ztcs into the file.
    std::filesystem::path file = Backup(-1, false);
    Ok("update GL_Czy set name = '改过' where ID = 1");
    Ok("update GL_Ztcs set ztmc = '改过'");
    TextRestoreTarget target = Target("2001", false);
    // The first restore leaves includeOperators off: the changed name in GL_Czy stays, while ztmc
    // in GL_Ztcs returns to the value of the backup. The second restores the same file with the
    // flag on, and the name returns too.
    ASSERT_EQ(Restore(file, target).outcome, RestoreOutcome::Restored);
    EXPECT_EQ(Scalar("select rtrim(name) from GL_Czy where ID = 1"), "改过");
    EXPECT_EQ(Scalar("select rtrim(ztmc) from GL_Ztcs"), "测试账套");
    target.includeOperators = true;
    ASSERT_EQ(Restore(file, target).outcome, RestoreOutcome::Restored);
    EXPECT_EQ(Scalar("select rtrim(name) from GL_Czy where ID = 1"), "系统管理员");
}

// Each value a column may hold comes back as it was, for every column type of the vouchers
// and the mails (char, varchar, text, float, smallint): an empty text stays empty, a blank
// blank, a missing value (NULL) missing, and texts keep their tabs, line breaks, quotes and
// Chinese. The mails' numbers (an identity column) stay the rows' own.
TEST_F(TextBackupTest, EveryValueOfEveryColumnTypeComesBackAsItWas) {
    struct Value {
        const char* name;
        const char* text;    // as the literal of a text column
        const char* number;  // and of a number column
    };
    const Value values[] = {
        {"empty", "''", "0"},
        {"blank", "' '", "-12"},
        {"null", "NULL", "NULL"},
        {"tab, line break, quotes", "'a' + char(9) + 'b' + char(13) + char(10) + '\"c''d'", "3"},
        {"Chinese", "'收款 凭证'", "12345"},
    };
    int n = 0;
    for (const Value& v : values) {
        // The counter gives each value its own voucher, 0001 to 0005, and its own mail, 10 to 50,
        // so a row in a failed comparison points to its case.
        const std::string number = std::to_string(++n);
        const std::string text = v.text;
        // Adding 0.25 gives the float column a fraction, so -12 is stored as -11.75, while NULL
        // plus 0.25 stays NULL.
        Ok("insert GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, shID, sh, jsr, jzrID, jzr,"
           " srrq, shrq, jzrq, pzhzkmdy, pzhzbz, zt, pzzy, pzje, CN, BZ) values ('', '200106', '01',"
           " '000" + number + "', '20010601', 0, 1, '', 0, '', '', 0, '', '20010601', '', '', " +
           text + ", " + text + ", 0, " + text + ", " + v.number + " + 0.25, " + text + ", " +
           text + ")");
        Ok("set identity_insert GL_Mails on insert GL_Mails (xh, RecID, Receiver, MessSentType,"
           " MessTopic, MessSent, MessMemoSent, SenderID, Sender, Station, SendDate, SendTime, zt)"
           " values (" + std::to_string(10 * n) + ", 1, 'r', " + v.number + ", " + text + ", " +
           text + ", " + text + ", 1, " + text + ", " + text + ", '20010601', '10:00:00', '0')"
           " set identity_insert GL_Mails off");
    }
    // The datalength columns tell apart values that print or compare alike: an empty varchar has
    // length 0, a blank 1 and a missing value NULL, whereas SQL Server treats '' and ' ' as equal.
    const std::string query =
        "select pzh, pzhzkmdy, pzhzbz, pzzy, pzje, CN, BZ, datalength(pzhzbz), datalength(CN),"
        " datalength(BZ) from GL_Pzml where kjqj = '200106' order by pzh"
        " select xh, MessSentType, MessTopic, MessSent, MessMemoSent, Sender, Station,"
        " datalength(MessTopic), datalength(MessMemoSent) from GL_Mails order by xh";
    const std::string before = Run(query);
    std::filesystem::path file = Backup(-1, false);
    Ok("delete GL_Pzml delete GL_Mails");
    RestoreResult result = Restore(file, Target("2001", false));
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
    EXPECT_EQ(Run(query), before);
    // One voucher each came from the NULL and the empty case, so these counts would catch the two
    // being merged even if Run printed them the same way.
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where kjqj = '200106' and CN is null"), "1");
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where kjqj = '200106' and datalength(CN) = 0"), "1");
}

// A backup written before missing values were marked (its empty values stand for both) still
// restores: an empty text comes back empty, as it did.
TEST_F(TextBackupTest, BackupWithoutNullMarksStillRestores) {
    Ok("delete GL_Pzml where kjqj like '2001%'");
    RestoreResult result = Restore(
        std::filesystem::path(SETKEEPER_TEST_DATA) / "year2001-unmarked-nulls.bak", Target("2001"));
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
    // A length of 0 means an empty text and not NULL, for which datalength would return NULL.
    EXPECT_EQ(Rows("select kjqj, pzje, datalength(pzhzbz), datalength(CN) from GL_Pzml"
                   " where kjqj like '2001%' order by kjqj"),
              (std::vector<std::string>{"200101\t100\t0\t0", "200103\t300.5\t0\t0"}));
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where pzzy = 'a' + char(1) + 'b' + char(2) + "
                     "'c' + char(27) + 'd'"),
              "1");
}

TEST(BackupValueEscapes, EveryControlByteRoundTrips) {
    // The pieces are separate because b, c and f are hex digits and would be drawn into the escape
    // before them. The value ends in a lone 0x1B, so the escape byte must itself be escaped even
    // with nothing after it.
    std::string value =
        "a\x01"
        "b\x02"
        "c\rd\ne\x1B"
        "f\x1B";
    std::string escaped = EscapeBackupValue(value);
    // These four bytes give the file its structure, so none may survive inside a value. 0x1B is
    // left out of the list because it introduces the escapes.
    EXPECT_EQ(escaped.find_first_of("\x01\x02\r\n"), std::string::npos);
    EXPECT_EQ(UnescapeBackupValue(escaped), value);
}

}  // namespace
}  // namespace setkeeper
