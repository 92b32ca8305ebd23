// The period-end procedures and the budget procedures of an account set: closing and
// reopening periods with the carry of balances into the next year, and budget room and
// execution.

#include <gmock/gmock.h>

#include <sstream>

#include "setkeeper/accountsets/tests/vouchers.h"
#include "testsupport/accountset/tempaccountset.h"

namespace setkeeper {
namespace {

using namespace setkeeper::testing;
using ::testing::ElementsAre;

// Runs the period-end and budget procedures through the engine on a temporary account set and
// compares result rows with hand-computed sums. The closing tests start from Year2001, close
// period 12 or 13 with GLSP_QMJZ, read the next year's openings, and in two tests reopen with
// GLSP_QMFJZ to see the carry taken back. The order matters there, because a reopening test first
// needs a successful close. The budget and account-group tests insert rows of their own and only
// call reading procedures.
class PeriodProcedures : public testsupport::TempAccountSetTest {
protected:
    // 2001's balances: cash with a debit net of 120, loans with a credit net of 150, a project
    // with gross sums, a cash-flow item and a unit partner, and a currency with its rates.
    void Year2001() {
        // The amounts separate the carry rules. Account 101 nets to 100 + 50 - 30 = 120 debit and
        // 201 to 200 - 50 = 150 credit. The pre-posted 2002 row for 999 has no counterpart in
        // 2001, so it shows whether the carry clears old rows.
        Ok("insert GL_Kmye (kjnd, yeblx, kmdm, kmncj, kmjf1, kmdf2) values ('2001', 'B', '101', "
           "100, 50, 30)\n"
           "insert GL_Kmye (kjnd, yeblx, kmdm, kmncd, kmjf3) values ('2001', 'B', '201', 200, 50)\n"
           "insert GL_Fzye (kjnd, kmdm, yeblx, fzdm1, ncj, yj1, yd1) values ('2001', '401', "
           "'1 B', 'P1', 10, 5, 3)\n"
           "insert GL_Fzye (kjnd, kmdm, yeblx, fzdm1, yj1) values ('2001', '101', 'X B', '01', 9)\n"
           "insert GL_Fzye (kjnd, kmdm, yeblx, fzdm1, ncd, yj2) values ('2001', '113', '3 B', "
           "'001', 40, 10)\n"
           "insert PubBizh (wbdm, kmnd, wbmc, wbhl1, wbjzhl1) values ('USD', '2001', '美元', "
           "8.27, 8.3)\n"
           "insert GL_Kmyek (kjnd, yeblx, kmdm, kmjf1) values ('2002', 'B', '999', 1)");
    }
    // Tags the two balance tables 'km' and 'fz' so one ordered list covers both. The partner code
    // is not selected, so the order is only fixed while an account has one auxiliary row per kind.
    std::vector<std::string> Openings2002() {
        return Rows(
            "select 'km', rtrim(kmdm), kmncj, kmncd from GL_Kmye where kjnd = '2002' union all "
            "select 'fz', rtrim(kmdm) + ' ' + rtrim(yeblx), ncj, ncd from GL_Fzye where kjnd = "
            "'2002' order by 1, 2");
    }
};

TEST_F(PeriodProcedures, ClosingPeriodTwelveCarriesTheYear) {
    Year2001();
    EXPECT_EQ(Scalar("exec GLSP_QMJZ '_', 12, '2001'"), "ok");
    // Project rows carry both sides gross, 10 + 5 = 15 debit and 3 credit, while the unit partner
    // is netted to 40 - 10 = 30 credit. The cash-flow row is carried with zero openings despite
    // its movement of 9.
    EXPECT_THAT(Openings2002(),
                ElementsAre("fz\t101 X B\t0\t0", "fz\t113 3 B\t0\t30", "fz\t401 1 B\t15\t3",
                            "km\t101\t120\t0", "km\t201\t0\t150"));
    // The two flags are joined as text, so "11" means that both are '1', not a sum.
    EXPECT_EQ(Scalar("select jzbz + syzt from PubKjqj where kjnd = '2001' and kjqjxh = 12"), "11");
    // The first carry replaces the next year's pre-posted balances.
    EXPECT_THAT(Rows("select rtrim(kmdm), kmncj, kmncd, kmjf1 from GL_Kmyek where kjnd = '2002' "
                     "order by kmdm"),
                ElementsAre("101\t120\t0\t0", "201\t0\t150\t0"));
    // The new year's wbjzhl1 keeps 8.3, but wbhl1 starts at 0 rather than at 8.27.
    EXPECT_THAT(Rows("select wbdm, kmnd, wbhl1, wbjzhl1 from PubBizh order by kmnd"),
                ElementsAre("USD \t2001\t8.27\t8.3", "USD \t2002\t0\t8.3"));

    // A second close finds the next year's rows and refreshes only their openings.
    Ok("update GL_Kmye set kmjf1 = 80 where kjnd = '2001' and kmdm = '101'\n"
       "update GL_Kmye set kmjf5 = 7 where kjnd = '2002' and kmdm = '101'");
    // The opening becomes 100 + 80 - 30 = 150, while the 7 already entered in 2002's period 5 must
    // survive the repeated close.
    EXPECT_EQ(Scalar("exec GLSP_QMJZ '_', 12, '2001'"), "ok");
    EXPECT_THAT(
        Rows("select kmncj, kmncd, kmjf5 from GL_Kmye where kjnd = '2002' and kmdm = '101'"),
        ElementsAre("150\t0\t7"));
    // Still one USD row per year: the second close must not insert the currency again.
    EXPECT_EQ(Scalar("select count(*) from PubBizh"), "2");
}

TEST_F(PeriodProcedures, ClosingPeriodThirteenAddsItsMovement) {
    Year2001();
    EXPECT_EQ(Scalar("exec GLSP_QMJZ '_', 12, '2001'"), "ok");
    // Period 13 turns 101 around, 120 - 200 = -80, so its opening must move to the credit column
    // as 80. The project's debit grows from 15 to 19.
    Ok("update GL_Kmye set kmdf13 = 200 where kjnd = '2001' and kmdm = '101'\n"
       "update GL_Fzye set yj13 = 4 where kjnd = '2001' and yeblx = '1 B'");
    EXPECT_EQ(Scalar("exec GLSP_QMJZ '_', 13, '2001'"), "ok");
    EXPECT_THAT(Rows("select rtrim(kmdm), kmncj, kmncd from GL_Kmye where kjnd = '2002' "
                     "order by kmdm"),
                ElementsAre("101\t0\t80", "201\t0\t150"));
    EXPECT_THAT(Rows("select ncj, ncd from GL_Fzye where kjnd = '2002' and yeblx = '1 B'"),
                ElementsAre("19\t3"));
    // Reopening period 13 takes its movement back.
    EXPECT_EQ(Scalar("exec GLSP_QMFJZ '_', '200113', '200113'"), "ok");
    EXPECT_THAT(Rows("select rtrim(kmdm), kmncj, kmncd from GL_Kmye where kjnd = '2002' "
                     "order by kmdm"),
                ElementsAre("101\t120\t0", "201\t0\t150"));
    EXPECT_THAT(Rows("select ncj, ncd from GL_Fzye where kjnd = '2002' and yeblx = '1 B'"),
                ElementsAre("15\t3"));
}

TEST_F(PeriodProcedures, ReopeningPeriodTwelveTakesBackTheClose) {
    Year2001();
    EXPECT_EQ(Scalar("exec GLSP_QMJZ '_', 12, '2001'"), "ok");
    // Sets up what the reopening has to undo: a batch count on the year's periods, a project row
    // in 2002, and two vouchers of state 2, of which only the first carries the period-end mark in
    // pzhzbz.
    Ok("update PubKjqj set qmpzpc = 3 where kjnd = '2001'\n"
       "insert GL_Xmlje (xmdm, kjnd, ncj) values ('P1', '2002', 15)\n" +
       Voucher("200112", "GA", "记账     1", 2) +
       "update GL_Pzml set pzhzbz = '期末结转  200112' where pzh = '记账     1'\n" +
       Voucher("200112", "GA", "记账     2", 2));
    EXPECT_EQ(Scalar("exec GLSP_QMFJZ '_', '200112', '200112'"), "ok");
    // The 2002 rows stay in place with zero openings; they are not deleted.
    EXPECT_THAT(Openings2002(), ElementsAre("fz\t101 X B\t0\t0", "fz\t113 3 B\t0\t0",
                                            "fz\t401 1 B\t0\t0", "km\t101\t0\t0", "km\t201\t0\t0"));
    // Only period 12 loses its batch count. Period 11 keeps the 3, which shows that the reset is
    // limited to the reopened period.
    EXPECT_THAT(Rows("select kjqjxh, jzbz, syzt, qmpzpc from PubKjqj where kjnd = '2001' and "
                     "kjqjxh >= 11 order by kjqjxh"),
                ElementsAre("11\t0\t0\t3", "12\t0\t0\t0"));
    // The marked period-end voucher becomes void (state 0), and the ordinary one keeps state 2.
    EXPECT_THAT(Rows("select rtrim(pzh), zt from GL_Pzml order by pzh"),
                ElementsAre("记账     1\t0", "记账     2\t2"));
    EXPECT_EQ(Scalar("select count(*) from GL_Xmlje"), "0");
}

TEST_F(PeriodProcedures, AFailedCloseIsRolledBackAndReported) {
    Year2001();
    // The 2001 row with its opening of 100 satisfies the check, so the constraint can be added,
    // but the carried 120 breaks it in the middle of the close.
    Ok("alter table GL_Kmye add constraint ck_small check (kmncj < 110)");
    EXPECT_EQ(Scalar("exec GLSP_QMJZ '_', 12, '2001'"), "Error");
    EXPECT_EQ(Scalar("select jzbz from PubKjqj where kjnd = '2001' and kjqjxh = 12"), "0");
    EXPECT_EQ(Scalar("select count(*) from GL_Kmye where kjnd = '2002'"), "0");
    // Currency rows are part of the same unit of work, so none may remain for 2002 either.
    EXPECT_EQ(Scalar("select count(*) from PubBizh where kmnd = '2002'"), "0");
}

TEST_F(PeriodProcedures, BudgetRoomAndExecution) {
    Ok("insert GL_Kmys (kjnd, kmdm, jdfx, ys1, ys2, ys3) values ('2001', '522', '借', 5000, "
       "3000, 1000)\n"
       "insert GL_Kmys (kjnd, kmdm, jdfx, ys1, ys2) values ('2000', '522', '借', 4000, 100)\n"
       "insert GL_Kmyek (kjnd, yeblx, kmdm, kmjf1, kmdf1) values ('2001', 'B', '522', 1200, 5)\n"
       "insert GL_Kmye (kjnd, yeblx, kmdm, kmjf1, kmjf2, kmjf3) values ('2001', 'B', '522', "
       "1000, 2500, 9)\n"
       "insert GL_Kmye (kjnd, yeblx, kmdm, kmjf1) values ('2000', 'B', '522', 3900)\n"
       "insert GL_Fzys (kjnd, ysblx, fzdm, kmdm, jdfx, ys1) values ('2001', '0', '01', '522', "
       "'借', 800)\n"
       "insert GL_Fzyek (kjnd, kmdm, yeblx, fzdm1, yj1) values ('2001', '522', '0 B', '01', "
       "300)\n"
       "insert GL_Fzye (kjnd, kmdm, yeblx, fzdm1, yj1, yj2) values ('2001', '522', '0 B', "
       "'01', 250, 50)");
    // Room is the period's budget less the pre-posted movement on the same side: 5000 - 1200 =
    // 3800 for January. The credit side has no budget, so its movement of 5 gives -5, and a code
    // without rows gives 0. February stays at 3000 although 2500 is posted, since GL_Kmye is not
    // consulted here.
    struct Case {
        const char* call;
        const char* value;
    } cases[] = {
        {"exec GLSP_KMYS '200101', '522', '借'", "3800"},
        {"exec GLSP_KMYS '200102', '522', '借'", "3000"},
        {"exec GLSP_KMYS '200101', '522', '贷'", "-5"},
        {"exec GLSP_KMYS '200101', '101', '借'", "0"},
        {"exec GLSP_FZYS '200101', '522', '0', '01', '借'", "500"},
        {"exec GLSP_FZYS '200101', '522', '0', '02', '借'", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Scalar(c.call), c.value) << c.call;
    // Execution reads the posted balances instead: 5000 + 3000 = 8000 against 1000 + 2500 = 3500
    // leaves 4500. Period 3 lies outside the range, and the previous year follows as a second row.
    EXPECT_THAT(Rows("exec GLSP_KMZXFX '_', '借', 'B', '2001', 1, 2, '', '522', ''"),
                ElementsAre("2001\t8000\t3500\t4500", "2000\t4100\t3900\t200"));
    // With an auxiliary kind and code, the figures come from GL_Fzys and GL_Fzye: 800 - (250 + 50)
    // = 500. A year without rows still yields a row of zeros.
    EXPECT_THAT(Rows("exec GLSP_KMZXFX '_', '借', 'B', '2001', 1, 2, '0', '522', '01'"),
                ElementsAre("2001\t800\t300\t500", "2000\t0\t0\t0"));
}

TEST_F(PeriodProcedures, AccountGroupBalances) {
    Ok("insert GL_Kmye (kjnd, yeblx, kmdm, kmncj, kmjf1, kmdf1, kmjf2) values ('2001', 'B', "
       "'101', 100, 20, 5, 40)\n"
       "insert GL_Kmye (kjnd, yeblx, kmdm, kmncj, kmjf2) values ('2001', 'B', '102', 1000, 60)\n"
       "insert GL_Kmznr (kmzdm, xh, kmdm, fh, bfb) values ('HB', 1, '101', '+', 100)\n"
       "insert GL_Kmznr (kmzdm, xh, kmdm, fh, bfb) values ('HB', 2, '102', '-', 50)");
    // The balance before period 2 is 100 + 20 - 5 = 115, and 40 more gives 155. The second item is
    // scaled by its sign and percentage: 1000 becomes -500 and 60 becomes -30.
    EXPECT_THAT(Rows("exec GLSP_KMZJS '_', 'B', '200102', '2001', 'HB'"),
                ElementsAre("1\t101             \t            \t+\t100\t115\t40\t0\t155",
                            "2\t102             \t            \t-\t50\t-500\t-30\t0\t-530"));
}

}  // namespace
}  // namespace setkeeper
