// The depreciation methods: the lists of the company, the tables that keep a method in use and
// the number a new method takes.

#include "assetdesk/codetables/depreciationmethods.h"

#include <gmock/gmock.h>

#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

class DepreciationMethodsTest : public FaDatabaseTest {};

TEST_F(DepreciationMethodsTest, UseAndNumbersStayWithinTheCompany) {
    EXPECT_EQ(NextMethodCode(*db_, " "), 1);  // the fixture leaves no method
    Sql("INSERT INTO FA_Zjff (gsdm, zjffdm, zjffmc, yzjl, yzje, bz) VALUES (' ', 2, '平均年限法', "
        "'1', '2', '0')\n"
        "INSERT INTO FA_Zjff (gsdm, zjffdm, zjffmc, yzjl, yzje, bz) VALUES (' ', 5, '工作量法', "
        "'1', '2', '1')\n"
        "INSERT INTO FA_Zjff (gsdm, zjffdm, zjffmc, yzjl, yzje, bz) VALUES ('001', 9, '他公司', "
        "'1', '2', '1')");
    AddCard(1, "C1");  // method 2
    AddCard(2, "C2", "zjff=5", "001");
    EXPECT_EQ(NextMethodCode(*db_, " "), 6);
    EXPECT_EQ(NextMethodCode(*db_, "001"), 10);

    struct Case {
        const char* gsdm;
        int zjffdm;
        bool used;
    } cases[] = {{" ", 2, true}, {" ", 5, false}, {"001", 5, true}, {"001", 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(MethodUsedBy(*db_, c.gsdm, "FA_KP", c.zjffdm), c.used) << c.gsdm << c.zjffdm;

    const TQueryRows list = db_->Select(MethodListSelect(" "));
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.Value(1, "zjffmc").AsString().substr(0, 12), "工作量法");
    EXPECT_EQ(db_->Select(MethodRowsSelect("001")).rows.size(), 1u);
    EXPECT_EQ(db_->Select(MethodPrintSelect(" ")).columns.size(), 5u);
}

}  // namespace
}  // namespace assetdesk::testing
