// The company's banks: listed, looked up, written and deleted within the company, and the
// employee records that keep a bank in use.

#include "paydesk/codestables/banks.h"

#include <gmock/gmock.h>

#include "wagefixture.h"

namespace paydesk::codes {
namespace {

using ::testing::ElementsAre;

// Two companies share the tables: ' ' has B1, which employee A1 is paid through, and B2, which
// nobody uses; '001' has B3 with its own employee A2. A lookup or write that forgot the company
// would show up in the other's rows.
class BanksTest : public wages::testing::WageSetTest {
protected:
    BanksTest() {
        Ok("INSERT INTO GZ_Yh (gsdm, yhdm, yhname) VALUES (' ', 'B1', '工商银行')\n"
           "INSERT INTO GZ_Yh (gsdm, yhdm, yhname) VALUES (' ', 'B2', '农业银行')\n"
           "INSERT INTO GZ_Yh (gsdm, yhdm, yhname) VALUES ('001', 'B3', '他公司的银行')\n"
           "INSERT INTO GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, "
           "dfyhdm) "
           "VALUES (' ', '02', '临时工资', '01', '行政部', '1', '在编', 'A1', '甲', 'J', 'B1')\n"
           "INSERT INTO GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, "
           "dfyhdm) "
           "VALUES ('001', '01', '工资', '01', '部', '1', '在编', 'A2', '乙', 'Y', 'B3')");
        Connect();
    }
    // Reads the banks of both companies, so a test also sees what should have been left alone.
    // RTRIM turns the blank company code into nothing, hence rows such as "|B2|农行".
    std::vector<std::string> Stored() {
        return Rows(
            "SELECT RTRIM(gsdm) + '|' + RTRIM(yhdm) + '|' + RTRIM(yhname) FROM GZ_Yh ORDER BY "
            "gsdm, yhdm");
    }
};

TEST_F(BanksTest, LookupsStayWithinTheCompany) {
    const data::DataPacket list = db_->Select(BankListSelect(" "));
    ASSERT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(wages::PacketText(list, 1, "yhname"), "农业银行");
    EXPECT_THAT(BankCodes(*db_, " "), ElementsAre("B1", "B2"));
    EXPECT_THAT(BankNames(*db_, "001"), ElementsAre("他公司的银行"));

    // The last code contains quotes: it must be compared as one value and find nothing, instead of
    // ending the literal and matching other rows.
    struct Case {
        const char* gsdm;
        const char* yhdm;
        bool exists, used;
    } cases[] = {
        {" ", "B1", true, true},   {" ", "B2", true, false},
        {" ", "B3", false, false},  // the other company's bank and its employee
        {"001", "B3", true, true}, {" ", "B1' or '1'='1", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BankExists(*db_, c.gsdm, c.yhdm), c.exists) << c.gsdm << c.yhdm;
        EXPECT_EQ(IsBankUsed(*db_, c.gsdm, c.yhdm), c.used) << c.gsdm << c.yhdm;
    }
}

// Two of these calls name a bank the blank company does not have: renaming B3 and deleting B'4
// must leave company 001's rows as they are. Deleting B1 succeeds although A1 is paid through it,
// so DeleteBank does not itself ask whether a bank is used; that is left to IsBankUsed.
TEST_F(BanksTest, WritesTouchOnlyTheCompanysBank) {
    InsertBank(*db_, "001", "B'4", "建设银行'总行");
    RenameBank(*db_, " ", "B2", "农行");
    RenameBank(*db_, " ", "B3", "不是本公司的");
    DeleteBank(*db_, " ", "B1");
    DeleteBank(*db_, " ", "B'4");
    EXPECT_THAT(Stored(), ElementsAre("|B2|农行", "001|B'4|建设银行'总行", "001|B3|他公司的银行"));
    // A code taken twice is the server's refusal.
    EXPECT_THROW(InsertBank(*db_, "001", "B3", "重复"), base::EDatabaseError);
}

}  // namespace
}  // namespace paydesk::codes
