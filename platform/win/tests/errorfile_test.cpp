/*
 * Checks what AppendErrorFile writes by reading the file back as raw bytes and comparing them with
 * the expected GBK text, CR LF line ends and date line. The fixture builds on a temporary folder
 * and holds a fixed clock, which makes the date line a constant. Further tests cover appending,
 * permission bits, several processes writing at once and a path that cannot be opened.
 */
#include "platform/win/errorfile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "testsupport/clock.h"
#include "testsupport/tempfolder.h"

namespace {

// Day 37250 counted from 1899-12-30 is 2001-12-25, and 65109 of 86400 seconds is 18:05:09.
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
        // Each case needs a fresh file, because a record is added to what is already there.
        std::remove(base::paths::ErrorFile().c_str());
        ASSERT_TRUE(win::AppendErrorFile(c.text, c.remark)) << c.what;
        EXPECT_EQ(ErrorFileBytes(), c.expected + DateLine) << c.what;
    }
}

TEST_F(ErrorFileTest, RecordsAreAppended) {
    ASSERT_TRUE(win::AppendErrorFile("first"));
    // TDateTime counts in days, so adding 1 moves only the date.
    clock.Set(Christmas2001Evening + 1);
    ASSERT_TRUE(win::AppendErrorFile("second"));
    EXPECT_EQ(ErrorFileBytes(), "first\r\n" + DateLine + "second\r\n2001-12-26 18:05:09\r\n");
}

TEST_F(ErrorFileTest, TheFileIsTheUsersAloneAndOneProgramWritesAtATime) {
    // A file left writable by others is closed to them; a new one is made for the user only.
    base::paths::EnsureFolder(TempPath() + "/state/");
    std::ofstream(base::paths::ErrorFile()) << "old\r\n";
    // Set by chmod because the umask may take bits from the mode a file is created with.
    chmod(base::paths::ErrorFile().c_str(), 0666);
    ASSERT_TRUE(win::AppendErrorFile("x"));
    struct stat status {};
    ASSERT_EQ(stat(base::paths::ErrorFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    // The next writes must create the file anew, or the 0600 check below would see the old file's
    // mode.
    std::remove(base::paths::ErrorFile().c_str());

    // Four programs at once, each appending long records: every record arrives whole.
    const std::string line(4000, 'z');
    constexpr int Programs = 4, Records = 50;
    std::vector<pid_t> children;
    for (int p = 0; p < Programs; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int r = 0; r < Records; ++r)
                win::AppendErrorFile(std::string(1, static_cast<char>('a' + p)) + line);
            // _exit keeps the child from running the parent's exit handlers and from returning
            // into the test fixture.
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) waitpid(child, nullptr, 0);
    ASSERT_EQ(stat(base::paths::ErrorFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const std::string bytes = ErrorFileBytes();
    std::size_t at = 0;
    int records = 0;
    while (at < bytes.size()) {
        // 4001 bytes in lines of 255: the first byte names the program, the rest are all z.
        std::string text;
        // 4001 is 15 times 255 plus 176, hence 16 lines for each record.
        for (int l = 0; l < 16; ++l) {
            const std::size_t end = bytes.find("\r\n", at);
            ASSERT_NE(end, std::string::npos);
            text += bytes.substr(at, end - at);
            at = end + 2;
        }
        ASSERT_EQ(text.size(), 4001u) << "record " << records;
        EXPECT_EQ(text.substr(1), line) << "record " << records;
        EXPECT_EQ(bytes.substr(at, DateLine.size()), DateLine);
        at += DateLine.size();
        ++records;
    }
    EXPECT_EQ(records, Programs * Records);
}

TEST_F(ErrorFileTest, FileThatCannotBeOpenedWritesNothing) {
    const std::string blocker = TempPath() + "/blocker";
    std::ofstream(blocker) << "a file, not a folder";
    // The path leads through a regular file, so no folder can be made there, whatever rights the
    // user has.
    setenv(base::paths::ErrorFileVariable, (blocker + "/TavoErr.txt").c_str(), 1);
    EXPECT_FALSE(win::AppendErrorFile("lost"));
}

}  // namespace
