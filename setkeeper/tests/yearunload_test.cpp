// The year the unload deletes and the reload looks for: its vouchers and balances go together or
// not at all, and every other year stays.

#include "setkeeper/yearunload.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/exceptions.h"
#include "testsupport/accountset/tempaccountset.h"

namespace setkeeper {
namespace {

// The fixture's set with a voucher of 2001 and one of 2002, each with a line and an analysis
// line, and a row of 2001 and of 2002 in every balance table.
class YearUnloadTest : public testsupport::TempAccountSetTest {
protected:
    // The voucher period starts with the year, so 2001 gives kjqj 200103 and its vouchers are
    // found by prefix, while balance rows hold the bare year in kjnd. One row per table and year
    // lets a count of 1 or 0 tell kept from deleted.
    YearUnloadTest() {
        for (const char* year : {"2001", "2002"}) {
            const std::string y = year;
            Ok("insert GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, shID, sh, jsr, jzrID,"
               " jzr, srrq, shrq, jzrq, zt, pzzy, pzje) values ('', '" +
               y + "03', '01', '0001', '" + y +
               "0310', 0, 1, '', 0, '', '', 0, '', '', '', '', 0, '', 1)");
            Ok("insert GL_Pznr (kjqj, pzly, pzh, kmdm, wbdm) values ('" + y +
               "03', '01', '0001', '101', 'RMB')");
            Ok("insert GL_Pzflmx (kjqj, pzly, pzh) values ('" + y + "03', '01', '0001')");
            for (const char* table : {"GL_Kmye", "GL_Kmyek", "GL_Fzye", "GL_Fzyek"})
                Ok(std::string("insert ") + table + " (kjnd, kmdm) values ('" + y + "', '101')");
            // These two tables are keyed by xmdm where the four above take kmdm, so they need an
            // insert of their own.
            for (const char* table : {"GL_Xmlje", "GL_Xmljek"})
                Ok(std::string("insert ") + table + " (kjnd, xmdm) values ('" + y + "', '01')");
        }
        connection_.SetDatabaseName("yearunload");
        connection_.Params().Add("SERVER NAME=.");
        connection_.Params().Add(std::string("DATABASE NAME=") +
                                 testsupport::TempAccountSet::Database);
        connection_.Params().Add("USER NAME=sa");
        connection_.Params().Add(std::string("PASSWORD=") +
                                 testsupport::TempAccountSet::SaPassword);
    }
    // The rows of the year in each of the nine tables, as "table count" joined.
    std::string YearRows(const std::string& year) {
        // Vouchers are matched by the start of kjqj, balances by kjnd exactly. With one row
        // everywhere the text begins "GL_Pzml 1 GL_Pznr 1 ", so a failed comparison shows which
        // table differs.
        std::string rows;
        for (const char* table : {"GL_Pzml", "GL_Pznr", "GL_Pzflmx"})
            rows += std::string(table) + " " +
                    Scalar(std::string("select count(*) from ") + table + " where kjqj like '" +
                           year + "%'") +
                    " ";
        for (const char* table :
             {"GL_Kmye", "GL_Kmyek", "GL_Fzye", "GL_Fzyek", "GL_Xmlje", "GL_Xmljek"})
            rows += std::string(table) + " " +
                    Scalar(std::string("select count(*) from ") + table + " where kjnd = '" + year +
                           "'") +
                    " ";
        return rows;
    }
    // Builds what YearRows gives when each table holds the same count. The order of the tables
    // must stay that of YearRows, since the two texts are compared whole.
    static std::string All(const char* count) {
        std::string rows;
        for (const char* table : {"GL_Pzml", "GL_Pznr", "GL_Pzflmx", "GL_Kmye", "GL_Kmyek",
                                  "GL_Fzye", "GL_Fzyek", "GL_Xmlje", "GL_Xmljek"})
            rows += std::string(table) + " " + count + " ";
        return rows;
    }
    bde::TDatabase connection_;
};

TEST_F(YearUnloadTest, TheYearIsDeletedFromEveryTableAndTheOtherYearStays) {
    // Without this check, tables that were empty from the start would let the zero counts below
    // pass with nothing deleted.
    ASSERT_EQ(YearRows("2001"), All("1"));
    DeleteYear(connection_, "2001");
    EXPECT_EQ(YearRows("2001"), All("0"));
    EXPECT_EQ(YearRows("2002"), All("1"));
    // The deletion has to end its own transaction before it returns.
    EXPECT_FALSE(connection_.InTransaction());
    // Pasted unquoted into a condition, this text would close the literal and hold for every row,
    // and the rows of 2002 would go too.
    DeleteYear(connection_, "2' or '1'='1");  // a year that is no year deletes nothing
    EXPECT_EQ(YearRows("2002"), All("1"));
}

TEST_F(YearUnloadTest, AFailureOnTheLastTableLeavesTheYearWhole) {
    Ok("drop table GL_Xmljek");
    EXPECT_THROW(DeleteYear(connection_, "2001"), base::EDatabaseError);
    EXPECT_FALSE(connection_.InTransaction());
    // One voucher table and one balance table are read back, so a deletion that was kept in either
    // would show here as 0.
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where kjqj like '2001%'"), "1");
    EXPECT_EQ(Scalar("select count(*) from GL_Xmlje where kjnd = '2001'"), "1");
}

TEST_F(YearUnloadTest, TheReloadFindsTheYearsVouchersAndEachBalanceTable) {
    EXPECT_EQ(YearVoucherCount(connection_, "2001"), 1);
    EXPECT_EQ(YearVoucherCount(connection_, "2003"), 0);
    // The vouchers stay while the balances go, so the false below shows that vouchers do not count
    // as balances.
    Ok("delete GL_Kmye\ndelete GL_Kmyek\ndelete GL_Fzye\ndelete GL_Fzyek\ndelete GL_Xmlje\n"
       "delete GL_Xmljek");
    EXPECT_FALSE(YearHasBalances(connection_, "2001"));
    for (const char* table :
         {"GL_Kmye", "GL_Kmyek", "GL_Fzye", "GL_Fzyek", "GL_Xmlje", "GL_Xmljek"}) {
        // GL_Xmlje and GL_Xmljek take xmdm, the other four kmdm.
        const std::string code = std::string(table).rfind("GL_Xm", 0) == 0 ? "xmdm" : "kmdm";
        Ok(std::string("insert ") + table + " (kjnd, " + code + ") values ('2001', '101')");
        // Only this table holds a row now, so a balance table left out of the check would fail
        // here under its name.
        EXPECT_TRUE(YearHasBalances(connection_, "2001")) << table;
        EXPECT_FALSE(YearHasBalances(connection_, "2002")) << table;
        Ok(std::string("delete ") + table);
    }
    // The balance tables are empty by now, so no row found elsewhere can settle the answer: the
    // missing table has to surface as an error and not as "no balances".
    Ok("drop table GL_Fzye");
    EXPECT_THROW(YearHasBalances(connection_, "2001"), base::EDatabaseError);
}

}  // namespace
}  // namespace setkeeper
