// The demonstration program as a user starts it.

#include <gtest/gtest.h>

#include <QImage>

#include "testsupport/childprocess.h"
#include "testsupport/tempfolder.h"

namespace {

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
        EXPECT_EQ(wrong.err.rfind(c.told, 0), 0u) << wrong.err;
    }

    const std::string shot = folder.Path() + "/demo.png";
    const auto grab = testsupport::RunProgram({VCLDEMO_PROGRAM, "--grab", shot}, folder.Path());
    EXPECT_EQ(grab.status, 0) << grab.err;
    EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull());
}

}  // namespace
