// The demonstration program as a user starts it.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "testsupport/childprocess.h"
#include "testsupport/tempfolder.h"

namespace {

// The program runs as a child process, so the test judges it by its exit status, its two output
// streams and the picture file it leaves in the temporary folder.
TEST(DemoProgram, AnswersHelpRefusesWhatItDoesNotKnowAndGrabsItsWindow) {
    testsupport::TempFolder folder;
    const auto help = testsupport::RunProgram({VCLDEMO_PROGRAM, "--help"}, folder.Path());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--grab file.png"), std::string::npos) << help.out;

    struct Case {
        std::vector<std::string> args;
        std::string told;
    };
    for (const Case& c : {Case{{"--size"}, "vcldemo: unknown option '--size'\n"},
                          Case{{"--grab"}, "vcldemo: a file is needed after '--grab'\n"}}) {
        std::vector<std::string> args = {VCLDEMO_PROGRAM};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto wrong = testsupport::RunProgram(args, folder.Path());
        EXPECT_EQ(wrong.status, 2) << c.told;
        // A search with rfind from position 0 can match only at the start, so the message has to
        // open the error output, while more text may follow it.
        EXPECT_EQ(wrong.err.rfind(c.told, 0), 0u) << wrong.err;
    }

    const std::string shot = folder.Path() + "/demo.png";
    const auto grab = testsupport::RunProgram({VCLDEMO_PROGRAM, "--grab", shot}, folder.Path());
    EXPECT_EQ(grab.status, 0) << grab.err;
    // QImage is null both when the file is missing and when it cannot be decoded, so this one
    // check covers writing and format.
    EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull());
}

TEST(DemoProgram, StartsWithoutAScriptItCannotUseAndSaysWhy) {
    testsupport::TempFolder folder;
    const std::string bad = folder.Path() + "/bad.txt";
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before the program reads it.
    std::ofstream(bad) << "idle\nclick\n";
    const std::string errors = folder.Path() + "/TavoErr.txt";
    const struct {
        std::string script;
        std::string why;
    } cases[] = {{folder.Path() + "/none.txt", "Cannot read the script " + folder.Path() + "/none.txt"},
                 {bad, "line 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Both cases use the same two file names. Without the removals here and below, the second
        // case could pass on what the first one left.
        std::filesystem::remove(errors);
        const std::string shot = folder.Path() + "/demo.png";
        std::filesystem::remove(shot);
        // Running through env sets the two variables for the child alone and leaves the
        // environment of the test process as it was.
        const auto run = testsupport::RunProgram(
            {"/usr/bin/env", "TAVO_UI_SCRIPT=" + c.script, "TAVO_ERROR_FILE=" + errors,
             VCLDEMO_PROGRAM, "--grab", shot},
            folder.Path());
        // The window shows and is grabbed as without a script.
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull());
        const std::string told = "The UI script " + c.script + " is not used: ";
        EXPECT_NE(run.err.find("script: " + told), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
        std::ifstream in(errors, std::ios::binary);
        const std::string recorded{std::istreambuf_iterator<char>(in), {}};
        // The record is checked without the "script: " prefix that the error stream has to carry.
        EXPECT_NE(recorded.find(told), std::string::npos) << recorded;
    }
}

}  // namespace
