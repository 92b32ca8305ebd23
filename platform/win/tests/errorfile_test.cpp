#include "platform/win/errorfile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "testsupport/clock.h"
#include "testsupport/tempfolder.h"

namespace {

constexpr base::TDateTime Christmas2001Evening = 37250 + (18 * 3600 + 5 * 60 + 9) / 86400.0;
const std::string DateLine = "2001-12-25 18:05:09\r\n";

std::string ErrorFileBytes() {
    std::ifstream in(base::paths::ErrorFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ErrorFileTest : public testsupport::TempFolderTest {
protected:
    testsupport::FixedClock clock{Christmas2001Evening};
};

TEST_F(ErrorFileTest, RecordIsTheTextInLinesThenTheDate) {
    const std::string a255(255, 'a'), b255(255, 'b');
    const struct {
        const char* what;
        std::string text;
        std::string remark;
        std::string expected;  // GBK
    } cases[] = {
        {"three lines", "one\r\ntwo\r\nthree", "", "one\r\ntwo\r\nthree\r\n"},
        {"line feed at the end", "one\n", "", "one\r\n\r\n"},
        {"empty text", "", "", "\r\n"},
        {"long line", a255 + b255 + std::string(90, 'c'), "",
         a255 + "\r\n" + b255 + "\r\n" + std::string(90, 'c') + "\r\n"},
        {"double-byte character at the limit", std::string(254, 'a') + "资料", "",
         std::string(254, 'a') + base::Utf8ToGbk("资") + "\r\n" + base::Utf8ToGbk("料") + "\r\n"},
        {"Chinese text and remark", "对不起，连接失败。", "  备注  ",
         base::Utf8ToGbk("对不起，连接失败。\r\n  备注  \r\n")},
        {"blank remark", "x", " \t", "x\r\n"},
        {"long remark", "x", std::string(300, 'r'), "x\r\n" + std::string(256, 'r') + "\r\n"},
        {"character GBK lacks", "emoji \xF0\x9F\x98\x80 here", "", "emoji ? here\r\n"},
    };
    for (const auto& c : cases) {
        std::remove(base::paths::ErrorFile().c_str());
        ASSERT_TRUE(win::AppendErrorFile(c.text, c.remark)) << c.what;
        EXPECT_EQ(ErrorFileBytes(), c.expected + DateLine) << c.what;
    }
}

TEST_F(ErrorFileTest, RecordsAreAppended) {
    ASSERT_TRUE(win::AppendErrorFile("first"));
    clock.Set(Christmas2001Evening + 1);
    ASSERT_TRUE(win::AppendErrorFile("second"));
    EXPECT_EQ(ErrorFileBytes(), "first\r\n" + DateLine + "second\r\n2001-12-26 18:05:09\r\n");
}

TEST_F(ErrorFileTest, FileThatCannotBeOpenedWritesNothing) {
    const std::string blocker = TempPath() + "/blocker";
    std::ofstream(blocker) << "a file, not a folder";
    setenv(base::paths::ErrorFileVariable, (blocker + "/TavoErr.txt").c_str(), 1);
    EXPECT_FALSE(win::AppendErrorFile("lost"));
}

}  // namespace
