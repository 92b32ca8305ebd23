// The employee types: their use by employee records, written and deleted with their
// subordinates, and the detail marks that follow the tree.

#include "paydesk/codestables/employeetypes.h"

#include <gmock/gmock.h>

#include "wagefixture.h"

namespace paydesk::codes {
namespace {

using ::testing::ElementsAre;

// Runs the employee type functions against a database holding the types of two companies, the
// blank code and 001, with one employee each. The constructor seeds the rows before it connects,
// then each test calls the functions through db_ and compares their answers or the stored table.
// Codes form a tree by prefix, so 101 lies under 1. Company 001 reuses code 2, which shows up any
// statement that forgets the company.
class EmployeeTypesTest : public wages::testing::WageSetTest {
protected:
    EmployeeTypesTest() {
        Ok("INSERT INTO GZ_Zylx (gsdm, lxdm, lxmc, lxmx) VALUES (' ', '1', '在编', '0')\n"
           "INSERT INTO GZ_Zylx (gsdm, lxdm, lxmc, lxmx) VALUES (' ', '101', '干部', '1')\n"
           "INSERT INTO GZ_Zylx (gsdm, lxdm, lxmc, lxmx) VALUES (' ', '2', '临时', '1')\n"
           "INSERT INTO GZ_Zylx (gsdm, lxdm, lxmc, lxmx) VALUES ('001', '2', '他公司', '1')\n"
           "INSERT INTO GZ_Zylx (gsdm, lxdm, lxmc, lxmx) VALUES ('001', '201', '他公司下级', '1')\n"
           "INSERT INTO GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) "
           "VALUES (' ', '01', '工资', '01', '部', '101', '干部', 'A1', '甲', 'J')\n"
           "INSERT INTO GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) "
           "VALUES ('001', '01', '工资', '01', '部', '2', '他公司', 'A2', '乙', 'Y')");
        Connect();
    }
    std::vector<std::string> Stored() {
        return Rows(
            "SELECT RTRIM(gsdm) + '|' + RTRIM(lxdm) + '|' + RTRIM(lxmc) + '|' + lxmx FROM GZ_Zylx "
            "ORDER BY gsdm, lxdm");
    }
};

TEST_F(EmployeeTypesTest, ATypeIsUsedThroughItselfOrASubordinate) {
    struct Case {
        const char* lxdm;
        bool exists, used;
    } cases[] = {
        {"1", true, true},                         // its subordinate 101 is an employee's
        {"101", true, true}, {"10", false, true},  // a prefix of a used code
        {"2", true, false},                        // only the other company's employee has a 2
        {"3", false, false},
    };
    // Existence needs the exact code, while use matches by prefix: 10 is no type, yet counts as
    // used because an employee has 101.
    for (const Case& c : cases) {
        EXPECT_EQ(EmployeeTypeExists(*db_, " ", c.lxdm), c.exists) << c.lxdm;
        EXPECT_EQ(IsEmployeeTypeUsed(*db_, " ", c.lxdm), c.used) << c.lxdm;
    }
    const data::DataPacket tree = db_->Select(EmployeeTypeListSelect(" "));
    ASSERT_EQ(tree.Rows.size(), 3u);
    // Row 1 is 101 because codes sort as text: 1, 101, 2.
    EXPECT_EQ(wages::PacketText(tree, 1, "lxdm"), "101");
    const data::DataPacket printed = db_->Select(EmployeeTypePrintSelect(" "));
    ASSERT_EQ(printed.Rows.size(), 3u);
    // The print query returns the mark as a word, so type 1, stored with 0, reads 否.
    EXPECT_EQ(wages::PacketText(printed, 0, "lxmx"), "否");
}

TEST_F(EmployeeTypesTest, TheDetailMarksFollowTheTreeOfTheCompany) {
    InsertEmployeeType(*db_, " ", "201", "短期'工");
    RenameEmployeeType(*db_, " ", "101", "管理人员");
    // Type 2 now has 201 below it and drops to 0, while 201 becomes a detail type. Company 001
    // keeps its 2 at 1 despite its own 201, so the update stays within one company.
    UpdateEmployeeTypeDetailMarks(*db_, " ");
    EXPECT_THAT(Stored(), ElementsAre("|1|在编|0", "|101|管理人员|1", "|2|临时|0", "|201|短期'工|1",
                                      "001|2|他公司|1", "001|201|他公司下级|1"));
    DeleteEmployeeType(*db_, " ", "1");  // with its subordinate
    // With 201 gone, type 2 has no subordinate, and the next update turns its mark back to 1.
    DeleteEmployeeType(*db_, " ", "201");
    UpdateEmployeeTypeDetailMarks(*db_, " ");
    EXPECT_THAT(Stored(), ElementsAre("|2|临时|1", "001|2|他公司|1", "001|201|他公司下级|1"));
}

}  // namespace
}  // namespace paydesk::codes
