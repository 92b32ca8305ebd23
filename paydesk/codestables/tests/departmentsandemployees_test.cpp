// The departments looked up within the company, the employee list with or without the stopped,
// an employee moved to a department with his row of the latest run only, and the record editor's
// record written with his run row following it.

#include <gmock/gmock.h>

#include "paydesk/codestables/codenames.h"
#include "paydesk/codestables/departments.h"
#include "paydesk/codestables/employees.h"
#include "wagefixture.h"

namespace paydesk::codes {
namespace {

using ::testing::ElementsAre;

// Company ' ' has three employee records: A1 paid and A2 stopped in category 01, and A1 again,
// paid, in category 02. Company 001 has an A1 of its own. The blank company's A1 has rows in three
// runs of category 01: 2000/12, 2001/1 and 2001/2. The repeated code A1 shows whether a function
// keeps to one company and one category.
class DepartmentsAndEmployeesTest : public wages::testing::WageSetTest {
protected:
    DepartmentsAndEmployeesTest() {
        // The tables are emptied first, so the exact lists and counts in the tests rest on the
        // rows inserted here alone.
        Ok("DELETE PubBmxx\nDELETE GZ_Zyxx\nDELETE GZ_GZ\n"
           "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '01', '行政部', '0')\n"
           "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '02', '销售''部', '0')\n"
           "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES ('001', '03', '他公司', '0')");
        // Each string gives the first four columns: company, category, employee code and whether
        // pay is stopped. The other columns are the same in all four records.
        for (const char* row : {"' ', '01', 'A1', '否'", "' ', '01', 'A2', '是'",
                                "' ', '02', 'A1', '否'", "'001', '01', 'A1', '否'"})
            Ok(std::string("INSERT INTO GZ_Zyxx (gsdm, lbdm, zydm, gztf, lbmc, bmdm, bmmc, lxdm, "
                           "lxmc, zyxm, zjm) "
                           "VALUES (") +
               row + ", 'x', '01', '行政部', '1', '在编', '甲', 'J')");
        // Each string ends the row with its year and run. Run 12 of 2000 has a higher number than
        // the later runs of 2001, which catches code that looks for the latest run by number
        // alone.
        for (const char* run : {"'2000', 12", "'2001', 1", "'2001', 2"})
            Ok(std::string("INSERT INTO GZ_GZ (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, "
                           "zyxm, ffDate, ffnd, ffcs) "
                           "VALUES (' ', '01', 'x', '01', '行政部', '1', '在编', 'A1', '甲', "
                           "'20010101', ") +
               run + ")");
        Connect();
    }
};

// Departments are found by company and whole code: 03 is there for company 001 only, and "0",
// though a prefix of stored codes, finds nothing.
TEST_F(DepartmentsAndEmployeesTest, LookupsAndListsOfTheCompany) {
    const data::DataPacket tree = db_->Select(DepartmentListSelect(" "));
    ASSERT_EQ(tree.Rows.size(), 2u);
    EXPECT_EQ(wages::PacketText(tree, 1, "bmmc"), "销售'部");
    struct Case {
        const char* gsdm;
        const char* bmdm;
        const char* name;  // nullptr: none
    } cases[] = {
        {" ", "02", "销售'部"}, {" ", "03", nullptr}, {"001", "03", "他公司"}, {" ", "0", nullptr}};
    for (const Case& c : cases) {
        const std::optional<TDepartment> found = FindDepartment(*db_, c.gsdm, c.bmdm);
        ASSERT_EQ(found.has_value(), c.name != nullptr) << c.gsdm << c.bmdm;
        if (found) {
            EXPECT_EQ(found->bmmc, c.name);
        }
    }
    // Records are listed, not persons: A1 appears once for each of his two categories, which makes
    // three with A2.
    EXPECT_EQ(db_->Select(EmployeeListSelect(" ")).Rows.size(), 3u);
    EXPECT_EQ(db_->Select(EmployeeListSelect(" ", false)).Rows.size(), 2u);  // A2's pay is stopped
}

// Only the record of the named category moves: A1's record in category 02 and company 001's A1
// stay in department 01.
TEST_F(DepartmentsAndEmployeesTest, AMovedEmployeeTakesOnlyHisLatestRunAlong) {
    ASSERT_EQ(MoveEmployeeToDepartment(*db_, " ", "01", "A1", "02", "销售'部"), "");
    EXPECT_THAT(
        Rows(
            "SELECT RTRIM(gsdm) + '|' + lbdm + '|' + RTRIM(zydm) + '|' + RTRIM(bmdm) + RTRIM(bmmc) "
            "FROM GZ_Zyxx ORDER BY gsdm, lbdm, zydm"),
        ElementsAre("|01|A1|02销售'部", "|01|A2|01行政部", "|02|A1|01行政部",
                    "001|01|A1|01行政部"));
    // The latest run is the highest run of the highest year, so 2001/2 moves and 2000/12 stays,
    // although 12 is the larger run number.
    EXPECT_THAT(Rows("SELECT ffnd + '/' + CONVERT(varchar, ffcs) + '|' + RTRIM(bmdm) FROM GZ_GZ "
                     "ORDER BY ffnd, ffcs"),
                ElementsAre("2000/12|01", "2001/1|01", "2001/2|02"));
}

// The steps build on each other: 0201 is added below 02, department 01 is renamed, the holders are
// counted, and then 02 is deleted together with 0201.
TEST_F(DepartmentsAndEmployeesTest,
       ADepartmentIsWrittenRenamedIntoThePayrollAndDeletedWithItsTree) {
    // The user and day of a new department are stored in JLR_ID and JL_RQ; a later change goes to
    // XGR_ID and XG_RQ.
    ASSERT_EQ(SaveDepartmentRow(*db_, " ", {"0201", "华东'组", "A1", "021", "0"}, true, false, 7,
                                "20010320"),
              "");
    EXPECT_EQ(Scalar("SELECT RTRIM(bmmc) + '|' + RTRIM(fzrdm) + '|' + syzt + '|' + "
                     "CONVERT(varchar, JLR_ID) + '|' + "
                     "JL_RQ FROM PubBmxx WHERE bmdm = '0201'"),
              "华东'组|A1|0|7|20010320");
    // A new name follows into the records and every run's rows; an unchanged one touches none.
    ASSERT_EQ(
        SaveDepartmentRow(*db_, " ", {"01", "综合部", "", "", "2"}, false, true, 8, "20010321"),
        "");
    // The three records are A1 and A2 in category 01 and A1 in category 02, all in department 01.
    // The name reaches the rows of the older runs too, unlike a move of the employee, which
    // touches the latest run only.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Zyxx WHERE gsdm = ' ' AND bmmc = '综合部'"), "3");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_GZ WHERE bmmc = '综合部'"), "3");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Zyxx WHERE gsdm = '001' AND bmmc = '行政部'"), "1");
    // Three values run together: state "2", user "8" and day "20010321".
    EXPECT_EQ(
        Scalar("SELECT syzt + CONVERT(varchar, XGR_ID) + XG_RQ FROM PubBmxx WHERE bmdm = '01'"),
        "2820010321");
    // Department 02 is already there, so writing it as new must bring back a message instead of
    // overwriting it.
    EXPECT_NE(SaveDepartmentRow(*db_, " ", {"02", "重复", "", "", "0"}, true, false, 7, "20010320"),
              "");

    struct Case {
        const char* bmdm;
        int holders;
    } cases[] = {
        {"01", 4}, {"02", 0}, {"0201", 0}, {"03", 0}};  // 01: three records and its frozen mark
    // Department 0201 names A1 in its fzrdm, yet counts no holder, so that entry would not stand
    // in the way of a deletion.
    for (const Case& c : cases)
        EXPECT_EQ(DepartmentHolders(*db_, " ", c.bmdm), c.holders) << c.bmdm;
    // P1 sits in 0201 and not in 02 itself, to show that deleting 02 also removes the staff of the
    // departments below it.
    Ok("INSERT INTO PubZyxx (gsdm, bmdm, zydm, zyxm, zylb, zw) VALUES (' ', '0201', 'P1', '丙', ' "
       "', ' ')");
    ASSERT_EQ(DeleteDepartmentTree(*db_, " ", "02"), "");
    // Company and department code are joined: "01" is the blank company's 01, "00103" is 03 of
    // company 001.
    EXPECT_THAT(Rows("SELECT RTRIM(gsdm) + RTRIM(bmdm) FROM PubBmxx ORDER BY gsdm, bmdm"),
                ElementsAre("01", "00103"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PubZyxx WHERE zydm = 'P1'"), "0");
}

// Names, counts and latest runs are asked for the blank company, so company 001's A1 must not add
// to them.
TEST_F(DepartmentsAndEmployeesTest, NamesAndCountsOfTheCompany) {
    EXPECT_EQ(EmployeeName(*db_, " ", "A1"), "甲");
    EXPECT_EQ(EmployeeName(*db_, " ", "Z9"), "");
    // Expected numbers count employee codes, not records: with both filters blank the three
    // records give two employees, one of them stopped. Department "0" is not stored, but as a
    // prefix it reaches 01 and gives the same; category 02 leaves A1 alone.
    struct Count {
        const char* bmdm;
        const char* lbdm;
        int stopped, total;
    } counts[] = {{"", "", 1, 2}, {"0", "01", 1, 2}, {"01", "02", 0, 1}, {"02", "", 0, 0}};
    for (const Count& c : counts) {
        const TEmployeeCounts n = CountEmployees(*db_, " ", c.bmdm, c.lbdm);
        EXPECT_EQ(n.stopped, c.stopped) << c.bmdm << c.lbdm;
        EXPECT_EQ(n.total, c.total) << c.bmdm << c.lbdm;
    }
    // Only the runs of the year asked for count, so the answer is 2 and not the 12 of 2000.
    EXPECT_EQ(LatestRunOfYear(*db_, " ", "2001", "01"), 2);
    EXPECT_EQ(LatestRunOfYear(*db_, " ", "1999", "01"), std::nullopt);

    struct Lookup {
        TCodeKind kind;
        const char* code;
        const char* name;  // nullptr: none
    } lookups[] = {
        {TCodeKind::Department, "02", "销售'部"},    {TCodeKind::Department, "03", nullptr},
        {TCodeKind::Category, "01", "普通工资类别"}, {TCodeKind::Bank, "B1", nullptr},
        {TCodeKind::EmployeeType, "1", "在编"},      {TCodeKind::DetailEmployeeType, "1", nullptr},
        {TCodeKind::BudgetSubject, "0101", nullptr},
    };
    // The type is stored with mark '0', so it is found as an employee type but not as a detail
    // type. It has to be there before the loop looks it up.
    Ok("INSERT INTO GZ_Zylx (gsdm, lxdm, lxmc, lxmx) VALUES (' ', '1', '在编', '0')");
    for (const Lookup& l : lookups) {
        const std::optional<TCodeName> found = FindCodeName(*db_, " ", l.kind, l.code);
        ASSERT_EQ(found.has_value(), l.name != nullptr) << l.code;
        if (found) {
            EXPECT_EQ(found->code + " " + found->name, std::string(l.code) + " " + l.name);
        }
    }
}

// The steps share one open run, 2001/2 of category 01, and each starts from the rows the one
// before it left, so their order matters.
TEST_F(DepartmentsAndEmployeesTest, PayStopsAndTheOpenRunFollowTheRecords) {
    const TOpenRun run{" ", "01", "2001", "20010320", 2};
    // Queries afresh at each call, so the same lambda shows the run after every step.
    const auto open = [this] {
        return Rows(
            "SELECT RTRIM(zydm) FROM GZ_GZ WHERE lbdm = '01' AND ffnd = '2001' AND ffcs = 2 ORDER "
            "BY zydm");
    };
    TDepartmentPay pay = DepartmentPay(*db_, " ", "01", "01");
    EXPECT_TRUE(pay.any);
    EXPECT_FALSE(pay.allStopped);  // A1 is paid
    EXPECT_FALSE(DepartmentPay(*db_, " ", "01", "02").any);

    // Resumed: the department's paid employees get their rows.
    ASSERT_EQ(SetDepartmentStopPay(*db_, run, "01", false, false), "");
    // A2 was stopped and had no row in this run; resuming the department's pay gives him one. A1
    // has his row already and gets no second.
    EXPECT_THAT(open(), ElementsAre("A1", "A2"));
    // Stopped, with stopped employees hidden: their rows go.
    ASSERT_EQ(SetDepartmentStopPay(*db_, run, "01", true, false), "");
    EXPECT_TRUE(open().empty());
    EXPECT_TRUE(DepartmentPay(*db_, " ", "01", "01").allStopped);
    EXPECT_EQ(Scalar("SELECT gztf FROM GZ_Zyxx WHERE gsdm = ' ' AND lbdm = '02'"),
              "否");  // another category

    // "0" reaches department 01 as a prefix. The pay is resumed first because FillOpenRun, with
    // stopped employees hidden, would otherwise bring back no rows.
    SetDepartmentTreeStopPay(*db_, " ", "01", "0", false);
    ASSERT_EQ(FillOpenRun(*db_, run, false), "");
    EXPECT_THAT(open(), ElementsAre("A1", "A2"));
    // Sets up the two reasons for losing a row: A2 is stopped but keeps his record, while A1 no
    // longer has one in category 01.
    Ok("UPDATE GZ_Zyxx SET gztf = '是' WHERE zydm = 'A2'\nDELETE GZ_Zyxx WHERE zydm = 'A1' AND "
       "lbdm = '01'");
    // A1's row goes even though he still has a record in category 02, since the record must be of
    // the run's own category. A2's row stays, because being stopped is not leaving.
    DeleteRowsOfLeavers(*db_, run);
    EXPECT_THAT(open(), ElementsAre("A2"));
    ASSERT_EQ(FillOpenRun(*db_, run, true), "");  // stopped employees shown: A2 keeps his row
    EXPECT_THAT(open(), ElementsAre("A2"));
    ASSERT_EQ(FillOpenRun(*db_, run, false), "");
    EXPECT_TRUE(open().empty());
}

// Copies the staff into the payroll first and then the payroll into the staff, so the second copy
// meets the codes the first one has matched.
TEST_F(DepartmentsAndEmployeesTest, StaffAndPayrollRecordsAreCopiedBothWays) {
    // A1 is known to the payroll under another name and department, S1 is new to it, and S2
    // belongs to company 001. LONGCODE7 exists in the payroll only and serves the copy in the
    // other direction.
    Ok("DELETE PubZyxx\n"
       "INSERT INTO PubZyxx (gsdm, bmdm, zydm, zyxm, xb, zjm, zylb, zw) VALUES (' ', '02', 'A1', "
       "'甲改', '男', 'JG', ' ', ' ')\n"
       "INSERT INTO PubZyxx (gsdm, bmdm, zydm, zyxm, xb, zjm, zylb, zw) VALUES (' ', '02', 'S1', "
       "'新', '女', 'X', ' ', ' ')\n"
       "INSERT INTO PubZyxx (gsdm, bmdm, zydm, zyxm, xb, zjm, zylb, zw) VALUES ('001', '03', 'S2', "
       "'他', '女', 'T', ' ', ' ')\n"
       "INSERT INTO GZ_Zyxx (gsdm, lbdm, zydm, gztf, lbmc, bmdm, bmmc, lxdm, lxmc, zyxm, zjm, "
       "sfzh) "
       "VALUES (' ', '02', 'LONGCODE7', '否', 'x', '01', '行政部', '1', '在编', '长', 'C', '1')");
    ASSERT_EQ(CopyStaffIntoPayroll(*db_, " "), "");
    // Both of A1's records take the staff's name and department, while S1 gets a single record, in
    // category 01. A2 and LONGCODE7 are not staff yet and stay as they were.
    EXPECT_THAT(
        Rows("SELECT lbdm + RTRIM(zydm) + '|' + RTRIM(zyxm) + RTRIM(bmdm) FROM GZ_Zyxx WHERE gsdm "
             "= ' ' "
             "ORDER BY lbdm, zydm"),
        ElementsAre("01A1|甲改02", "01A2|甲01", "01S1|新02", "02A1|甲改02", "02LONGCODE7|长01"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Zyxx WHERE zydm = 'S2'"), "0");

    Ok("UPDATE GZ_Zyxx SET sfzh = '110101' WHERE zydm = 'A2'");
    ASSERT_EQ(CopyPayrollIntoStaff(*db_, " ", {"01", "02"}),
              "");  // a code of more than six is skipped
    // Only A2 is added: A1 and S1 are staff already, and the nine characters of LONGCODE7 do not
    // fit the staff's code.
    EXPECT_THAT(Rows("SELECT RTRIM(zydm) FROM PubZyxx WHERE gsdm = ' ' ORDER BY zydm"),
                ElementsAre("A1", "A2", "S1"));
    // The records of both categories go, but of the run rows only the one of the run named,
    // 2001/2; the rows of 2000/12 and 2001/1 remain as paid.
    ASSERT_EQ(DeleteEmployee(*db_, " ", "A1", "2001", "01", 2), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Zyxx WHERE gsdm = ' ' AND zydm = 'A1'"), "0");
    EXPECT_THAT(Rows("SELECT ffnd + '/' + CONVERT(varchar, ffcs) FROM GZ_GZ ORDER BY ffnd, ffcs"),
                ElementsAre("2000/12", "2001/1"));
}

// Covers the questions asked before a record is saved, and the wage columns that start again when
// an employee changes category.
TEST_F(DepartmentsAndEmployeesTest, WhatTheEmployeeEditorAsks) {
    Ok("UPDATE GZ_Zyxx SET dfyhdm = 'B1', grzh = '6222', sfzh = '110101', zw = '科长' WHERE zydm = "
       "'A1' AND lbdm = '01'\n"
       "UPDATE GZ_Zyxx SET zw = '' WHERE zydm = 'A2'");
    // An account counts as taken only with the same bank, so 6222 at B2 is free, and an employee's
    // own account and number never count against him. The last case has quotes inside the values,
    // which must be compared as plain text.
    struct Case {
        const char* zydm;  // the employee being edited
        const char* bank;
        const char* account;
        const char* id;
        bool accountTaken, idTaken;
    } cases[] = {
        {"A2", "B1", "6222", "110101", true, true},
        {"A1", "B1", "6222", "110101", false, false},  // his own
        {"A2", "B2", "6222", "110102", false, false},
        {"A2", "B1", "6222' or '1'='1", "x' or '1'='1", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccountTakenByOther(*db_, " ", c.zydm, c.bank, c.account), c.accountTaken)
            << c.zydm << c.account;
        EXPECT_EQ(IdentityTakenByOther(*db_, " ", c.zydm, c.id), c.idTaken) << c.zydm << c.id;
    }
    EXPECT_TRUE(EmployeeExists(*db_, " ", "A2"));
    EXPECT_FALSE(EmployeeExists(*db_, " ", "A3"));
    EXPECT_TRUE(EmployeeInCategory(*db_, " ", "02", "A1"));
    EXPECT_FALSE(EmployeeInCategory(*db_, " ", "02", "A2"));
    EXPECT_THAT(RecordValues(*db_, " ", "zw"), ElementsAre("科长"));  // blanks left out
    // The year is taken from the run rows and not from the records: A1 has a record in category 02
    // but was never in a run of it, so there is none.
    EXPECT_EQ(LatestPayYear(*db_, " ", "01"), "2001");
    EXPECT_EQ(LatestPayYear(*db_, " ", "02"), std::nullopt);
    EXPECT_EQ(LatestRunOfYear(*db_, " ", "2001", "02"), std::nullopt);

    // Moved into category 02, where base pay is inherited: the other non-inherited numeric
    // columns start again.
    Ok("INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, jcx, gs) "
       "VALUES (' ', '02', 'x', 12, '基本工资', 'jbgz', 'N', '1', ' ')\n"
       "INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, jcx, gs) "
       "VALUES (' ', '02', 'x', 60, '无列', 'nocolumn', 'N', '0', ' ')");
    const std::vector<std::string> cleared = ColumnsClearedInCategory(*db_, "02");
    EXPECT_THAT(cleared, ::testing::Not(::testing::Contains("jbgz")));
    EXPECT_THAT(cleared,
                ::testing::Not(::testing::Contains("nocolumn")));  // not a column of the wage table
    // The run number tells which run a row belongs to; clearing it with the amounts would move the
    // row to another run.
    EXPECT_THAT(cleared, ::testing::Not(::testing::Contains("ffcs")));
    EXPECT_THAT(cleared, ::testing::Contains("gwgz"));

    // Gives the stopped A2 a row in the open run, so that the deletion below has something to
    // find.
    Ok("INSERT INTO GZ_GZ (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffnd, "
       "ffcs) "
       "VALUES (' ', '01', 'x', '01', '行政部', '1', '在编', 'A2', '甲', '20010101', '2001', 2)");
    DeleteStoppedRowsOfRun(*db_, {" ", "01", "2001", "20010320", 2});
    // Code and run are joined: "A11" is A1 in run 1, "A12" is A1 in run 2. Both stay, since A1 is
    // paid.
    EXPECT_THAT(Rows("SELECT RTRIM(zydm) + CONVERT(varchar, ffcs) FROM GZ_GZ WHERE ffnd = '2001' "
                     "ORDER BY zydm, ffcs"),
                ElementsAre("A11", "A12"));  // A2's pay is stopped
}

// A record as the editor fills it: every column given, the name with a quote.
TEmployeeRecord Record(const char* lbdm, const char* zydm) {
    // The photo zyzp is left without a value, and a test that needs one sets it. The mnemonic OY
    // differs from the J of the records inserted by SQL, which lets a query tell the two apart.
    TEmployeeRecord r;
    r.zydm = zydm;
    r.zyxm = "O'乙";
    r.bmdm = "02";
    r.bmmc = "销售'部";
    r.xb = "女";
    r.zjm = "OY";
    r.zw = "科长";
    r.xl = "大学";
    r.dzrq = "20010301";
    r.lbdm = lbdm;
    r.lbmc = "x";
    r.zc = "工程师";
    r.mz = "汉";
    r.gl = 3;
    r.gztf = "否";
    r.jsff = "1";
    r.dfyhdm = "B1";
    r.dfyhmc = "工商银行";
    r.grzh = "6222";
    r.lxdm = "1";
    r.lxmc = "在编";
    r.sfzh = "110101";
    r.yskmdm = "Y1";
    r.yskmmc = "行政经费";
    return r;
}

// Adds two records through the editor's functions, gives them run rows and then changes four
// employees, comparing the record and the run rows after each change.
TEST_F(DepartmentsAndEmployeesTest, TheEditorsRecordIsWrittenWithTheRunRowFollowing) {
    TEmployeeRecord added = Record("01", "B1");
    // The length is given because the last byte is 0, which would otherwise end the string after
    // two bytes; the stored length of 3 below shows that it arrived.
    added.zyzp = std::string("\x01\xAB\x00", 3);
    ASSERT_EQ(AddEmployeeRecord(*db_, " ", added), "");
    ASSERT_EQ(AddEmployeeRecord(*db_, " ", Record("01", "B2")), "");
    EXPECT_THAT(Rows("SELECT RTRIM(zydm) + '|' + RTRIM(zyxm) + '|' + RTRIM(bmmc) + '|' + xb + '|' + "
                     "CONVERT(varchar, gl) + '|' + dzrq + '|' + RTRIM(grzh) + '|' + "
                     "ISNULL(CONVERT(varchar, DATALENGTH(zyzp)), 'none') FROM GZ_Zyxx "
                     "WHERE zydm LIKE 'B%' ORDER BY zydm"),
                ElementsAre("B1|O'乙|销售'部|女|3|20010301|6222|3",
                            "B2|O'乙|销售'部|女|3|20010301|6222|none"));
    EXPECT_NE(AddEmployeeRecord(*db_, " ", Record("01", "B2")), "") << "the record is there";

    // Both rows start with 1500 and 100 in the two wage columns, so a move shows which amount is
    // kept and which is cleared.
    Ok("INSERT INTO GZ_GZ (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffnd, "
       "ffcs, jbgz, gwgz) VALUES (' ', '01', 'x', '01', '行政部', '1', '在编', 'B1', '甲', "
       "'20010101', '2001', 2, 1500, 100)\n"
       "INSERT INTO GZ_GZ (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffnd, "
       "ffcs, jbgz, gwgz) VALUES (' ', '01', 'x', '01', '行政部', '1', '在编', 'B2', '甲', "
       "'20010101', '2001', 2, 1500, 100)");
    // The record is read as category, name, department and code. Run rows are joined by commas,
    // each as year/run, category, department with its name, and employee name; rows of category 03
    // also show jbgz and gwgz.
    struct Case {
        const char* lbdm;  // the record's new category
        const char* zydm;
        TRunRowChange row;
        const char* failure;  // nullptr: saved
        const char* record;   // the employee's records afterwards
        const char* runRows;  // and his run rows
    } cases[] = {
        // Within the category: the row of the run takes the new values.
        {"01", "A1", {"2001", 2, "2001", 2, true, {}}, nullptr, "01|O'乙|02|A1|",
         "2000/12|01|01行政部|甲,2001/1|01|01行政部|甲,2001/2|01|02销售'部|O'乙"},
        // Into a category he is in already: nothing changes.
        {"02", "B1", {"2001", 2, "2002", 1, true, {"gwgz"}}, "", "01|O'乙|02|B1|",
         "2001/2|01|01行政部|甲"},
        // Into another category's latest run, the columns it does not inherit cleared.
        {"03", "B2", {"2001", 2, "2002", 1, true, {"gwgz"}}, nullptr, "03|O'乙|02|B2|",
         "2002/1|03|02销售'部|O'乙|1500.00|0.00"},
        // Stopped while stopped employees are not shown: the row goes.
        {"01", "A2", {"2001", 2, "2001", 2, false, {}}, nullptr, "01|O'乙|02|A2|", ""},
    };
    // Prepares two of the cases: B1 gets a record in category 02, so moving him there meets an
    // existing one, and A2 gets a row in run 2001/2, which his case is to remove.
    Ok("INSERT INTO GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) "
       "VALUES (' ', '02', 'x', '01', '行政部', '1', '在编', 'B1', '甲', 'J')\n"
       "INSERT INTO GZ_GZ (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffnd, "
       "ffcs) VALUES (' ', '01', 'x', '01', '行政部', '1', '在编', 'A2', '甲', '20010101', "
       "'2001', 2)");
    // Nothing is reset between the cases; each uses an employee of its own, so none depends on the
    // changes of another.
    for (const Case& c : cases) {
        const std::string failure =
            ChangeEmployeeRecord(*db_, " ", "01", c.zydm, Record(c.lbdm, c.zydm), c.row);
        // Only whether the change failed is compared; the server's wording appears just in the
        // output of a failing test.
        EXPECT_EQ(failure.empty(), c.failure == nullptr) << c.zydm << failure;
        const std::string code = c.zydm;
        // The condition on OY picks the record the editor wrote. B1 has one in each of two
        // categories after his refused move, and this returns the one still in 01, not the one
        // inserted above.
        EXPECT_EQ(Scalar("SELECT TOP 1 lbdm + '|' + RTRIM(zyxm) + '|' + RTRIM(bmdm) + '|' + "
                         "RTRIM(zydm) + '|' FROM GZ_Zyxx WHERE gsdm = ' ' AND zydm = '" + code +
                         "' AND zjm = 'OY' ORDER BY lbdm"),
                  c.record)
            << c.zydm;
        std::string rows;
        // For B2 this gives 1500.00 and 0.00: the row moved from 2001/2 to 2002/1 with its base
        // pay kept, and only the listed gwgz fell from 100 to 0.
        for (const std::string& row :
             Rows("SELECT ffnd + '/' + CONVERT(varchar, ffcs) + '|' + lbdm + '|' + RTRIM(bmdm) + "
                  "RTRIM(bmmc) + '|' + RTRIM(zyxm) + CASE WHEN lbdm = '03' THEN '|' + "
                  "CONVERT(varchar, jbgz) + '|' + CONVERT(varchar, gwgz) ELSE '' END FROM GZ_GZ "
                  "WHERE gsdm = ' ' AND zydm = '" + code + "' ORDER BY ffnd, ffcs"))
            rows += (rows.empty() ? "" : ",") + row;
        EXPECT_EQ(rows, c.runRows) << c.zydm;
    }
}

}  // namespace
}  // namespace paydesk::codes
