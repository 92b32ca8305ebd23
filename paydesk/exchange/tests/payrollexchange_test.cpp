// The payroll's exchange over real account sets: a company's payroll exported from one set
// and imported into another, table for table; damaged files refused with nothing changed; the
// exports opened by readers of their own; the group file of a member company; an import whose
// server is killed half way.

#include "paydesk/exchange/payrollexchange.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "common/exchange/qvdwriter.h"
#include "paydesk/codes/wageitems.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/data/clientdataset.h"
#include "testsupport/accountset/tempassetpayrollset.h"
#include "testsupport/childprocess.h"
#include "testsupport/tempfolder.h"
#include "wagefixture.h"

namespace paydesk::exchange {
namespace {

namespace fs = std::filesystem;
using common::exchange::EQvdError;

using TRows = std::vector<std::vector<std::string>>;

// Binary mode keeps the CRLF ends and the GBK bytes just as they lie on disk, which the searches
// and edits in the tests rely on.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read at once. The folder must already exist.
void Save(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every test starts with a payroll of two companies, ' ' and 'X', in the same tables, and with a
// session for company ' '. The session borrows raw pointers from db_ and connection_, so a test
// that calls Connect() again must set both anew before it uses the session.
class PayrollExchange : public wages::testing::WageSetTest {
protected:
    void SetUp() override {
        Connect();
        // A custom item with its column, through the server as the item window adds one.
        ASSERT_EQ(RequestAddWageItem(connection_.get(),
                                     {data::Variant(" "), data::Variant("01"),
                                      data::Variant("普通工资类别"), data::Variant(60),
                                      data::Variant("夜班补贴"), data::Variant("gz60"),
                                      data::Variant("N"), data::Variant(10), data::Variant(2),
                                      data::Variant("0")}),
                  0);
        // The rows of 'X' lie beside those of ' ', so a statement that forgets the company shows
        // up at once. The markup characters in the second department's name are there for the HTML
        // export.
        db_->Execute(
            "delete from PubBmxx\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc, syzt, Sjly) values (' ', '01', '总部', '0', '*')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc, syzt, Sjly) values (' ', '02', '车间<&>', '0', '*')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values ('X', '09', '别家')\n"
            "delete from GZ_Zylx\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', '1', '在编')\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', '2', '合同')\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc) values ('X', '9', '别家')\n"
            "delete from GZ_GZ");
        // Company ' ' gets three wage rows and 'X' one, whose code Z9 the tests search for in the
        // files. The quotes in the third name go through the SQL and every export format. The
        // 12.25 of A1's first run is the value the group test follows into another column.
        Wage(" ", 1, "A1", "张三", 1000.5, 12.25);
        Wage(" ", 2, "A1", "张三", 1100, 0);
        Wage(" ", 1, "A2", "O'Neil \"引号\"", 2000.75, 30);
        Wage("X", 1, "Z9", "别家", 999, 9);
        session_ = {db_.get(), connection_.get(), " ", "测试账套", "001", "2001", "2-2", "2-2", "01",
                    {}};
    }

    // The run number is also the last digit of the pay date, so run 2 is paid on 20010102 and only
    // runs 1 to 9 give a date of eight digits. The amounts go in as std::to_string prints them,
    // 12.25 as 12.250000.
    void Wage(const std::string& gsdm, int run, const std::string& zydm, const std::string& zyxm,
              double jbgz, double gz60) {
        db_->Execute(
            "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, "
            "ffcs, jbgz, gz60) values (" +
            base::QuotedStr(gsdm) + ", '2001', '01', '普通工资类别', '01', '总部', '1', '在编', " +
            base::QuotedStr(zydm) + ", " + base::QuotedStr(zyxm) + ", '2001010" + std::to_string(run) +
            "', " + std::to_string(run) + ", " + std::to_string(jbgz) + ", " + std::to_string(gz60) +
            ")");
    }

    // The company's rows of a table, each value as text, sorted.
    TRows CompanyRows(const std::string& table, const std::string& gsdm = " ") {
        data::TClientDataSet rows;
        rows.SetData(db_->Select("select * from " + table + " where gsdm=" + base::QuotedStr(gsdm)));
        TRows result;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            std::vector<std::string> values;
            // The values are taken by position and without their field names, so tables of two
            // sets compare equal only if their columns also stand in the same order.
            for (int i = 0; i < rows.FieldCount(); ++i)
                values.push_back(std::string(base::Trim(rows.Fields()[i]->AsString())));
            result.push_back(values);
        }
        // The select has no order of its own; sorting makes the comparison independent of the
        // order the server returns.
        std::sort(result.begin(), result.end());
        return result;
    }

    std::string File(const std::string& name) const { return folder_.Path() + "/" + name; }

    testsupport::TempFolder folder_;
    TPayExchangeSession session_;
};

// A round trip through every table of the catalogue: export and remember the rows, move to a
// second set, import, and compare. The rows must be remembered first, because after the second
// Connect() CompanyRows reads the other set.
TEST_F(PayrollExchange, ACompanysPayrollMovesIntoAnotherSetTableForTable) {
    std::map<std::string, TRows> before;
    for (const TPayExchangeEntry& entry : PayExchangeCatalogue()) {
        ExportPayTable(session_, entry.Table, entry.Label, File(entry.Table + ".qvd"),
                       TPayExportFormat::Qvd, false, false);
        before[entry.Table] = CompanyRows(entry.Table);
    }
    // The other company's rows stay out of every file.
    EXPECT_EQ(Bytes(File("GZ_GZ.qvd")).find("Z9"), std::string::npos);
    // The file is in GBK and this source in UTF-8, so the name is converted before it is searched
    // for.
    EXPECT_EQ(Bytes(File("PUBBMXX.qvd")).find(base::Utf8ToGbk("别家")), std::string::npos);
    // Makes sure there are wages to move: two empty tables would also compare equal at the end.
    ASSERT_EQ(before["GZ_GZ"].size(), 3u);

    // Another account set, whose item table lacks the custom item's column.
    testsupport::TempAssetPayrollSet other;
    // The folder is set before Connect(), so that the new connection opens the second set and not
    // the first.
    bde::TSession::SetLocalDataFolder(other.DataFolder());
    Connect();
    session_.Db = db_.get();
    session_.Connection = connection_.get();
    // The receiving set starts without wages, so rows found there later can only have come from
    // the file.
    ASSERT_TRUE(CompanyRows("GZ_GZ").empty());
    // Each file is checked against the set as the imports before it have left it, since check and
    // import alternate in catalogue order.
    for (const TPayExchangeEntry& entry : PayExchangeCatalogue()) {
        SCOPED_TRACE(entry.Table);
        const auto file = CheckPayTableFile(session_, File(entry.Table + ".qvd"));
        ASSERT_TRUE(PaySchemeFits(session_, file));
        ImportPayTableFile(session_, file);
    }
    // Compared in a loop of its own after the last import, so that an import which disturbs a
    // table filled earlier is noticed too.
    for (const TPayExchangeEntry& entry : PayExchangeCatalogue())
        EXPECT_EQ(CompanyRows(entry.Table), before[entry.Table]) << entry.Table;
    // The other company of the receiving set keeps its rows.
    EXPECT_EQ(CompanyRows("GZ_Zylx", "X").size(), 0u);
}

// Three sound exports serve as patterns. Each case spoils one thing in one of them and must be
// refused with an EQvdError that names the reason, and after all the cases the three tables must
// be as they were.
TEST_F(PayrollExchange, DamagedFilesAreRefusedBeforeAnythingChanges) {
    ExportPayTable(session_, "GZ_ZYLX", "职员类型表", File("GZ_ZYLX.qvd"), TPayExportFormat::Qvd,
                   false, true);
    // This export is limited to the wage category, which PayFileCategory reads back from the file
    // as "01" further down.
    ExportPayTable(session_, "GZ_YSGZX", "原始工资项表", File("GZ_YSGZX.qvd"),
                   TPayExportFormat::Qvd, true, false);
    ExportPayTable(session_, "GZ_GZ", "工资数据表", File("GZ_GZ.qvd"), TPayExportFormat::Qvd,
                   false, false);
    // The edits are made in UTF-8, where the literals of this source match; the changed text is
    // turned back into GBK when it is saved.
    const std::string types = base::GbkToUtf8(Bytes(File("GZ_ZYLX.qvd")));
    const std::string items = base::GbkToUtf8(Bytes(File("GZ_YSGZX.qvd")));
    const std::string wages = base::GbkToUtf8(Bytes(File("GZ_GZ.qvd")));
    // The text with one value changed: the field of the first row line that holds `row`.
    auto edited = [](const std::string& text, const std::string& row, const std::string& field,
                     const std::string& to) {
        // Splits the text at its CRLFs. The last line must end in one as well, because the next
        // start is always two past the end found.
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        // The lines before the first one that starts with "[" are skipped, and the line after it
        // holds the column names. The place of a name there is the place of its value in every
        // row.
        std::size_t names = 0;
        while (!lines[names].starts_with("[")) ++names;
        const auto fields = common::exchange::SplitQvdLine(lines[++names]);
        const auto at = std::find_if(fields.begin(), fields.end(),
                                     [&](const std::string& f) { return base::SameText(f, field); });
        EXPECT_NE(at, fields.end()) << field;
        std::string result;
        bool done = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            // Only lines below the names line are looked at, and only the first match is changed.
            // For the width case this finds the row that holds gz60 and puts 99 where FieldLen
            // stands, leaving its other values alone.
            if (!done && i > names && line.find(row) != std::string::npos && at != fields.end()) {
                auto values = common::exchange::SplitQvdLine(line);
                values[static_cast<std::size_t>(at - fields.begin())] = to;
                line.clear();
                // The values are joined again with the byte 1 that separates them in a row, with
                // none before the first.
                for (std::size_t v = 0; v < values.size(); ++v) line += (v ? "\x01" : "") + values[v];
                done = true;
            }
            result += line + "\r\n";
        }
        EXPECT_TRUE(done) << row;
        return result;
    };
    // Changes the first occurrence only. If the text is not there, the test fails with what was
    // sought, so a case cannot pass by saving an unchanged file.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The message is only a part of the expected refusal. The numbers sit at the limits: the item
    // gz60 has width 10 and 2 decimals, so 6 decimals is the first count above half the width, and
    // "1e1" would be ten to a lenient parser. Cutting 12 bytes takes off the end line, 9 bytes
    // with its CRLF, and a little of what stands before it.
    struct Case {
        const char* what;
        std::string table;
        std::string text;
        const char* message;
    } cases[] = {
        {"cut short", "GZ_ZYLX", types.substr(0, types.size() - 12), "不完整"},
        {"no end line", "GZ_GZ", replaced(wages, "==End==\r\n", ""), "不完整"},
        {"another company", "GZ_ZYLX", edited(types, "在编", "gsdm", "X"), "不是当前公司"},
        {"a column the set lacks", "GZ_GZ", replaced(wages, "jbgz", "jbgz;drop"),
         "不是有效的字段名"},
        {"an unknown column", "GZ_GZ", replaced(wages, "jbgz", "jbgzx"), "不存在"},
        {"an item column pasted as DDL", "GZ_YSGZX", edited(items, "gz60", "FieldName", "gz;drop"),
         "不是 gz 加数字"},
        {"an item width out of range", "GZ_YSGZX", edited(items, "gz60", "FieldLen", "99"), "宽度"},
        {"an item width that is no number", "GZ_YSGZX", edited(items, "gz60", "FieldLen", "1e1"),
         "不是数值"},
        {"decimals above half the width", "GZ_YSGZX", edited(items, "gz60", "FieldDec", "6"), "宽度"},
        {"a value too wide", "GZ_ZYLX", replaced(types, "在编", std::string(40, 'w')), "超过字段长度"},
    };
    const TRows typesBefore = CompanyRows("GZ_Zylx"), itemsBefore = CompanyRows("GZ_Ysgzx"),
                wagesBefore = CompanyRows("GZ_GZ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The spoiled copy keeps the table's file name but lies in a folder of its own, so the
        // sound exports stay intact for the import after the loop.
        const std::string path = File("damaged/" + c.table + ".qvd");
        fs::create_directories(File("damaged"));
        Save(path, base::Utf8ToGbk(c.text));
        try {
            // Check and import stand in one expression because either may be the one to refuse;
            // the line below is reached only if neither did.
            ImportPayTableFile(session_, CheckPayTableFile(session_, path));
            ADD_FAILURE() << "taken";
        } catch (const EQvdError& e) {
            EXPECT_THAT(e.Message(), ::testing::HasSubstr(c.message));
        }
    }
    // Compared once after all ten cases, so a change left by any of them shows here.
    EXPECT_EQ(CompanyRows("GZ_Zylx"), typesBefore);
    EXPECT_EQ(CompanyRows("GZ_Ysgzx"), itemsBefore);
    EXPECT_EQ(CompanyRows("GZ_GZ"), wagesBefore);

    // A file of the category replaces the category's rows only; a sound file goes in whole.
    const auto file = CheckPayTableFile(session_, File("GZ_YSGZX.qvd"));
    EXPECT_EQ(PayFileCategory(file), "01");
    ImportPayTableFile(session_, file);
    // The set already held these very rows, so an import that added instead of replacing would
    // show them twice.
    EXPECT_EQ(CompanyRows("GZ_Ysgzx"), itemsBefore);
    // A type scheme the set cannot take.
    session_.TypeScheme = "2";
    // The file was exported while the session's scheme was still "2-2". A scheme that does not fit
    // is answered with false, not with an exception.
    EXPECT_FALSE(PaySchemeFits(session_, CheckPayTableFile(session_, File("GZ_ZYLX.qvd"))));
}

// The expected text comes from the export's own select, with field names in lower case and trimmed
// values. A Python script then reads each exported file and compares it, so a mistake in a writer
// is not hidden by a reader built on the same code.
TEST_F(PayrollExchange, EachExportFormatReadsBackThroughAReaderOfItsOwn) {
    // The kind tells the script which reader to use. The Xls export is read as a dbf file, like
    // the Dbf one.
    struct Case {
        TPayExportFormat format;
        const char* kind;
    } cases[] = {{TPayExportFormat::Text, "txt"},
                 {TPayExportFormat::Dbf, "dbf"},
                 {TPayExportFormat::Xls, "dbf"},
                 {TPayExportFormat::Html, "htm"}};
    for (const char* table : {"PUBBMXX", "GZ_GZ"}) {
        data::TClientDataSet rows;
        rows.SetData(db_->Select(PayExportSelect(session_, table, false, TPayExportFormat::Text)));
        std::string expected;
        for (int i = 0; i < rows.FieldCount(); ++i)
            expected += (i ? "\t" : "") + base::LowerCase(rows.Fields()[i]->FieldName());
        expected += "\n";
        for (rows.First(); !rows.Eof(); rows.Next()) {
            for (int i = 0; i < rows.FieldCount(); ++i)
                expected += (i ? "\t" : "") + std::string(base::Trim(rows.Fields()[i]->AsString()));
            expected += "\n";
        }
        // One expected file serves all four formats of the table, so it is written before the loop
        // over them.
        Save(File(std::string(table) + ".expected"), expected);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(table) + " " + c.kind);
            const std::string path = File(table + PayExportExtension(c.format));
            ExportPayTable(session_, table, "部门表", path, c.format, false, false);
            const std::string command = "/usr/bin/python3 " TAVO_TESTS_DIR "/readexport.py " +
                                        std::string(c.kind) + " '" + path + "' '" +
                                        File(std::string(table) + ".expected") + "'";
            // std::system gives 0 only if the script ran and ended with exit code 0; a missing
            // interpreter fails the test as well.
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
    // The page escapes what would be markup.
    const std::string page = base::GbkToUtf8(Bytes(File("PUBBMXX.htm")));
    EXPECT_THAT(page, ::testing::HasSubstr("<td>车间&lt;&amp;&gt; "));
    EXPECT_THAT(page, ::testing::HasSubstr("<td>　</td>"));
    // Paradox tables are not written.
    EXPECT_THROW(ExportPayTable(session_, "PUBBMXX", "部门表", File("PUBBMXX.db"),
                                TPayExportFormat::Paradox, false, false),
                 EQvdError);
}

TEST_F(PayrollExchange, EveryFileWithTheSetsDataIsItsOwnersAloneWhateverTheUmask) {
    // With a mask of 0 nothing is taken off the mode a file is created with, so the rights seen
    // below are those the export asked for. The checks use EXPECT, which goes on after a failure
    // and so reaches the line that restores the mask.
    const mode_t before = ::umask(0);
    auto ownerOnly = [](const std::string& path) {
        // The rights must be exactly 0600: a missing owner right fails as well as an extra one for
        // others.
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << path;
    };
    for (TPayExportFormat format : {TPayExportFormat::Qvd, TPayExportFormat::Text,
                                    TPayExportFormat::Dbf, TPayExportFormat::Xls,
                                    TPayExportFormat::Html}) {
        // The format's number is part of the name, so each format has its own path even if two
        // share an extension.
        const std::string path = File("GZ_GZ" + std::to_string(static_cast<int>(format)) +
                                      PayExportExtension(format));
        // An earlier export of that name was left readable by all.
        std::ofstream(path) << "old";
        // An export that only wrote into the existing file would keep these open rights, since a
        // creation mode counts for new files alone.
        fs::permissions(path, fs::perms::all);
        ExportPayTable(session_, "GZ_GZ", "工资表", path, format, false, false);
        ownerOnly(path);
    }
    db_->Execute("update PubKjqj set qsrq='20010101', jsrq='20010131' where kjnd='2001' and kjqjxh=1");
    const std::string group = File(PayGroupFileName(TPayGroupKind::All, "2001", 1));
    WritePayGroupFile(session_, TPayGroupKind::All, 1, false, group);
    ownerOnly(group);
    ::umask(before);
}

TEST_F(PayrollExchange, ValuesTheFormatCannotCarryStopTheExportWithoutAFile) {
    // Byte 1 separates values, and CR and LF end a line, so any of them inside a value would shift
    // columns or split a row. The first literal is in two pieces because "\x01b" would be read as
    // the single escape 1B.
    for (const char* bad : {"a\x01" "b", "a\rb", "a\nb"}) {
        db_->Execute("update GZ_Zylx set lxmc=" + base::QuotedStr(bad) + " where lxdm='2'");
        for (TPayExportFormat format : {TPayExportFormat::Qvd, TPayExportFormat::Text}) {
            const std::string path = File("GZ_ZYLX" + PayExportExtension(format));
            EXPECT_THROW(ExportPayTable(session_, "GZ_ZYLX", "职员类型表", path, format, false, false),
                         EQvdError);
            // A refused export must not leave a partly written file that could be taken for a
            // whole one.
            EXPECT_FALSE(fs::exists(path));
        }
    }
}

TEST_F(PayrollExchange, AMembersGroupFileReplacesItsMonthUnderItsCode) {
    // The member: company ' ' of the set; it writes all its data of January.
    db_->Execute("update PubKjqj set qsrq='20010101', jsrq='20010131' where kjnd='2001' and kjqjxh=1");
    const std::string path = File(PayGroupFileName(TPayGroupKind::All, "2001", 1));
    // The name is made of the kind's prefix, the year and the month in two digits: GZSYZL, 2001
    // and 01.
    EXPECT_EQ(fs::path(path).filename(), "GZSYZL200101.qvd");
    WritePayGroupFile(session_, TPayGroupKind::All, 1, false, path);
    EXPECT_EQ(Bytes(path).find("Z9"), std::string::npos);

    // The group's own set: its custom item of that name has another column.
    testsupport::TempAssetPayrollSet other;
    bde::TSession::SetLocalDataFolder(other.DataFolder());
    Connect();
    session_.Db = db_.get();
    session_.Connection = connection_.get();
    // The period dates belong to the set, so the receiving one needs January set as well; the wage
    // dates 20010101 and 20010102 fall within it.
    db_->Execute("update PubKjqj set qsrq='20010101', jsrq='20010131' where kjnd='2001' and kjqjxh=1");
    // The item has the same name as the member's but number 55 and column gz55, where the member's
    // set has 60 and gz60. The import therefore has to match custom items by name.
    ASSERT_EQ(RequestAddWageItem(connection_.get(),
                                 {data::Variant("G"), data::Variant("01"), data::Variant("普通工资类别"),
                                  data::Variant(55), data::Variant("夜班补贴"), data::Variant("gz55"),
                                  data::Variant("N"), data::Variant(10), data::Variant(2),
                                  data::Variant("0")}),
              0);
    // The file was written for "测试账套" and month 1; a different company name or month is refused at
    // the check, before any import.
    EXPECT_THROW(CheckPayGroupFile(session_, path, "别的公司", 1), EQvdError);
    EXPECT_THROW(CheckPayGroupFile(session_, path, "测试账套", 2), EQvdError);
    const auto file = CheckPayGroupFile(session_, path, "测试账套", 1);
    ImportPayGroupFile(session_, "M1", file, 1);
    data::TClientDataSet rows;
    rows.SetData(db_->Select("select zydm, ffcs, jbgz, gz55 from GZ_GZ where gsdm='M1' order by zydm, ffcs"));
    ASSERT_EQ(rows.RecordCount(), 3);
    // The first row in this order is A1's first run, whose 12.25 left the member's set in gz60.
    EXPECT_EQ(rows.FieldByName("gz55").AsFloat(), 12.25);
    const data::DataPacket items = db_->Select(
        "select FieldName from GZ_YSGZX where gsdm='M1' and name='夜班补贴'");
    // One row only: the member's item is recorded under the group's column and not a second time
    // under gz60.
    ASSERT_EQ(items.Rows.size(), 1u);
    EXPECT_EQ(wages::PacketText(items, 0, "FieldName"), "gz55");
    // Imported again, the month is replaced, not doubled.
    ImportPayGroupFile(session_, "M1", file, 1);
    rows.SetData(db_->Select("select zydm from GZ_GZ where gsdm='M1'"));
    // Three rows again, where an import that only added would leave six.
    EXPECT_EQ(rows.RecordCount(), 3);
}

}  // namespace
}  // namespace paydesk::exchange

namespace paydesk::exchange {
namespace {

using namespace std::chrono_literals;

// The loop in the SQL below writes its limit of 200 out, so the two must be changed together. The
// counts before and after must also differ, or the totals could not tell the two states apart.
constexpr int OldTypes = 200;
constexpr int FileTypes = 4000;

// The server is killed in the middle of the change: the database it leaves holds the company's
// employee types as before the import or as the file has them, never a part of either.
TEST(PayrollImportKilled, TheCompanyIsAsBeforeOrAsAfter) {
    testsupport::TempFolder folder;
    testsupport::TempAssetPayrollSet set;
    const std::string file = folder.Path() + "/GZ_ZYLX.qvd";
    {
        common::exchange::TQvdWriter writer(file, PayQvdDialect());
        // These values agree with the session the child process builds for itself: the same name,
        // "001", "2001" and the schemes "1" and "2-2". A change on one side needs the same change
        // on the other.
        writer.WriteHeader({"测试账套", "001", "2001", "1,2-2", std::string("ALL")});
        writer.WriteTableFileFlags("GZ_ZYLX", false, "1");
        writer.BeginTable("GZ_ZYLX", {"gsdm", "lxdm", "lxmc", "lxmx"});
        for (int i = 1; i <= FileTypes; ++i) writer.WriteRow({" ", "N" + std::to_string(i), "新类型", "1"});
        writer.EndTable();
        writer.Commit();
    }
    // Each count opens a session of its own. The extra condition is appended to the where clause,
    // so it must be empty or begin with " and".
    auto count = [&](const std::string& where) {
        auto sql = set.Session();
        return testsupport::Rows(*sql, "select count(*) from GZ_Zylx where gsdm=' '" + where).front();
    };
    int interrupted = 0;
    // The pauses spread the kill from the very start of the change to well into it or past its
    // end, as the speed of the machine decides.
    for (auto after : {0ms, 30ms, 150ms, 600ms}) {
        SCOPED_TRACE(after.count());
        {
            auto sql = set.Session();
            // Every round starts from the same 200 old types, because an earlier round may have
            // left the 4000 new ones.
            ASSERT_FALSE(sql->Execute("delete GZ_Zylx\n"
                                      "declare @i int select @i = 1 while @i <= 200 begin\n"
                                      "insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', 'OLD' + "
                                      "convert(varchar, @i), '旧类型')\n"
                                      "select @i = @i + 1 end")
                             .Failed());
        }
        testsupport::ChildProcess child({PAYIMPORT_CHILD, set.DataFolder().string(), file}, folder.Path());
        // The child says "ready" after its check of the file, so the pause is measured from the
        // start of the change and not from the start of the process.
        ASSERT_TRUE(child.WaitForError("ready", 60s)) << child.Err();
        std::this_thread::sleep_for(after);
        // SIGKILL cannot be caught, so the child gets no chance to roll back; undoing an open
        // change is left to the database.
        kill(child.Pid(), SIGKILL);
        child.Wait();
        // Read after Wait(), when the child can write no more. A child killed between its commit
        // and "done" counts as interrupted though its rows are all in, which is why either state
        // is accepted.
        const bool finished = child.Err().find("done") != std::string::npos;
        const std::string total = count(""), old = count(" and lxdm like 'OLD%'");
        const bool before = total == std::to_string(OldTypes) && old == std::to_string(OldTypes);
        const bool whole = total == std::to_string(FileTypes) && old == "0";
        EXPECT_TRUE(before || whole) << "types " << total << ", old " << old;
        if (finished)
            EXPECT_TRUE(whole);
        else
            ++interrupted;
    }
    // At least one round must have been cut off before "done"; if all had finished, the test would
    // show nothing about a kill.
    EXPECT_GT(interrupted, 0);
}

}  // namespace
}  // namespace paydesk::exchange
