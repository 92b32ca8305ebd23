// The departments looked up within the company, the employee list with or without the stopped,
// and an employee moved to a department with his row of the latest run only.

#include <gmock/gmock.h>

#include "paydesk/codestables/departments.h"
#include "paydesk/codestables/employees.h"
#include "wagefixture.h"

namespace paydesk::codes {
namespace {

using ::testing::ElementsAre;

class DepartmentsAndEmployeesTest : public wages::testing::WageSetTest {
protected:
    DepartmentsAndEmployeesTest() {
        Ok("DELETE PubBmxx\nDELETE GZ_Zyxx\nDELETE GZ_GZ\n"
           "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '01', '行政部', '0')\n"
           "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '02', '销售''部', '0')\n"
           "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES ('001', '03', '他公司', '0')");
        for (const char* row : {"' ', '01', 'A1', '否'", "' ', '01', 'A2', '是'", "' ', '02', 'A1', '否'",
                                "'001', '01', 'A1', '否'"})
            Ok(std::string("INSERT INTO GZ_Zyxx (gsdm, lbdm, zydm, gztf, lbmc, bmdm, bmmc, lxdm, lxmc, zyxm, zjm) "
                           "VALUES (") +
               row + ", 'x', '01', '行政部', '1', '在编', '甲', 'J')");
        for (const char* run : {"'2000', 12", "'2001', 1", "'2001', 2"})
            Ok(std::string("INSERT INTO GZ_GZ (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffnd, ffcs) "
                           "VALUES (' ', '01', 'x', '01', '行政部', '1', '在编', 'A1', '甲', '20010101', ") +
               run + ")");
        Connect();
    }
};

TEST_F(DepartmentsAndEmployeesTest, LookupsAndListsOfTheCompany) {
    const data::DataPacket tree = db_->Select(DepartmentListSelect(" "));
    ASSERT_EQ(tree.Rows.size(), 2u);
    EXPECT_EQ(wages::PacketText(tree, 1, "bmmc"), "销售'部");
    struct Case {
        const char* gsdm;
        const char* bmdm;
        const char* name;  // nullptr: none
    } cases[] = {{" ", "02", "销售'部"}, {" ", "03", nullptr}, {"001", "03", "他公司"}, {" ", "0", nullptr}};
    for (const Case& c : cases) {
        const std::optional<TDepartment> found = FindDepartment(*db_, c.gsdm, c.bmdm);
        ASSERT_EQ(found.has_value(), c.name != nullptr) << c.gsdm << c.bmdm;
        if (found) {
            EXPECT_EQ(found->bmmc, c.name);
        }
    }
    EXPECT_EQ(db_->Select(EmployeeListSelect(" ")).Rows.size(), 3u);
    EXPECT_EQ(db_->Select(EmployeeListSelect(" ", false)).Rows.size(), 2u);  // A2's pay is stopped
}

TEST_F(DepartmentsAndEmployeesTest, AMovedEmployeeTakesOnlyHisLatestRunAlong) {
    ASSERT_EQ(MoveEmployeeToDepartment(*db_, " ", "01", "A1", "02", "销售'部"), "");
    EXPECT_THAT(Rows("SELECT RTRIM(gsdm) + '|' + lbdm + '|' + RTRIM(zydm) + '|' + RTRIM(bmdm) + RTRIM(bmmc) "
                     "FROM GZ_Zyxx ORDER BY gsdm, lbdm, zydm"),
                ElementsAre("|01|A1|02销售'部", "|01|A2|01行政部", "|02|A1|01行政部", "001|01|A1|01行政部"));
    EXPECT_THAT(Rows("SELECT ffnd + '/' + CONVERT(varchar, ffcs) + '|' + RTRIM(bmdm) FROM GZ_GZ ORDER BY ffnd, ffcs"),
                ElementsAre("2000/12|01", "2001/1|01", "2001/2|02"));
}

}  // namespace
}  // namespace paydesk::codes
