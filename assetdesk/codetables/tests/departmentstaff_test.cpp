// The departments and staff of the company: the lookups that keep a department from deletion
// or a name from repeating, a department added, changed with its name carried into the other
// modules' copies, and deleted with its subtree, each write whole or not at all.

#include "assetdesk/codetables/departmentstaff.h"

#include <gmock/gmock.h>

#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

// Covers departments and staff in three steps: the lookups a caller can ask before a change, the
// writes themselves, and the smaller checks on staff codes and the code scheme. Departments form a
// tree by code prefix, so 0101 lies below 01, and several functions work on that whole subtree.
// The writing test is a chain: a department is added, 01 is renamed twice, and the tree of 01 is
// then deleted, each step relying on the one before.
class DepartmentStaffTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("DELETE PubBmxx\nDELETE PubZyxx\nDELETE FA_Bmzj\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '01', '行政部', '0')\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '0101', '办公室', '0')\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '02', '车间', '0')\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '0201', '一班', '2')\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '03', '仓库', '0')\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES ('001', '04', '他公司', '0')\n"
            "INSERT INTO PubZyxx (gsdm, bmdm, zydm, zyxm, zylb, zw, syzt) VALUES (' ', '0101', "
            "'Z1', '张三', ' ', ' ', '0')\n"
            "INSERT INTO PubZyxx (gsdm, bmdm, zydm, zyxm, zylb, zw, syzt) VALUES (' ', '03', 'Z2', "
            "'李四', ' ', ' ', '1')\n"
            "INSERT INTO FA_Bmzj (gsdm, bmdm, kmdm) VALUES (' ', '0101', '550201')");
        // The card holds the department name twice, in bmmc and sybm, so that a rename can be
        // checked in both copies.
        AddCard(1, "C1", "bmdm='01', bmmc='行政部', sybmdm='01', sybm='行政部'");
    }
    std::vector<std::string> Departments() {
        std::vector<std::string> rows;
        const TQueryRows q = db_->Select(
            "SELECT RTRIM(gsdm) + '|' + RTRIM(bmdm) + '|' + RTRIM(bmmc) + '|' + syzt r "
            "FROM PubBmxx ORDER BY gsdm, bmdm");
        for (std::size_t r = 0; r < q.rows.size(); ++r) rows.push_back(q.Value(r, "r").AsString());
        return rows;
    }
};

TEST_F(DepartmentStaffTest, WhatKeepsADepartmentAndANameWithinTheCompany) {
    // The two held flags look at states, not at mere existence. Department 01 has 0101 below it
    // and Z1 in its subtree, both in state 0, so neither flag is set. The last code would match
    // every row if its quotes were not escaped.
    struct Case {
        const char* bmdm;
        bool exists, below, belowHeld, staffHeld;
    } cases[] = {
        {"01", true, true, false, false},
        {"02", true, true, true, false},     // 0201 is frozen
        {"03", true, false, false, true},    // 李四 is in use
        {"04", false, false, false, false},  // the other company's
        {"0' or '1'='1", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DepartmentCodeExists(*db_, " ", c.bmdm), c.exists) << c.bmdm;
        EXPECT_EQ(HasSubDepartments(*db_, " ", c.bmdm), c.below) << c.bmdm;
        EXPECT_EQ(SubDepartmentsHeld(*db_, " ", c.bmdm), c.belowHeld) << c.bmdm;
        EXPECT_EQ(StaffOfSubtreeHeld(*db_, " ", c.bmdm), c.staffHeld) << c.bmdm;
    }
    // The last argument is the code of the department being edited, whose own name does not count
    // as taken; an empty one exempts none.
    EXPECT_TRUE(DepartmentNameTaken(*db_, " ", "车间", ""));
    EXPECT_FALSE(DepartmentNameTaken(*db_, " ", "车间", "02"));  // its own name
    EXPECT_FALSE(DepartmentNameTaken(*db_, " ", "他公司", ""));
    EXPECT_EQ(StaffName(*db_, " ", "Z1"), "张三");
    EXPECT_EQ(StaffName(*db_, " ", "Z9"), "");
    EXPECT_EQ(db_->Select(DepartmentListSelect(" ")).rows.size(), 5u);
    // Z1 belongs to 0101, so finding one row for 01 shows that the list takes in the subtree. An
    // empty department code lists the company's whole staff.
    EXPECT_EQ(db_->Select(StaffListSelect(" ", "01")).rows.size(), 1u);
    EXPECT_EQ(db_->Select(StaffListSelect(" ", "")).rows.size(), 2u);
    const TQueryRows printed = db_->Select(DepartmentPrintSelect(" "));
    ASSERT_EQ(printed.rows.size(), 5u);
    // In code order 01, 0101, 02, 0201, 03, index 3 is the frozen 0201, whose state 2 is printed
    // as a word.
    EXPECT_EQ(printed.Value(3, "syzt").AsString(), "已冻结");
    EXPECT_FALSE(DepartmentRenameTriggerPresent(*db_));
}

TEST_F(DepartmentStaffTest, ADepartmentIsWrittenWithItsCopiesAndDeletedWithItsTree) {
    // The state 3 passed in is not stored: the new row gets 0. The quote in the name checks the
    // escaping, and 7 and the date land in Jlr_ID and Jl_RQ.
    ASSERT_TRUE(AddDepartment(*db_, " ", {"0102", "档案'室", "Z1", "021", "3"}, 7, "20030515"));
    EXPECT_EQ(Scalar("SELECT RTRIM(fzrdm) + '|' + syzt + '|' + CONVERT(varchar, Jlr_ID) + '|' + "
                     "Jl_RQ FROM PubBmxx "
                     "WHERE bmdm = '0102'"),
              "Z1|0|7|20030515");  // a new department is unused
    // A code that is already there gives false, not an exception.
    EXPECT_FALSE(AddDepartment(*db_, " ", {"0102", "重复", "", "", "0"}, 7, "20030515"));

    // Without the trigger the name is carried into the cards; with it only the row changes.
    ASSERT_TRUE(
        ChangeDepartment(*db_, " ", {"01", "综合部", "", "", "1"}, 8, "20030516", true, "行政部"));
    EXPECT_EQ(Scalar("SELECT RTRIM(bmmc) + '|' + RTRIM(sybm) FROM FA_Kp WHERE gddm = 'C1'"),
              "综合部|综合部");
    ASSERT_TRUE(
        ChangeDepartment(*db_, " ", {"01", "办公部", "", "", "1"}, 8, "20030516", false, "综合部"));
    // The card still has the name from the first rename, since this call was told not to carry it
    // over.
    EXPECT_EQ(Scalar("SELECT RTRIM(bmmc) FROM FA_Kp WHERE gddm = 'C1'"), "综合部");
    // The expected text is four values run together: the name, state 1, user 8 and the date
    // 20030516.
    EXPECT_EQ(Scalar("SELECT RTRIM(bmmc) + syzt + CONVERT(varchar, Xgr_ID) + Xg_RQ FROM PubBmxx "
                     "WHERE bmdm = '01'"),
              "办公部1820030516");

    // Removes 01, 0101 and the 0102 added above, although card C1 still names 01. The function
    // does not refuse on account of cards, so a caller must check for them first.
    ASSERT_TRUE(DeleteDepartmentTree(*db_, " ", "01"));
    EXPECT_THAT(Departments(),
                ElementsAre("|02|车间|0", "|0201|一班|2", "|03|仓库|0", "001|04|他公司|0"));
    // Z1 and the account row both hang on 0101, not on 01 itself, so they show that the clean-up
    // follows the subtree.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PubZyxx WHERE zydm = 'Z1'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FA_Bmzj"), "0");
}

TEST_F(DepartmentStaffTest, AStaffCodeWithinTheCompanyAndTheDepartmentScheme) {
    // Z1 exists only in company ' ', so the same code under '001' is not found.
    struct Case {
        const char* gsdm;
        const char* zydm;
        bool there;
    } cases[] = {{" ", "Z1", true}, {"001", "Z1", false}, {" ", "Z9", false},
                 {" ", "Z1' or '1'='1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(StaffCodeExists(*db_, c.gsdm, c.zydm), c.there) << c.gsdm << c.zydm;

    SaveDepartmentScheme(*db_, "2-2-3");
    EXPECT_EQ(Scalar("select rtrim(bmBmfa) from GL_Ztcs"), "2-2-3");
}

}  // namespace
}  // namespace assetdesk::testing
