// The guarded deletion of shared codes: every module's usage check that exists is asked, and
// the code goes only when none reports a use.

#include <gmock/gmock.h>

#include "setkeeper/accountsets/tests/vouchers.h"
#include "testsupport/accountset/tempaccountset.h"

namespace setkeeper {
namespace {

using namespace setkeeper::testing;

// Calls the deletion procedures for shared codes against a set where some codes are used by a
// voucher and others are free. A deletion answers with the name of a table that uses the code, or
// with an empty text once the code is gone, so the tests check both the answer and the rows left
// behind. SetUp supplies the codes and the voucher; single tests add balances, budget rows or
// stand-alone check procedures to bring about further answers. The ledger's own checks are also
// called directly, through their output parameter.
class GuardedDeletion : public testsupport::TempAccountSetTest {
protected:
    // Codes of every kind, and a voucher line that uses some of them.
    void SetUp() override {
        // Codes mostly come in pairs, one used by the voucher and one free. The first code of a
        // voucher line is a staff member on 119 and a unit on 113, matching the fzhs values set
        // here. The detail row is what uses contract H1, and the voucher number's prefix is what
        // uses the type 记账.
        Ok("update GL_Kmxx set fzhs = '3' where kmdm = '113'\n"
           "update GL_Kmxx set fzhs = '2' where kmdm = '119'\n"
           "insert PubZyxx (zydm, zyxm, bmdm, zylb, zw) values ('001', '张三', '01', '', '')\n"
           "insert PubZyxx (zydm, zyxm, bmdm, zylb, zw) values ('002', '李四', '01', '', '')\n"
           "insert PubBmxx (bmdm, bmmc) values ('01', '财务部')\n"
           "insert PubBmxx (bmdm, bmmc) values ('02', '销售部')\n"
           "insert GL_Xmzl (xmdm, xmmc) values ('P1', '一号工程')\n"
           "insert GL_Xmzl (xmdm, xmmc) values ('P2', '二号工程')\n"
           "insert PubKszl (dwdm, dwmc) values ('D1', '华北机械厂')\n"
           "insert PubKszl (dwdm, dwmc) values ('D2', '东方商贸')\n"
           "insert PubBizh (wbdm, kmnd, wbmc) values ('USD', '2001', '美元')\n"
           "insert PubBizh (wbdm, kmnd, wbmc) values ('USD', '2002', '美元')\n"
           "insert PubBizh (wbdm, kmnd, wbmc) values ('HKD', '2001', '港币')\n"
           "insert GL_Pzlx (pzlxdm, pzlxjc) values ('收款', '收')\n"
           "insert GL_Fzxlb (lbdm, lbmc, lbfj) values ('A', '合同', '2-2')\n"
           "insert GL_Fzxzl (lbdm, fzdm, fzmc, f1, f2) values ('A', 'H1', '一号合同', '', '')\n"
           "insert GL_Fzxzl (lbdm, fzdm, fzmc, f1, f2) values ('A', 'H2', '二号合同', '', '')\n"
           "insert GL_Fzsmx (fzxdm, fzxmc) values ('01', '发票号')\n"
           "insert GL_Czy (ID, name, password, groupID, KzQx, type) values (5, '王', ' ', 0, ' ', "
           "'1')\n" +
           Voucher("200101", "", "记账     1", 1) +
           Line("200101", "", "记账     1", 1, "119", "借", 10, {"001", "01", "P1"}) +
           Line("200101", "", "记账     1", 2, "113", "贷", 10, {"D1", "", ""}) +
           Detail("200101", "", "记账     1", 1, 1, "A", "H1", 10) +
           "insert GL_Xjllxm (xjdm, xjmc) values ('99', '测试项目')");
    }
};

TEST_F(GuardedDeletion, ACodeInUseStaysAndAFreeOneGoes) {
    // The expected answer is a table name for a used code and empty for a free one. The text in
    // left is placed after "from", so it may carry a where clause; GL_Fzsmx has none because its
    // single row is the one deleted.
    struct Case {
        const char* call;
        const char* checkresult;
        const char* left;  // the rows of the code's table afterwards
        const char* count;
    } cases[] = {
        {"PUBSP_DELZY '_', '001'", "gl_pznr", "PubZyxx where zydm = '001'", "1"},
        {"PUBSP_DELZY '_', '002'", "", "PubZyxx where zydm = '002'", "0"},
        {"PUBSP_DELBM '_', '01'", "gl_pznr", "PubBmxx where bmdm = '01'", "1"},
        {"PUBSP_DELBM '_', '02'", "", "PubBmxx where bmdm = '02'", "0"},
        {"PUBSP_DELXM '_', 'P1'", "gl_pznr", "GL_Xmzl where xmdm = 'P1'", "1"},
        {"PUBSP_DELXM '_', 'P2'", "", "GL_Xmzl where xmdm = 'P2'", "0"},
        {"PUBSP_DELDW '_', 'D1'", "gl_pznr", "PubKszl where dwdm = 'D1'", "1"},
        {"PUBSP_DELDW '_', 'D2'", "", "PubKszl where dwdm = 'D2'", "0"},
        {"PUBSP_DELPZLX '_', '记账'", "gl_pzml", "GL_Pzlx where pzlxdm = '记账'", "1"},
        {"PUBSP_DELPZLX '_', '收款'", "", "GL_Pzlx where pzlxdm = '收款'", "0"},
        {"PUBSP_DELFZ '_', 'A', 'H1'", "gl_pzflmx", "GL_Fzxzl where fzdm = 'H1'", "1"},
        {"PUBSP_DELFZ '_', 'A', 'H2'", "", "GL_Fzxzl where fzdm = 'H2'", "0"},
        {"PUBSP_DELFZSM '_', '01'", "", "GL_Fzsmx", "0"},
        {"PUBSP_DELXJLLXM '_', '99'", "", "GL_Xjllxm where xjdm = '99'", "0"},
        {"PUBSP_DELCZY '_', 5", "", "GL_Czy where ID = 5", "0"},
        {"PUBSP_DELWB '_', 'HKD'", "", "PubBizh where wbdm = 'HKD'", "0"},
    };
    for (const Case& c : cases) {
        // Compares the complete output, heading included, so an additional result set or a second
        // row from a nested check would fail the case.
        EXPECT_EQ(Run(std::string("set nocount on exec ") + c.call),
                  std::string("checkresult\n") + c.checkresult + "\n(1 rows affected)\n")
            << c.call;
        // The answer alone does not prove the deletion; the count shows whether the code's row
        // really stayed or went.
        EXPECT_EQ(Scalar(std::string("select count(*) from ") + c.left), c.count) << c.call;
    }
}

TEST_F(GuardedDeletion, TheGeneralLedgerChecksNameTheFirstTableThatUsesACode) {
    // Auxiliary balances are matched by kind as well as by code. In '32B' the second kind is
    // staff, so 002 is found in fzdm2. The row of kind '2' with the code D2 belongs to staff, so
    // the unit check answers empty although the code is the same.
    struct Case {
        const char* use;   // a row that uses the code
        const char* call;  // the check
        const char* result;
    } cases[] = {
        {"insert GL_Kmys (kjnd, kmdm) values ('2001', '522')", "GLSP_DELKMDM '_', '522'",
         "gl_kmys"},
        {"insert GL_Ffkmgx (kmdm, ffdykmdm) values ('101', '522')", "GLSP_DELKMDM '_', '522'",
         "gl_ffkmgx"},
        {"insert GL_Yhzh (zh, rq) values ('522', '')", "GLSP_DELKMDM '_', '522'", "GL_Yhzh"},
        {"insert GL_Zdfl (flh, kmdm, zy) values ('1', '522', '')", "GLSP_DELKMDM '_', '522'",
         "GL_Zdfl"},
        {"insert GL_Kmxx (kmdm, kmbz) values ('555', 'USD')", "GLSP_DELWBDM '_', 'USD'", "gl_kmxx"},
        {"insert GL_Fzye (kjnd, kmdm, yeblx, fzdm1, fzdm2) values ('2001', '119', '32B', 'X', "
         "'002')",
         "GLSP_DELZYDM '_', '002'", "gl_fzye"},
        {"insert GL_Fzye (kjnd, kmdm, yeblx, fzdm1) values ('2001', '113', '2 B', 'D2')",
         "GLSP_DELDWDM '_', 'D2'", ""},
        {"insert GL_Wlkm (wllx, wldm, kmdm) values ('3', 'D2', '113')", "GLSP_DELDWDM '_', 'D2'",
         "gl_wlkm"},
        {"insert GL_Fzys (kjnd, ysblx, fzdm, kmdm) values ('2001', '1', 'P2', '522')",
         "GLSP_DELXMDM '_', 'P2'", "gl_fzys"},
        {"insert GL_Zdfl (flh, pzlx, zy) values ('2', '收款', '')", "GLSP_DELPZLXDM '_', '收款'",
         "GL_Zdfl"},
    };
    for (const Case& c : cases) {
        // Each row lives only inside this transaction. Without the rollback, the budget row for
        // 522 from the first case would still be there when the later cases expect other tables to
        // be named. The batches must share one connection for this to work.
        Ok(std::string("begin transaction ") + c.use);
        // The variable starts as an empty text, so an empty result means that the check found
        // nothing. The rtrim removes the padding of char(30).
        EXPECT_EQ(Scalar(std::string("declare @r char(30) select @r = '' exec ") + c.call +
                         ", @r output select rtrim(@r)"),
                  c.result)
            << c.use;
        Ok("rollback transaction");
    }
}

TEST_F(GuardedDeletion, AnAccountGoesWithItsZeroBalancesAndItsParentBecomesADetail) {
    // Two sub-accounts under 102: 10201 has zero posted balances and a pre-posted movement of 3,
    // and 10202 has a posted credit of 0.5 in period 7. The parent is marked as not being a detail
    // account.
    Ok("insert GL_Kmxx (kmdm, kmmc, kmmx) values ('10201', '工行', '1')\n"
       "insert GL_Kmxx (kmdm, kmmc, kmmx) values ('10202', '农行', '1')\n"
       "update GL_Kmxx set kmmx = '0' where kmdm = '102'\n"
       "insert GL_Kmye (kjnd, yeblx, kmdm) values ('2001', 'B', '10201')\n"
       "insert GL_Fzye (kjnd, kmdm, yeblx, fzdm1) values ('2001', '10201', '0 B', '01')\n"
       "insert GL_Kmyek (kjnd, yeblx, kmdm, kmjf1) values ('2001', 'B', '10201', 3)\n"
       "insert GL_Kmye (kjnd, yeblx, kmdm, kmdf7) values ('2001', 'B', '10202', 0.5)");
    // A single nonzero period column is enough to refuse the deletion.
    EXPECT_EQ(Scalar("exec PUBSP_DELKM '_', '10202'"), "gl_kmye");
    // Still 102, 10201 and 10202, so the refusal removed nothing.
    EXPECT_EQ(Scalar("select count(*) from GL_Kmxx where kmdm like '102%'"), "3");
    // Posted rows that hold only zeros do not count as use, and neither does the pre-posted 3.
    EXPECT_EQ(Scalar("exec PUBSP_DELKM '_', '10201'"), "");
    EXPECT_EQ(Scalar("select count(*) from GL_Kmye where kmdm = '10201'"), "0");
    EXPECT_EQ(Scalar("select count(*) from GL_Fzye where kmdm = '10201'"), "0");
    // The pre-posted row goes too, even with an amount in it; otherwise it would be left without
    // an account.
    EXPECT_EQ(Scalar("select count(*) from GL_Kmyek where kmdm = '10201'"), "0");
    // 10202 still exists, so 102 must not become a detail account yet.
    EXPECT_EQ(Scalar("select kmmx from GL_Kmxx where kmdm = '102'"), "0");
    // Removes the 0.5 that blocked the deletion, leaving 10202 free to go.
    Ok("delete GL_Kmye where kmdm = '10202'");
    EXPECT_EQ(Scalar("exec PUBSP_DELKM '_', '10202'"), "");
    // With its last sub-account gone, 102 is a detail account again.
    EXPECT_EQ(Scalar("select kmmx from GL_Kmxx where kmdm = '102'"), "1");
}

TEST_F(GuardedDeletion, OtherModulesChecksAreAskedWhenTheyExist) {
    // The payroll module's check refuses a staff member only it uses; a module without a check
    // procedure is skipped.
    Ok("create procedure gzsp_delzydm @gsdm varchar(12), @zydm char(6), @result char(30) output "
       "as if @zydm = '002' select @result = 'GZ_Gzsj'");
    // The general ledger has no use for 002, so this answer can only come from the procedure just
    // created.
    EXPECT_EQ(Scalar("exec PUBSP_DELZY '_', '002'"), "GZ_Gzsj");
    EXPECT_EQ(Scalar("select count(*) from PubZyxx where zydm = '002'"), "1");
    // A later check cannot clear the use an earlier one found.
    Ok("create procedure gdsp_delzydm @gsdm varchar(12), @zydm char(6), @result char(30) output "
       "as select @result = ''");
    EXPECT_EQ(Scalar("exec PUBSP_DELZY '_', '002'"), "GZ_Gzsj");
    Ok("drop procedure gzsp_delzydm");
    // Once the refusing procedure is dropped, the remaining check answers empty and the staff
    // member can be deleted.
    EXPECT_EQ(Scalar("exec PUBSP_DELZY '_', '002'"), "");
    EXPECT_EQ(Scalar("select count(*) from PubZyxx where zydm = '002'"), "0");
}

}  // namespace
}  // namespace setkeeper
