// The replacement of an item's values over the editor's rows: conditions as a filter with
// typed values kept as data, repeated conditions dropped, and the rows that meet them changed.

#include "paydesk/wages/replacement.h"

#include <gmock/gmock.h>

#include "platform/base/strutils.h"
#include "wagefixture.h"

namespace paydesk::wages {
namespace {

// A text compared with = becomes a prefix match: its quotes are doubled and a * goes inside the
// closing quote, while <> compares the whole text. Numbers are parsed and written out again, so
// 1e3 becomes 1000 and equals the next condition, which is then dropped. A condition without a
// link ends the list, and a link on the last one is ignored. A value that is no number gives an
// empty filter with a message, so callers must look at the error before using the filter.
TEST(ReplacementFilter, ConditionsJoinedWithTypedValuesAsData) {
    struct Case {
        std::vector<TReplaceCondition> conditions;
        const char* filter;
        const char* error;
    } cases[] = {
        {{{"jbgz", "N", ">", "1000", ""}}, "(jbgz > 1000)", ""},
        {{{"bmmc", "C", "=", "财务'科", "或者"}, {"lxdm", "C", "<>", "02", ""}},
         "(bmmc = '财务''科*') or (lxdm <> '02')", ""},
        {{{"jj", "N", "<=", "1e3", "并且"}, {"jj", "N", "<=", "1000", "并且"}, {"zydm", "C", ">=", "0005", ""}},
         "(jj <= 1000) and (zydm >= '0005')", ""},  // the repeated condition is dropped
        {{{"jbgz", "N", ">", "100", ""}, {"jj", "N", ">", "5", ""}}, "(jbgz > 100)", ""},  // no link: ends
        {{{"jbgz", "N", ">", "1 or 1=1", ""}}, "", "条件的值\"1 or 1=1\"不是数字。"},
        {{{"bmmc", "C", "=", "x') or (1=1", ""}}, "(bmmc = 'x'') or (1=1*')", ""},
        {{{"", "C", "=", "x", ""}}, "", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ReplacementFilter(c.conditions, error), c.filter);
        EXPECT_EQ(error, c.error);
    }
}

class ReplacementTest : public testing::WageSetTest {
protected:
    ReplacementTest() {
        std::string sql;
        const char* departments[] = {"财务'科", "财务处", "一车间"};
        // The remainder of i by 3 picks the department: 0003 and 0006 get 财务'科, 0001 and 0004 财务处,
        // the others 一车间. Pay runs from 500 to 3000 in steps of 500, so 0002 and 0004 also reach
        // 1000 but in the wrong department.
        for (int i = 1; i <= 6; ++i)
            sql += "INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz) "
                   "VALUES ('', '2001', '01', '普通', '0" + std::to_string(i % 3) + "', " +
                   base::QuotedStr(departments[i % 3]) + ", '01', '类', '000" + std::to_string(i) +
                   "', '职员', '20010115', 1, " + std::to_string(i * 500) + ")\n";
        Ok(sql);
        Connect();
    }
};

TEST_F(ReplacementTest, OnlyTheRowsThatMeetTheConditionsChange) {
    auto rows = OpenRun("01", 1);
    std::string error;
    std::string filter = ReplacementFilter(
        {{"bmmc", "C", "=", "财务'", "并且"}, {"jbgz", "N", ">=", "1000", ""}}, error);
    // 财务'科 begins with 财务' where 财务处 does not; of its rows 0003 and 0006 reach 1000.
    EXPECT_EQ(ReplaceWageValues(*rows, "jj", "N", "88.5", filter, error), 2) << error;
    // The filter is only set for the replacement; afterwards all six rows must be visible again.
    EXPECT_FALSE(rows->Filtered());
    EXPECT_EQ(rows->RecordCount(), 6);
    std::vector<std::string> changed;
    for (rows->First(); !rows->Eof(); rows->Next())
        if (rows->FieldByName("jj").AsFloat() == 88.5)
            changed.emplace_back(base::Trim(rows->FieldByName("zydm").AsString()));
    EXPECT_THAT(changed, ::testing::UnorderedElementsAre("0003", "0006"));
    // A value that is no number returns -1, apart from a count of rows. An empty filter, as in the
    // next call, restricts nothing and changes all six.
    EXPECT_EQ(ReplaceWageValues(*rows, "jj", "N", "八十", "", error), -1);
    EXPECT_EQ(ReplaceWageValues(*rows, "jj", "N", "1", "", error), 6);
}

}  // namespace
}  // namespace paydesk::wages
