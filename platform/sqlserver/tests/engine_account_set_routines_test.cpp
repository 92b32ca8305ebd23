// Procedures and triggers of the kind the account-set schema scripts create, run as the scripts
// define them and as the clients call them.

#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

// Checks by exact isql text that a procedure can call others under names built at run time, that
// results travel back through output parameters, and that a trigger sees the rows a statement
// changed. SetUp adds the tables, the guarded deletion with one usage check, and the trigger to
// what the base fixture prepares. The tests then insert or change rows, call the procedures and
// read the tables again; the nested-call test brings its own table and procedures.
class EngineAccountSetRoutines : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A period is one char(6) in GL_Pznr but a year and an int in PubKjqj, so the trigger has
        // to split it: '200405' gives '2004' and 5.
        Ok("create table PubZyxx (gsdm char(12), zydm char(6), zymc varchar(20))\n"
           "create table GL_Pznr (gsdm char(12), kjqj char(6), wldm char(6) null, je money)\n"
           "create table PubKjqj (kjnd char(4), kjqj int, xgzt char(1))\n"
           "insert PubZyxx values ('', '001', 'A') insert PubZyxx values ('', '002', 'B')\n"
           "insert PubKjqj values ('2004', 5, '0') insert PubKjqj values ('2004', 6, '0')");
        // The guarded deletion asks each module's usage check that exists, in order.
        Ok("create procedure PUBSP_DELZY @gsdm char(12), @zydm char(6) as\n"
           "  declare @result char(30), @proc varchar(30), @prefixes varchar(100), @i int\n"
           "  select @result = '', @prefixes = 'glsp,scsp,gzsp,gdsp', @i = 1\n"
           "  while @i < len(@prefixes) and @result = ''\n"
           "  begin\n"
           "    select @proc = substring(@prefixes, @i, 4) + '_delzydm'\n"
           "    if exists (select * from sysobjects where name = @proc and type = 'P')\n"
           "      exec @proc @gsdm, @zydm, @result output\n"
           "    select @i = @i + 5\n"
           "  end\n"
           "  if @result = '' delete PubZyxx where gsdm = @gsdm and zydm = @zydm\n"
           "  select checkresult = rtrim(@result)");
        // The caller steps by 5 over four-letter prefixes and their commas: @i is 1, 6, 11, 16 and
        // stops at 21, past the length 19. A check must leave @result alone when it finds no use,
        // since the caller takes '' as leave to delete.
        Ok("create procedure glsp_delzydm @gsdm char(12), @zydm char(6), @result char(30) output\n"
           "as\n"
           "if exists (select * from GL_Pznr where gsdm = @gsdm and wldm = @zydm)\n"
           "  select @result = 'gl_pznr'");
        // Any change of a voucher line marks its period changed.
        Ok("create trigger updateXGZT_PZNR on GL_Pznr for insert, update, delete as\n"
           "  declare @kjqj char(6)\n"
           "  select @kjqj = kjqj from deleted\n"
           "  if @kjqj is null select @kjqj = kjqj from inserted\n"
           "  update PubKjqj set xgzt = '1'\n"
           "  where kjnd = substring(@kjqj, 1, 4) and kjqj = convert(int, substring(@kjqj, 5, 2))");
    }
};

TEST_F(EngineAccountSetRoutines, GuardedDeletionAsksTheChecksThatExist) {
    Ok("insert GL_Pznr values ('', '200405', '001', 12.5)");
    // Code 001 is used by the voucher line and stays; 002 is unused, so its result is empty and
    // its row goes.
    EXPECT_EQ(Run("set nocount on exec PUBSP_DELZY '', '001' exec PUBSP_DELZY '', '002'"),
              "checkresult\ngl_pznr\n(1 rows affected)\ncheckresult\n\n(1 rows affected)\n");
    EXPECT_EQ(Run("select zydm from PubZyxx"), "zydm\n001   \n(1 rows affected)\n");
    // The payroll module's check refuses a code only it uses.
    Ok("insert PubZyxx values ('', '003', 'C')");
    // The loop looks in sysobjects on every call, so this check takes part without PUBSP_DELZY
    // being created again. It is reached at @i = 11, after glsp_delzydm has left @result empty.
    Ok("create procedure gzsp_delzydm @gsdm char(12), @zydm char(6), @result char(30) output as\n"
       "if @zydm = '003' select @result = 'GZ_Gzsj'");
    EXPECT_EQ(Run("set nocount on exec PUBSP_DELZY '', '003'"),
              "checkresult\nGZ_Gzsj\n(1 rows affected)\n");
    EXPECT_EQ(Scalar("select count(*) from PubZyxx"), "2");
}

TEST_F(EngineAccountSetRoutines, VoucherLineChangesMarkTheirPeriod) {
    // An insert leaves the deleted table empty, so @kjqj stays null and is taken from inserted.
    Ok("insert GL_Pznr values ('', '200405', null, 1)");
    EXPECT_EQ(Run("select kjqj, xgzt from PubKjqj order by kjqj"),
              "kjqj\txgzt\n5\t1\n6\t0\n(2 rows affected)\n");
    Ok("update PubKjqj set xgzt = '0'");
    // A line moved to another period marks the period it came from.
    Ok("update GL_Pznr set kjqj = '200406'");
    // The update fills both tables, and deleted is read first: period 5 is marked, while 6, where
    // the line now lies, stays '0'.
    EXPECT_EQ(Run("select kjqj, xgzt from PubKjqj order by kjqj"),
              "kjqj\txgzt\n5\t1\n6\t0\n(2 rows affected)\n");
    Ok("update PubKjqj set xgzt = '0' delete GL_Pznr");
    EXPECT_EQ(Run("select kjqj, xgzt from PubKjqj order by kjqj"),
              "kjqj\txgzt\n5\t0\n6\t1\n(2 rows affected)\n");
}

TEST_F(EngineAccountSetRoutines, TotalsComeBackInOutputParametersOfANestedCall) {
    // Code 01 gives 2 rows, 1000 + 500 = 1500 and 100 + 50 = 150; the row of code 02 would show in
    // these totals if the filter failed.
    Ok("create table FA_Kp (gsdm char(12), zkdm char(4), yz float, ljzj float)\n"
       "insert FA_Kp values ('', '01', 1000, 100) insert FA_Kp values ('', '01', 500, 50)\n"
       "insert FA_Kp values ('', '02', 300, 0)");
    Ok("create procedure FASP_SYZKMXQZ @Gsdm char(12), @zkdm char(4), @Type char(5), @Time "
       "char(8), @Ywrq char(8), @Sl int output, @Qmyz float output, @bqzj float output, @Ljzj "
       "float output as\n"
       "select @Sl = count(*), @Qmyz = isnull(sum(yz), 0), @bqzj = 0, @Ljzj = isnull(sum(ljzj), "
       "0)\n"
       "from FA_Kp where gsdm = @Gsdm and zkdm = @zkdm");
    Ok("create procedure FASP_SYZKHZMXSJ @Gsdm char(12), @zkdm char(20), @TableName char(20), "
       "@Time char(8), @Ywrq char(8) as\n"
       "declare @Sl int, @Qmyz float, @bqzj float, @Ljzj float\n"
       "exec FASP_SYZKMXQZ @Gsdm, @zkdm, 'YZ', @Time, @Ywrq, @Sl output, @Qmyz output, @bqzj "
       "output, @Ljzj output\n"
       "select zkdm = @zkdm, sl = @Sl, qmyz = @Qmyz, ljzj = @Ljzj");
    // The code comes back padded to 20 characters because the outer parameter is char(20),
    // although the inner procedure takes it as char(4).
    EXPECT_EQ(Run("exec FASP_SYZKHZMXSJ '', '01', 'FA_Kp', '20040531', '20040531'"),
              "zkdm\tsl\tqmyz\tljzj\n01                  \t2\t1500\t150\n(1 rows affected)\n");
}

}  // namespace
}  // namespace sqlserver::testing
