/*
 * Tests the reader and writer of DBF tables and their memo files against bytes assembled by hand.
 * The small helpers below build headers, descriptors and numbers independently of the code under
 * test, so an error shared by writer and reader still shows. Writing tests compare whole files and
 * read them back; reading tests lay down FoxPro, Visual FoxPro and dBASE III files first; the last
 * group damages files and checks that the error names the file and the spot. Table numbers are
 * little-endian, while FoxPro memo files use big-endian.
 */
#include "platform/bde/dbf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/gbk.h"
#include "testsupport/clock.h"
#include "testsupport/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using bde::DbfField;
using bde::DbfTable;
using bde::DbfWriter;
using bde::EDbfError;

// ---- the format, spelt out byte by byte ----

std::string Le16(unsigned v) {
    // Low byte first: 0x0102 gives 02 01. The value has to fit in 16 bits, since higher bits are
    // lost in the cast.
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string Le32(std::uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}
std::string Be16(unsigned v) {
    // High byte first, as FoxPro memo files store their block size and lengths.
    return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}
std::string Be32(std::uint32_t v) {
    return Be16(v >> 16) + Be16(v & 0xFFFF);
}
std::string Zeros(std::size_t n) {
    // The count is given explicitly because a literal of NULs would end at its first one.
    return std::string(n, '\0');
}
std::string Gbk(const std::string& utf8) {
    // A Chinese character takes two bytes in GBK, so the widths in these tests count bytes and not
    // characters.
    return base::Utf8ToGbk(utf8);
}

// The 32-byte table header.
std::string Header(int version, int year, int month, int day, std::uint32_t records,
                   unsigned headerLength, unsigned recordLength, int flags = 0, int codePage = 0) {
    // The year is stored as years since 1900, so 2001 becomes 101. The 12 bytes up to the record
    // length and 16 zeros put the flags at offset 28 and the code page at 29.
    std::string h = std::string{static_cast<char>(version), static_cast<char>(year - 1900),
                                static_cast<char>(month), static_cast<char>(day)} +
                    Le32(records) + Le16(headerLength) + Le16(recordLength) + Zeros(16) +
                    std::string{static_cast<char>(flags), static_cast<char>(codePage)} + Zeros(2);
    // Checks the helper itself: one byte too many would shift everything after it and make the
    // later comparisons hard to read.
    EXPECT_EQ(h.size(), 32u);
    return h;
}

// One 32-byte field descriptor: name in 11 bytes padded with NULs, type, displacement (FoxPro's
// offset of the field in the record; 0 in dBASE III), length, decimals, 14 reserved bytes.
std::string Descriptor(const std::string& gbkName, char type, int length, int decimals = 0,
                       std::uint32_t displacement = 0) {
    // The name must be at most 11 bytes in GBK. The subtraction is unsigned and would wrap to a
    // huge count for a longer one.
    std::string d = gbkName + Zeros(11 - gbkName.size()) + type + Le32(displacement) +
                    static_cast<char>(length) + static_cast<char>(decimals) + Zeros(14);
    EXPECT_EQ(d.size(), 32u);
    return d;
}

// Cuts as well as pads: a text longer than the width loses its end.
std::string Pad(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}
// The text must not be longer than the width, because the unsigned difference would wrap.
std::string PadLeft(const std::string& s, std::size_t width) {
    return std::string(width - s.size(), ' ') + s;
}

// The stream closes on return, so the bytes are on file before a test opens it for reading.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Dates are day counts with 1899-12-30 as day 0, and a fraction is the time of day.
constexpr base::TDateTime Christmas2001 = 37250;  // 2001-12-25
constexpr base::TDateTime May17th2003 = 37758;    // 2003-05-17

class DbfTest : public testsupport::TempFolderTest {
protected:
    std::string PathOf(const std::string& name) const { return TempPath() + "/" + name; }
};

// ---- writing ----

TEST_F(DbfTest, WrittenTableMatchesTheFormatByteForByteAndReadsBack) {
    // Three quarters of a day is 18:00. The header holds a date without a time, so the fraction
    // must not show in it.
    testsupport::FixedClock clock(Christmas2001 + 0.75);
    const std::string path = PathOf("export.dbf");
    {
        // The lengths given for DAY and ok are replaced by the fixed 8 and 1 of their types, and
        // the names are stored in capitals.
        DbfWriter writer(
            path,
            {{"name", 'C', 10, 0}, {"Amount", 'N', 10, 2}, {"DAY", 'D', 0, 0}, {"ok", 'L', 99, 0}});
        // The number is rounded to the field's two decimals and set to the right, giving 1234.57.
        // The date is accepted with dashes and stored without them.
        writer.AppendRecord({"固定资产原值", "1234.565", "2001-12-25", "T"});
        writer.AppendRecord({"ab", "-0.5", "", ""});
        writer.AppendRecord({" x", "7", "20000229", "n"});
        writer.Close();
    }

    // The leading 1 is the deletion mark in front of the fields, which makes 30 bytes. The 1 that
    // ends the header length is the 0x0D terminator, making 161.
    const unsigned recordLength = 1 + 10 + 10 + 8 + 1;
    const unsigned headerLength = 32 + 4 * 32 + 1;
    const std::string expected =
        Header(0x03, 2001, 12, 25, 3, headerLength, recordLength) + Descriptor("NAME", 'C', 10) +
        Descriptor("AMOUNT", 'N', 10, 2) + Descriptor("DAY", 'D', 8) + Descriptor("OK", 'L', 1) +
        "\x0D"
        // The text is cut to 10 bytes; the sixth character would straddle the end.
        + " " + Gbk("固定资产原") + "   1234.57" + "20011225" + "T"  //
        + " " + Pad("ab", 10) + "     -0.50" + Pad("", 8) + " "      //
        + " " + Pad(" x", 10) + "      7.00" + "20000229" + "F"      //
        + "\x1A";
    EXPECT_EQ(ReadFile(path), expected);

    DbfTable table(path);
    EXPECT_EQ(table.Header().Version, 0x03);
    EXPECT_EQ(table.Header().UpdateYear, 2001);
    ASSERT_EQ(table.FieldCount(), 4);
    EXPECT_EQ(table.Fields()[1].Name, "AMOUNT");
    EXPECT_EQ(table.Fields()[1].Type, 'N');
    EXPECT_EQ(table.Fields()[1].Length, 10);
    EXPECT_EQ(table.Fields()[1].Decimals, 2);
    ASSERT_EQ(table.RecordCount(), 3u);

    auto first = table.ReadRecord(0);
    EXPECT_FALSE(first.IsDeleted());
    EXPECT_EQ(first.AsString("Name"), "固定资产原");
    EXPECT_DOUBLE_EQ(first.AsFloat("amount"), 1234.57);
    // AsString gives the eight digits as stored; AsDate turns them into a day count.
    EXPECT_EQ(first.AsString("day"), "20011225");
    EXPECT_EQ(first.AsDate("day"), Christmas2001);
    EXPECT_TRUE(first.AsBoolean("OK"));

    auto second = table.ReadRecord(1);
    EXPECT_EQ(second.AsString(0), "ab");
    EXPECT_EQ(second.AsString(1), "-0.50");
    // Empty input is stored as blanks, and blanks read back as 0 and false without an error.
    for (int field : {2, 3}) EXPECT_TRUE(second.IsBlank(field)) << field;
    EXPECT_EQ(second.AsDate(2), 0);
    EXPECT_FALSE(second.AsBoolean(3));

    auto third = table.ReadRecord(2);
    EXPECT_EQ(third.AsString(0), " x");  // leading blanks are the value's own
    EXPECT_FALSE(third.AsBoolean(3));
}

// Memo texts in both memo formats: the block arithmetic (a text that needs several blocks),
// the memo file's header, and an empty memo that takes no block.
TEST_F(DbfTest, MemoFieldsGoToTheMemoFileOfTheFormat) {
    testsupport::FixedClock clock(Christmas2001);
    const std::string longText(600, 'x');
    struct Case {
        bde::DbfFormat format;
        const char* table;
        const char* memo;
        int version;
        // Block numbers as they stand in the table's memo field, set to the right in 10 bytes.
        std::string record1Block, record2Block;
        std::string memoFile;
    };
    // dBASE III uses blocks of 512 bytes, the header being block 0. The long text with its two end
    // marks is 602 bytes and takes two blocks, so the header names 4 as the next free one.
    const std::string dbtHeader = Le32(4) + Zeros(12) + "\x03" + Zeros(495);
    // The 512-byte header fills eight blocks of 64, so the first text starts at block 8. The
    // second needs 8 + 600 = 608 bytes, rounded up to ten blocks, 9 to 18, which leaves 19 as the
    // next free block.
    const std::string fptHeader = Be32(19) + Zeros(2) + Be16(64) + Zeros(504);
    const Case cases[] = {
        {bde::DbfFormat::DBase3, "NOTES.DBF", "NOTES.DBT", 0x83, "1", "2",
         dbtHeader + Gbk("备注一") + "\x1A\x1A" + Zeros(504) +  // block 1
             longText + "\x1A\x1A" + Zeros(1024 - 602)},        // blocks 2 and 3
        {bde::DbfFormat::FoxPro, "notes.dbf", "notes.fpt", 0xF5, "8", "9",
         fptHeader + Be32(1) + Be32(6) + Gbk("备注一") + Zeros(64 - 14) +  // block 8
             Be32(1) + Be32(600) + longText + Zeros(640 - 608)},           // blocks 9 to 18
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const bool fox = c.format == bde::DbfFormat::FoxPro;
        const std::string path = PathOf(c.table);
        DbfWriter writer(path, {{"ID", 'C', 2, 0}, {"BZ", 'M', 0, 0}}, c.format);
        // The memo file takes its extension from the format and its letter case from the table's
        // name.
        EXPECT_EQ(writer.MemoPath(), PathOf(c.memo));
        writer.AppendRecord({"01", "备注一"});
        writer.AppendRecord({"02", longText});
        writer.AppendRecord({"03", ""});
        writer.Close();

        // The record is 1 + 2 + 10 = 13 bytes, the memo field having become 10 long although 0 was
        // asked for. FoxPro alone gets the code page mark and displacements: ID at 1, right after
        // the deletion mark, and BZ at 1 + 2 = 3.
        const std::string expected =
            Header(c.version, 2001, 12, 25, 3, 32 + 2 * 32 + 1, 13, 0, fox ? 0x7A : 0) +
            Descriptor("ID", 'C', 2, 0, fox ? 1 : 0) + Descriptor("BZ", 'M', 10, 0, fox ? 3 : 0) +
            "\x0D" + " 01" + PadLeft(c.record1Block, 10) + " 02" + PadLeft(c.record2Block, 10) +
            " 03" + Pad("", 10) + "\x1A";
        EXPECT_EQ(ReadFile(path), expected);
        EXPECT_EQ(ReadFile(PathOf(c.memo)), c.memoFile);

        DbfTable table(path);
        EXPECT_EQ(table.MemoPath(), PathOf(c.memo));
        EXPECT_EQ(table.ReadRecord(0).AsString("bz"), "备注一");
        EXPECT_EQ(table.ReadRecord(1).AsString("bz"), longText);
        EXPECT_TRUE(table.ReadRecord(2).IsBlank("bz"));
        EXPECT_EQ(table.ReadRecord(2).AsString("bz"), "");
    }
}

// The cases mark the limits. A name has at most 10 bytes in GBK, so six Chinese characters are too
// many, and names that differ in case alone clash. Five places with four decimals are filled by
// the decimals and the point, with no digit left in front.
TEST_F(DbfTest, WriterRefusesFieldsItCannotWrite) {
    using F = std::vector<DbfField>;
    const struct {
        const char* what;
        F fields;
    } cases[] = {
        {"no fields", {}},
        {"name of 11 bytes", {{"ABCDEFGHIJK", 'C', 5, 0}}},
        {"name of 12 GBK bytes", {{"固定资产原值", 'C', 5, 0}}},
        {"empty name", {{"", 'C', 5, 0}}},
        {"same name twice", {{"Name", 'C', 5, 0}, {"NAME", 'N', 5, 0}}},
        {"character of 0", {{"A", 'C', 0, 0}}},
        {"character of 255", {{"A", 'C', 255, 0}}},
        {"numeric of 21", {{"A", 'N', 21, 0}}},
        {"decimals leave no room for the point", {{"A", 'N', 5, 4}}},
        {"negative decimals", {{"A", 'F', 5, -1}}},
        {"unknown type", {{"A", 'G', 10, 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(DbfWriter(PathOf("bad.dbf"), c.fields), EDbfError) << c.what;
    }
}

TEST_F(DbfTest, ValueThatDoesNotFitWritesNothingAndNamesFieldAndRecord) {
    const std::string path = PathOf("values.dbf");
    DbfWriter writer(path, {{"MC", 'C', 4, 0},
                            {"JE", 'N', 6, 2},
                            {"RQ", 'D', 8, 0},
                            {"YX", 'L', 1, 0},
                            {"BZ", 'M', 10, 0}});
    // One good record first, so the failing ones below would each be record 2. That number stays
    // the same throughout because a refused record is not counted.
    writer.AppendRecord({"ok", "1", "20010101", "T", "first"});
    // JE is 6 wide with two decimals, so 1000 would need the 7 characters of 1000.00, while -99.99
    // fits exactly. The 0x1A is refused in a memo because it is the byte that ends a memo text in
    // a dBASE III file.
    const struct {
        const char* what;
        std::vector<std::string> values;
        const char* message;
    } cases[] = {
        {"number too wide", {"a", "1000", "", "", ""}, "field JE, record 2"},
        {"no number", {"a", "12a", "", "", ""}, "field JE, record 2"},
        {"no date", {"a", "", "20011301", "", ""}, "field RQ, record 2"},
        {"date in another form", {"a", "", "25.12.2001", "", ""}, "field RQ"},
        {"no logical value", {"a", "", "", "maybe", ""}, "field YX"},
        {"character GBK lacks", {"\xF0\x9F\x98\x80", "", "", "", ""}, "field MC"},
        {"end mark in a memo", {"a", "", "", "", "a\x1A"}, "field BZ"},
        {"too few values", {"a"}, "record 2"},
    };
    for (const auto& c : cases) {
        try {
            writer.AppendRecord(c.values);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EDbfError& e) {
            // Looks for a part of the message, since the wording around it is not fixed by this
            // test.
            EXPECT_NE(e.Message().find(c.message), std::string::npos)
                << c.what << ": " << e.Message();
        }
    }
    // Accepts answers for one field as AppendRecord would, and writes nothing.
    EXPECT_FALSE(writer.Accepts(1, "1000"));
    EXPECT_FALSE(writer.Accepts(1, "12a"));
    EXPECT_TRUE(writer.Accepts(1, "-99.99"));
    EXPECT_FALSE(writer.Accepts(2, "20011301"));
    EXPECT_FALSE(writer.Accepts(4, "a\x1A"));
    EXPECT_TRUE(writer.Accepts(4, "memo"));
    // There are five fields, 0 to 4; an index past the last one is answered with false.
    EXPECT_FALSE(writer.Accepts(5, "x"));
    writer.AppendRecord({"last", "-99.99", "", "", ""});
    writer.Close();

    // The table holds the first and last records alone, with nothing left over from the refused
    // ones.
    DbfTable table(path);
    ASSERT_EQ(table.RecordCount(), 2u);
    EXPECT_EQ(table.ReadRecord(1).AsString("MC"), "last");
    EXPECT_EQ(table.ReadRecord(0).AsString("BZ"), "first");
    EXPECT_EQ(table.ReadRecord(1).AsString("BZ"), "");
}

// 丄 is 81 41 in GBK and 乤 81 61: folding the GBK bytes of the names would make them one.
TEST_F(DbfTest, FieldNamesFoldTheirAsciiLettersOnly) {
    const std::string path = PathOf("names.dbf");
    {
        DbfWriter writer(path, {{"丄a", 'C', 1, 0}, {"乤a", 'C', 1, 0}});
        writer.AppendRecord({"x", "y"});
    }
    // Skips the 32-byte table header and takes the two descriptors, whose first 11 bytes are the
    // name: three bytes of text and eight NULs.
    const std::string header = ReadFile(path).substr(32, 2 * 32);
    EXPECT_EQ(header.substr(0, 11), Gbk("丄A") + Zeros(8));
    EXPECT_EQ(header.substr(32, 11), Gbk("乤A") + Zeros(8));

    DbfTable table(path);
    ASSERT_EQ(table.FieldCount(), 2);
    EXPECT_EQ(table.Fields()[0].Name, "丄A");
    EXPECT_EQ(table.Fields()[1].Name, "乤A");
    // The lookup must fold the same way as the writer, or it could match the first column and
    // return x.
    EXPECT_EQ(table.ReadRecord(0).AsString("乤a"), "y");
}

// Leaving the block without Close must still complete the file: the record count in the header and
// the end mark after the last record.
TEST_F(DbfTest, DestructorClosesAnUnclosedTable) {
    const std::string path = PathOf("open.dbf");
    {
        DbfWriter writer(path, {{"A", 'C', 1, 0}});
        writer.AppendRecord({"x"});
    }
    DbfTable table(path);
    ASSERT_EQ(table.RecordCount(), 1u);
    EXPECT_EQ(ReadFile(path).back(), '\x1A');
}

// ---- reading legacy files ----

// A FoxPro 2 table with a memo file, both made by hand: Chinese texts in character and memo
// fields, a deleted record, table flags and a code-page mark, memo blocks of 32 bytes, and the
// names spelt in a letter case other than the one the reader is asked for.
struct FoxProFixture {
    std::string table, memo;

    // Writes both files at once, so a test needs just one object before it opens the table.
    explicit FoxProFixture(const std::string& folder)
        : table(folder + "/LEGACY.DBF"), memo(folder + "/Legacy.Fpt") {
        // 58 bytes. The displacements passed below are running sums of the same widths: 1, 7, 27,
        // 39, 47 and 57.
        const unsigned recordLength = 1 + 6 + 20 + 12 + 8 + 10 + 1;
        std::string bytes =
            Header(0xF5, 2003, 5, 17, 3, 32 + 6 * 32 + 1, recordLength, 0x01, 0x7A) +
            Descriptor("DWDM", 'C', 6, 0, 1) + Descriptor(Gbk("名称"), 'C', 20, 0, 7) +
            Descriptor("JE", 'N', 12, 2, 27) + Descriptor("RQ", 'D', 8, 0, 39) +
            Descriptor("BZ", 'M', 10, 0, 47) + Descriptor("SFYX", 'L', 1, 0, 57) + "\x0D";
        // The 512-byte memo header takes sixteen blocks of 32, so the first memo text is in block
        // 16.
        bytes += " " + Pad("0101", 6) + Pad(Gbk("北京分公司"), 20) + PadLeft("-1234.50", 12) +
                 "20030517" + PadLeft("16", 10) + "Y";
        // The asterisk marks the record as deleted, and the question mark is a logical value that
        // was never set.
        bytes += "*" + Pad("0102", 6) + Pad(Gbk("已删除"), 20) + PadLeft("0.00", 12) + Pad("", 8) +
                 Pad("", 10) + "?";
        bytes += " " + Pad("0103", 6) + Pad(Gbk("上海"), 20) + Pad("", 12) + "00000000" +
                 PadLeft("17", 10) + "n";
        bytes += "\x1A";
        WriteFile(table, bytes);

        const std::string first = Gbk("固定资产：房屋及建筑物");
        const std::string second = Gbk("第二条备注，跨越两个块的较长文字。");  // 34 bytes
        std::string memoBytes = Be32(19) + Zeros(2) + Be16(32) + Zeros(504);
        // A text has 8 bytes in front of it, its kind and its length. The first comes to 8 + 22 =
        // 30 bytes and fits one block; the second, 8 + 34 = 42, takes blocks 17 and 18, so the
        // header gives 19 as the next free block.
        memoBytes += Be32(1) + Be32(static_cast<std::uint32_t>(first.size())) + first;
        // Fills up to the start of block 17, where the third record's memo number points.
        memoBytes += Zeros(17 * 32 - memoBytes.size());
        memoBytes += Be32(1) + Be32(static_cast<std::uint32_t>(second.size())) + second;
        memoBytes += Zeros(19 * 32 - memoBytes.size());
        WriteFile(memo, memoBytes);
    }
};

TEST_F(DbfTest, FoxProTableWithMemoAndChineseTextsReads) {
    FoxProFixture fixture(TempPath());
    DbfTable table(PathOf("legacy.dbf"));  // found without regard to case
    // Path gives the name as it is on disk, not as it was asked for; the same goes for the memo
    // file, whose case differs from the table's.
    EXPECT_EQ(table.Path(), fixture.table);
    EXPECT_EQ(table.MemoPath(), fixture.memo);
    EXPECT_EQ(table.Header().Version, 0xF5);
    EXPECT_EQ(table.Header().TableFlags, 0x01);
    EXPECT_EQ(table.Header().CodePageMark, 0x7A);
    EXPECT_EQ(table.Header().UpdateYear, 2003);
    EXPECT_EQ(table.Header().UpdateMonth, 5);
    EXPECT_EQ(table.Header().UpdateDay, 17);
    ASSERT_EQ(table.FieldCount(), 6);
    EXPECT_EQ(table.Fields()[1].Name, "名称");
    EXPECT_EQ(table.FieldIndex("sfyx"), 5);
    // FieldIndex answers -1 for an unknown name, where FieldByName throws.
    EXPECT_EQ(table.FieldIndex("missing"), -1);
    EXPECT_THROW(table.FieldByName("missing"), EDbfError);
    ASSERT_EQ(table.RecordCount(), 3u);

    auto r = table.ReadRecord(0);
    EXPECT_FALSE(r.IsDeleted());
    EXPECT_EQ(r.AsString("dwdm"), "0101");
    EXPECT_EQ(r.AsString("名称"), "北京分公司");
    // Raw gives the undecoded bytes with their padding, so just the first 10 of the 20 are
    // compared.
    EXPECT_EQ(r.Raw(1).substr(0, 10), Gbk("北京分公司"));
    EXPECT_DOUBLE_EQ(r.AsFloat("JE"), -1234.5);
    EXPECT_EQ(r.AsDate("RQ"), May17th2003);
    EXPECT_EQ(r.AsString("BZ"), "固定资产：房屋及建筑物");
    EXPECT_TRUE(r.AsBoolean("SFYX"));

    auto deleted = table.ReadRecord(1);
    EXPECT_TRUE(deleted.IsDeleted());
    EXPECT_EQ(deleted.AsString(1), "已删除");
    // A memo field without a block number and a logical "?" both count as blank.
    EXPECT_TRUE(deleted.IsBlank("BZ"));
    EXPECT_TRUE(deleted.IsBlank("SFYX"));

    auto last = table.ReadRecord(2);
    EXPECT_TRUE(last.IsBlank("JE"));
    EXPECT_EQ(last.AsFloat("JE"), 0);
    EXPECT_TRUE(last.IsBlank("RQ"));  // "00000000" counts as no date
    EXPECT_EQ(last.AsDate("RQ"), 0);
    EXPECT_EQ(last.AsString("BZ"), "第二条备注，跨越两个块的较长文字。");
    EXPECT_FALSE(last.AsBoolean("SFYX"));
}

TEST_F(DbfTest, ReadingNeverWritesTheTableOrItsMemo) {
    FoxProFixture fixture(TempPath());
    // A time 400 days back makes any later write visible in the file's time stamp.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    for (const std::string& file : {fixture.table, fixture.memo}) {
        fs::last_write_time(file, past);
        // Set after the time stamp, so that opening the files needs nothing beyond read
        // permission.
        fs::permissions(file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const std::string tableBytes = ReadFile(fixture.table);
    const std::string memoBytes = ReadFile(fixture.memo);
    {
        // Reads every field, memos included. The block closes the table before the comparison, so
        // a write on closing would be caught too.
        DbfTable table(fixture.table);
        for (std::size_t i = 0; i < table.RecordCount(); ++i) {
            auto record = table.ReadRecord(i);
            for (int f = 0; f < table.FieldCount(); ++f) record.AsString(f);
        }
    }
    EXPECT_EQ(ReadFile(fixture.table), tableBytes);
    EXPECT_EQ(ReadFile(fixture.memo), memoBytes);
    for (const std::string& file : {fixture.table, fixture.memo}) {
        EXPECT_EQ(fs::last_write_time(file), past) << file;
        // Gives write permission back, so the read-only state does not outlast the test.
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    }
}

// Visual FoxPro: version 0x30, the 263-byte area after the terminator, binary integer, double,
// currency and date-time fields, and a memo field that holds its block number in 4 bytes.
TEST_F(DbfTest, VisualFoxProBinaryTypesRead) {
    // 456 bytes: the header, five descriptors, the terminator and the extra area. The records
    // start after that area, so a reader has to go by the stated header length and not by the
    // terminator.
    const unsigned headerLength = 32 + 5 * 32 + 1 + 263;
    const unsigned recordLength = 1 + 4 + 8 + 8 + 8 + 4;
    double rate = 0.125;
    std::string rateBytes(8, '\0');
    // Copies the double in the machine's own byte order, which matches the file's on a
    // little-endian machine.
    std::memcpy(rateBytes.data(), &rate, 8);
    const std::int64_t pay = -123456789;  // -12345.6789
    // The low half goes first. The conversion to unsigned before the shift keeps the bit pattern
    // of the negative number intact.
    std::string payBytes = Le32(static_cast<std::uint32_t>(pay & 0xFFFFFFFF)) +
                           Le32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(pay) >> 32));
    std::string bytes = Header(0x30, 2003, 5, 17, 2, headerLength, recordLength, 0x02, 0x7A) +
                        Descriptor("ID", 'I', 4) + Descriptor("RATE", 'B', 8, 2) +
                        Descriptor("PAY", 'Y', 8, 4) + Descriptor("STAMP", 'T', 8) +
                        Descriptor("NOTE", 'M', 4) + "\x0D" + Zeros(263);
    // The time stamp is two integers: the Julian day number, 2452777 for 2003-05-17, and the
    // milliseconds since midnight, 48615000 for 13:30:15. The last value is the memo's block
    // number in binary, 8 being the first after a 512-byte header with blocks of 64.
    bytes += " " + Le32(static_cast<std::uint32_t>(-42)) + rateBytes + payBytes + Le32(2452777) +
             Le32((13 * 3600 + 30 * 60 + 15) * 1000) + Le32(8);
    // Zero bytes in the date-time and memo fields stand for no value, so both must read as blank.
    bytes += " " + Le32(7) + Zeros(8) + Zeros(8) + Zeros(8) + Zeros(4);
    bytes += "\x1A";
    WriteFile(PathOf("vfp.dbf"), bytes);
    const std::string note = Gbk("说明");
    WriteFile(PathOf("vfp.fpt"), Be32(9) + Zeros(2) + Be16(64) + Zeros(504) + Be32(1) +
                                     Be32(static_cast<std::uint32_t>(note.size())) + note +
                                     Zeros(64 - 8 - note.size()));

    DbfTable table(PathOf("vfp.dbf"));
    ASSERT_EQ(table.RecordCount(), 2u);
    auto r = table.ReadRecord(0);
    EXPECT_EQ(r.AsFloat("ID"), -42);
    EXPECT_EQ(r.AsString("ID"), "-42");
    EXPECT_EQ(r.AsFloat("RATE"), 0.125);
    EXPECT_EQ(r.AsString("PAY"), "-12345.6789");
    EXPECT_DOUBLE_EQ(r.AsDate("STAMP"), May17th2003 + (13 * 3600 + 30 * 60 + 15) / 86400.0);
    EXPECT_EQ(r.AsString("STAMP"), "2003-05-17 13:30:15");
    EXPECT_EQ(r.AsString("NOTE"), "说明");
    auto empty = table.ReadRecord(1);
    EXPECT_TRUE(empty.IsBlank("STAMP"));
    EXPECT_EQ(empty.AsString("STAMP"), "");
    EXPECT_TRUE(empty.IsBlank("NOTE"));
}

// A dBASE III memo file, made by hand, whose text ends at a single end mark.
TEST_F(DbfTest, DBase3MemoFileReads) {
    // The record is the deletion mark and a 10-byte block number. Block 1 starts at byte 512,
    // right after the memo header, and the file stops before that block is full, which must not
    // prevent the read.
    const std::string bytes = Header(0x83, 2001, 1, 2, 1, 32 + 32 + 1, 11) +
                              Descriptor("BZ", 'M', 10) + "\x0D" + " " + PadLeft("1", 10) + "\x1A";
    WriteFile(PathOf("old.dbf"), bytes);
    WriteFile(PathOf("OLD.DBT"), Le32(2) + Zeros(508) + Gbk("旧备注") + "\x1A" + Zeros(100));
    DbfTable table(PathOf("old.dbf"));
    EXPECT_EQ(table.ReadRecord(0).AsString("BZ"), "旧备注");
}

// ---- damaged files ----

// One character field "A" of 5 and the records given.
std::string SmallTable(std::uint32_t statedRecords, const std::string& records) {
    // Header length 65 is 32 + 32 + 1 and record length 6 is the deletion mark and five
    // characters. The stated count is independent of the records given, so a test can make the two
    // disagree.
    return Header(0x03, 2001, 1, 1, statedRecords, 65, 6) + Descriptor("A", 'C', 5) + "\x0D" +
           records;
}

TEST_F(DbfTest, FileEndingEarlyGivesItsWholeRecordsOnly) {
    // The header states 3 records; the file holds two and a half, without an end mark.
    WriteFile(PathOf("short.dbf"), SmallTable(3, " one   two   th"));
    DbfTable table(PathOf("short.dbf"));
    // The header keeps the count it was given, while the table's own count follows from the bytes
    // present: 15 bytes hold two records of 6.
    EXPECT_EQ(table.Header().RecordCount, 3u);
    ASSERT_EQ(table.RecordCount(), 2u);
    EXPECT_EQ(table.ReadRecord(1).AsString("A"), "two");
    try {
        // The index counts from 0 but the message from 1, so index 2 is reported as record 3.
        table.ReadRecord(2);
        ADD_FAILURE() << "no error";
    } catch (const EDbfError& e) {
        EXPECT_NE(e.Message().find("record 3"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("header states 3"), std::string::npos) << e.Message();
    }
}

TEST_F(DbfTest, DamagedHeadersGiveClearErrors) {
    // A sound table that most cases spoil in one place. The header length is at offset 8, the
    // record length at 10, and the field descriptor runs from 32 to 63 with the terminator at 64.
    const std::string good = SmallTable(1, " hello\x1A");
    const struct {
        const char* what;
        std::function<std::string()> bytes;
        const char* message;
    } cases[] = {
        {"empty file", [] { return std::string(); }, "too short"},
        {"shorter than a header", [&] { return good.substr(0, 20); }, "too short"},
        {"header length beyond the file",
         [&] { return good.substr(0, 8) + Le16(0xFFFF) + good.substr(10); }, "beyond the end"},
        {"header length too small", [&] { return good.substr(0, 8) + Le16(20) + good.substr(10); },
         "too small"},
        {"record length 0", [&] { return good.substr(0, 10) + Le16(0) + good.substr(12); },
         "record length is 0"},
        {"descriptor without terminator",
         [&] { return good.substr(0, 64) + "X" + good.substr(65); }, "no terminator"},
        {"header cut inside a descriptor",
         [&] {
             // A header length of 80 ends 16 bytes into the second descriptor, which starts at 64,
             // so no terminator is found inside the header.
             return good.substr(0, 8) + Le16(80) + good.substr(10, 54) + Descriptor("B", 'C', 1) +
                    " hello";
         },
         "no terminator"},
        {"no fields", [&] { return good.substr(0, 32) + "\x0D" + Zeros(32) + " hello"; },
         "no fields"},
        {"field of length 0",
         [&] { return good.substr(0, 32) + Descriptor("A", 'C', 0) + "\x0D hello"; }, "length 0"},
        {"fields longer than the record",
         [&] { return good.substr(0, 32) + Descriptor("A", 'N', 9) + "\x0D hello"; },
         "more than the record length"},
        {"field name that is no GBK",
         [&] { return good.substr(0, 32) + Descriptor("\xFF\xFF", 'C', 5) + "\x0D hello"; },
         "no GBK"},
    };
    for (const auto& c : cases) {
        // Overwrites the same file for each case; WriteFile truncates it, so nothing of the
        // previous case remains.
        WriteFile(PathOf("bad.dbf"), c.bytes());
        try {
            DbfTable table(PathOf("bad.dbf"));
            ADD_FAILURE() << c.what << ": opened";
        } catch (const EDbfError& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos)
                << c.what << ": " << e.Message();
            EXPECT_NE(e.Message().find("bad.dbf"), std::string::npos) << c.what;
        }
    }
}

TEST_F(DbfTest, HugeStatedSizesAllocateNothing) {
    // A record count of 4 billion over a file without records, and a memo whose stated length
    // is 4 GB: neither is taken at its word.
    WriteFile(PathOf("huge.dbf"), SmallTable(0xFFFFFFFF, "\x1A"));
    // The number of records comes from the file's size, so the stated count leads to no loop or
    // allocation.
    EXPECT_EQ(DbfTable(PathOf("huge.dbf")).RecordCount(), 0u);

    WriteFile(PathOf("memo.dbf"), Header(0xF5, 2001, 1, 1, 2, 65, 11) + Descriptor("BZ", 'M', 10) +
                                      "\x0D " + PadLeft("8", 10) + " " + PadLeft("900", 10));
    WriteFile(PathOf("memo.fpt"),
              Be32(9) + Zeros(2) + Be16(64) + Zeros(504) + Be32(1) + Be32(0xFFFFFFFF) + "abc");
    // Opening succeeds, since memo texts are read on demand. Block 8 exists but its length runs
    // past the three bytes there; block 900 would start at byte 57600 of a file of 523.
    DbfTable table(PathOf("memo.dbf"));
    EXPECT_THROW(table.ReadRecord(0).AsString("BZ"), EDbfError);  // runs beyond the end
    EXPECT_THROW(table.ReadRecord(1).AsString("BZ"), EDbfError);  // block beyond the end
}

TEST_F(DbfTest, ValuesThatDoNotReadNameFileFieldAndRecord) {
    const std::string bytes = Header(0x03, 2001, 1, 1, 1, 32 + 5 * 32 + 1, 1 + 4 + 5 + 8 + 1 + 10) +
                              Descriptor("MC", 'C', 4) + Descriptor("JE", 'N', 5) +
                              Descriptor("RQ", 'D', 8) + Descriptor("YX", 'L', 1) +
                              Descriptor("BZ", 'M', 10) + "\x0D" + " " + "a\xFF\xFF " + "  12a" +
                              "20011301" + "X" + PadLeft("5", 10) + "\x1A";
    WriteFile(PathOf("values.dbf"), bytes);
    // The table opens although the values are bad and there is no memo file; errors come when a
    // value is read.
    DbfTable table(PathOf("values.dbf"));
    auto r = table.ReadRecord(0);
    // The first five read a field in its own type and fail on the content. The last two ask for a
    // type the field does not have.
    const struct {
        const char* what;
        std::function<void()> read;
        const char* field;
    } cases[] = {
        {"text that is no GBK", [&] { r.AsString("MC"); }, "field MC, record 1"},
        {"number", [&] { r.AsFloat("JE"); }, "field JE, record 1"},
        {"date", [&] { r.AsDate("RQ"); }, "field RQ, record 1"},
        {"logical", [&] { r.AsBoolean("YX"); }, "field YX, record 1"},
        {"memo without its file", [&] { r.AsString("BZ"); }, "field BZ, record 1"},
        {"number of a date field", [&] { r.AsFloat("RQ"); }, "field RQ"},
        {"date of a character field", [&] { r.AsDate("MC"); }, "field MC"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EDbfError& e) {
            EXPECT_NE(e.Message().find(c.field), std::string::npos)
                << c.what << ": " << e.Message();
            EXPECT_NE(e.Message().find("values.dbf"), std::string::npos) << c.what;
        }
    }
    // The bytes are still there for whoever needs them.
    EXPECT_EQ(r.Raw("MC"), "a\xFF\xFF ");
    // A numeric field read as text is trimmed but not parsed, so the bad number can still be
    // shown.
    EXPECT_EQ(r.AsString("JE"), "12a");
}

TEST_F(DbfTest, MissingTableOrFolderIsAnError) {
    EXPECT_THROW(DbfTable(PathOf("none.dbf")), EDbfError);
    // A folder bearing a table's name exists as a path, so a check for existence would not be
    // enough to refuse it.
    fs::create_directory(PathOf("folder.dbf"));
    EXPECT_THROW(DbfTable(PathOf("folder.dbf")), EDbfError);
}

}  // namespace
