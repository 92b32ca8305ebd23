// The pay-run and set parameters: the voucher types and rounding items their dialog reads, the
// parameters written together, and the stopped employees given rows in the open run.

#include "paydesk/codestables/parameters.h"

#include <gmock/gmock.h>

#include "wagefixture.h"

namespace paydesk::codes {
namespace {

using ::testing::ElementsAre;

// Checks what the parameter functions read and write for the blank company and category 01. The
// constructor replaces the voucher types with one per company, adds an item on column hszx to
// category 02, and gives category 01 three employees. Each test then calls the functions through
// db_ and reads the tables back as joined strings.
class ParametersTest : public wages::testing::WageSetTest {
protected:
    ParametersTest() {
        Ok("DELETE GL_Pzlx\n"
           "INSERT INTO GL_Pzlx (gsdm, pzlxdm, pzlxjc) VALUES (' ', '01', '记')\n"
           "INSERT INTO GL_Pzlx (gsdm, pzlxdm, pzlxjc) VALUES ('001', '02', '他')\n"
           "INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, gs) "
           "VALUES (' ', '02', 'x', 60, '伙食', 'hszx', ' ')");
        // The first letter of the code decides gztf: T1 and T2 are stopped with 是, W1 is not.
        for (const char* zydm : {"T1", "T2", "W1"})
            Ok(std::string("INSERT INTO GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, "
                           "zyxm, zjm, gztf) "
                           "VALUES (' ', '01', '普通工资类别', '01', '部', '1', '在编', '") +
               zydm + "', '某', 'M', '" + (zydm[0] == 'T' ? "是" : "否") + "')");
        Connect();
    }
};

TEST_F(ParametersTest, WhatTheDialogReads) {
    const std::vector<TVoucherType> types = VoucherTypes(*db_, " ");
    // Only 01 comes back, since 02 belongs to company 001.
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].pzlxdm + types[0].pzlxjc, "01记");

    struct Case {
        const char* lbdm;
        const char* column;
        bool exists;
    } cases[] = {
        {"02", "HSZX", true},                       // the column named in any case
        {"01", "HSZX", false}, {"", "HSZX", true},  // no category: any
        {"01", "BYKL", true},                       // a default item of every category
        {"02", "BYKL", false}, {"02", "HSZX' or '1'='1", false},
    };
    // An empty category searches all of them, so HSZX is found through 02 although 01 lacks it.
    // The last name contains quotes and must be compared as plain text, or its condition would
    // match every row.
    for (const Case& c : cases)
        EXPECT_EQ(WageItemColumnExists(*db_, " ", c.lbdm, c.column), c.exists)
            << c.lbdm << c.column;
}

TEST_F(ParametersTest, TheParametersAreWrittenTogether) {
    ASSERT_EQ(SaveParameters(*db_, " ", "01", {true, "5", true, false, "2-2", "01", "记"}), "");
    // The flags become digits around the klsz text: true, 5, true, false give 1510, which the two
    // adjacent literals spell as one string. DISTINCT with a single expected element also proves
    // that all GZ_Month rows of the category agree.
    EXPECT_THAT(Rows("SELECT DISTINCT klbz + klsz + yhdf + ksbz FROM GZ_Month WHERE lbdm = '01'"),
                ElementsAre("151"
                            "0"));
    EXPECT_EQ(
        Scalar("SELECT RTRIM(zglxfj) + '|' + RTRIM(pzlxdm) + '|' + RTRIM(pzlxmc) FROM GZ_Ztcs"),
        "2-2|01|记");
    // Without a voucher type the stored one stays.
    ASSERT_EQ(SaveParameters(*db_, " ", "01", {false, "J", false, true, "2-2-2", " ", ""}), "");
    // The blank voucher type leaves 01 and 记 alone, but zglxfj in the same row still changes to
    // 2-2-2.
    EXPECT_EQ(
        Scalar("SELECT RTRIM(zglxfj) + '|' + RTRIM(pzlxdm) + '|' + RTRIM(pzlxmc) FROM GZ_Ztcs"),
        "2-2-2|01|记");
    EXPECT_THAT(Rows("SELECT DISTINCT klbz + klsz + yhdf + ksbz FROM GZ_Month WHERE lbdm = '01'"),
                ElementsAre("0J01"));
}

TEST_F(ParametersTest, StoppedEmployeesGetARowInTheRunOnce) {
    const auto run = [this] {
        return Rows(
            "SELECT RTRIM(zydm) + '|' + ffnd + '|' + CONVERT(varchar, ffcs) FROM GZ_GZ "
            "WHERE lbdm = '01' ORDER BY zydm");
    };
    // Rows already in the run are recorded first, so the test doesn't depend on what the fixture
    // put there.
    const std::vector<std::string> before = run();
    AddStoppedEmployeesToRun(*db_, " ", "01", "2001", "20010320", 3);
    // The repeated call must add nothing: T1 and T2 appear once each, and W1 never, as it isn't
    // stopped.
    AddStoppedEmployeesToRun(*db_, " ", "01", "2001", "20010320", 3);
    std::vector<std::string> expected = before;
    expected.push_back("T1|2001|3");
    expected.push_back("T2|2001|3");
    // The new rows were pushed at the end, whereas the query returns them ordered by code.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(run(), expected);
}

}  // namespace
}  // namespace paydesk::codes
