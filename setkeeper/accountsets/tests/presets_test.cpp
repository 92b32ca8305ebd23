// The preset files: the line files of accounts and categories, the text-backup files of the
// preset data and the demo book, on good files and on bad ones.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "setkeeper/accountsets/accountsetcreation.h"
#include "setkeeper/accountsets/presetfiles.h"
#include "setkeeper/accountsets/presetloader.h"
#include "testsupport/accountset/tempaccountset.h"

namespace setkeeper {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture for the readers and loaders of preset files. A test writes a small file, reads it or
// loads it into the open account set, and then looks at the tables. Tests that create a further
// set put its session into session_, so that Scalar and Rows read the new database.
class PresetFiles : public testsupport::TempAccountSetTest {
protected:
    // Writes UTF-8 lines as a GBK file with CR LF line ends and returns its path.
    std::string File(const std::string& name, const std::vector<std::string>& lines) {
        // The file goes beside the data folder. The name may contain a subfolder, as
        // presets/Prekm.qvf does below, but that folder has to exist already.
        std::string path = set_.DataFolder().parent_path().string() + "/" + name;
        // Binary mode keeps the CR LF exactly as written. An existing file of the same name is
        // emptied first, and the stream closes on return, so the caller can read the file at once.
        std::ofstream out(path, std::ios::binary);
        for (const auto& line : lines) out << base::Utf8ToGbk(line) << "\r\n";
        return path;
    }
    // The first value of a record is the code; the section number at the start of a line is used
    // to choose lines and is not part of the record.
    std::vector<std::string> Codes(const LineFileSection& section) {
        std::vector<std::string> codes;
        for (const auto& record : section.records) codes.push_back(record[0]);
        return codes;
    }
};

TEST_F(PresetFiles, LineFileSections) {
    // A complete line has a comma after its last value too. The sixth line lacks that one, and the
    // fourth has a code of 20 digits.
    std::string path = File("Prekm.qvf", {
                                             "1,101,XJ,现金,1,1,借,Cash,",
                                             "1,102,YHCK,银行存款,1,1,借,Bank,",
                                             "2,201,DQJK,短期借款,2,2,贷,Loans,",
                                             "2,12345678901234567890,ZJM,名称,2,2,贷,Long,",
                                             "3,301,SSZB,实收资本,3,3,贷,Capital,",
                                             "3,302,ZBGJ,资本公积,3,3,贷,Reserve",
                                             "3,303,YYGJ,盈余公积,3,3,贷,Surplus,",
                                             "ok",
                                         });
    struct Case {
        const char* section;
        bool found;
        std::vector<std::string> codes;
    } cases[] = {
        {"1", true, {"101", "102"}},
        // The code is cut to its 16 places.
        {"2", true, {"201", "1234567890123456"}},
        // A line without the comma after the English name ends the section.
        {"3", true, {"301"}},
        {"9", false, {}},
    };
    for (const Case& c : cases) {
        // Section 3 counts as found although its second line is bad: 301, read before it, is kept,
        // while 303 behind it is not reached.
        LineFileSection read = ReadLineFileSection(path, c.section, PrekmLayout);
        EXPECT_EQ(read.found, c.found) << c.section;
        EXPECT_EQ(Codes(read), c.codes) << c.section;
    }
    LineFileSection first = ReadLineFileSection(path, "1", PrekmLayout);
    EXPECT_THAT(first.records[0], ElementsAre("101", "XJ", "现金", "1", "1", "借", "Cash"));
    // Looking for a section that is not there meets the bad line and names it.
    EXPECT_EQ(ReadLineFileSection(path, "9", PrekmLayout).error, "第 6 行的逗号不足，读取到此为止");
}

TEST_F(PresetFiles, BadLinesEndTheSearch) {
    // What matters is where the bad line stands. Before the section it ends the search, and a
    // short line is named by its number; a blank line or ok ends it like the end of the file.
    // Inside the section it merely closes what was found, without an error.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool found;
        const char* error;
    } cases[] = {
        {"a short line before the section",
         {"1,101,XJ,", "2,201,DQJK,短期借款,2,2,贷,Loans,"},
         false,
         "第 1 行的逗号不足，读取到此为止"},
        {"a blank line before the section",
         {"1,101,XJ,现金,1,1,借,Cash,", "  ", "2,201,DQJK,短期借款,2,2,贷,Loans,"},
         false,
         "没有第 2 节"},
        {"an ok line before the section",
         {"ok", "2,201,DQJK,短期借款,2,2,贷,Loans,"},
         false,
         "没有第 2 节"},
        {"a short line inside the section",
         {"2,201,DQJK,短期借款,2,2,贷,Loans,", "2,202,"},
         true,
         ""},
    };
    for (const Case& c : cases) {
        LineFileSection read = ReadLineFileSection(File("bad.qvf", c.lines), "2", PrekmLayout);
        EXPECT_EQ(read.found, c.found) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
    }
    // A missing file is reported in the result and not thrown, unlike in LoadPresetData further
    // down.
    LineFileSection missing = ReadLineFileSection("/nonexistent/Prekm.qvf", "1", PrekmLayout);
    EXPECT_FALSE(missing.found);
    EXPECT_THAT(missing.error, HasSubstr("找不到文件"));
}

TEST_F(PresetFiles, TheLineLimitCountsSkippedLines) {
    std::vector<std::string> lines(4999, "1,101,XJ,现金,1,1,借,Cash,");
    lines.push_back("2,201,DQJK,短期借款,2,2,贷,Loans,");  // line 5000: the last one read
    lines.push_back("2,202,YFPJ,应付票据,2,2,贷,Notes,");
    lines.resize(6000, "3,301,SSZB,实收资本,3,3,贷,Capital,");
    std::string path = File("long.qvf", lines);
    EXPECT_EQ(Codes(ReadLineFileSection(path, "2", PrekmLayout)), std::vector<std::string>{"201"});
    EXPECT_FALSE(ReadLineFileSection(path, "3", PrekmLayout).found);
    EXPECT_EQ(ReadLineFileSection(path, "1", PrekmLayout).records.size(), 4999u);
}

TEST_F(PresetFiles, TextThatIsNotGbkIsRefusedByLine) {
    std::string path = set_.DataFolder().parent_path().string() + "/notgbk.qvf";
    std::ofstream(path, std::ios::binary)
        << "1,101,XJ,Cash,1,1,J,Cash,\r\n1,102,\xff\xff,x,1,1,J,x,\r\n";
    LineFileSection read = ReadLineFileSection(path, "1", PrekmLayout);
    EXPECT_FALSE(read.found);
    EXPECT_EQ(read.error, "第 2 行不是GBK文本");
}

TEST_F(PresetFiles, AccountsLoadWithTheirFixedValues) {
    // The set comes with accounts of its own; without this delete they would appear in the rows
    // and counts below.
    Ok("delete GL_Kmxx");
    std::string path =
        File("Prekm.qvf", {"7,101,XJ,现金,1,1,借,Cash,", "7,201,DQJK,短期借款,2,2,贷,Loans,",
                           "7,301,SSZB,实收资本,3,3,X,Capital,"});
    std::string error;
    ASSERT_TRUE(LoadPresetAccounts(*session_, path, "7", error)) << error;
    // The side 借 is stored as J and 贷 as D; the unknown X of account 301 also ends up as D. The
    // columns not found in the file get the same fixed values in all three rows.
    EXPECT_THAT(
        Rows("select rtrim(kmdm), rtrim(zjm), rtrim(kmmc), kmxz, kmlb, yefx, rtrim(acc_na), "
             "syzt, kmmxlb, kmmx, kmslxsws, syzcfs, fzhs, jfmax, Jlr_ID, sjly from GL_Kmxx "
             "order by kmdm"),
        ElementsAre("101\tXJ\t现金\t1\t1\tJ\tCash\t0\t  \t1\t6\tY\t          \t0\t-1\t*",
                    "201\tDQJK\t短期借款\t2\t2\tD\tLoans\t0\t  \t1\t6\tY\t          \t0\t-1\t*",
                    "301\tSSZB\t实收资本\t3\t3\tD\tCapital\t0\t  \t1\t6\tY\t          \t0\t-1\t*"));
    EXPECT_EQ(Scalar("select Jl_RQ from GL_Kmxx where kmdm = '101'"),
              base::DateToYmd(base::Date()));
    // A row that cannot be saved ends the load; the rows before it stay.
    std::string again =
        File("again.qvf", {"7,401,SCCB,生产成本,4,4,借,Cost,", "7,101,XJ,现金,1,1,借,Cash,",
                           "7,501,XSSR,销售收入,5,5,贷,Sales,"});
    // 401 is saved, 101 exists already and fails, and 501 is not tried any more. The three
    // accounts from before and 401 make the 4 counted below.
    EXPECT_FALSE(LoadPresetAccounts(*session_, again, "7", error));
    EXPECT_THAT(error, HasSubstr("duplicate key"));
    EXPECT_EQ(Scalar("select count(*) from GL_Kmxx"), "4");
}

TEST_F(PresetFiles, CategoriesComeFromSectionOne) {
    Ok("delete GL_kmmxfl");
    // The file has lines, but none of section 1, so the load must fail instead of taking another
    // section or reporting success with nothing loaded.
    std::string path = File("Prekmmxlb.qvf", {"2,1,09,其他,"});
    std::string error;
    EXPECT_FALSE(LoadPresetAccountCategories(*session_, path, error));
    EXPECT_EQ(error, "没有第 1 节");
    // Section 1 stands between two lines of section 2. The reader has to pass over the first and
    // stop at the last, so neither 09 nor 08 may reach the table.
    path = File("Prekmmxlb.qvf",
                {"2,1,09,其他,", "1,1,01,货币资金,", "1,2,01,流动负债,", "2,1,08,又一,"});
    ASSERT_TRUE(LoadPresetAccountCategories(*session_, path, error)) << error;
    EXPECT_THAT(Rows("select kmxz, kmmxlb, rtrim(kmmxlbmc) from GL_kmmxfl order by kmxz"),
                ElementsAre("1\t01\t货币资金", "2\t01\t流动负债"));
}

TEST_F(PresetFiles, TextBackupSections) {
    // Byte 1 opens a table and byte 2 parts the fields. They are kept as separate strings because
    // a hex escape takes in the hex digits behind it: written in one literal, the A of AFTER would
    // become part of the escape.
    const std::string s = "\x01", f = "\x02";
    // The third line names a table without the opening byte, so it is still heading text. AFTER
    // comes behind the end mark and must not become a section.
    std::string path =
        File("PreData.QVF",
             {"TavoBAK File", "2001", "GL_XJLLXM stands here", s + "gl_xjllxm", "xjdm" + f + "xjmc",
              "A1" + f + "一", "A2" + f + "二", s + "Other", "x", "==END==", s + "AFTER", "y"});
    TextBackupFile file = ReadTextBackupFile(path, false);
    ASSERT_TRUE(file.ok);
    ASSERT_EQ(file.sections.size(), 2u);
    // Table names are given in capitals, whatever the file has; the line after the name holds the
    // fields, and rows start after that.
    EXPECT_EQ(file.sections[0].table, "GL_XJLLXM");
    EXPECT_THAT(file.sections[0].fields, ElementsAre("xjdm", "xjmc"));
    EXPECT_EQ(file.sections[0].rows.size(), 2u);
    EXPECT_THAT(file.sections[0].rows[1], ElementsAre("A2", "二"));
    EXPECT_EQ(file.sections[1].table, "OTHER");
    // The x under Other is its line of fields, so the section has a field but no row.
    EXPECT_TRUE(file.sections[1].rows.empty());
    TextBackupFile demo = ReadTextBackupFile(path, true);
    EXPECT_FALSE(demo.ok);
    EXPECT_EQ(demo.error, "第 1 行不是数据表的开始");
}

TEST_F(PresetFiles, PresetDataSkipsWhatItCannotPlace) {
    const std::string s = "\x01", f = "\x02";
    Ok("delete GL_Xjllxm delete GL_Tdgsml");
    // Four sections, each with its own difficulty: an unknown field and text for a number, a table
    // that does not exist, a table that is not to be loaded, and at last a good one, which shows
    // that the load went on past the others.
    std::string path = File(
        "PreData.QVF",
        {s + "GL_TDGSML", "Dynrbh" + f + "Dygsbh" + f + "nosuchfield" + f + "PLines",
         "PZ" + f + "7" + f + "x" + f + "many", s + "NO_SUCH_TABLE", "a" + f + "b", "1" + f + "2",
         s + "PubZyxx", "zydm" + f + "zyxm", "009" + f + "不装入", s + "GL_XJLLXM",
         "xjdm" + f + "xjmc" + f + "xjlx", "01" + f + "经营活动" + f + "入", "==END=="});
    LoadPresetData(*session_, path, false);
    // The unknown field and the text for a number are left out; PLines keeps its default.
    EXPECT_THAT(Rows("select Dynrbh, Dygsbh, PLines from GL_Tdgsml"), ElementsAre("PZ  \t7\t7"));
    // PubZyxx exists in the set, yet its section is passed over, so employee 009 must not appear.
    EXPECT_EQ(Scalar("select count(*) from PubZyxx"), "0");
    EXPECT_EQ(Scalar("select count(*) from GL_Xjllxm"), "1");
    // A demo set stops before the cash-flow items.
    Ok("delete GL_Xjllxm delete GL_Tdgsml");
    // The row this load puts into GL_Tdgsml is left there on purpose: the next load brings the
    // same row again and fails on it.
    LoadPresetData(*session_, path, true);
    EXPECT_EQ(Scalar("select count(*) from GL_Tdgsml"), "1");
    EXPECT_EQ(Scalar("select count(*) from GL_Xjllxm"), "0");
    // A row that cannot be saved stops the load with the database's error.
    EXPECT_THROW(LoadPresetData(*session_, path, false), base::EDatabaseError);
    // A missing file is thrown as an input error, which keeps it apart from the database error of
    // the line before.
    EXPECT_THROW(LoadPresetData(*session_, "/nonexistent/PreData.QVF", false), base::EInOutError);
}

TEST_F(PresetFiles, ADemoSetLoadsTheDemoBookAndItsPrePostedBalances) {
    NewAccountSet set = testsupport::SampleAccountSet("9999", "VuzaRodi演示账套", "VuzaRodi演示");
    set.demo = true;
    // The preset chart is switched off, so the six accounts counted below come from the demo book.
    set.presetAccounts = false;
    set.accountScheme = "4-2-2-2";
    CreationResult result =
        CreateAccountSet(set_.Server(), set, testsupport::SampleCreationOptions());
    ASSERT_TRUE(result.ok) << result.message;
    // The creation made a new database. From here on the inherited helpers have to read that one
    // and not the fixture's own set.
    auto demo = set_.Session(result.database);
    session_ = std::move(demo);
    EXPECT_EQ(Scalar("select count(*) from GL_Kmxx"), "6");
    EXPECT_EQ(Scalar("select count(*) from GL_Pznr"), "4");
    // A demo set leaves out the cash-flow items but still gets the GL_Tdgsml row, in line with the
    // early stop of LoadPresetData.
    EXPECT_EQ(Scalar("select count(*) from GL_Xjllxm"), "0");
    EXPECT_EQ(Scalar("select count(*) from GL_Tdgsml"), "1");
    // The tables ending in k must match the balances row by row. The count of 4 at the end rules
    // out that two empty account tables were compared.
    EXPECT_EQ(Rows("select * from GL_Kmyek order by kmdm"),
              Rows("select * from GL_Kmye order by kmdm"));
    EXPECT_EQ(Rows("select * from GL_Fzyek"), Rows("select * from GL_Fzye"));
    EXPECT_EQ(Scalar("select count(*) from GL_Kmyek"), "4");
}

TEST_F(PresetFiles, AnAdministrativeSetRenamesFourFunctions) {
    NewAccountSet set = testsupport::SampleAccountSet("0003", "行政账套", "某局");
    // The industry is the only choice changed from the sample set. It decides both the function
    // names and which section of the preset accounts is loaded.
    set.industry = "行政单位";
    CreationResult result =
        CreateAccountSet(set_.Server(), set, testsupport::SampleCreationOptions());
    ASSERT_TRUE(result.ok) << result.message;
    session_ = set_.Session(result.database);
    EXPECT_THAT(Rows("select GnID, rtrim(GnScript) from GL_Gn where GnID in (1, 2, 3, 181, 182) "
                     "order by GnID"),
                ElementsAre("1\t隶属单位资料_编辑", "2\t隶属单位资料_查阅", "3\t部门资料_编辑",
                            "181\t合并数据汇总分析表_输出", "182\t合并数据汇总分析表_查阅"));
    // Section 52 of the preset accounts: the chart of an administrative unit.
    EXPECT_EQ(Scalar("select rtrim(kmmc) from GL_Kmxx where kmdm = '401'"), "拨入经费");
}

TEST_F(PresetFiles, AccountsWithSubAccountsAreNoDetailAccounts) {
    std::filesystem::path folder = set_.DataFolder().parent_path() / "presets";
    std::filesystem::create_directories(folder);
    // The creation reads its other preset files from the same folder, so all are copied first. The
    // order matters: copy_file fails on a target that exists, while File then simply replaces the
    // copied Prekm.qvf.
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::PresetFolder()))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    // Three levels in one branch: 102 contains 10201, which contains 1020101. The accounts 101 and
    // 103 stand before and after it without any sub-account.
    File("presets/Prekm.qvf",
         {"1,101,XJ,现金,1,1,借,Cash,", "1,102,YHCK,银行存款,1,1,借,Bank,",
          "1,10201,GH,工行,1,1,借,ICBC,", "1,1020101,GHZH,工行总行,1,1,借,Head,",
          "1,103,QT,其他,1,1,借,Other,"});
    CreationOptions options = testsupport::SampleCreationOptions();
    options.presetFolder = folder.string();
    CreationResult result = CreateAccountSet(
        set_.Server(), testsupport::SampleAccountSet("0004", "明细账套", "四号单位"), options);
    ASSERT_TRUE(result.ok) << result.message;
    session_ = set_.Session(result.database);
    // An account whose code begins a longer one gets kmmx 0, so 102 and 10201 lose the 1 that
    // loading gives them. The last level, 1020101, and the two single accounts keep it.
    EXPECT_THAT(Rows("select rtrim(kmdm), kmmx from GL_Kmxx order by kmdm"),
                ElementsAre("101\t1", "102\t0", "10201\t0", "1020101\t1", "103\t1"));
}

}  // namespace
}  // namespace setkeeper
