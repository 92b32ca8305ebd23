// The voucher procedures and triggers of an account set, called through the engine on a few
// vouchers: the triggers' change marks, pre-posting and posting, renumbering, the summary, the
// voucher box, the period-end reconciliation and the partner and cash-flow sums.

#include <gmock/gmock.h>

#include "setkeeper/accountsets/tests/vouchers.h"
#include "testsupport/accountset/tempaccountset.h"

namespace setkeeper {
namespace {

using namespace setkeeper::testing;
using ::testing::ElementsAre;

// Drives the voucher procedures and triggers on small sets of vouchers and checks the balances,
// states and marks they leave. Most tests load January, whose vouchers have the states 2, 1 and 0,
// so that each procedure shows which states it takes. Pre-posting fills GL_Kmyek and GL_Fzyek;
// posting fills GL_Kmye, moves vouchers to state 3 and writes partner transactions, from which the
// partner balances can be rebuilt. Writing vouchers sets change marks through the triggers, so the
// fixtures clear the marks before a test looks at them.
class VoucherProcedures : public testsupport::TempAccountSetTest {
protected:
    // Accounts: 102 has the sub-account 10201; 113 keeps unit partners ('3'), 119 staff
    // ('2'), 101 cash-flow items ('X'), 522 departments ('0').
    void SetUp() override {
        // 102 gets kmmx '0' because it now has a sub-account. The marks are cleared last so that a
        // test starts with no period marked as changed.
        Ok("insert GL_Kmxx (kmdm, kmmc, kmmx) values ('10201', '工行', '1')\n"
           "update GL_Kmxx set kmmx = '0' where kmdm = '102'\n"
           "update GL_Kmxx set fzhs = '3' where kmdm = '113'\n"
           "update GL_Kmxx set fzhs = '2' where kmdm = '119'\n"
           "update GL_Kmxx set fzhs = 'X' where kmdm = '101'\n"
           "update GL_Kmxx set fzhs = '0' where kmdm = '522'\n"
           "update PubKjqj set xgzt = '0'");
    }
    // Three vouchers of January: an audited one, one not audited and a void one.
    void January() {
        // The amounts make each voucher recognisable in a sum: 1000 for the audited one (600 + 400
        // against 501), 500 for the unaudited one and 300 for the void one. Writing them fires the
        // triggers, hence the reset of the marks at the end; a test that needs a mark sets it
        // itself.
        Ok(Voucher("200101", "", "记账     1", 2, -1, 2) +
           Line("200101", "", "记账     1", 1, "10201", "借", 600) +
           Line("200101", "", "记账     1", 2, "113", "借", 400, {"001", "", ""}) +
           Line("200101", "", "记账     1", 3, "501", "贷", 1000) +
           Voucher("200101", "", "记账     2", 1, -1, 1) +
           Line("200101", "", "记账     2", 1, "101", "借", 500) +
           Detail("200101", "", "记账     2", 1, 1, "X", "0101", 500) +
           Line("200101", "", "记账     2", 2, "501", "贷", 500) +
           Voucher("200101", "", "记账     3", 0) +
           Line("200101", "", "记账     3", 1, "522", "借", 300, {"", "01", ""}) +
           Line("200101", "", "记账     3", 2, "101", "贷", 300) + "update PubKjqj set xgzt = '0'");
    }
    // Returns period numbers without their year, which is enough here because the tests write to
    // 2001 only.
    std::vector<std::string> Marked() {
        return Rows("select kjqjxh from PubKjqj where xgzt = '1' order by kjqjxh");
    }
};

TEST_F(VoucherProcedures, TriggersMarkTheChangedPeriods) {
    // The cases build on each other and must keep their order: the line written in March is moved
    // to April by the second case and deleted there by the third. A move marks both the old and
    // the new period. A header marks its period only when it is void or becomes void.
    struct Case {
        const char* what;
        std::string batch;
        std::vector<std::string> marked;
    } cases[] = {
        {"a line written", Line("200103", "", "记账     1", 1, "101", "借", 1), {"3"}},
        {"a line moved to another period", "update GL_Pznr set kjqj = '200104'", {"3", "4"}},
        {"a line deleted", "delete GL_Pznr", {"4"}},
        {"lines of two periods at once",
         Line("200105", "", "记账     1", 1, "101", "借", 1) +
             Line("200106", "", "记账     1", 1, "101", "借", 1) +
             "update PubKjqj set xgzt = '0'\nupdate GL_Pznr set je = 2",
         {"5", "6"}},
        {"a detail written", Detail("200107", "", "记账     1", 1, 1, "X", "01", 1), {"7"}},
        {"a detail deleted", "delete GL_Pzflmx", {"7"}},
        {"a header written not void", Voucher("200108", "", "记账     1", 1), {}},
        {"a header made void", "update GL_Pzml set zt = 0", {"8"}},
        {"a void header written", Voucher("200109", "", "记账     1", 0), {"9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the marks of the previous case. The case with lines of two periods clears them
        // once more inside its batch, so that only the update, not its own inserts, is measured.
        Ok("update PubKjqj set xgzt = '0'");
        Ok(c.batch);
        EXPECT_EQ(Marked(), c.marked);
    }
}

TEST_F(VoucherProcedures, PrePostingRebuildsThePeriodFromVouchersNotVoid) {
    January();
    // A stale row: 999 in period 1 has to be replaced, while the opening of 50 and the 7 in period
    // 2 have to survive.
    Ok("insert GL_Kmyek (kjnd, yeblx, kmdm, wbdm, gsdm, kmncj, kmjf1, kmjf2) "
       "values ('2001', 'B', '10201', '', '', 50, 999, 7)\n"
       "update PubKjqj set xgzt = '1' where kjqjxh = 1");
    for (int run = 0; run < 2; ++run) {  // a second run gives the same columns
        EXPECT_EQ(Scalar("exec GLSP_PZYJZ '_', '200101', '3-2-2'"), "1");
        // Period 1 of 10201 is 600, neither 999 nor 1599, so the column is rebuilt and not added
        // to. The structure 3-2-2 makes 102 the parent of 10201, and it receives the same 600.
        // Account 501 collects 1000 + 500 from the vouchers of states 2 and 1; the void voucher's
        // 300 appears neither on 101 nor on 522.
        EXPECT_THAT(Rows("select kmdm, yeblx, kmncj, kmjf1, kmdf1, kmjf2 from GL_Kmyek "
                         "where kjnd = '2001' order by kmdm, yeblx"),
                    ElementsAre("101             \tB   \t0\t500\t0\t0",
                                "102             \tB   \t0\t600\t0\t0",
                                "10201           \tB   \t50\t600\t0\t7",
                                "113             \tB   \t0\t400\t0\t0",
                                "501             \tB   \t0\t0\t1500\t0"));
        // The cash-flow balance comes from the voucher's detail row, the unit balance from the
        // partner code on the line itself.
        EXPECT_THAT(Rows("select kmdm, yeblx, fzdm1, yj1, yd1 from GL_Fzyek order by kmdm"),
                    ElementsAre("101             \tX B \t0101" + std::string(16, ' ') + "\t500\t0",
                                "113             \t3 B \t001" + std::string(17, ' ') + "\t400\t0"));
    }
    // A successful rebuild clears the mark of the period.
    EXPECT_EQ(Marked(), std::vector<std::string>{});
}

// A balance the rebuild cannot write (here a check the row would break) takes the whole
// rebuild back, in pre-posting and in posting alike: the answer is '0', the balances, the
// vouchers and the period's change mark stay as they were.
TEST_F(VoucherProcedures, ARebuildThatCannotWriteChangesNothing) {
    January();
    // The limit is chosen so that both procedures hit it on 501: pre-posting would write a credit
    // of 1500 and posting one of exactly 1000, which is not below 1000. The 9 placed in each table
    // beforehand shows whether the old balances come back.
    Ok("insert GL_Kmyek (kjnd, yeblx, kmdm, wbdm, gsdm, kmjf1) values ('2001', 'B', '501', '', '', 9)\n"
       "insert GL_Kmye (kjnd, yeblx, kmdm, wbdm, gsdm, kmjf1) values ('2001', 'B', '501', '', '', 9)\n"
       "alter table GL_Kmyek add constraint ck_test_kmyek check (kmdf1 < 1000)\n"
       "alter table GL_Kmye add constraint ck_test_kmye check (kmdf1 < 1000)\n"
       "update PubKjqj set xgzt = '1' where kjqjxh = 1");
    struct Case {
        const char* call;
        const char* balances;
    } cases[] = {
        {"exec GLSP_PZYJZ '_', '200101', '3-2-2'", "GL_Kmyek"},
        {"exec GLSP_PZKSJZ '_', '200101', '3-2-2', '张三', 5, '20010131'", "GL_Kmye"},
    };
    // Both calls run on the same data, which works only because the first one leaves nothing
    // changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(Scalar(c.call), "0");
        // Only the seeded row may be there. Rows for 101, 102 or 113 would mean that part of the
        // rebuild had stayed.
        EXPECT_THAT(Rows(std::string("select rtrim(kmdm), kmjf1, kmdf1 from ") + c.balances),
                    ElementsAre("501\t9\t0"));
        EXPECT_THAT(Rows("select zt from GL_Pzml order by pzh"), ElementsAre("2", "1", "0"));
        // The mark must remain, since the period's balances still do not reflect its vouchers.
        EXPECT_EQ(Marked(), std::vector<std::string>{"1"});
    }
}

TEST_F(VoucherProcedures, PostingTakesAuditedVouchersAndWritesPartnerTransactions) {
    January();
    // An earlier transaction with the number 7, so that the numbering of new ones can be observed.
    Ok("insert GL_Wlyw (gsdm, kjqj, pzly, pzh, pzrq, jsr, dzrq, xh, kmdm, wbdm, bmdm, wldm, xmdm, "
       "fzdm1, fzdm2, zy) values ('', '200012', '', 'x', '', '', '', 7, '113', '', '', '002', '', "
       "'', '', '')");
    EXPECT_EQ(Scalar("exec GLSP_PZKSJZ '_', '200101', '3-2-2', '张三', 5, '20010131'"), "1");
    // Only the voucher of state 2 is taken. There is no row for 101, and 501 shows 1000 instead of
    // the 1500 that pre-posting gives.
    EXPECT_THAT(Rows("select kmdm, kmjf1, kmdf1 from GL_Kmye where yeblx = 'B' order by kmdm"),
                ElementsAre("102             \t600\t0", "10201           \t600\t0",
                            "113             \t400\t0", "501             \t0\t1000"));
    // The name, ID and date passed to the call are stamped on the posted voucher only; the others
    // keep an ID of -1 and blank fields.
    EXPECT_THAT(Rows("select rtrim(pzh), zt, rtrim(jzr), jzrID, jzrq from GL_Pzml order by pzh"),
                ElementsAre("记账     1\t3\t张三\t5\t20010131", "记账     2\t1\t\t-1\t        ",
                            "记账     3\t0\t\t-1\t        "));
    // Of the posted voucher's three lines only the one on 113, which carries a partner, becomes a
    // transaction. It continues the numbering at 7 + 1 = 8 and starts with dzbz 0.
    EXPECT_THAT(Rows("select kjqj, rtrim(pzh), flh, xh, rtrim(kmdm), rtrim(wldm), jd, je, dzbz "
                     "from GL_Wlyw order by xh"),
                ElementsAre("200012\tx\t1\t7\t113\t002\t借\t0\t0",
                            "200101\t记账     1\t2\t8\t113\t001\t借\t400\t0"));
}

TEST_F(VoucherProcedures, RenumberingKeepsPrefixesAndPutsVoidAndErroneousLast) {
    // Source FA: two prefixes, gaps, a void and an erroneous voucher; each line's amount is
    // its voucher's old number.
    std::string batch;
    // The number follows its prefix right-aligned in six places, so 12 sorts after 9 even when
    // compared as text. State 0 marks the void vouchers, and a shID of -2 marks the erroneous one.
    struct Old {
        const char* pzh;
        int zt, shID;
        int je;
    } olds[] = {{"记账     7", 2, -1, 7}, {"记账     3", 1, -1, 3}, {"记账     5", 0, -1, 5},
                {"记账     4", 1, -2, 4}, {"01     9", 3, 1, 9},    {"01    12", 0, 1, 12}};
    // Each voucher gets a line and a detail under the same key, both carrying the old number as
    // their amount, so the amount still tells which voucher a row came from after the renumbering.
    for (const Old& o : olds)
        batch += Voucher("200102", "FA", o.pzh, o.zt, o.shID) +
                 Line("200102", "FA", o.pzh, 1, "101", "借", o.je) +
                 Detail("200102", "FA", o.pzh, 1, 1, "X", "01", o.je);
    batch += Voucher("200103", "FA", "记账     9", 1);  // another period stays
    Ok(batch);
    EXPECT_EQ(Scalar("exec GLSP_SortPZ '_', '200102'"), "ok");
    // In the 记账 group 3 and 7 become 1 and 2, then the void 5 becomes 3 and the erroneous 4
    // becomes 4. Prefix 01 is counted separately, where 9 becomes 1 and the void 12 becomes 2. The
    // inner joins would lose a voucher whose lines or details had not been renumbered with it.
    EXPECT_THAT(Rows("select rtrim(m.pzh), m.zt, n.je, d.je from GL_Pzml m "
                     "join GL_Pznr n on n.kjqj = m.kjqj and n.pzly = m.pzly and n.pzh = m.pzh "
                     "join GL_Pzflmx d on d.kjqj = m.kjqj and d.pzly = m.pzly and d.pzh = m.pzh "
                     "where m.kjqj = '200102' order by m.pzh"),
                ElementsAre("01     1\t3\t9\t9", "01     2\t0\t12\t12", "记账     1\t1\t3\t3",
                            "记账     2\t2\t7\t7", "记账     3\t0\t5\t5", "记账     4\t1\t4\t4"));
    // The backup table holds the headers of the renumbered period, six in number.
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml_bk where kjqj = '200102'"), "6");
    EXPECT_EQ(Scalar("select rtrim(pzh) from GL_Pzml where kjqj = '200103'"), "记账     9");
}

TEST_F(VoucherProcedures, SummarySumsAccountsWithTheirParents) {
    January();
    // States 1 and 2 (bits 2 and 4): the void voucher stays out.
    EXPECT_THAT(
        Rows("exec GLSP_PZHZ 'N', '_', '200101', '*', '', '记账   999', '20010101', "
             "'20010131', 6, 1, 16"),
        ElementsAre(
            "101             \t现金" + std::string(36, ' ') + "\t    \t500\t0\t0\t0\t0\t0",
            "102             \t银行存款" + std::string(32, ' ') + "\t    \t600\t0\t0\t0\t0\t0",
            "10201           \t工行" + std::string(36, ' ') + "\t    \t600\t0\t0\t0\t0\t0",
            "113             \t应收账款" + std::string(32, ' ') + "\t    \t400\t0\t0\t0\t0\t0",
            "501             \t产品销售收入" + std::string(28, ' ') + "\t    \t0\t1500\t0\t0\t0\t0",
            "合  计          \t" + std::string(40, ' ') + "\t    \t1500\t1500\t0\t0\t0\t0"));
    // The 'N' call leaves a row of its own in GL_PZHZTemp, which is why the table is emptied
    // before a voucher list is put into it.
    EXPECT_THAT(Rows("select gsdm, rtrim(kjqj), pzly, rtrim(pzh) from GL_PZHZTemp"),
                ElementsAre("_           \t2\t_ \t3"));
    // Codes of three places only, and the vouchers listed in GL_PZHZTemp.
    Ok("delete GL_PZHZTemp insert GL_PZHZTemp values ('', '200101', '', '记账     2')");
    // With 'T' the vouchers come from the table, so the period, date and state arguments are left
    // empty or 0. Voucher 2 touches 101 and 501 only, and the total line follows.
    EXPECT_THAT(Rows("exec GLSP_PZHZ 'T', '_', '', '', '', '', '', '', 0, 3, 3"),
                ElementsAre(::testing::StartsWith("101 "), ::testing::StartsWith("501 "),
                            ::testing::StartsWith("合  计")));
}

TEST_F(VoucherProcedures, VoucherBoxAppliesItsFilters) {
    Ok(Voucher("200101", "", "记账     1", 1, -1, 0, "20010105", 1) +
       Voucher("200101", "", "记账     2", 1, -1, 0, "20010120", 2) +
       Voucher("200102", "FA", "记账     1", 1, -1, 0, "20010203", 1));
    // An empty text or an ID of -1 switches the filter in that position off. The order is source,
    // number, a position left empty here, first and last date, then ID. The first case therefore
    // lists all three vouchers.
    struct Case {
        const char* arguments;
        std::vector<std::string> vouchers;
    } cases[] = {
        {"'_', '', '', '', '', '', -1",
         {"200101 记账     1", "200101 记账     2", "200102FA记账     1"}},
        {"'_', 'FA', '', '', '', '', -1", {"200102FA记账     1"}},
        {"'_', '', '记账     2', '', '', '', -1", {"200101 记账     2"}},
        {"'_', '', '', '', '20010110', '20010131', -1", {"200101 记账     2"}},
        {"'_', '', '', '', '', '', 1", {"200101 记账     1", "200102FA记账     1"}},
        {"'9', '', '', '', '', '', -1", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const std::string& row : Rows(std::string("exec GLSP_PZNotePad ") + c.arguments)) {
            std::vector<std::string> cells;
            std::istringstream fields(row);
            std::string cell;
            while (std::getline(fields, cell, '\t')) cells.push_back(cell);
            // Rebuilds period, source and number as one key. A blank source comes back as two
            // spaces and is shortened to one to match the expected text. Each row must have at
            // least four columns for these indexes to hold.
            got.push_back(cells[1] + (cells[2] == "  " ? " " : cells[2]) + cells[3]);
        }
        EXPECT_EQ(got, c.vouchers) << c.arguments;
    }
}

TEST_F(VoucherProcedures, ReconciliationReportsWhatDiffers) {
    January();
    EXPECT_EQ(Scalar("exec GLSP_PZKSJZ '_', '200101', '3-2-2', '张三', 5, '20010131'"), "1");
    // Directly after posting, balances and vouchers agree. The unaudited voucher, which was not
    // posted, does not count as a difference.
    EXPECT_THAT(Rows("exec GLSP_QMDZ '_', 'RMB', '200101', '1', '1', '1', '1', '1', '', '', '', "
                     "''"),
                ElementsAre());
    // Changes a balance without touching a voucher, so that the two sides differ by 50.
    Ok("update GL_Kmye set kmjf1 = 650 where kmdm = '10201'");
    // The row gives the debit in the balance, 650, beside the debit from the vouchers, 600, then
    // the same pair for the credit. 102 still holds 600 and is not reported.
    EXPECT_THAT(Rows("exec GLSP_QMDZ '_', 'RMB', '200101', '0', '0', '0', '0', '0', '', '', '', "
                     "''"),
                ElementsAre("KM\t10201           \t650\t600\t0\t0"));
}

TEST_F(VoucherProcedures, CashFlowAndPartnerSums) {
    January();
    // Sets the state directly, without posting, because the cash-flow sums read the state of the
    // voucher and its detail rows. This is the January voucher with the cash-flow item.
    Ok("update GL_Pzml set zt = 3 where pzh = '记账     2'");
    // With a last argument of 1 the voucher of state 3 is included: 500 in, 0 out, 500 net.
    EXPECT_THAT(Rows("exec GLSP_XJLLTJ '_', '200101', '200112', '20010101', '20011231', 1"),
                ElementsAre(::testing::AllOf(::testing::StartsWith("0101        \t销售商品"),
                                             ::testing::EndsWith("\t入\t500\t0\t500"))));
    // Vouchers of states 0 to 2 only: the posted one stays out.
    EXPECT_THAT(Rows("exec GLSP_XJLLTJ '_', '200101', '200112', '20010101', '20011231', 0"),
                ElementsAre());
    // Posts the first voucher, which writes the transaction for partner 001 that the next step
    // depends on.
    EXPECT_EQ(Scalar("exec GLSP_PZKSJZ '_', '200101', '3-2-2', '张三', 5, '20010131'"), "1");
    // Drops the auxiliary balances, so the row found afterwards can only come from the rebuild out
    // of the transactions.
    Ok("delete GL_Fzye");
    EXPECT_EQ(Scalar("exec GLSP_DWWLFZ '_', '2001', '20010101', '01'"), "ok");
    EXPECT_THAT(Rows("select kmdm, yeblx, rtrim(fzdm1), ncj, yj1, yd1 from GL_Fzye"),
                ElementsAre("113             \t3 B \t001\t0\t400\t0"));
}

TEST_F(VoucherProcedures, PartnerBalancesArePlacedByThePeriodDates) {
    // Unit partner 001 on 113, staff member 007 on 119: one transaction before the first
    // period (March), the others in the periods whose dates hold them.
    struct Transaction {
        // One transaction per situation: before the start date, debit and credit within one
        // period, and a staff member on the last day of May.
        const char *kjqj, *pzrq, *kmdm, *wldm, *jd;
        int xh;
        double je;
    } transactions[] = {{"200102", "20010210", "113", "001", "借", 1, 70},
                        {"200103", "20010305", "113", "001", "借", 2, 100},
                        {"200103", "20010320", "113", "001", "贷", 3, 40},
                        {"200105", "20010531", "119", "007", "借", 4, 9}};
    for (const Transaction& t : transactions)
        Ok(std::string("insert GL_Wlyw (gsdm, kjqj, pzly, pzh, pzrq, jsr, dzrq, xh, zy, kmdm, "
                       "wbdm, jd, je, bmdm, wldm, xmdm, fzdm1, fzdm2) values ('', '") +
           t.kjqj + "', '', '1', '" + t.pzrq + "', '', '', " + std::to_string(t.xh) + ", '', '" +
           t.kmdm + "', '', '" + t.jd + "', " + std::to_string(t.je) + ", '', '" + t.wldm +
           "', '', '', '')");
    // Two existing rows with an opening of 5: 'old' on the partner account 113 has no transactions
    // and must disappear, while the department row on 522 is not a partner balance and must be
    // left alone.
    Ok("insert GL_Fzye (kjnd, kmdm, yeblx, fzdm1, ncj) values ('2001', '113', '3 B', 'old', 5)\n"
       "insert GL_Fzye (kjnd, kmdm, yeblx, fzdm1, ncj) values ('2001', '522', '0 B', '01', 5)");
    EXPECT_EQ(Scalar("exec GLSP_DWWLFZ '_', '2001', '20010301', '03'"), "ok");
    // The 70 from February precedes the start on 1 March and becomes the opening of 001. March
    // receives 100 debit and 40 credit separately, without netting. The staff member's 9 lands in
    // period 5 under kind '2', taken from the setting of account 119.
    EXPECT_THAT(Rows("select rtrim(kmdm), yeblx, rtrim(fzdm1), ncj, ncd, yj2, yj3, yd3, yj5 "
                     "from GL_Fzye order by kmdm, fzdm1"),
                ElementsAre("113\t3 B \t001\t70\t0\t0\t100\t40\t0",
                            "119\t2 B \t007\t0\t0\t0\t0\t0\t9", "522\t0 B \t01\t5\t0\t0\t0\t0\t0"));
}

}  // namespace
}  // namespace setkeeper
