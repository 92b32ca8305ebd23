// The pay-out file a bank reads, checked byte for byte against files written out by hand here:
// the GBK texts stand as their bytes, the padding and the line ends are spelt out.

#include "paydesk/bank/payoutfile.h"

#include <sys/stat.h>

#include <filesystem>

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "platform/base/clock.h"
#include "testsupport/clock.h"
#include "testsupport/tempfolder.h"

namespace paydesk::bank {
namespace {

// GBK bytes of the names used below.
const std::string Zhang = "\xD5\xC5\xC8\xFD";                    // 张三
// Six bytes: what is left of the four-character name 欧阳小明 in the name item's width.
const std::string OuYangXiao = "\xC5\xB7\xD1\xF4\xD0\xA1";       // 欧阳小
const std::string Account = "\xB8\xF6\xC8\xCB\xD5\xCB\xBA\xC5";  // 个人账号
const std::string Name = "\xD0\xD5\xC3\xFB";                     // 姓名
const std::string NetPay = "\xCA\xB5\xB7\xA2\xBA\xCF\xBC\xC6";   // 实发合计
const std::string Service = "\xB9\xA4\xC1\xE4";                  // 工龄
const std::string PayDate = "\xB7\xA2\xB7\xC5\xCA\xB1\xBC\xE4";  // 发放时间
const std::string Total = "\xBA\xCF\xBC\xC6";                    // 合计
const std::string Person = "\xC8\xCB";                           // 人
// The two blanks inside bring the title to six bytes, the same as a row number such as 000001, so
// the column lines up.
const std::string NumberTitle = "\xB1\xE0  \xBA\xC5";            // 编  号
const std::string WideComma = "\xA3\xAC";                        // ，
const std::string CrLf = "\r\n";

TPayoutItem AccountItem() {
    return {"grzh", "个人账号", 'C', 12, 0, "", "", "空格在后"};
}
TPayoutItem NameItem() {
    return {"xm", "姓名", 'C', 6, 0, "", "", "空格在后"};
}
// Ten bytes with zeros in front: 3456.785 is written as 0003456.79.
TPayoutItem NetPayItem() {
    return {"sfhj", "实发合计", 'N', 10, 2, "", "", "零在前"};
}

// The values must stand in the order of the file's items, since they carry no field names.
TPayoutRow Row(std::string number, std::string employee,
               std::vector<std::optional<std::string>> values) {
    return {std::move(number), std::move(employee), std::move(values)};
}

// Two employees over five items of every type, with the row numbers and the total line first.
TPayoutFile FixedWidthFile() {
    TPayoutFile file;
    file.Settings.Kind = TPayoutFileKind::FixedWidth;
    file.Items = {AccountItem(),
                  NameItem(),
                  NetPayItem(),
                  {"gl", "工龄", 'I', 3, 0, "", "Y", "空格在前"},
                  {"ffrq", "发放时间", 'D', 6, 0, "", "", "零在后"}};
    // The first row fits everywhere. The second holds the awkward values: an account with a blank
    // in front, a name that is too long, a negative amount, and a missing integer and date.
    file.Rows = {Row("000001", "0001 张三", {"6222001", "张三", "3456.785", "12", "20011225"}),
                 Row("000002", "0002 欧阳小明",
                     {" 6222002", "欧阳小明", "-7.5", std::nullopt, std::nullopt})};
    file.TotalLine = "合计:2人 3449.29";
    file.Options.OutputNumbers = true;
    file.Options.TwoDigitYear = true;
    return file;
}

TEST(PayoutText, FixedWidthFileLinesUpEveryFieldInItsWidth) {
    // The title 工龄 takes four bytes in a width of 3 and is not cut, unlike a text value. The
    // missing date becomes six zeros, because its padding is zeros behind and there is no text to
    // fill.
    const std::string expected =
        Total + ":2" + Person + " 3449.29" + CrLf +
        // Titles right-aligned in their widths with the pad character; wider ones stand whole.
        NumberTitle + "    " + Account + "  " + Name + "  " + NetPay + Service + PayDate + CrLf +
        "000001" + "6222001     " + Zhang + "  " + "0003456.79" + "12Y" + "011225" + CrLf +
        // A name cut to six bytes; zeros before a minus sign; an empty integer keeps its text.
        "000002" + " 6222002    " + OuYangXiao + "00000-7.50" + "  Y" + "000000" + CrLf;
    EXPECT_EQ(PayoutText(FixedWidthFile()), expected);

    TPayoutFile last = FixedWidthFile();
    // The same file with the total line moved to the end and the number column switched off; the
    // title line then starts with the account item.
    last.Settings.TotalLineLast = true;
    last.Options.OutputNumbers = false;
    last.Options.TwoDigitYear = false;
    last.Rows.resize(1);
    // The four-digit year needs eight bytes; in the old width of 6 the date would be cut to
    // 200112.
    last.Items[4].Width = 8;
    EXPECT_EQ(PayoutText(last), "    " + Account + "  " + Name + "  " + NetPay + Service + PayDate +
                                    CrLf + "6222001     " + Zhang + "  " + "0003456.79" + "12Y" +
                                    "20011225" + CrLf + Total + ":2" + Person + " 3449.29" + CrLf);
}

// One numeric or text field alone in a fixed-width file: its data line.
TEST(PayoutText, FixedWidthFieldIsFormattedAndPaddedToItsWidth) {
    // Padding comes after formatting: 7.5 at two decimals is 7.50, and zeros behind make it
    // 7.5000. The half is rounded away from zero on both sides, 1.005 to 1.01 and -2.5 to -3. The
    // texts around a value lose their outer blanks, so $12.0元 takes seven of eight bytes.
    struct Case {
        TPayoutItem item;
        const char* value;
        std::string padChar;
        bool clearPoint;
        std::string line;
    } cases[] = {
        {{"sfhj", "n", 'N', 6, 2, "", "", "零在前"}, "7.5", " ", false, "007.50"},
        {{"sfhj", "n", 'N', 6, 2, "", "", "零在前"}, "7.5", " ", true, "000750"},
        {{"sfhj", "n", 'N', 8, 2, "", "", "空格在后"}, "7.5", " ", false, "7.50    "},
        {{"sfhj", "n", 'N', 6, 2, "", "", "零在后"}, "7.5", " ", false, "7.5000"},
        {{"sfhj", "n", 'N', 6, 2, "", "", "空格在前"}, "-7.5", " ", false, " -7.50"},
        {{"sfhj", "n", 'N', 6, 2, "", "", "空格在前"}, "1.005", " ", false, "  1.01"},
        {{"sfhj", "n", 'N', 6, 0, "", "", "空格在前"}, "-2.5", " ", false, "    -3"},
        {{"sfhj", "n", 'N', 8, 1, " $ ", " 元 ", "空格在前"},
         "12",
         " ",
         false,
         " $12.0" + std::string("\xD4\xAA")},
        {{"sfhj", "n", 'N', 6, 2, "", "", "其他"}, "7.5", " ", false, "7.50"},
        {{"sfhj", "n", 'N', 6, 2, "", "", ""}, "7.5", " ", false, "7.50"},
        // The full-width comma fills two bytes, a blank the odd one: never beyond the width.
        {{"sfhj", "n", 'N', 8, 2, "", "", "逗号在前"},
         "7.5",
         " ",
         false,
         WideComma + WideComma + "7.50"},
        {{"sfhj", "n", 'N', 7, 2, "", "", "逗号在前"}, "7.5", " ", false, WideComma + " 7.50"},
        {{"sfhj", "n", 'N', 7, 2, "", "", "逗号在后"}, "7.5", " ", false, "7.50" + WideComma + " "},
        {{"xm", "n", 'C', 5, 0, "", "", "空格在后"}, "张三丰", " ", false, Zhang + " "},
        {{"xm", "n", 'C', 4, 0, "[", "]", "空格在后"}, "ab", " ", false, "[ab]"},
        {{"xm", "n", 'C', 3, 0, "[", "]", "空格在后"}, "ab", " ", false, "[ab"},
        {{"grzh", "n", 'C', 4, 0, "", "", "零在前"}, "12", " ", false, "0012"},
    };
    for (const Case& c : cases) {
        TPayoutFile file;
        file.Settings.Kind = TPayoutFileKind::FixedWidth;
        // This character is for the title line; the data field is padded by its own padding name.
        file.Settings.PadChar = c.padChar;
        file.Items = {c.item};
        file.Rows = {Row("000001", "0001 张三", {c.value})};
        file.Options.ClearDecimalPoint = c.clearPoint;
        const std::string text = PayoutText(file);
        // There is no total line here, so the first line end closes the titles and the rest is the
        // single data line.
        const auto firstLine = text.find(CrLf) + 2;
        EXPECT_EQ(text.substr(firstLine), c.line + CrLf) << c.item.Padding << " " << c.value;
    }
}

TEST(PayoutText, TitlesArePaddedWithThePadCharacterWithinTheirWidth) {
    // No rows are added, so the text consists of the title line alone.
    TPayoutFile file;
    file.Settings.Kind = TPayoutFileKind::FixedWidth;
    // The title takes 8 of 11 bytes, leaving 3: three zeros, or one two-byte comma and a blank.
    // The item's own padding name, zeros in front, must not affect the title, which the second
    // check shows.
    file.Items = {{"sfhj", "实发合计", 'N', 11, 2, "", "", "零在前"}};
    file.Settings.PadChar = "0";
    EXPECT_EQ(PayoutText(file), "000" + NetPay + CrLf);
    file.Settings.PadChar = "，";
    EXPECT_EQ(PayoutText(file), WideComma + " " + NetPay + CrLf);
}

TEST(PayoutText, DelimitedFileQuotesAndSeparatesEveryFieldUnpadded) {
    TPayoutFile file;
    file.Settings.Kind = TPayoutFileKind::Delimited;
    file.Settings.Separator = ";";
    file.Settings.Quote = "'";
    file.Items = {AccountItem(), NameItem(), NetPayItem()};
    file.Rows = {Row("000001", "0001 张三", {"6222001", "张三", "3456.785"}),
                 Row("000002", "0002 欧阳小明", {"6222002", "欧阳小明", "7"})};
    file.TotalLine = "合计";  // delimited files carry no total line
    // An empty line separates the titles from the data. Widths still limit the values, so the long
    // name is cut to six bytes, but nothing is padded up to them.
    EXPECT_EQ(PayoutText(file), "'" + Account + "';'" + Name + "';'" + NetPay + "'" + CrLf + CrLf +
                                    "'6222001';'" + Zhang + "';'3456.79'" + CrLf + "'6222002';'" +
                                    OuYangXiao + "';'7.00'" + CrLf);

    // With an empty quote the fields stand bare. Removing the point turns 3456.785, rounded to
    // 3456.79, into 345679.
    file.Settings.Separator = "|";
    file.Settings.Quote = "";
    file.Options.OutputNumbers = true;
    file.Options.ClearDecimalPoint = true;
    file.Rows.resize(1);
    EXPECT_EQ(PayoutText(file), NumberTitle + "|" + Account + "|" + Name + "|" + NetPay + CrLf +
                                    CrLf + "000001|6222001|" + Zhang + "|345679" + CrLf);
}

// With no rows the titles are still written, and the total line too where the fixed-width kind has
// one.
TEST(PayoutText, EmptySelectionKeepsTheHeadLines) {
    TPayoutFile file = FixedWidthFile();
    file.Rows.clear();
    file.Options.OutputNumbers = false;
    EXPECT_EQ(PayoutText(file), Total + ":2" + Person + " 3449.29" + CrLf + "    " + Account +
                                    "  " + Name + "  " + NetPay + Service + PayDate + CrLf);
    // A total line made of blanks counts as none, so no empty line appears above the titles.
    file.TotalLine = "  ";
    EXPECT_EQ(PayoutText(file),
              "    " + Account + "  " + Name + "  " + NetPay + Service + PayDate + CrLf);

    // Separator and quote were not set, so the expected comma and double quote are the defaults of
    // the settings. The empty line after the titles stays even without data.
    file.Settings.Kind = TPayoutFileKind::Delimited;
    file.Items.resize(2);
    EXPECT_EQ(PayoutText(file), "\"" + Account + "\",\"" + Name + "\"" + CrLf + CrLf);
}

TEST(PayoutText, SelectionTheBankCannotBeGivenIsRefusedWithTheEmployeeAndItemNamed) {
    // The refusals must name what the operator has to correct. The minus sign counts, so -123.45
    // needs seven bytes. 7.50 alone would fit a width of 6 and fails with RMB in front. An account
    // of blanks is as bad as a missing one, and a character that GBK does not have is refused
    // instead of replaced.
    struct Case {
        TPayoutFileKind kind;
        TPayoutItem item;
        std::optional<std::string> value;
        const char* message;
    } cases[] = {
        {TPayoutFileKind::FixedWidth,
         {"sfhj", "实发合计", 'N', 4, 2, "", "", "零在前"},
         "123.45",
         "职员0002 李四的项目实发合计的值123.45超出字段长度4，银行代发文件没有输出。"},
        {TPayoutFileKind::Delimited,
         {"sfhj", "实发合计", 'N', 4, 2, "", "", ""},
         "123.45",
         "职员0002 李四的项目实发合计的值123.45超出字段长度4，银行代发文件没有输出。"},
        {TPayoutFileKind::FixedWidth,
         {"sfhj", "实发合计", 'N', 6, 2, "", "", "零在前"},
         "-123.45",
         "职员0002 李四的项目实发合计的值-123.45超出字段长度6，银行代发文件没有输出。"},
        {TPayoutFileKind::FixedWidth,
         {"sfhj", "实发合计", 'N', 6, 2, "RMB", "", ""},
         "7.5",
         "职员0002 李四的项目实发合计的值RMB7.50超出字段长度6，银行代发文件没有输出。"},
        {TPayoutFileKind::FixedWidth,
         {"gl", "工龄", 'I', 2, 0, "", "", ""},
         "123",
         "职员0002 李四的项目工龄的值123超出字段长度2，银行代发文件没有输出。"},
        {TPayoutFileKind::FixedWidth,
         {"sfhj", "实发合计", 'N', 8, 2, "", "", ""},
         "12a",
         "职员0002 李四的项目实发合计的值12a不是数字，银行代发文件没有输出。"},
        {TPayoutFileKind::FixedWidth,
         {"grzh", "个人账号", 'C', 12, 0, "", "", ""},
         std::nullopt,
         "职员0002 李四的个人账号为空，银行代发文件没有输出。"},
        {TPayoutFileKind::Delimited,
         {"GRZH ", "个人账号", 'C', 12, 0, "", "", ""},
         "   ",
         "职员0002 李四的个人账号为空，银行代发文件没有输出。"},
        {TPayoutFileKind::Delimited,
         {"bz", "备注", 'C', 8, 0, "", "", ""},
         "a\xF0\x9F\x98\x80",
         "职员0002 "
         "李四的项目备注的值a\xF0\x9F\x98\x80含有文件写不出的字符，银行代发文件没有输出。"},
        {TPayoutFileKind::None, NetPayItem(), "1", "请设置银行代发文件方式。"},
    };
    for (const Case& c : cases) {
        TPayoutFile file;
        file.Settings.Kind = c.kind;
        file.Items = {NameItem(), c.item};
        file.Rows = {Row("000001", "0001 张三", {"张三", "6222001"}),
                     Row("000002", "0002 李四", {"李四", c.value})};
        // The first employee has to pass, so that the message can name the second. A text item
        // gets a valid account; a number item gets no value, which skips the number and width
        // checks, where 6222001 would be too wide.
        file.Rows[0].Values[1] =
            c.item.Type == 'C' ? std::optional<std::string>("6222001") : std::nullopt;
        // A plain EXPECT_THROW would not show the message, which is compared in full here.
        try {
            PayoutText(file);
            ADD_FAILURE() << "not refused: " << c.message;
        } catch (const EPayoutFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Writes real files into a temporary folder and reads them back. The helpers build the table
// file's header from its parts, so the expected bytes do not come from the writer being tested.
class PayoutFileTest : public testsupport::TempFolderTest {
protected:
    std::string PathOf(const std::string& name) const { return TempPath() + "/" + name; }
    static std::string ReadFile(const std::string& path) {
        // Binary mode keeps the line ends and the closing 0x1A byte as they are on disk.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lowest byte first, as the table header stores its numbers: 161 in two bytes is A1 00.
    static std::string Le(std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    }
    static std::string Descriptor(const std::string& name, char type, int length, int decimals,
                                  std::uint32_t offset) {
        // A descriptor has 32 bytes: 11 for the name filled with zero bytes, 1 for the type, 4 for
        // the offset, 1 each for length and decimals, and 14 zero bytes. A name longer than 11
        // would make the fill length wrap.
        return name + std::string(11 - name.size(), '\0') + type + Le(offset, 4) +
               static_cast<char>(length) + static_cast<char>(decimals) + std::string(14, '\0');
    }
};

TEST_F(PayoutFileTest, TextFileHoldsTheBytesOfTheText) {
    const std::string path = PathOf("pay.txt");
    // With this mask a file created in the ordinary way would be readable by others, so the check
    // below depends on the writer narrowing the rights. The mask belongs to the whole process and
    // must be put back.
    const mode_t before = ::umask(022);
    WritePayoutFile(path, FixedWidthFile());
    ::umask(before);
    EXPECT_EQ(ReadFile(path), PayoutText(FixedWidthFile()));
    // The wages are the owner's to read alone.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(PayoutFileTest, TableFileTakesTheTextsOrElseTheBareValue) {
    // The header carries the day of writing, so the clock is fixed; 2001-12-25 appears there as
    // 101, 12, 25, with the year counted from 1900.
    testsupport::FixedClock clock(37250);  // 2001-12-25
    TPayoutFile file;
    file.Settings.Kind = TPayoutFileKind::Table;
    file.Items = {{"grzh", "个人账号", 'C', 12, 0, "No.", "", ""},
                  NameItem(),
                  {"sfhj", "实发合计", 'N', 10, 2, "$", "", ""},
                  {"ffrq", "发放时间", 'D', 8, 0, "", "", ""}};
    // The columns have their own widths, apart from the items: the account item allows 12 bytes,
    // its column 10, which No.6222001 fills exactly.
    file.Columns = {{'C', 10, 0}, {'C', 6, 0}, {'N', 10, 2}, {'D', 8, 0}};
    file.Rows = {
        Row("000001", "0001 张三", {"6222001", "张三", "3456.5", "20011225"}),
        Row("000002", "0002 欧阳小明", {"6222002", "欧阳小明", std::nullopt, std::nullopt})};
    file.Options.TwoDigitYear = false;
    const std::string path = PathOf("pay.dbf");
    WritePayoutFile(path, file);

    // The header is 32 + 4 * 32 + 1 = 161 bytes and a record 1 + 10 + 6 + 10 + 8 = 35. The extra
    // byte is the deletion mark, a blank for a live record, so the field offsets start at 1 and go
    // on to 11, 17 and 27. Missing amounts and dates are filled with blanks.
    const std::string expected =
        std::string{'\x03', 101, 12, 25} + Le(2, 4) + Le(32 + 4 * 32 + 1, 2) +
        Le(1 + 10 + 6 + 10 + 8, 2) + std::string(17, '\0') + '\x7A' + std::string(2, '\0') +  //
        Descriptor("GRZH", 'C', 10, 0, 1) + Descriptor("XM", 'C', 6, 0, 11) +
        Descriptor("SFHJ", 'N', 10, 2, 17) + Descriptor("FFRQ", 'D', 8, 0, 27) + "\x0D" +
        // "$3456.5" is no number: the amount goes in bare.
        " " + "No.6222001" + Zhang + "  " + "   3456.50" + "20011225" +  //
        " " + "No.6222002" + OuYangXiao + "          " + "        " + "\x1A";
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(PayoutFileTest, EveryKindOfFileIsItsOwnersAloneEvenWhenItReplacesAnOpenFile) {
    TPayoutFile table;
    table.Settings.Kind = TPayoutFileKind::Table;
    table.Items = {NameItem(), {"sfhj", "实发合计", 'N', 10, 2, "", "", ""}};
    table.Columns = {{'C', 6, 0}, {'N', 10, 2}};
    table.Rows = {Row("000001", "0001 张三", {"张三", "3456.5"})};
    // The rows and items of the fixed-width example serve for the delimited kind too; just the
    // kind changes.
    TPayoutFile delimited = FixedWidthFile();
    delimited.Settings.Kind = TPayoutFileKind::Delimited;
    const struct {
        const char* name;
        TPayoutFile file;
    } cases[] = {{"pay.txt", FixedWidthFile()}, {"pay.csv", delimited}, {"pay.dbf", table}};
    // A mask of 0 takes no rights away, so the owner-only result must come from the writer itself.
    const mode_t before = ::umask(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(c.name);
        // A file of that name left readable by all from an earlier pay-out.
        std::ofstream(path) << "old";
        // Opens the old file to everybody. A writer that merely truncated it would keep these
        // rights, and the check after the write would fail.
        std::filesystem::permissions(path, std::filesystem::perms::all);
        WritePayoutFile(path, c.file);
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // Guards against a write that changes the rights but leaves the old content in place.
        EXPECT_NE(ReadFile(path), "old");
    }
    ::umask(before);
}

TEST_F(PayoutFileTest, RefusedSelectionLeavesNoFile) {
    TPayoutFile file;
    file.Settings.Kind = TPayoutFileKind::Table;
    file.Items = {NameItem(), {"sfhj", "实发合计", 'N', 6, 2, "", "", ""}};
    file.Columns = {{'C', 6, 0}, {'N', 6, 2}};
    // 12345.6 becomes 12345.60, eight bytes for a width of 6, so the row is refused.
    file.Rows = {Row("000001", "0001 张三", {"张三", "12345.6"})};
    const std::string path = PathOf("pay.dbf");
    EXPECT_THROW(WritePayoutFile(path, file), EPayoutFileError);
    // Opening for reading fails when there is no such file: the refusal must not leave even an
    // empty or half-written one that could be taken for a pay-out.
    EXPECT_FALSE(std::ifstream(path).good());

    // The same rows as a text file, under another name, since the table and text kinds both have
    // to refuse before a file is left behind.
    file.Settings.Kind = TPayoutFileKind::FixedWidth;
    EXPECT_THROW(WritePayoutFile(PathOf("pay.txt"), file), EPayoutFileError);
    EXPECT_FALSE(std::ifstream(PathOf("pay.txt")).good());
}

}  // namespace
}  // namespace paydesk::bank
