// A bookkeeper's and a payroll clerk's months, walked through the programs of this build as
// child processes on the offscreen display: a fresh home folder, every window answered by a
// script of the user's steps, and after each step the tables it should have changed read with
// isql from the test.


#include <signal.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "tests/endtoend/scenario.h"

namespace endtoend {
namespace {

TEST_F(BothCycles, TwoMonthsOfBothCyclesThroughThePrograms) {
    const auto started = std::chrono::steady_clock::now();
    TwoFixedAssetMonths();
    ASSERT_FALSE(HasFatalFailure());
    const std::string year = Scalar("zw0001", "select substring(rq, 1, 4) from FA_rq");
    PrintTheLedgers(year);
    ASSERT_FALSE(HasFatalFailure());
    UndoAndCloseAgain();
    ASSERT_FALSE(HasFatalFailure());
    PayrollMonth();
    ASSERT_FALSE(HasFatalFailure());
    BackUpAndRestore(year);
    ASSERT_FALSE(HasFatalFailure());
    LookAtTheLedger(year);
    ASSERT_FALSE(HasFatalFailure());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();
    std::printf("the scenario took %lld s\n", static_cast<long long>(seconds));
}

// Every statistics report of both clients on the books of the scenario's two months: opened
// from its menu, filled and printed, five of them held against the cards and wages typed.
TEST_F(BothCycles, EveryReportOfBothClientsOpensFillsAndPrintsOnTheTwoMonthsBooks) {
    TwoFixedAssetMonths();
    ASSERT_FALSE(HasFatalFailure());
    PayrollMonth();
    ASSERT_FALSE(HasFatalFailure());
    OpenEveryReport();
}

// The application server killed (SIGKILL) at a moment of the month's run, voucher and close
// that the seed chooses, with the clerk's program then closed as a user whose server went
// away does. Started again, the server finds the books as they were before or after each of
// the three steps, never between; the clerk does what is left and the month is as it would
// have been.
class KilledServer : public BothCycles, public ::testing::WithParamInterface<unsigned> {};

TEST_P(KilledServer, TheBooksStandBeforeOrAfterTheStepItInterrupted) {
    UpToTheFirstRun();
    ASSERT_FALSE(HasFatalFailure());
    const std::string before = Scalar("zw0001", "select rq from FA_rq");
    const std::string month = before.substr(4, 2);
    std::mt19937 random(GetParam());
    const auto delay = std::chrono::milliseconds(
        std::uniform_int_distribution<int>(150, 850)(random));
    auto desk = programs_.Start(programs_.AssetDesk(), LoginSteps(Clerk, ClerkPassword, false, before) +
                                                           RunSteps("killed") +
                                                           CloseSteps("killed") + "idle\n  quit\n");
    std::this_thread::sleep_for(delay);
    ::kill(server_->Pid(), SIGKILL);
    EXPECT_EQ(server_->Wait(), 128 + SIGKILL);
    desk->Terminate();
    std::printf("server killed after %lld ms\n", static_cast<long long>(delay.count()));

    StartServer(false);
    ASSERT_FALSE(HasFatalFailure());
    const std::string run = Scalar("zw0001", "select count(*) from FA_Zjfp where zj" + month + " > 0");
    const std::string voucher = Scalar("zw0001", "select zjpz from FA_rq");
    const std::string lines = Scalar("zw0001", "select count(*) from GL_Pznr");
    const std::string date = Scalar("zw0001", "select rq from FA_rq");
    std::printf("found: run %s, voucher mark %s, lines %s, date %s\n", run.c_str(), voucher.c_str(),
                lines.c_str(), date.c_str());
    EXPECT_THAT(run, ::testing::AnyOf("0", "20")) << "the run is all or nothing";
    EXPECT_EQ(voucher == "1", lines != "0" && date == before) << "the mark goes with the voucher";
    EXPECT_THAT(Scalar("zw0001", "select sum(case when jdbz = '借' then je else -je end) from GL_Pznr"),
                ::testing::AnyOf("NULL", "0.00", "0")) << "a voucher stands whole";
    std::string rest;
    if (date == before) rest = (voucher == "1" ? "" : RunSteps("rerun")) + CloseSteps("rerun");
    if (!rest.empty()) {
        const auto again = AssetDesk(rest);
        ASSERT_EQ(again.status, 0) << again.err;
    }
    ExpectTheMonthClosed(before);
}

INSTANTIATE_TEST_SUITE_P(ThreeSeeds, KilledServer, ::testing::Values(11u, 23u, 37u));

}  // namespace
}  // namespace endtoend
