/*
 * Checks the process functions in two ways. The tests of RunProcess, RunProcessFor and
 * StartProcess run real programs and look at exit codes, marker files and elapsed time. The tests
 * of WinExec and ShellOpen put RecordedStarts in place of the real starter, so they compare the
 * program and arguments that would have been started. SplitCommandLine is tested on its own with a
 * table of lines and words.
 */
#include "platform/win/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/win/shell.h"
#include "testsupport/tempfolder.h"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

// Records what would be started instead of starting it.
class RecordedStarts {
public:
    struct Start {
        std::string program;
        std::vector<std::string> args;
    };
    // The given result is what every recorded start reports back to the code under test.
    explicit RecordedStarts(bool result = true) {
        win::SetProcessStarterForTesting(
            [this, result](const std::string& program, const std::vector<std::string>& args) {
                starts.push_back({program, args});
                return result;
            });
    }
    // The installed lambda holds this object's address, so the hook must be gone before the object
    // is.
    ~RecordedStarts() { win::SetProcessStarterForTesting(nullptr); }
    std::vector<Start> starts;
};

class ProcessTest : public testsupport::TempFolderTest {};

TEST_F(ProcessTest, RunProcessReturnsTheExitCode) {
    EXPECT_EQ(win::RunProcess("true"), 0);
    EXPECT_EQ(win::RunProcess("sh", {"-c", "exit 7"}), 7);
    // The shell ends itself by signal 15, and a death by signal is reported as 128 plus its
    // number, here 143.
    EXPECT_EQ(win::RunProcess("sh", {"-c", "kill -TERM $$"}), 128 + 15);
    // A program that cannot start gives no value at all, which keeps it apart from every exit
    // code.
    EXPECT_EQ(win::RunProcess(TempPath() + "/no-such-program"), std::nullopt);
    EXPECT_EQ(win::RunProcess(""), std::nullopt);
}

TEST_F(ProcessTest, ArgumentsAreNeverShellText) {
    // A shell would run "false" after the semicolon, and touch the marker inside $(...).
    const std::string marker = TempPath() + "/injected";
    EXPECT_EQ(win::RunProcess("test", {"a; false", "=", "a; false"}), 0);
    EXPECT_EQ(win::RunProcess("test", {"-n", "$(touch " + marker + ")"}), 0);
    // 1 is the answer of `test` for unequal strings: the backquoted text was compared with "x" and
    // not run.
    EXPECT_EQ(win::RunProcess("test", {"`touch " + marker + "`", "=", "x"}), 1);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(ProcessTest, StartProcessDoesNotWait) {
    EXPECT_FALSE(win::StartProcess(TempPath() + "/no-such-program"));
    // The program waits (at most ten seconds) for a gate that the test opens only after
    // StartProcess has returned, and then leaves its marker.
    const std::string gate = TempPath() + "/gate";
    const std::string marker = TempPath() + "/started";
    // After the script, `sh -c` takes the gate as $0 and the marker as $1, so the paths need no
    // quoting inside the script text. 200 rounds of 0.05 seconds make the ten-second limit.
    ASSERT_TRUE(win::StartProcess(
        "sh", {"-c",
               "i=0; while [ ! -e \"$0\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done; "
               "touch \"$1\"",
               gate, marker}));
    EXPECT_FALSE(fs::exists(marker));
    std::ofstream(gate).put('x');
    // Polls for up to 20 seconds (400 times 50 ms), longer than the program's own wait.
    for (int i = 0; i < 400 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(marker));
}

TEST(SplitCommandLine, WordsAsWindowsCommandLinesHaveThem) {
    using W = std::vector<std::string>;
    // Quotes may open and close inside a word, so a"b c"d is the one word "ab cd", and an empty
    // pair gives an empty word. A backslash is kept as it is except before a quote, where it makes
    // the quote literal. Semicolons, pipes and dollar signs are ordinary characters.
    const struct {
        const char* line;
        W words;
    } cases[] = {
        {"calc.exe", {"calc.exe"}},
        {"  notepad   a.txt\tb.txt ", {"notepad", "a.txt", "b.txt"}},
        {R"("C:\Program Files\Tavo\gl.exe" /s "two words")",
         {R"(C:\Program Files\Tavo\gl.exe)", "/s", "two words"}},
        {R"(x say\"hi\" a"b c"d)", {"x", "say\"hi\"", "ab cd"}},
        {R"(x "" y)", {"x", "", "y"}},
        {"x;rm -rf $HOME|cat", {"x;rm", "-rf", "$HOME|cat"}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(win::SplitCommandLine(c.line), c.words) << c.line;
}

TEST_F(ProcessTest, WinExecMapsTheProgramAndPassesTheRestAsArguments) {
    RecordedStarts recorded;
    EXPECT_TRUE(win::WinExec(R"("D:\Tools\My Calc.exe" /a "b c")"));
    EXPECT_TRUE(win::WinExec("gedit notes.txt"));
    EXPECT_FALSE(win::WinExec("  "));
    // The blank command line was refused before it reached the starter, so two starts are recorded
    // for three calls.
    ASSERT_EQ(recorded.starts.size(), 2u);
    EXPECT_EQ(recorded.starts[0].program, TempPath() + "/data/drives/d/Tools/My Calc.exe");
    EXPECT_EQ(recorded.starts[0].args, (std::vector<std::string>{"/a", "b c"}));
    EXPECT_EQ(recorded.starts[1].program, "gedit");
    EXPECT_EQ(recorded.starts[1].args, std::vector<std::string>{"notes.txt"});
}

TEST(ShellOpen, HandsTheTargetToTheDesktopOpenerAsOneArgument) {
    RecordedStarts recorded;
    const std::string tricky = "http://example.com/a b?q=1&r=$(id);x";
    EXPECT_TRUE(win::ShellOpen(tricky));
    EXPECT_TRUE(win::ShellOpen("--version"));
    EXPECT_FALSE(win::ShellOpen(""));
    ASSERT_EQ(recorded.starts.size(), 2u);
    EXPECT_EQ(recorded.starts[0].program, "xdg-open");
    EXPECT_EQ(recorded.starts[0].args, std::vector<std::string>{tricky});
    EXPECT_EQ(recorded.starts[1].args, std::vector<std::string>{"./--version"});
}

TEST(ShellOpen, ReportsAnOpenerThatDoesNotStart) {
    RecordedStarts recorded(false);
    EXPECT_FALSE(win::ShellOpen("mailto:office@example.com"));
}

}  // namespace

// ProcessTest stays visible here although its unnamed namespace has closed.
TEST_F(ProcessTest, RunProcessForTellsAnEndAFailureToStartAndATimeout) {
    const win::TRunOutcome ended = win::RunProcessFor("sh", {"-c", "exit 3"}, 5s);
    EXPECT_TRUE(ended.Started);
    EXPECT_FALSE(ended.TimedOut);
    EXPECT_EQ(ended.ExitCode, 3);
    EXPECT_FALSE(win::RunProcessFor("no-such-program-here", {}, 5s).Started);
    const auto before = std::chrono::steady_clock::now();
    const win::TRunOutcome slow = win::RunProcessFor("sleep", {"5"}, 200ms);
    EXPECT_TRUE(slow.Started);
    EXPECT_TRUE(slow.TimedOut);
    // Three seconds lies between the 200 ms limit and the five seconds of the sleep, so passing
    // shows that the call did not wait for the program's natural end.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 3s);
}
