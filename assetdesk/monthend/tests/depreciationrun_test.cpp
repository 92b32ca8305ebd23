#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assetdesk/monthend/cardpass.h"
#include "assetdesk/monthend/depreciationrun.h"
#include "assetdesk/monthend/tests/monthfixture.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::MonthTest;
using assetdesk::testing::TCheckedDatabase;

// Passes every text on and keeps it; fails the `times` texts containing `failOn` after `skip`
// of them passed, as a lost connection would.
class TRecordingDatabase : public TCheckedDatabase {
public:
    TRecordingDatabase(ICardDatabase& inner, std::string failOn = "\x01", int skip = 0,
                       int times = 1)
        : TCheckedDatabase(inner), failOn_(std::move(failOn)), skip_(skip), times_(times) {}
    std::vector<std::string> sent;

private:
    void Check(const std::string& sql) override {
        sent.push_back(sql);
        if (sql.find(failOn_) == std::string::npos) return;
        if (skip_-- > 0 || times_-- <= 0) return;
        throw base::EDatabaseError("injected failure");
    }
    std::string failOn_;
    int skip_, times_;
};

class DepreciationRunTest : public MonthTest {
protected:
    void AddChange(int bddbh, const std::string& gddm, char kind, const std::string& date) {
        Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', " + std::to_string(bddbh) + ", '" + gddm + "', '" +
            std::string(1, kind) + "', '1', '2', '', '" + date + "', 'x', '0', '1')");
    }
    // Ten cards C01..C10; C04, C06 and C09 have no original value, which the engine refuses
    // with its exception box.
    void AddTenCards() {
        for (int i = 1; i <= 10; ++i) {
            bool invalid = i == 4 || i == 6 || i == 9;
            AddCard("C" + std::string(i < 10 ? "0" : "") + std::to_string(i), invalid ? 0 : 1000 * i);
        }
    }
    TRunOutcome RunAll(TPassHooks hooks = {}) {
        TDepreciationRun run(Context(), std::move(hooks));
        EXPECT_TRUE(run.LoadMonthData());
        return run.Run({});
    }
    std::vector<std::string> StoredMay() {
        return Rows("select gddm, zj05, zjl05, bmmc05 from FA_Zjfp order by gddm");
    }
    std::vector<std::string> CardColumns() {
        return Rows("select gddm, yzje, yzjl, ljzj, jz from FA_Kp order by gddm");
    }
};

// The exception box answered "ignore" asks again at every refused card; "ignore all" asks
// once; "abort" ends the run before the refused card, with the cards before it saved.
TEST_F(DepreciationRunTest, ExceptionBoxAnsweredIgnoreAllAndAbort) {
    AddTenCards();
    struct Case {
        std::uint8_t answer;
        int asked;
        TPassResult::End end;
        int saved;
    };
    for (Case c : {Case{0, 3, TPassResult::End::Completed, 10},
                   Case{1, 1, TPassResult::End::Completed, 10},
                   Case{2, 1, TPassResult::End::Aborted, 3}}) {
        SCOPED_TRACE(c.answer);
        Sql("delete FA_Zjfp\nupdate FA_Kp set ljzj=0, yzje=0, yzjl=0");
        std::vector<std::string> boxes;
        TPassHooks hooks;
        hooks.exceptionBox = [&](const TEngineNotice& box) {
            boxes.push_back(box.text);
            return c.answer;
        };
        TRunOutcome run = RunAll(hooks);
        EXPECT_EQ(run.pass.end, c.end);
        EXPECT_EQ(static_cast<int>(boxes.size()), c.asked);
        EXPECT_EQ(boxes[0], "计算'C04'资产出现异常!");
        EXPECT_EQ(Scalar("select count(*) from FA_Zjfp"), std::to_string(c.saved));
        EXPECT_EQ(run.pass.computed, c.saved);
    }
    // The report keeps the engine's texts as it gave them.
    EXPECT_EQ(RunAll().pass.messages,
              (std::vector<std::string>{" 资产'C04' 的 原值等于零", " 资产'C06' 的 原值等于零",
                                        " 资产'C09' 的 原值等于零"}));
    // The refused cards are listed for the end of the run, and get nothing.
    EXPECT_EQ(Scalar("select zj05 from FA_Zjfp where gddm='C03'"), "24");
}

// The run's window sees "终止" only after a card whose engine spoke, and an abort is answered in
// the engine's box: either ends the run at that card, unsaved, with the cards before it saved
// and nothing after it computed, also inside a batch and in a later batch. A full run
// afterwards leaves the books as one run without a stop does.
TEST_F(DepreciationRunTest, StopAndAbortEndTheRunAtTheirCard) {
    struct Case {
        int cards;
        int refused;  // the card without an original value, 1-based
        bool abort;   // answered in the box, else the stop asked after it
    };
    options.batchSize = 500;
    for (Case c : {Case{40, 15, false}, Case{40, 15, true}, Case{1200, 700, false},
                   Case{1200, 700, true}}) {
        SCOPED_TRACE(std::to_string(c.cards) + (c.abort ? " abort" : " stop"));
        auto code = [](int i) {
            std::string digits = std::to_string(i);
            return "D" + std::string(4 - digits.size(), '0') + digits;
        };
        Sql("delete FA_Kp\ndelete FA_Zjfp");
        AddCards("D", c.cards, 1000);
        Sql("update FA_Kp set yz=0, jcz=0 where gddm='" + code(c.refused) + "'");
        int boxes = 0, asked = 0;
        TPassHooks hooks;
        hooks.exceptionBox = [&](const TEngineNotice&) -> std::uint8_t {
            ++boxes;
            return c.abort ? 2 : 0;
        };
        hooks.stopRequested = [&] {
            ++asked;
            return true;
        };
        TRunOutcome run = RunAll(hooks);
        EXPECT_EQ(run.pass.end, c.abort ? TPassResult::End::Aborted : TPassResult::End::Stopped);
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(asked, 1);  // once, after the card that spoke; never between batches
        EXPECT_EQ(run.pass.computed, c.refused - 1);
        EXPECT_EQ(Scalar("select count(*) from FA_Zjfp"), std::to_string(c.refused - 1));
        EXPECT_EQ(Scalar("select max(gddm) from FA_Zjfp"), code(c.refused - 1));
        EXPECT_EQ(Scalar("select count(*) from FA_Kp where ljzj>0"), std::to_string(c.refused - 1));
    }
    const std::vector<std::string> stopped = StoredMay();
    Sql("delete FA_Zjfp\nupdate FA_Kp set ljzj=0, jz=yz, yzje=0, yzjl=0");
    ASSERT_TRUE(RunAll().pass.Ok());
    std::vector<std::string> rows = StoredMay(), cards = CardColumns();
    EXPECT_EQ(rows.size(), 1200u);  // the refused card too, with nothing
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 699), stopped);
    Sql("delete FA_Zjfp\nupdate FA_Kp set ljzj=0, jz=yz, yzje=0, yzjl=0");
    ASSERT_TRUE(RunAll().pass.Ok());
    EXPECT_EQ(StoredMay(), rows);
    EXPECT_EQ(CardColumns(), cards);
}

// The progress counts the cards computed, not those a non-depreciating state skips; the
// report keeps the engine's text as it gave it; an impaired card's anomaly is shown in the
// engine's message box, in the run and in the close's check.
TEST_F(DepreciationRunTest, ProgressReportAndMessageBoxes) {
    AddCard("P1", 1000);
    AddCard("P2", 1000, "zkdm='12'");
    AddCard("P3", 0);
    AddCard("P4", 1000, "zkdm='12'");
    AddCard("P5", 0);
    AddChange(1, "P5", 'B', "20030410");
    std::vector<std::string> progress, boxes;
    TPassHooks hooks;
    hooks.progress = [&](int position, int computed, int total) {
        progress.push_back(std::to_string(position) + "/" + std::to_string(computed) + "/" +
                           std::to_string(total));
    };
    hooks.messageBox = [&](const TEngineNotice& box) {
        boxes.push_back((box.kind == TEngineNotice::Kind::Error ? "E:" : "I:") + box.text);
    };
    TRunOutcome run = RunAll(hooks);
    EXPECT_EQ(run.pass.end, TPassResult::End::Completed);
    EXPECT_EQ(progress, (std::vector<std::string>{"0/0/5", "5/3/5"}));
    EXPECT_EQ(run.pass.messages, std::vector<std::string>{" 资产'P3' 的 原值等于零"});
    EXPECT_EQ(boxes, std::vector<std::string>{"E: 资产'P5' 的 原值等于零"});
    boxes.clear();
    TCardPass check(Context(), TPassKind::Check, hooks);
    ASSERT_TRUE(check.LoadMonthData() && check.LoadCards());
    EXPECT_EQ(check.Run().end, TPassResult::End::Completed);
    EXPECT_EQ(boxes, std::vector<std::string>{"E: 资产'P5' 的 原值等于零"});
}

// A batch's writes are one transaction: a failure takes all of them back, the batch's cards
// are reported and the run stops; the batches before it stay saved.
TEST_F(DepreciationRunTest, AFailedBatchIsRolledBackWholeAndReported) {
    for (int i = 1; i <= 10; ++i)
        AddCard("E" + std::string(i < 10 ? "0" : "") + std::to_string(i), 1000 * i);
    TRecordingDatabase failing(*db_, "update FA_KP set yzjl=", 1);
    TDepreciationRun run(Context(failing));
    ASSERT_TRUE(run.LoadMonthData());
    TRunOutcome outcome = run.Run({});
    EXPECT_EQ(outcome.pass.end, TPassResult::End::SaveFailed);
    EXPECT_EQ(outcome.pass.failedCards, (std::vector<std::string>{"E08", "E09", "E10"}));
    EXPECT_EQ(shown, std::vector<std::string>{"保存折旧计算数据失败。"});
    EXPECT_EQ(Rows("select gddm from FA_Zjfp order by gddm").size(), 7u);
    EXPECT_EQ(Scalar("select ljzj from FA_Kp where gddm='E08'"), "0");
    EXPECT_EQ(Scalar("select ljzj from FA_Kp where gddm='E07'"), "56");
    std::vector<std::string> words;
    for (const std::string& text : failing.sent)
        if (text.find("Transaction") != std::string::npos) words.push_back(text);
    EXPECT_EQ(words, (std::vector<std::string>{"Begin Transaction", "Commit Transaction",
                                               "Begin Transaction", "Rollback Transaction"}));
    // A batch's inputs come in one select that names all its cards and one over the range of
    // their codes, not per card; the cards' numbers come with the month-opening rows.
    int batchReads = 0, rangeReads = 0;
    for (const std::string& text : failing.sent) {
        if (text.find("gddm in ('E") != std::string::npos) ++batchReads;
        if (text.find("gddm between 'E") != std::string::npos) ++rangeReads;
    }
    EXPECT_EQ(batchReads, 2);
    EXPECT_EQ(rangeReads, 2);

    // A transaction that cannot begin is never rolled back.
    shown.clear();
    TRecordingDatabase noBegin(*db_, "Begin Transaction");
    TDepreciationRun again(Context(noBegin));
    ASSERT_TRUE(again.LoadMonthData());
    EXPECT_EQ(again.Run({}).pass.end, TPassResult::End::SaveFailed);
    for (const std::string& text : noBegin.sent) EXPECT_EQ(text.find("Rollback"), std::string::npos);
}

// The reset clears the monthly amounts of the company's cards that do not depreciate this
// month, whatever the run's scope; only the computation is limited to the scope.
TEST_F(DepreciationRunTest, AScopedRunResetsEveryCardAndComputesOnlyItsOwn) {
    AddCard("F1", 1000);
    AddCard("F2", 2000, "bmdm='02', bmmc='生产部'");
    AddCard("F3", 3000, "zjff=1, yzje=7, yzjl=0.1");
    AddCard("F4", 4000, "zjff=1, yzje=7, yzjl=0.1, bmdm='02', bmmc='生产部'");
    AddCard("F5", 5000, "zkdm='12', yzje=7, bmdm='0_', bmmc='x'");
    TDepreciationRun run(Context());
    ASSERT_TRUE(run.LoadMonthData());
    TRunOutcome outcome = run.Run({"01", "", false});
    EXPECT_TRUE(outcome.pass.Ok());
    EXPECT_EQ(Rows("select gddm, yzje from FA_Kp order by gddm"),
              (std::vector<std::string>{"F1|8", "F2|0", "F3|0", "F4|0", "F5|0"}));
    EXPECT_EQ(Rows("select gddm from FA_Zjfp"), std::vector<std::string>{"F1"});
}

// Another company's cards of the same numbers and codes, with their own year rows, come out
// of the run as they went in: the save and the reset touch the company's own rows only.
TEST_F(DepreciationRunTest, TheRunWritesOnlyTheCompanysOwnCards) {
    AddCard("H1", 1000);
    AddCard("H2", 2000, "zkdm='12', yzje=7");
    Sql("select * into #other from FA_Kp\n"
        "update #other set gsdm='B', yzje=5, yzjl=0.5, ljzj=50, jz=950\n"
        "insert into FA_Kp select * from #other\n"
        "insert into FA_Zjfp (gsdm, gddm, kjnd, zj05, zjl05, bmmc05) values "
        "('B', 'H1', '2003', 5, 0.5, '生产部')");
    const std::vector<std::string> other = {"H1|5|0.5|50|950", "H2|5|0.5|50|950"};
    const std::string otherYear = "H1|5|0.5|生产部";
    ASSERT_EQ(Rows("select gddm, yzje, yzjl, ljzj, jz from FA_Kp where gsdm='B' order by gddm"),
              other);
    TRunOutcome outcome = RunAll();
    EXPECT_TRUE(outcome.pass.Ok());
    EXPECT_EQ(Rows("select gddm, yzje, yzjl, ljzj, jz from FA_Kp where gsdm=' ' order by gddm"),
              (std::vector<std::string>{"H1|8|0.008|8|992", "H2|0|0|0|2000"}));
    EXPECT_EQ(Rows("select gddm, zj05, zjl05, bmmc05 from FA_Zjfp where gsdm=' '"),
              std::vector<std::string>{"H1|8|0.008|行政部"});
    EXPECT_EQ(Rows("select gddm, yzje, yzjl, ljzj, jz from FA_Kp where gsdm='B' order by gddm"),
              other);
    EXPECT_EQ(Rows("select gddm, zj05, zjl05, bmmc05 from FA_Zjfp where gsdm='B'"),
              std::vector<std::string>{otherYear});
}

// The cards' numbers and workload figures the run uses are the company's cards' own as they
// hold them: the other company's cards of the same codes have each other's numbers and other
// workloads, and H2's accumulated workload includes May's 50, which the month-opening rows
// take back from their own. H2 goes by workload: (10000 - 400) / (1000 - (150 - 50)) a unit
// of work, 10.666667, for 50 units, 533.33.
TEST_F(DepreciationRunTest, TheRunTakesEachCardsNumberAndWorkloadFromItsOwnCard) {
    AddCard("H1", 1000);
    AddCard("H2", 10000, "zjff=4, gzzl=1000, ljgzl=150");
    Sql("select * into #other from FA_Kp\n"
        "update #other set gsdm='B', kpbh=3-kpbh\n"
        "update #other set gzzl=4000, ljgzl=900 where gddm='H2'\n"
        "insert into FA_Kp select * from #other\n"
        "insert into FA_Gzl (gsdm, gddm, kjnd, gzl05) values (' ', 'H2', '2003', 50), "
        "('B', 'H2', '2003', 70)");
    const std::vector<std::string> other =
        Rows("select gddm, kpbh, yzje, yzjl, ljzj, jz from FA_Kp where gsdm='B' order by gddm");
    TRunOutcome outcome = RunAll();
    EXPECT_TRUE(outcome.pass.Ok());
    EXPECT_EQ(
        Rows("select gddm, kpbh, yzje, yzjl, ljzj, jz from FA_Kp where gsdm=' ' "
             "order by gddm"),
        (std::vector<std::string>{"H1|1|8|0.008|8|992", "H2|2|533.33|10.666667|533.33|9466.67"}));
    EXPECT_EQ(Rows("select gddm, zj05, zjl05 from FA_Zjfp where gsdm=' ' order by gddm"),
              (std::vector<std::string>{"H1|8|0.008", "H2|533.33|10.666667"}));
    EXPECT_EQ(
        Rows("select gddm, kpbh, yzje, yzjl, ljzj, jz from FA_Kp where gsdm='B' order by gddm"),
        other);
    EXPECT_EQ(Rows("select gddm from FA_Zjfp where gsdm='B'"), std::vector<std::string>{});
}

// A pass of the month again writes the cards and the year's rows whose stored figures are not
// its own, a NULL figure or a department's name that differs only in case among them, and
// leaves the others as they are; the cards' net values too, before the run's refresh of them.
// Where a row's amount of the month is changed, the card's accumulated depreciation is too, so
// that the month opens as before.
TEST_F(DepreciationRunTest, ARunAgainWritesTheCardsWhoseFiguresDiffer) {
    for (int i = 1; i <= 6; ++i) AddCard("K" + std::to_string(i), 1000 * i);
    Sql("update FA_Kp set bmmc='IT部' where gddm='K6'");
    ASSERT_TRUE(RunAll().pass.Ok());
    const std::vector<std::string> run = CardColumns();
    const std::vector<std::string> rows = StoredMay();
    ASSERT_EQ(run[0], "K1|8|0.008|8|992");
    ASSERT_EQ(rows[5], "K6|48|0.008|IT部");
    Sql("update FA_Kp set yzje=null where gddm='K1'\n"
        "update FA_Kp set yzjl=0.5 where gddm='K2'\n"
        "update FA_Kp set ljzj=null where gddm='K3'\n"
        "update FA_Kp set jz=null where gddm='K4'\n"
        "update FA_Kp set jz=1 where gddm='K5'\n"
        "update FA_Zjfp set zj05=null where gddm='K1'\n"
        "update FA_Kp set ljzj=0 where gddm='K1'\n"
        "update FA_Zjfp set zj05=7 where gddm='K2'\n"
        "update FA_Kp set ljzj=7 where gddm='K2'\n"
        "update FA_Zjfp set zjl05=null where gddm='K3'\n"
        "update FA_Zjfp set zjl05=0.5 where gddm='K4'\n"
        "update FA_Zjfp set bmmc05=null where gddm='K5'\n"
        "update FA_Zjfp set bmmc05='it部' where gddm='K6'");
    TCardPass pass(Context(), TPassKind::Run);
    ASSERT_TRUE(pass.LoadMonthData());
    ASSERT_TRUE(pass.LoadCards());
    ASSERT_TRUE(pass.Run().Ok());
    EXPECT_EQ(CardColumns(), run);
    EXPECT_EQ(StoredMay(), rows);
}

// The month-opening rows a page at a time, each request noted in the log the test shares with
// the statements, the page that `failAt` names (1-based) failing as a lost connection would.
class TPagedProcedures : public IProcedureChannel {
public:
    TPagedProcedures(IProcedureChannel& inner, std::vector<std::string>& log, int failAt)
        : inner_(inner), log_(log), failAt_(failAt) {}
    TQueryRows Open(const std::string& provider, const TProcedureArgs& args) override {
        return inner_.Open(provider, args);
    }
    std::unique_ptr<IRowPages> OpenPages(const std::string& provider, const TProcedureArgs& args,
                                         int pageRows) override {
        return std::make_unique<TPages>(*this, inner_.OpenPages(provider, args, pageRows));
    }
    void Execute(const std::string& provider, const TProcedureArgs& args) override {
        inner_.Execute(provider, args);
    }

private:
    class TPages : public IRowPages {
    public:
        TPages(TPagedProcedures& owner, std::unique_ptr<IRowPages> inner)
            : owner_(owner), inner_(std::move(inner)) {}
        TQueryRows Next() override {
            if (++pages_ == owner_.failAt_) throw base::EDatabaseError("injected failure");
            TQueryRows rows = inner_->Next();
            owner_.log_.push_back("page " + std::to_string(rows.rows.size()));
            return rows;
        }

    private:
        TPagedProcedures& owner_;
        std::unique_ptr<IRowPages> inner_;
        int pages_ = 0;
    };
    IProcedureChannel& inner_;
    std::vector<std::string>& log_;
    int failAt_;
};

// Notes each commit and rollback in the shared log, and fails the save of batch `failAt`.
class TLoggedSaves : public TCheckedDatabase {
public:
    TLoggedSaves(ICardDatabase& inner, std::vector<std::string>& log, int failAt)
        : TCheckedDatabase(inner), log_(log), failAt_(failAt) {}

private:
    void Check(const std::string& sql) override {
        if (sql == "Commit Transaction" || sql == "Rollback Transaction") log_.push_back(sql);
        if (sql.find("insert into #fa_zjrun") != std::string::npos && ++saves_ == failAt_)
            throw base::EDatabaseError("injected failure");
    }
    std::vector<std::string>& log_;
    int failAt_;
    int saves_ = 0;
};

// 45 cards, some of a stopped state, read in pages of 10, 7 and 1 row and in one page: the
// rows, the cards and the report are those of one page, and a page is read only when the
// batches have taken the cards before it. A save failing in a later page rolls back its
// batch alone, and a page that cannot be read ends the run with the batches before it saved;
// either way the total counts every row.
TEST_F(DepreciationRunTest, PagesOfTheCardsGiveTheFiguresOfOnePage) {
    for (int i = 1; i <= 45; ++i)
        AddCard("K" + std::string(i < 10 ? "0" : "") + std::to_string(i), 1000 + 37 * i,
                i % 9 == 0 ? "zkdm='12'" : i == 20 ? "zkdm='99'" : "");
    struct Run {
        TRunOutcome outcome;
        std::vector<std::string> rows, cards, log, progress;
    };
    auto run = [&](int pageSize, int failedSave, int failedPage) {
        Sql("delete FA_Zjfp\nupdate FA_Kp set ljzj=0, jz=yz, yzje=0, yzjl=0");
        shown.clear();
        Run r;
        options.pageSize = pageSize;
        TLoggedSaves db(*db_, r.log, failedSave);
        TPagedProcedures procedures(*procedures_, r.log, failedPage);
        TPassHooks hooks;
        hooks.progress = [&](int position, int computed, int total) {
            EXPECT_LE(position, total);
            r.progress.push_back(std::to_string(position) + "/" + std::to_string(computed) + "/" +
                                 std::to_string(total));
        };
        TDepreciationRun pass(
            {TCardContext{db, session, [this](const TCardMessage& m) { shown.push_back(m.text); }},
             procedures, options},
            hooks);
        EXPECT_TRUE(pass.LoadMonthData());
        r.outcome = pass.Run({});
        r.rows = StoredMay();
        r.cards = CardColumns();
        return r;
    };
    const Run one = run(1000, 0, 0);
    ASSERT_TRUE(one.outcome.pass.Ok());
    EXPECT_EQ(one.outcome.pass.total, 45);
    EXPECT_EQ(one.outcome.pass.computed, 39);
    ASSERT_EQ(one.rows.size(), 39u);
    EXPECT_EQ(one.rows[0], "K01|8.3|0.008|行政部");
    EXPECT_EQ(one.log.front(), "page 45");
    for (int pageSize : {10, 7, 1}) {
        SCOPED_TRACE(pageSize);
        const Run paged = run(pageSize, 0, 0);
        EXPECT_TRUE(paged.outcome.pass.Ok());
        EXPECT_EQ(paged.outcome.pass.total, 45);
        EXPECT_EQ(paged.outcome.pass.computed, 39);
        EXPECT_EQ(paged.outcome.pass.messages, one.outcome.pass.messages);
        EXPECT_EQ(paged.rows, one.rows);
        EXPECT_EQ(paged.cards, one.cards);
        EXPECT_EQ(paged.progress.back(), "45/39/45");
        // Before the first batch's save only the pages of its seven cards; the pages in all,
        // and the batches' commits, are as many as the rows call for.
        const auto firstSave = std::find(paged.log.begin(), paged.log.end(), "Commit Transaction");
        EXPECT_EQ(firstSave - paged.log.begin(), (7 + pageSize - 1) / pageSize);
        EXPECT_EQ(std::count(paged.log.begin(), paged.log.end(), "Commit Transaction"), 7);
        EXPECT_EQ(static_cast<int>(paged.log.size()) - 7, 45 / pageSize + 1);
    }
    // The fourth batch's save fails: K22 to K28, in the third page of ten.
    const Run failed = run(10, 4, 0);
    EXPECT_EQ(failed.outcome.pass.end, TPassResult::End::SaveFailed);
    EXPECT_EQ(failed.outcome.pass.failedCards,
              (std::vector<std::string>{"K22", "K23", "K24", "K25", "K26", "K28"}));
    EXPECT_EQ(failed.outcome.pass.total, 45);
    EXPECT_EQ(shown, std::vector<std::string>{"保存折旧计算数据失败。"});
    EXPECT_EQ(failed.rows, std::vector<std::string>(one.rows.begin(), one.rows.begin() + 18));
    EXPECT_EQ(Scalar("select count(*) from FA_Kp where ljzj>0"), "18");
    EXPECT_EQ(std::count(failed.log.begin(), failed.log.end(), "Rollback Transaction"), 1);
    // The fourth page cannot be read: the run ends before K31, whose batch needs it.
    const Run lost = run(10, 0, 4);
    EXPECT_EQ(lost.outcome.pass.end, TPassResult::End::LoadFailed);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("打开数据库失败！", 0), 0u);
    EXPECT_EQ(lost.rows, std::vector<std::string>(one.rows.begin(), one.rows.begin() + 24));
}

// The routine a card's records call for: an impairment after a change of another kind is
// seen; a card impaired before the month before, whose value changed since, is not
// depreciated into its reserve; a usage state the table lacks stops that card only.
TEST_F(DepreciationRunTest, RoutineChoiceSeesEveryRecordAndKeepsTheReserve) {
    AddCard("G1", 10000);
    AddCard("G2", 10000, "ljzj=8550, jzzbj=1000");
    AddCard("G3", 1000, "zkdm='99'");
    AddCard("G4", 1000);
    AddChange(1, "G1", 'A', "20030405");
    AddChange(2, "G1", 'B', "20030406");
    AddChange(3, "G2", 'B', "20030110");
    AddChange(4, "G2", 'Z', "20030420");
    TDepreciationRun run(Context());
    ASSERT_TRUE(run.LoadMonthData());
    TCardPass pass(Context(), TPassKind::Run);
    ASSERT_TRUE(pass.LoadMonthData());
    EXPECT_EQ(pass.RoutineOf("G1"), 'I');
    EXPECT_EQ(pass.RoutineOf("G2"), 'W');
    EXPECT_EQ(pass.RoutineOf("G4"), 'P');
    TRunOutcome outcome = run.Run({});
    // G1, impaired in April: the rate afresh over the 108 months left, 0.96 / 108 = 0.008889
    // (the rule for changes would give 0.008). G2: the rule for changes gives 10000 × 0.008 =
    // 80, but 10000 − 8550 − 400 − 1000 leaves 50 above the salvage value and the reserve; the
    // rate is 50 over 10000 − 1000 − 400.
    EXPECT_EQ(Rows("select gddm, zj05, zjl05 from FA_Zjfp order by gddm"),
              (std::vector<std::string>{"G1|88.89|0.008889", "G2|50|0.005814", "G4|8|0.008"}));
    EXPECT_EQ(outcome.pass.messages,
              std::vector<std::string>{"资产'G3'的使用状况'99'不存在，未计算折旧。"});
}

}  // namespace
