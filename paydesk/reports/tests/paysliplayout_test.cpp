// The pay-slip layout record: its bytes where the layout says, the round trip through the
// file, damaged files refused with a message and a failed write reported.

#include "paydesk/reports/paysliplayout.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/base/gbk.h"
#include "testsupport/tempfolder.h"

namespace paydesk::reports {
namespace {

using ::testing::HasSubstr;

// Differs from the print defaults in several places, such as font size 10 against 8, so a load
// that fell back to the defaults could not equal it. Slots 0 and 39 of the sealed items pin down
// both ends of that array.
TPaySlipLayout Sample() {
    TPaySlipLayout l;
    ApplyPaySlipDefaults(l);
    l.Style = 1;
    l.PrintCutLine = true;
    l.ItemFontSize = 10;
    l.LabelWidth = 180.5;
    l.LabelHeight = 60;
    l.OuterItemsTop = 4.25;
    l.Title = "职工工资条（保密）";
    l.IconFile = "/srv/icons/seal.bmp";
    l.SealedFontSize = 9;
    l.SealedHeight = 30;
    l.SealedLeft = 10;
    l.SealedTop = 12;
    l.SealedOuterFrame = true;
    l.SlipSpacing = 5;
    l.PageByDepartment = 'Y';
    l.ColumnWidthMode = 'N';
    l.SealedItems[0] = "基本工资";
    l.SealedItems[39] = "实发合计";
    l.OuterItems[0] = "职员姓名";
    l.OuterItems[1] = "部门名称";
    return l;
}

// Replaces the file with exactly these bytes; binary mode keeps them untranslated. The stream is a
// temporary, so it is flushed and closed when the statement ends and the next load sees the whole
// content.
void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PaySlipLayoutTest : public ::testing::Test {
protected:
    // Must stay declared before file_, whose initializer uses the folder's path.
    // PaySlipLayoutFileName also leaves the user's folder in place, which the writes in these
    // tests depend on.
    testsupport::TempFolder folder_;
    std::string file_ = PaySlipLayoutFileName(folder_.Path() + "/Print", "zw0001");
};

TEST_F(PaySlipLayoutTest, TheRecordsBytesStandWhereTheLayoutSays) {
    std::string b = EncodePaySlipLayout(Sample());
    ASSERT_EQ(b.size(), 2888u);
    EXPECT_EQ(b[0], 1);                 // Style
    // The explicit length is needed because the expected bytes include a zero, at which a plain
    // literal would end.
    EXPECT_EQ(b.substr(4, 4), std::string("\1\1\1\0", 4));
    EXPECT_EQ(b[8], 10);                // ItemFontSize
    std::string title = base::Utf8ToGbk("职工工资条（保密）");
    // Texts are stored as a length byte followed by GBK bytes. The nine characters of this title
    // make 18, the count held at offset 48.
    EXPECT_EQ(static_cast<unsigned char>(b[48]), title.size());
    EXPECT_EQ(b.substr(49, title.size()), title);
    EXPECT_EQ(b[212], 9);               // SealedFontSize
    EXPECT_EQ(b[240], 1);
    EXPECT_EQ(b[345], 'Y');
    EXPECT_EQ(b[346], 'N');
    EXPECT_EQ(b.substr(426, 9), "\x08" + base::Utf8ToGbk("基本工资"));
    // An item slot takes 41 bytes, a length byte and 40 for the text. Slot 39 starts at 426 + 39 *
    // 41 = 2025 and ends where the outer items begin, at 2066.
    EXPECT_EQ(b.substr(426 + 39 * 41, 9), "\x08" + base::Utf8ToGbk("实发合计"));
    EXPECT_EQ(b.substr(2066 + 41, 9), "\x08" + base::Utf8ToGbk("部门名称"));
    // 180.5 as a little-endian double: 0x4066900000000000.
    EXPECT_EQ(b.substr(16, 8), std::string("\0\0\0\0\0\x90\x66\x40", 8));
}

TEST_F(PaySlipLayoutTest, RoundTripAndDefaults) {
    EXPECT_THAT(file_, HasSubstr("/Print/zw0001/GZTConfig.Tavo"));
    EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() + "/Print/zw0001"));
    TPaySlipLayout read;
    std::string message;
    ASSERT_TRUE(LoadPaySlipLayout(file_, read, message));  // no file: the print defaults
    EXPECT_EQ(read.Style, 0);
    EXPECT_TRUE(read.AutoWrap && read.PrintBorder && !read.PrintCutLine);
    EXPECT_EQ(read.ItemFontSize, 8);
    EXPECT_EQ(read.SlipSpacing, 0);

    ASSERT_EQ(SavePaySlipLayout(file_, Sample()), "");
    EXPECT_EQ(std::filesystem::file_size(file_), 2888u);
    ASSERT_TRUE(LoadPaySlipLayout(file_, read, message)) << message;
    // Compares the whole record, so a field that is left out of the encoding or decoding shows up
    // here when Sample gives it a value of its own.
    EXPECT_EQ(read, Sample());

    // A title beyond 80 bytes is cut there, never inside a character.
    TPaySlipLayout longer = Sample();
    // The first Chinese character takes two GBK bytes and would fill bytes 80 and 81, so it is
    // dropped whole and 79 bytes remain.
    longer.Title = std::string(79, 'x') + "工资";
    ASSERT_EQ(SavePaySlipLayout(file_, longer), "");
    ASSERT_TRUE(LoadPaySlipLayout(file_, read, message));
    EXPECT_EQ(read.Title, std::string(79, 'x'));
}

TEST_F(PaySlipLayoutTest, DamagedFilesAreRefusedWithAMessage) {
    const std::string good = EncodePaySlipLayout(Sample());
    // Overwrites bytes in place and keeps the length at 2888, so such a case is refused for its
    // value and not for its size. Values with zero bytes are passed with an explicit length.
    auto with = [&](std::size_t at, std::string bytes) {
        std::string b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // Each case breaks one thing. The two length cases go one past the limit: 0x51 is 81 for a
    // title of at most 80 bytes, 0x29 is 41 for an item of at most 40. The negative spacing is
    // -1.0 as a little-endian double.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"short", good.substr(0, 2887)},
        {"long", good + "x"},
        {"style", with(0, std::string("\7\0\0\0", 4))},
        {"flag", with(5, "\2")},
        {"font", with(8, std::string("\0\0\0\0", 4))},
        {"length", with(16, std::string("\0\0\0\0\0\0\xf8\x7f", 8))},  // NaN
        {"negative spacing", with(248, std::string("\0\0\0\0\0\0\xf0\xbf", 8))},
        {"mark", with(345, "X")},
        {"title length", with(48, "\x51")},
        {"item length", with(2066, "\x29")},
    };
    for (const Case& c : cases) {
        WriteBytes(file_, c.bytes);
        TPaySlipLayout read;
        read.SlipSpacing = 3;  // what an earlier file left
        std::string message;
        EXPECT_FALSE(LoadPaySlipLayout(file_, read, message)) << c.what;
        EXPECT_THAT(message, HasSubstr("已损坏")) << c.what;
        EXPECT_THAT(message, HasSubstr(file_)) << c.what;
        EXPECT_EQ(read.ItemFontSize, 8) << c.what;  // the defaults, nothing of the damaged file
        // A refused load sets the print defaults but leaves the spacing alone: 3 is the caller's
        // value, where the damaged record held 5 in most cases.
        EXPECT_EQ(read.SlipSpacing, 3) << c.what;
        EXPECT_EQ(read.Style, 0) << c.what;
    }
}

TEST_F(PaySlipLayoutTest, AFailedWriteIsReported) {
    // A folder standing under the file's name makes the write fail whatever rights the test runs
    // with. The second attempt below fails because its parent folder does not exist.
    std::filesystem::create_directories(file_ + ".d");
    std::string message = SavePaySlipLayout(file_ + ".d", Sample());
    EXPECT_THAT(message, HasSubstr("不能写入"));
    EXPECT_EQ(SavePaySlipLayout(folder_.Path() + "/missing/folder/GZTConfig.Tavo", Sample()).empty(),
              false);
}

}  // namespace
}  // namespace paydesk::reports
