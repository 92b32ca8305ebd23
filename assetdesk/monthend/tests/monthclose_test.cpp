/*
 * Exercises the month-end close against a test database: the checks made before it, the update
 * that moves the books into the next month, and the undo that takes them back. Tests seed cards,
 * change records, ledger balances and vouchers through SQL, build TMonthClose or TUndoClose from
 * Context(), then compare return values, table rows and the texts collected in shown. The business
 * date lives both in the session and in FA_rq, so a test that starts in another month sets the two
 * together. A close or undo hands its new date back through Session(), and a test that goes on to
 * a further step puts that date into its own session first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assetdesk/monthend/depreciationrun.h"
#include "assetdesk/monthend/monthclose.h"
#include "assetdesk/monthend/tests/monthfixture.h"
#include "assetdesk/monthend/undoclose.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::MonthTest;
using assetdesk::testing::TFailOn;

// Adds two helpers to the shared fixture: one seeds change records directly, the other produces
// real depreciation rows for the checks to compare with.
class MonthCloseTest : public MonthTest {
protected:
    // Writes a change record straight into FA_Bdd, by default audited (ysh='1') and without a
    // voucher (bzpz='0'), so a test passes only the flags it cares about. The parameters run date,
    // reason, ysh, bzpz, while the columns run bmyy, bdrq, bzpz, ysh; keep the two orders apart
    // when editing. Arguments are pasted into the statement unescaped, so a value must not contain
    // a quote.
    void AddChange(int bddbh, const std::string& gddm, const std::string& kind,
                   const std::string& before, const std::string& after, const std::string& date,
                   const std::string& reason = "", const char* ysh = "1", const char* bzpz = "0") {
        Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', " + std::to_string(bddbh) + ", '" + gddm + "', '" + kind + "', '" +
            before + "', '" + after + "', '" + reason + "', '" + date + "', 'x', '" + bzpz +
            "', '" + ysh + "')");
    }
    // Loads the month first and then runs the pass. The ASSERTs leave only this helper when they
    // fail, not the calling test, which would carry on without the depreciation rows.
    void RunMay() {
        TDepreciationRun run(Context());
        ASSERT_TRUE(run.LoadMonthData());
        ASSERT_TRUE(run.Run({}).pass.Ok());
    }
};

// Step 1 computes every card again: a difference above one cent asks, and "abort" fails the
// step; exactly one cent passes.
TEST_F(MonthCloseTest, DepreciationCheckWarnsAboveOneCent) {
    AddCard("K1", 1000);  // 8 a month
    AddCard("K2", 2000);  // 16
    RunMay();
    // Drops whatever the run displayed, so the assertions below see only the texts of the check
    // itself.
    shown.clear();
    // Adjusted as the register does: the month's amount and the accumulated depreciation.
    Sql("update FA_Zjfp set zj05=8.01 where gddm='K1'\nupdate FA_Kp set ljzj=8.01 where gddm='K1'\n"
        "update FA_Zjfp set zj05=16.02 where gddm='K2'\nupdate FA_Kp set ljzj=16.02 where gddm='K2'");
    std::vector<std::string> warnings;
    TPassHooks hooks;
    // The hook's return value is the answer to the question: false aborts the step, true accepts
    // the difference and goes on.
    hooks.mismatch = [&](const std::string& text) {
        warnings.push_back(text);
        return false;
    };
    EXPECT_FALSE(TMonthClose(Context(), hooks).CheckPeriodDepreciation());
    // K1 is stored as 8.01 against a computed 8, exactly one cent, and stays silent; K2 is 16.02
    // against 16, two cents, and is the one reported.
    EXPECT_EQ(warnings, std::vector<std::string>{"固定资产：K2  折旧计算不正确。"});
    // With a hook installed the question goes to it and not to shown, and an aborted check adds no
    // text of its own.
    EXPECT_TRUE(shown.empty());
    hooks.mismatch = [&](const std::string&) { return true; };
    EXPECT_TRUE(TMonthClose(Context(), hooks).CheckPeriodDepreciation());
    EXPECT_EQ(shown, std::vector<std::string>{"折旧计算已通过检查！"});
    // An engine abort fails the step at once.
    AddCard("K3", 0);
    // The mismatch hook still answers true here, so K2's difference cannot be what fails the step;
    // the answer 2 to the engine's notice about K3 does.
    hooks.exceptionBox = [](const TEngineNotice&) -> std::uint8_t { return 2; };
    EXPECT_FALSE(TMonthClose(Context(), hooks).CheckPeriodDepreciation());
}

TEST_F(MonthCloseTest, AuditCheckRefusesUnauditedChangesAndCards) {
    AddCard("K1", 1000);
    // The empty reason is spelled out only to reach the ysh argument, which makes this change
    // unaudited.
    AddChange(1, "K1", "Z", "1000", "1200", "20030510", "", "0");
    EXPECT_FALSE(TMonthClose(Context()).CheckAllAudited());
    // Auditing the change first lets the next refusal come from the card alone, which is how the
    // two texts are told apart.
    Sql("update FA_Bdd set ysh='1'");
    AddCard("K2", 1000, "ysh='0', lrrq='20030512', zjfs='直接购入'");
    EXPECT_FALSE(TMonthClose(Context()).CheckAllAudited());
    Sql("update FA_Kp set ysh='1'");
    EXPECT_TRUE(TMonthClose(Context()).CheckAllAudited());
    EXPECT_EQ(shown, (std::vector<std::string>{"本期还有变动业务没有审核！", "本期还有录入卡片没有审核！",
                                               "所有业务均已审核！"}));
}

// Step 3: the month's depreciation voucher, then a voucher on every change of the kinds that
// take one, but for the accumulated-depreciation rows the system books beside another record.
TEST_F(MonthCloseTest, VoucherCheckExemptsTheSystemsOwnRows) {
    AddCard("K1", 1000);
    // This change carries its voucher already; the three L rows after it have none and must pass
    // on the strength of their reason texts.
    AddChange(1, "K1", "2", "1000", "0", "20030510", "出售", "1", "1");
    AddChange(2, "K1", "L", "40.00", "0", "20030510", "资产减少(系统)");
    AddChange(3, "K1", "L", "0", "10.00", "20030511", "资产原值减少");
    AddChange(4, "K1", "L", "0", "10.00", "20030511", "新增资产(系统)");
    EXPECT_TRUE(TMonthClose(Context()).CheckVouchersMade());  // off: passes without a word
    EXPECT_TRUE(shown.empty());
    options.voucherBeforeClose = true;
    EXPECT_FALSE(TMonthClose(Context()).CheckVouchersMade());
    // zjpz on the date row marks the month's depreciation voucher as made. Until it is set the
    // check refuses, whatever the change records hold.
    Sql("update FA_rq set zjpz='1'");
    EXPECT_TRUE(TMonthClose(Context()).CheckVouchersMade());
    // A change of kind Z without a voucher is not exempt, and the refusal names its date, card and
    // kind.
    AddChange(5, "K1", "Z", "1000", "1200", "20030512");
    EXPECT_FALSE(TMonthClose(Context()).CheckVouchersMade());
    AddChange(6, "K1", "L", "0", "5", "20030512", "补提", "1", "1");
    EXPECT_EQ(shown, (std::vector<std::string>{" 本月折旧计算没有编制凭证", "所有变动业务均已编制凭证",
                                               "20030512资产'K1'的原值增加'变动没有编制凭证"}));
}

TEST_F(MonthCloseTest, ReconciliationComparesTheLedgersAccounts) {
    options.assetAccount = "1501";
    options.depreciationAccount = "1502";
    AddCard("K1", 1000);
    AddCard("K2", 5000, "yzx='1', zxrq='20030520', jsfs='出售', ljzj=700");
    RunMay();  // K1: 8
    AddChange(1, "K1", "Z", "1000", "1200.5", "20030510");
    AddChange(2, "K2", "2", "5000", "0", "20030520", "出售");
    AddChange(3, "K2", "L", "700.00", "0", "20030520", "资产减少(系统)");
    AddChange(4, "K1", "L", "8", "10", "20030521", "补提");
    // The two figures are period 5's debit and credit. Both accounts are off by 0.000005 on one
    // side, so the same tiny difference is tried against each tolerance.
    Sql("insert into GL_Kmye (kjnd, kmdm, gsdm, kmjf5, kmdf5) values ('2003', '1501', ' ', "
        "200.500005, 5000)\n"
        "insert into GL_Kmye (kjnd, kmdm, gsdm, kmjf5, kmdf5) values ('2003', '1502', ' ', 700, "
        "10.000005)");
    TMonthClose close(Context());
    std::optional<TReconciliation> r = close.ReconcileWithLedger();
    ASSERT_TRUE(r);
    // 1200.5 − 1000 from the Z change.
    EXPECT_DOUBLE_EQ(r->assetIncrease, 200.5);
    EXPECT_DOUBLE_EQ(r->assetDecrease, 5000);
    EXPECT_DOUBLE_EQ(r->deprIncrease, 10);  // 2 of the change and 8 of the month
    // 700 is K2's accumulated depreciation, taken once; counting the L row as well would give
    // 1400.
    EXPECT_DOUBLE_EQ(r->deprDecrease, 700);  // the removed card's, its system row left out
    // The ledger's side of each account: the depreciation account's debit is its decrease.
    EXPECT_DOUBLE_EQ(r->assetDebit, 200.500005);
    EXPECT_DOUBLE_EQ(r->assetCredit, 5000);
    EXPECT_DOUBLE_EQ(r->deprDebit, 700);
    EXPECT_DOUBLE_EQ(r->deprCredit, 10.000005);
    EXPECT_FALSE(r->DeprDecreaseOff());
    EXPECT_FALSE(r->AssetIncreaseOff());     // 0.000005 within the assets' tolerance
    EXPECT_TRUE(r->DeprIncreaseOff());       // not within the depreciation's
    EXPECT_FALSE(r->Balanced());
    // An unbalanced result still passes while closeIfUnreconciled is on; the option, not the
    // comparison, decides whether the close may go on.
    EXPECT_TRUE(close.ReconciliationPasses(*r));
    options.closeIfUnreconciled = false;
    EXPECT_FALSE(TMonthClose(Context()).ReconciliationPasses(*r));
    // With the depreciation pairs left out, the 0.000005 that was over their tolerance no longer
    // counts, and the same books balance.
    options.administrative = true;  // the asset pairs alone
    EXPECT_TRUE(TMonthClose(Context()).ReconcileWithLedger()->Balanced());

    // A change value that is not a number yields no result at all, which callers must keep apart
    // from a result that does not balance.
    Sql("update FA_Bdd set bdhnr='一千' where bddbh=1");
    EXPECT_FALSE(TMonthClose(Context()).ReconcileWithLedger());
    EXPECT_EQ(shown.back(), "数据库表中存在非法数据。");
}

// The close update: one transaction; fully depreciated cards switch to method 1 with
// consecutive change numbers; a failure leaves the books and the session as they were.
TEST_F(MonthCloseTest, CloseUpdateIsOneTransaction) {
    AddCard("K1", 1000);
    AddCard("K2", 1000, "ljzj=960");     // 1000 − 960 − 40: nothing left
    AddCard("K3", 1000, "ljzj=959.99");  // a cent left
    // 1000 − 900 − 60 − 40 leaves nothing: jzzbj counts against the remaining value just as ljzj
    // does.
    AddCard("K4", 1000, "ljzj=900, jzzbj=60");
    // Gives the numbering something to continue from: the highest number is 7, though dated in an
    // earlier month, so the close must start at 8.
    AddChange(7, "K1", "Z", "900", "1000", "20030402");
    std::vector<std::string> before = Rows("select * from FA_Kp order by gddm");
    // Makes the insert of the change records fail, so the comparison of whole card rows below
    // shows that no card update outlives the failed transaction.
    TFailOn failing(*db_, "insert into FA_BDD");
    EXPECT_FALSE(TMonthClose(Context(failing)).ApplyCloseUpdate());
    EXPECT_EQ(shown, std::vector<std::string>{"结帐更新数据失败！"});
    EXPECT_EQ(Rows("select * from FA_Kp order by gddm"), before);
    EXPECT_EQ(Scalar("select rq from FA_rq"), "20030501");

    TMonthClose close(Context());
    ASSERT_TRUE(close.ApplyCloseUpdate());
    EXPECT_EQ(close.Session().GszBusinessDate, "20030601");
    EXPECT_EQ(Rows("select gddm, zjff, yynx, yyyf from FA_Kp order by gddm"),
              (std::vector<std::string>{"K1|2|13|13", "K2|1|13|13", "K3|2|13|13", "K4|1|13|13"}));
    // Only K2 and K4 switched method, so only they get a record. Each is dated on the first day of
    // the new month, not in the month being closed.
    EXPECT_EQ(Rows("select bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, sxr from FA_Bdd "
                   "where bddbh>7 order by bddbh"),
              (std::vector<std::string>{"8|K2|F|2|1|折旧提完(系统)|20030601|司马欧阳明|司马欧阳明",
                                        "9|K4|F|2|1|折旧提完(系统)|20030601|司马欧阳明|司马欧阳明"}));
}

TEST_F(MonthCloseTest, DecemberCloseOpensTheWorkloadRowsOfTheNewYear) {
    session.GszBusinessDate = "20031201";
    Sql("update FA_rq set rq='20031201'");
    AddCard("W1", 1000, "zjff=4, gzldw='小时'");
    AddCard("W2", 1000, "zjff=4, gzldw='公里'");
    AddCard("W3", 1000, "zjff=4, yzx='1'");
    // W2 already has its 2004 row with a workload of 5; the close must neither add a second row
    // nor reset that figure.
    Sql("insert into FA_Gzl (gsdm, gddm, gzdw, kjnd, gzl01) values (' ', 'W2', '公里', '2004', 5)");
    TMonthClose close(Context());
    ASSERT_TRUE(close.ApplyCloseUpdate());
    EXPECT_EQ(close.Session().GszBusinessDate, "20040101");
    // W1 gets a fresh row with its unit and a zero workload, W2 keeps its own, and W3 with yzx='1'
    // gets none.
    EXPECT_EQ(Rows("select gddm, gzdw, kjnd, gzl01 from FA_Gzl order by gddm"),
              (std::vector<std::string>{"W1|小时|2004|0", "W2|公里|2004|5"}));
}

// A next month whose pass was aborted or failed to save is closed, but never "done".
TEST_F(MonthCloseTest, AnAbortedNextMonthIsNoFinishedClose) {
    options.computeNextMonth = true;
    AddCard("K1", 1000);
    AddCard("K2", 1000, "ljzj=-1");  // refused by the engine
    TPassHooks hooks;
    hooks.exceptionBox = [](const TEngineNotice&) -> std::uint8_t { return 2; };
    TCloseOutcome outcome = TMonthClose(Context(), hooks).Close();
    // updated tells that the books moved to the new month, done that the following computation
    // finished too; a caller must not read the first as the second.
    EXPECT_TRUE(outcome.updated);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.newDate, "20030601");
    EXPECT_EQ(outcome.nextMonth->end, TPassResult::End::Aborted);
    // K1's June amount is kept although the pass was aborted: the abort does not take back cards
    // already computed.
    EXPECT_EQ(Scalar("select zj06 from FA_Zjfp where gddm='K1'"), "8");

    session.GszBusinessDate = "20030601";
    TFailOn failing(*db_, "insert into #fa_zjrun");  // the next month's save of the batch
    outcome = TMonthClose(Context(failing)).Close();
    EXPECT_TRUE(outcome.updated);
    EXPECT_FALSE(outcome.done);
    // A failed save of the batch reports both of its cards, not just one.
    EXPECT_EQ(outcome.nextMonth->failedCards, (std::vector<std::string>{"K1", "K2"}));
    outcome = TMonthClose(Context()).Close();
    EXPECT_TRUE(outcome.done);
}

// The undo takes back exactly the months the close counted, so that closing, undoing and
// closing again leaves the counters of the first close: over a card beyond its life, one
// written off in the closed month, an unaudited one, one started in it and a plain one.
TEST_F(MonthCloseTest, UndoAndCloseAgainKeepTheFirstClosesCounters) {
    AddCard("L1", 1000, "yynx=125, yyyf=125");
    AddCard("L2", 1000, "yzx='1', zxrq='20030520', jsfs='出售'");
    AddCard("L3", 1000, "ysh='0'");
    AddCard("L4", 1000, "ksrq='20030510', lrrq='20030510', yynx=0, yyyf=0");
    AddCard("L5", 1000);
    const std::string counters = "select gddm, yynx, yyyf from FA_Kp order by gddm";
    // Closes once and carries the new date into the test's session, without which the undo that
    // follows would start from the old month.
    auto close = [&] {
        TMonthClose month(Context());
        ASSERT_TRUE(month.ApplyCloseUpdate());
        session.GszBusinessDate = month.Session().GszBusinessDate;
    };
    const std::vector<std::string> before = Rows(counters);
    close();
    const std::vector<std::string> closed = Rows(counters);
    // yynx grows by one on all five cards, but yyyf stays put on the unaudited L3 and on L4, which
    // started in the closed month. The undo has to make the same distinctions, or those two would
    // end one month short.
    EXPECT_EQ(closed, (std::vector<std::string>{"L1|126|126", "L2|13|13", "L3|13|12", "L4|1|0",
                                                "L5|13|13"}));
    // Repeats the cycle so that a counter off by one in either direction would show up and add up.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(session.GszBusinessDate, "20030601");
        TUndoClose undo(Context());
        ASSERT_EQ(undo.Undo(), TUndoResult::Done);
        session.GszBusinessDate = undo.Session().GszBusinessDate;
        EXPECT_EQ(Rows(counters), before);
        // The undo lands on the 25th of the reopened month, not on its first day, so the next
        // close starts from a different day and must still reach 20030601.
        ASSERT_EQ(session.GszBusinessDate, "20030525");
        close();
        EXPECT_EQ(Rows(counters), closed);
    }
}

TEST_F(MonthCloseTest, GroupCloseAndUndoMoveTheGroupsDate) {
    options.groupSet = true;
    session.GszCompanyCode = "001";
    session.GszBusinessDate = "20031215";
    Sql("update FA_rq set rq='20031215'\n"
        "insert into FA_rq (gsdm, rq, zjpz) values ('001', '20031215', '1')");
    EXPECT_EQ(TMonthClose(Context()).GroupClose(), "20040101");
    // Only the row with the blank company code moves; company 001 keeps its date and its voucher
    // mark, although the session belongs to that company.
    EXPECT_EQ(Rows("select gsdm, rq, zjpz from FA_rq order by gsdm"),
              (std::vector<std::string>{"|20040101|0", "001|20031215|1"}));
    session.GszBusinessDate = "20040101";
    TUndoClose undo(Context());
    EXPECT_EQ(undo.Undo(), TUndoResult::Done);
    // Undoing from January crosses the year and again lands on the 25th.
    EXPECT_EQ(undo.Session().GszBusinessDate, "20031225");
    EXPECT_EQ(Scalar("select rq from FA_rq where gsdm=' '"), "20031225");
    TFailOn failing(*db_, "update FA_RQ");
    shown.clear();
    EXPECT_EQ(TUndoClose(Context(failing)).Undo(), TUndoResult::Failed);
    EXPECT_EQ(shown, std::vector<std::string>{"后台数据库出错！"});
}

// The undo's refusals, each with its text, and a refusal of the procedure said with its reason.
TEST_F(MonthCloseTest, UndoRefusals) {
    session.GszBusinessDate = "20030615";
    Sql("update FA_rq set rq='20030601'\n"
        "delete PubKjqj\n"
        "insert into PubKjqj (kjnd, kjqjxh, qsrq, jsrq, jzbz, zzqmcl, syzt) values "
        "('2003', 5, '20030501', '20030531', '1', '0', '1'), "
        "('2003', 6, '20030601', '20030630', '0', '0', '1')");
    options.mayClose = false;
    EXPECT_EQ(TUndoClose(Context()).Undo(), TUndoResult::Refused);
    options.mayClose = true;
    // A voucher from FA in the open month blocks the undo before anything is changed.
    Sql("insert into GL_Pznr (gsdm, kjqj, pzly, pzh, kmdm, wbdm, zy) values "
        "(' ', '200306', 'FA', '转0001', '1502', '', '计提折旧')");
    EXPECT_EQ(TUndoClose(Context()).Undo(), TUndoResult::Refused);
    // Removing that voucher lets the undo get as far as the procedure, which rejects it over an
    // audited voucher of the closed month. That counts as Failed, not Refused, and the date must
    // stay as it was.
    Sql("delete GL_Pznr\n"
        "insert into GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, jsr, srrq, shrq, jzrq, shID, pzzy) "
        "values (' ', '200305', 'FA', '转0002', '20030531', 'x', '20030531', '20030531', "
        "'20030531', 3, '计提折旧')");
    EXPECT_EQ(TUndoClose(Context()).Undo(), TUndoResult::Failed);
    EXPECT_EQ(Scalar("select rq from FA_rq"), "20030601");
    session.GszBusinessDate = "20010115";
    EXPECT_EQ(TUndoClose(Context()).Undo(), TUndoResult::Refused);
    // Stops the test here if a text is missing, since the indexing below would otherwise read past
    // the end.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "对不起,您没有期末结帐的权限。");
    EXPECT_EQ(shown[1], "请先删除本月已作的凭证,再进行反结账操作");
    EXPECT_EQ(shown[2], "后台数据库出错！\rGeneral SQL error.\n折旧凭证转0002已审核或记账,不能取消结帐");
    EXPECT_EQ(shown[3], "当前业务日期和帐套启用日期同年月，不能进行反结帐！");
}

TEST_F(MonthCloseTest, FindOpenPeriodSkipsClosedPeriods) {
    Sql("delete PubKjqj\n"
        "insert into PubKjqj (kjnd, kjqjxh, qsrq, jsrq, jzbz, zzqmcl, syzt) values "
        "('2003', 11, '20031101', '20031130', '1', '0', '1'), "
        "('2003', 12, '20031201', '20031231', '0', '1', '1'), "
        "('2004', 1, '20040101', '20040131', '0', '0', '0')");
    // Period 11 is closed by jzbz and period 12 is passed over for zzqmcl='1' although its jzbz is
    // '0', so the search crosses into 2004. The syzt='0' there does not rule the period out, and
    // number 1 comes back padded as 200401.
    EXPECT_EQ(FindOpenPeriod(*db_, "20031115"), "200401");
    EXPECT_EQ(FindOpenPeriod(*db_, "20040110"), "200401");
    // No period reaches this date, and the answer is the text "0", not an empty string.
    EXPECT_EQ(FindOpenPeriod(*db_, "20050110"), "0");
}

}  // namespace
