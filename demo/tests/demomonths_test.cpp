// The demo's months as a newcomer finds them: ./run.sh on a fresh home folder, no TAVO_*
// variable, then the asset general ledger and the pay slips opened on the books.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "demo/demomonths.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/multitier/socket.h"
#include "platform/sqlserver/server.h"
#include "testsupport/childprocess.h"
#include "testsupport/newuser.h"
#include "testsupport/tempfolder.h"

namespace demo {
namespace {

using ::testing::HasSubstr;

// The dark pixels of a band of rows of the picture, inside the grid's frame (the ledger's
// binder rings and the frame's lines left out).
int InkedRows(const QImage& image, int top, int bottom) {
    int inked = 0;
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = 60; x < image.width() - 30; ++x)
            if (qGray(image.pixel(x, y)) < 100) ++inked;
    return inked;
}

std::string Scalar(sqlserver::Session& session, const std::string& query) {
    const sqlserver::BatchResult result = session.Execute(query);
    for (const auto& item : result.items)
        if (item.kind == sqlserver::ResultItem::Kind::ResultSet && !item.resultSet.rows.empty()) {
            const sqlserver::Value& v = item.resultSet.rows[0][0];
            if (auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
            if (auto* d = std::get_if<double>(&v)) return std::to_string(static_cast<long long>(*d));
            if (auto* t = std::get_if<std::string>(&v)) return *t;
        }
    return {};
}

TEST(DemoMonthsOfRunCommand, TheBooksHoldClosedMonthsOfBothCyclesAndShowTheirLedgerAndPaySlips) {
    testsupport::TempFolder folder;
    const std::string home = folder.Path() + "/home";
    std::filesystem::create_directories(home);
    testsupport::NewUserEnvironment user(home);
    user.Set("BUILD_DIR", TAVO_BUILD_DIR);
    user.Set("RUN_PORT", std::to_string(multitier::TSocket::Listen("127.0.0.1", 0).LocalPort()));
    const std::string demo = home + "/.local/share/tavo/demo";
    struct StopAtEnd {
        std::string folder;
        ~StopAtEnd() { testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh", "stop"}, folder); }
    } stopAtEnd{folder.Path()};
    const std::string today = base::DateToYmd(base::Now());
    const std::vector<std::string> months = DemoMonths(today);

    // The first run plays the months, then opens the asset general ledger of the year.
    const std::string ledger = ::testing::TempDir() + "demo-months-ledger.png";
    const std::string ledgerSteps = folder.Path() + "/ledger.script";
    std::ofstream(ledgerSteps) << "idle\n"
                                  "  menu 功能/账表管理/固定资产总账\n"
                                  "form FormGdzcZzTj\n"
                                  "  set SpinEditYear " + today.substr(0, 4) + "\n"
                                  "  click BitBtnOk\n"
                                  "window FormGdzcZz\n"
                                  "  grab " + ledger + "\n"
                                  "idle\n"
                                  "  menu 功能/账表管理/自定义账表\n"
                                  "window FormZdyzb\n"
                                  "  note the user reports\n";
    user.Set("RUN_STEPS", ledgerSteps);
    user.Set("RUN_GRAB", ::testing::TempDir() + "demo-months-assetdesk.png");
    const auto first = testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh"}, folder.Path());
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const auto scripts = DemoMonthScripts(today, "");
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "run: the demo's months: %02zu-%s", i + 1,
                      scripts[i].program.c_str());
        EXPECT_THAT(first.out, HasSubstr(line));
    }
    EXPECT_FALSE(std::filesystem::exists(demo + "/months")) << "each month is played once";
    // The user reports open on their login: nothing asks for a missing setup.
    EXPECT_THAT(first.err, HasSubstr("note: the user reports"));
    EXPECT_THAT(first.err, ::testing::Not(HasSubstr("message:")));

    // The pay slips of the open pay run, scrolled to the totals.
    const std::string slips = ::testing::TempDir() + "demo-months-payslips.png";
    const std::string slipSteps = folder.Path() + "/slips.script";
    std::ofstream(slipSteps) << "idle\n"
                                "  menu 功能/账表/工资条\n"
                                "form FormGzTtj\n"
                                "  click BitBtnOk\n"
                                "window FormGzt\n"
                                "  focus THDBGridGzFfT_Show\n"
                                "  key End\n"
                                "  grab " + slips + "\n"
                                "idle\n"
                                "  menu 功能/工资计算/个人收入所得税申报\n"
                                "window 个人所得税表\n"
                                "  note the income tax list\n"
                                "idle\n"
                                "  menu 功能/工资计算/银行代发\n"
                                "window FormYHGSSZ\n"
                                "  note the bank pay-out\n"
                                "idle\n"
                                "  menu 功能/账表/自定义账表\n"
                                "window FormZdyzb\n"
                                "  note the user reports\n";
    user.Set("RUN_STEPS", slipSteps);
    user.Set("RUN_GRAB", ::testing::TempDir() + "demo-months-paydesk.png");
    const auto second =
        testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh", "paydesk"}, folder.Path());
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_THAT(second.out, ::testing::Not(HasSubstr("the demo's months")));
    // The income tax list, the bank pay-out and the user reports open on what the demo set up.
    EXPECT_THAT(second.err, HasSubstr("note: the income tax list"));
    EXPECT_THAT(second.err, HasSubstr("note: the bank pay-out"));
    EXPECT_THAT(second.err, HasSubstr("note: the user reports"));
    EXPECT_THAT(second.err, ::testing::Not(HasSubstr("message:")));
    testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh", "stop"}, folder.Path());

    // The books: each month before today's run, vouchered and closed in both programs, and
    // today's pay run calculated.
    std::string sa;
    std::ifstream(demo + "/sa.txt") >> sa;
    auto server = sqlserver::Server::Open(demo + "/sqlserver");
    auto session = server->Login("sa", sa, "zw0001");
    const std::string closed = std::to_string(months.size() - 1);
    const std::pair<std::string, std::string> counts[] = {
        {"select rq from FA_RQ", months.back()},
        {"select count(*) from GL_Pzml where pzly = 'FA' and pzzy = '计提折旧' and pzje > 0", closed},
        {"select count(*) from GL_Pzml where pzly = 'GZ'", std::to_string(4 * (months.size() - 1))},
        {"select count(distinct ffcs) from GZ_Gz", std::to_string(months.size())},
        {"select count(*) from GZ_Gz where sfhj = 0", "0"},
        // The income tax withheld on the gross pay less the table's 1,000 in every run: 725,
        // 475, 340, 490 and 370 on the five employees' 6,500, 5,000, 4,100, 5,100 and 4,300.
        {"select count(*) from GZ_Gz where sfhj <> yfhj - grsds", "0"},
        {"select sum(grsds) from GZ_Gz", std::to_string(2400 * months.size())},
        {"select max(jzcs) from GZ_Month", std::to_string(months.size())},
        {"select count(*) from FA_Zjfp where zj" + months.front().substr(4, 2) + " > 0",
         months.size() > 1 ? "5" : "0"},
    };
    for (const auto& [query, expected] : counts) {
        SCOPED_TRACE(query);
        EXPECT_EQ(Scalar(*session, query), expected);
    }

    // The ledger shows the opening, a line for every month of the year and the totals, below
    // them nothing; the pay slips a row per employee and the total.
    struct Picture {
        std::string file;
        const char* what;
        int figuresEnd;
        int blankStart;
    };
    for (const Picture& p : {Picture{ledger, "ledger", 460, 470}, Picture{slips, "pay slips", 310, 360}}) {
        SCOPED_TRACE(p.what);
        const std::string& picture = p.file;
        const QImage image(QString::fromStdString(picture));
        ASSERT_FALSE(image.isNull()) << picture;
        EXPECT_GE(image.width(), 800);
        EXPECT_GT(InkedRows(image, 200, p.figuresEnd), 1500) << "rows of figures";
        EXPECT_LT(InkedRows(image, p.blankStart, 515), 50) << "nothing below them";
        std::printf("demo picture: %s\n", picture.c_str());
    }
}

}  // namespace
}  // namespace demo
