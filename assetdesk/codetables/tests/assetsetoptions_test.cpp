// The options window's parameters: the company's voucher types, and the set's row written or
// made with the supervisor beside it, all or nothing.

#include "assetdesk/codetables/assetsetoptions.h"

#include <gmock/gmock.h>

#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

// Adds the yzjldec column that the window's parameters need, and reads the set's row back as one
// string so that a single comparison covers the values.
class AssetSetOptionsTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("alter table FA_ZTCS add yzjldec smallint default(1)");  // as the client's login does
    }
    std::string Row() {
        // In SQL a null makes the whole concatenation null, so jtzj, which a new row leaves unset,
        // is shown as '-'.
        return Scalar("select qyrq+'|'+rtrim(gdfj)+'|'+isnull(jtzj,'-')+jspz+jzqpz+TZZJ+dzbpjz+"
                      "CheckSelf+'|'+convert(varchar,scnx)+'|'+rtrim(gzdzkmdm)+','+"
                      "rtrim(zjdzkmdm)+','+rtrim(gzkmdm)+','+rtrim(zjkmdm)+'|'+"
                      "convert(varchar,zjlDec)+','+convert(varchar,yzjldec)+'|'+rtrim(pzlxdm)+"
                      "rtrim(pzlxmc) from FA_Ztcs");
    }
};

TEST_F(AssetSetOptionsTest, TheCompanysVoucherTypesTrimmed) {
    // The table is emptied first so that the count is exact. The type of company 001 must not
    // appear in the list of company ' '.
    Sql("delete GL_Pzlx\n"
        "insert into GL_Pzlx (pzlxdm, gsdm, pzlxjc) values ('记', ' ', '记账')\n"
        "insert into GL_Pzlx (pzlxdm, gsdm, pzlxjc) values ('ZZ', '001', '转账')");
    const std::vector<TVoucherTypeName> types = LedgerVoucherTypes(*db_, " ");
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].pzlxdm, "记");
    EXPECT_EQ(types[0].pzlxjc, "记账");
}

TEST_F(AssetSetOptionsTest, TheParametersAreWrittenWithTheSupervisor) {
    TAssetSetParameters p;
    p.qyrq = "20030101";
    p.gdfj = "2-2";
    p.jtzj = false;
    p.jspz = true;
    p.jzqpz = false;
    p.scnx = 3;
    p.gzdzkmdm = "1501";
    p.zjdzkmdm = "1502";
    // The apostrophe checks that the value is quoted on its way into the statement.
    p.gzkmdm = "O'15";
    p.zjkmdm = "16";
    p.tzzj = false;
    p.dzbpjz = true;
    p.zjlDec = 4;
    p.checkSelf = true;
    p.pzlxdm = "记";
    p.pzlxmc = "记账";
    p.yzjldec = 6;
    Sql("update GL_Ztcs set cwzg='旧'");
    // No supervisor leaves cwzg as it was, here 旧. In `row` the six flags stand in the order jtzj,
    // jspz, jzqpz, tzzj, dzbpjz, checkSelf, which gives 010011, or -10011 when the row is new.
    struct Case {
        bool rowThere;
        std::optional<std::string> supervisor;
        const char* row;  // a new row leaves the depreciation flag unset
        const char* cwzg;
    } cases[] = {
        {true, std::nullopt, "20030101|2-2|010011|3|1501,1502,O'15,16|4,6|记记账", "旧"},
        {true, "O'新", "20030101|2-2|010011|3|1501,1502,O'15,16|4,6|记记账", "O'新"},
        {false, "王", "20030101|2-2|-10011|3|1501,1502,O'15,16|4,6|记记账", "王"},
    };
    for (const Case& c : cases) {
        if (!c.rowThere) Sql("delete FA_Ztcs");
        EXPECT_TRUE(SaveAssetSetParameters(*db_, p, c.supervisor));
        // Holds for both paths: an existing row is updated without a second one appearing, and a
        // missing one is made.
        EXPECT_EQ(Scalar("select count(*) from FA_Ztcs"), "1");
        EXPECT_EQ(Row(), c.row) << c.rowThere;
        EXPECT_EQ(Scalar("select rtrim(cwzg) from GL_Ztcs"), c.cwzg);
    }

    // The set's row refuses the values: the supervisor stays as he was.
    Sql("ALTER TABLE FA_Ztcs ADD CONSTRAINT CK_Test_Years CHECK (scnx < 50)");
    p.scnx = 99;
    EXPECT_FALSE(SaveAssetSetParameters(*db_, p, "李"));
    // 王 was written by the last case, so finding 李 here would mean that the supervisor was saved
    // apart from the refused row.
    EXPECT_EQ(Scalar("select rtrim(cwzg) from GL_Ztcs"), "王");
    EXPECT_EQ(Scalar("select scnx from FA_Ztcs"), "3");
}

}  // namespace
}  // namespace assetdesk::testing
