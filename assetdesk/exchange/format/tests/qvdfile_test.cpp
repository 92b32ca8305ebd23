/*
 * Checks the exchange file format from both sides: what the writer puts on disk, byte for byte,
 * and what the reader accepts or refuses. The writer tests follow the order header, optional table
 * flags, table, rows, end of table, commit, and show that nothing appears under the target name
 * without the commit. The reader tests start from one good text and damage it in one place at a
 * time, then look for the message that names the place. Each test works in the temporary folder of
 * its fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "assetdesk/exchange/format/qvdreader.h"
#include "assetdesk/exchange/format/qvdwriter.h"
#include "platform/base/gbk.h"
#include "testsupport/tempfolder.h"

namespace assetdesk::exchange {
namespace {

namespace fs = std::filesystem;

// Binary mode matters here: a text stream may turn CR LF into LF on some platforms, and the byte
// comparisons would then prove nothing.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// The expected bytes and the header assertions below repeat these values, so a change here has to
// be made there too.
const TQvdHeader Header{"华光机械厂", "001", "200105", "2-2-2,1-3,1-3,2-2", std::nullopt};

// A group file of two tables: names, a Chinese text, NULLs, a row of NULLs only, a table
// without rows, and the card item columns of FA_KP left out.
void WriteGroupFile(const std::string& path) {
    // The last argument of the FA_KP call asks for the card item columns to be dropped. Of its six
    // columns gd1 and GD12 go, and the values "x" and "y" in the row go with them, though the
    // caller still passes all six values.
    TQvdWriter writer(path);
    writer.WriteHeader(Header);
    writer.BeginTable("FA_SYZK", {"gsdm", "dm", "mc"});
    writer.WriteRow({"001", "1", "在用"});
    writer.WriteRow({"", "", ""});
    writer.EndTable();
    writer.BeginTable("FA_GZL", {"gsdm", "gddm"});
    writer.EndTable();
    writer.BeginTable("FA_KP", {"gsdm", "gddm", "gd1", "gdmc", "GD12", "yz"}, true);
    writer.WriteRow({"001", "000001", "x", "车床", "y", "1234.5"});
    writer.EndTable();
    writer.Commit();
}

class QvdFile : public testsupport::TempFolderTest {};

TEST_F(QvdFile, AGroupFileReadsBackAsItWasWritten) {
    const std::string path = TempPath() + "/" + GroupFileName(TQvdGroupKind::All, 2001, 5);
    EXPECT_EQ(fs::path(path).filename(), "SYZL200105.qvd");
    WriteGroupFile(path);

    // The bytes, checked by hand: GBK, CR LF, 0x01 between values.
    const std::string expected = base::Utf8ToGbk(
        "公司名称=华光机械厂\r\n公司代码=001\r\n月份=200105\r\n编码方案=2-2-2,1-3,1-3,2-2\r\n"
        "[FA_SYZK]\r\ngsdm\x01" "dm\x01mc\r\n001\x01" "1\x01在用\r\n\x01\x01\r\n==End==\r\n"
        "[FA_GZL]\r\ngsdm\x01gddm\r\n==End==\r\n"
        "[FA_KP]\r\ngsdm\x01gddm\x01gdmc\x01yz\r\n001\x01" "000001\x01车床\x01" "1234.5\r\n"
        "==End==\r\n");
    // The file is compared as a whole before it is read back, because a reader and a writer that
    // share the same mistake would still agree with each other.
    const std::string bytes = Bytes(path);
    EXPECT_EQ(bytes, expected);
    // An independent reading of the same bytes: lines at CR LF, values at 0x01.
    std::vector<std::vector<std::string>> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        // Every line, the last one too, has to end in CR LF; the assertion also keeps npos from
        // being used as a line end below.
        ASSERT_NE(end, std::string::npos);
        // Starting with one empty value makes a line of n separators give n + 1 values, so the row
        // of NULLs, two separators, gives three empty strings.
        std::vector<std::string> values(1);
        for (std::size_t i = at; i < end; ++i)
            if (bytes[i] == '\x01')
                values.emplace_back();
            else
                values.back().push_back(bytes[i]);
        lines.push_back(values);
        at = end + 2;
    }
    // Four header lines, then five for FA_SYZK with its two rows, three for the empty FA_GZL and
    // four for FA_KP make 16.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[6], (std::vector<std::string>{"001", "1", base::Utf8ToGbk("在用")}));
    EXPECT_EQ(lines[7], (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(lines[13], (std::vector<std::string>{"gsdm", "gddm", "gdmc", "yz"}));

    const TQvdFile file = ReadQvdFile(path, TQvdLayout::Group);
    EXPECT_EQ(file.Header.CompanyName, "华光机械厂");
    EXPECT_EQ(file.Header.Period, "200105");
    EXPECT_EQ(file.Header.Schemes, "2-2-2,1-3,1-3,2-2");
    ASSERT_EQ(file.Tables.size(), 3u);
    EXPECT_EQ(file.Tables[0].Name, "FA_SYZK");
    EXPECT_EQ(file.Tables[0].Rows,
              (std::vector<std::vector<std::string>>{{"001", "1", "在用"}, {"", "", ""}}));
    // A table without rows still comes back as a table, so an importer can tell an empty table
    // from one the file does not carry.
    EXPECT_TRUE(file.Tables[1].Rows.empty());
    EXPECT_EQ(file.Tables[2].Fields, (std::vector<std::string>{"gsdm", "gddm", "gdmc", "yz"}));
    EXPECT_EQ(file.Tables[2].Rows[0][2], "车床");
}

TEST_F(QvdFile, ATableFileCarriesItsFlagAndSchemeAndIsNamedByItsFile) {
    const std::string path = TempPath() + "/FA_GDLB.qvd";
    TQvdWriter writer(path);
    writer.WriteHeader({"华光机械厂", "001", "2001", "2-2,1-3,1-3,2-2", std::nullopt});
    // The flags belong to the table file layout and are written between the header and the table;
    // the group file above has none.
    writer.WriteTableFileFlags("FA_GDLB", true, "2-2");
    writer.BeginTable("FA_GDLB", {"gsdm", "lbdm"});
    writer.WriteRow({"001", "01"});
    writer.EndTable();
    writer.Commit();
    const TQvdFile file = ReadQvdFile(path, TQvdLayout::Table);
    EXPECT_TRUE(file.ReadOnly);
    EXPECT_EQ(file.Scheme, "2-2");
    // A scheme with fewer levels fits a longer one that begins with it, 2-2 within 2-2-2, while
    // four levels do not fit three.
    EXPECT_TRUE(SchemeFits(file.Scheme, "2-2-2"));
    EXPECT_FALSE(SchemeFits("2-2-2-2", "2-2-2"));
    ASSERT_EQ(file.Tables.size(), 1u);
    EXPECT_EQ(file.Tables[0].Name, "FA_GDLB");
    EXPECT_EQ(file.Tables[0].Rows[0][1], "01");
}

TEST_F(QvdFile, TextsTheFormatCannotCarryAreRefusedAndNoFileIsLeft) {
    // The literals are split after \x01 because a hex escape swallows every hex digit that
    // follows: "\x01b" would be one character, not a separator and a letter.
    const struct {
        const char* what;
        std::string value;
        std::string message;
    } cases[] = {
        {"separator", "a\x01" "b", "表FA_SYZK第1条记录的mc含有换行符或分隔符"},
        {"carriage return", "a\rb", "表FA_SYZK第1条记录的mc含有换行符或分隔符"},
        {"line feed", "a\nb", "表FA_SYZK第1条记录的mc含有换行符或分隔符"},
        {"no GBK", "\xF0\x9F\x98\x80", "表FA_SYZK第1条记录的mc含有GBK不能表示的字符"},
    };
    const std::string path = TempPath() + "/FA_SYZK.qvd";
    // The target exists beforehand, so a writer that opened it directly would be caught by the
    // content check in the loop.
    std::ofstream(path, std::ios::binary) << "an earlier export";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TQvdWriter writer(path);
        writer.WriteHeader(Header);
        writer.BeginTable("FA_SYZK", {"gsdm", "dm", "mc"});
        try {
            writer.WriteRow({"001", "1", c.value});
            ADD_FAILURE() << "not refused";
        } catch (const EQvdError& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
        // The earlier file stays whole.
        EXPECT_EQ(Bytes(path), "an earlier export");
    }
    // A stopped export (never committed) leaves nothing either.
    const std::string stopped = TempPath() + "/YWZL200105.qvd";
    {
        // The inner block ends the writer's life without a commit, so the check after it sees the
        // folder once the destructor has run.
        TQvdWriter writer(stopped);
        writer.WriteHeader(Header);
        writer.BeginTable("FA_SYZK", {"gsdm"});
        writer.WriteRow({"001"});
    }
    EXPECT_FALSE(fs::exists(stopped));
    // No temporary file is left behind.
    for (const std::string& name : FolderEntries(TempPath()))
        EXPECT_EQ(name.find(".qvd."), std::string::npos) << name;
    // A folder that cannot take the file: refused, the message names it.
    TQvdWriter nowhere(TempPath() + "/missing/FA_SYZK.qvd");
    // Creating the writer and giving it the header stand outside the EXPECT_THROW, so the refusal
    // is expected from Commit and not earlier.
    nowhere.WriteHeader(Header);
    EXPECT_THROW(nowhere.Commit(), EQvdError);
}

TEST_F(QvdFile, DamagedFilesAreRefusedWithWhereTheyFail) {
    const std::string head = "公司名称=华光机械厂\r\n公司代码=001\r\n月份=200105\r\n编码方案=2-2,1-3,1-3,2-2\r\n";
    const std::string good = head + "[FA_SYZK]\r\ngsdm\x01mc\r\n001\x01在用\r\n==End==\r\n";
    // The names come back in upper case while the files use lower case, which makes the good file
    // pass only if columns are compared without regard to case. No value stands for a table the
    // account set lacks, as FA_KP does here.
    TQvdColumns columns = [](const std::string& table) -> std::optional<std::vector<std::string>> {
        if (table == "FA_SYZK") return std::vector<std::string>{"GSDM", "DM", "MC"};
        return std::nullopt;
    };
    ASSERT_NO_THROW(ParseQvdBytes(base::Utf8ToGbk(good), "SYZL200105.qvd", TQvdLayout::Group, columns));
    const struct {
        const char* what;
        std::string text;  // UTF-8, turned into GBK
        std::string message;
    } cases[] = {
        {"empty file", "", "“公司名称=”行之前文件已结束"},
        {"cut before the end line", head + "[FA_SYZK]\r\ngsdm\x01mc\r\n001\x01在用\r\n",
         "数据表FA_SYZK的结束行“==End==”之前文件已结束"},
        {"cut inside a row", head + "[FA_SYZK]\r\ngsdm\x01mc\r\n001\x01在", "第7行的行尾之前文件已结束"},
        {"cut after the table line", head + "[FA_SYZK]\r\n", "数据表FA_SYZK的字段名行之前"},
        {"no field-name line", head + "[FA_SYZK]\r\n==End==\r\n", "第6行应为数据表FA_SYZK的字段名行"},
        {"wrong header", "公司=华光\r\n" + good.substr(good.find("公司代码")), "第1行应为“公司名称=…”"},
        {"unknown table", head + "[GL_Czy]\r\nid\r\n==End==\r\n", "的数据表GL_Czy不是可以引入的数据表"},
        {"table the set lacks", head + "[FA_KP]\r\ngsdm\r\n==End==\r\n", "数据表FA_KP在本账套中不存在"},
        {"column the table lacks", head + "[FA_SYZK]\r\ngsdm\x01zt\r\n==End==\r\n",
         "的字段zt在本账套的数据表FA_SYZK中不存在"},
        {"injection in a column name", head + "[FA_SYZK]\r\ngsdm\x01mc int;drop table FA_KP\r\n==End==\r\n",
         "的字段名“mc int;drop table FA_KP”不是有效的字段名"},
        {"column twice", head + "[FA_SYZK]\r\ngsdm\x01GSDM\r\n==End==\r\n", "的字段名GSDM出现了两次"},
        {"row too short", head + "[FA_SYZK]\r\ngsdm\x01mc\r\n001\r\n==End==\r\n", "第7行有1个值"},
        {"row too long", head + "[FA_SYZK]\r\ngsdm\x01mc\r\n001\x01" "a\x01" "b\r\n==End==\r\n", "第7行有3个值"},
        {"line outside a table", good + "stray\r\n", "第9行不属于任何数据表"},
        {"table twice", good + "[FA_SYZK]\r\ngsdm\r\n==End==\r\n", "数据表FA_SYZK出现了两次"},
        {"lone line feed", head + "[FA_SYZK]\r\ngsdm\x01mc\r\n001\x01" "a\nb\r\n==End==\r\n", "含有单独的回车或换行符"},
        {"no tables", head, "没有数据表"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The text is turned into GBK first, so that each case fails for its own damage and
            // not for its encoding.
            ParseQvdBytes(base::Utf8ToGbk(c.text), "SYZL200105.qvd", TQvdLayout::Group, columns);
            ADD_FAILURE() << "not refused";
        } catch (const EQvdError& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
            // The file name is wanted in every message, since an operator importing several files
            // must know which one was refused.
            EXPECT_NE(e.Message().find("SYZL200105.qvd"), std::string::npos) << e.Message();
        }
    }
    // Bytes that are no GBK text, and a table file named after no table of the catalogue.
    EXPECT_THROW(ParseQvdBytes("\x81\r\n", "FA_SYZK.qvd", TQvdLayout::Table), EQvdError);
    // The content is the good text again, but in the table layout the file name says which table
    // it holds, and GL_CZY is not in the catalogue.
    EXPECT_THROW(ParseQvdBytes(base::Utf8ToGbk(good), "GL_CZY.qvd", TQvdLayout::Table), EQvdError);
    // A table file holds one table only.
    EXPECT_THROW(ParseQvdBytes(base::Utf8ToGbk(good + "[FA_ZJFS]\r\ngsdm\r\n==End==\r\n"),
                               "FA_SYZK.qvd", TQvdLayout::Table),
                 EQvdError);
}

}  // namespace
}  // namespace assetdesk::exchange
