/*
 * Checks the table of change kinds and the text form of change values, without a database. The
 * names offered in the form must map to their one-letter codes in a fixed order, and numbers must
 * come out as plain decimals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assetdesk/cards/changekinds.h"

namespace {

using namespace assetdesk;

TEST(ChangeKinds, TheFormListsFifteenNamesInOrder) {
    EXPECT_EQ(ChangeKindNames(),
              (std::vector<std::string>{
                  "资产减少", "原值增加", "原值减少", "部门转移", "使用状况变动", "折旧方法变动",
                  "使用部门变动", "使用年限变动", "累计折旧变动", "工作总量变动", "资产类别变动",
                  "净残值变动", "净残值率变动", "数量变动", "减值准备"}));
    // One more than the form lists. The code '0' stands for a name that was not found, so no kind
    // may use it.
    EXPECT_EQ(ChangeKinds().size(), 16u);
    std::string codes;
    for (const std::string& name : ChangeKindNames()) codes += ChangeKindCodeByName(name);
    EXPECT_EQ(codes, "2ZJYSFUNLGTCAIB");
    EXPECT_EQ(ChangeKindCodeByName("资产增加"), '0');  // not offered in the form
    EXPECT_EQ(ChangeKindCodeByName("其他"), '0');
    ASSERT_NE(FindChangeKind('U'), nullptr);
    EXPECT_STREQ(FindChangeKind('U')->column, "sybmdm");
    EXPECT_EQ(FindChangeKind('0'), nullptr);
}

TEST(ChangeKinds, ValueTextsAsTheDatabaseConvertsThem) {
    struct Case {
        char kind;
        double value;
        const char* text;
    } cases[] = {
        {'Z', 12000, "12000"},     {'Z', 1234.5, "1234.5"},
        {'L', 0.1 + 0.2, "0.3"},                                     // 15 significant digits
        {'C', 0.00001, "0.00001"}, {'J', 1e15, "1000000000000000"},  // never scientific
        {'I', -2.5, "-2.5"},       {'Z', 0, "0"},
        {'A', 0.05, "0.0500"},  // fixed, with the rate decimals
        {'A', 0.123456, "0.1235"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The 4 decimals affect kind 'A' alone: 0.123456 becomes 0.1235 there, while 0.00001 under
        // 'C' keeps its digits.
        EXPECT_EQ(ChangeValueText(c.kind, c.value, 4), c.text);
    }
}

}  // namespace
