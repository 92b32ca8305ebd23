// The calculation of plain pay rows: statements in order, calculation positions, stopped pay,
// rounding to the item's decimals and the error list.

#include "paydesk/wages/wagecalculation.h"

#include <gmock/gmock.h>

namespace paydesk::wages {
namespace {

using ::testing::ElementsAre;
using data::Variant;

class NoLookups : public IWageLookups {
public:
    double ExchangeRate(const std::string&) override { return 0; }
    double YearAverage(const std::string&, const std::string&, const std::string&) override {
        return 0;
    }
    double OtherRunValue(const std::string&, const std::string&, const std::string&,
                         const std::string&, const std::string&) override {
        return 0;
    }
};

class CalculationTest : public ::testing::Test {
protected:
    CalculationTest()
        : rows_({{"zydm", TColumnKind::Text},
                 {"bmmc", TColumnKind::Text},
                 {"ffDate", TColumnKind::Text},
                 {"a", TColumnKind::Float},
                 {"b", TColumnKind::Float},
                 {"c", TColumnKind::Float},
                 {"t", TColumnKind::Text},
                 {"n", TColumnKind::SmallInt}}) {
        input_.session.ywrq = "20010315";
        input_.session.ffnd = "2001";
        input_.items = {{12, "甲", "a", "N", 2, "0", "", 0},
                        {13, "乙", "b", "N", 1, "0", "[甲]*1.26;[乙]+[丙]", 2},
                        {14, "丙", "c", "N", 2, "0", "[甲]-[乙]", 1},
                        {15, "文", "t", "C", 0, "0", "if([部门]='[部门]','x','y')", 3},
                        {16, "数", "n", "I", 0, "0", "[甲]/0;7", 4}};
        input_.visibleItems = input_.items;
        input_.visibleItems.erase(input_.visibleItems.begin() + 2);  // 丙 is hidden: 2 decimals
    }
    void AddRow(const char* zydm, const char* bmmc, double a, double b, double c) {
        rows_.Add({Variant(zydm), Variant(bmmc), Variant("20010101"), Variant(a), Variant(b),
                   Variant(c), Variant("old"), Variant(1)});
    }

    TWageRows rows_;
    TWageCalcInput input_;
    NoLookups lookups_;
};

TEST_F(CalculationTest, ItemsRunInOrderAndStatementsSeeEarlierResults) {
    AddRow("01", "[部门]", 10, 5, 99);
    TEmployeeRecord record;
    record.zydm = "01";
    input_.employees["01"] = record;
    std::vector<std::string> errors = CalculateWages(rows_, input_, lookups_);
    // 丙 (position 1) sees 乙's old value: 10 − 5; 乙 then 12.6 (one decimal), + 5 = 17.6.
    EXPECT_DOUBLE_EQ(rows_.Value(0, "c").AsFloat(), 5);
    EXPECT_DOUBLE_EQ(rows_.Value(0, "b").AsFloat(), 17.6);
    EXPECT_DOUBLE_EQ(rows_.Value(0, "a").AsFloat(), 10);  // position 0: never calculated
    EXPECT_EQ(rows_.Value(0, "t").AsString(), "x");
    EXPECT_EQ(rows_.Value(0, "n").AsInteger(), 7);
    EXPECT_EQ(rows_.Value(0, "ffDate").AsString(), "20010315");
    EXPECT_TRUE(rows_.Changed(0));
    EXPECT_THAT(errors, ElementsAre("计算职工01工资项数时发生错误:\r\n10/0\r\n原因：除数为零。"));
}

TEST_F(CalculationTest, StoppedPayGivesZeroAndNegativesAreReported) {
    AddRow("01", "甲部", 10, 5, 99);  // stopped
    AddRow("02", "乙部", 1, 5, 0);    // no record: not stopped
    TEmployeeRecord stopped;
    stopped.zydm = "01";
    stopped.gztf = "是";
    input_.employees["01"] = stopped;
    input_.items[3].gs = "[部门]";
    std::vector<std::string> errors = CalculateWages(rows_, input_, lookups_);
    EXPECT_EQ(rows_.Value(0, "b").AsFloat(), 0);
    EXPECT_EQ(rows_.Value(0, "c").AsFloat(), 0);
    EXPECT_EQ(rows_.Value(0, "t").AsString(), "old");  // text items keep their value
    EXPECT_EQ(rows_.Value(0, "ffDate").AsString(), "20010315");
    EXPECT_DOUBLE_EQ(rows_.Value(1, "c").AsFloat(), -4);
    EXPECT_EQ(rows_.Value(1, "t").AsString(), "乙部");
    EXPECT_DOUBLE_EQ(rows_.Value(1, "b").AsFloat(), -2.7);  // 1.3 + (−4), both stored
    EXPECT_THAT(errors, ElementsAre("计算职工02工资项丙时产生负数:\r\n-4",
                                    "计算职工02工资项乙时产生负数:\r\n-2.7",
                                    "计算职工02工资项数时发生错误:\r\n1/0\r\n原因：除数为零。"));
}

// An empty bracket ends the names' pass: the error line quotes the statement as it stood, the
// names after the bracket untranslated, and the item keeps its value.
TEST_F(CalculationTest, AnEmptyBracketLeavesTheRestUntranslated) {
    AddRow("01", "甲部", 10, 5, 99);
    input_.items[4].gs = "[甲]+[]+[乙]";
    std::vector<std::string> errors = CalculateWages(rows_, input_, lookups_);
    EXPECT_EQ(rows_.Value(0, "n").AsInteger(), 1);
    EXPECT_THAT(errors, ElementsAre("计算职工01工资项数时发生错误:\r\n10+[]+[乙]\r\n原因：公式的写法不对"
                                    "（如括号不配对、工资项没有写在方括号中或函数名写错），"
                                    "请在工资项公式设置中改正。"));
}

// Each error line ends with why the statement could not be calculated.
TEST_F(CalculationTest, AnErrorSaysWhy) {
    AddRow("01", "甲部", 10, 5, 99);
    const struct {
        const char* formula;
        const char* reason;
    } cases[] = {
        {"[甲]/0", "除数为零。"},
        {"[部门]*2", "公式中的值不能这样计算（如把文字当作数字）。"},
        {"[甲]*", "公式的写法不对（如括号不配对、工资项没有写在方括号中或函数名写错），"
                  "请在工资项公式设置中改正。"},
        {"[甲]*100000", "计算结果不能存入这个工资项（类型或大小不符）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        input_.items[4].gs = c.formula;
        // The other items' results go negative as the runs repeat; 数's line is the one here.
        std::vector<std::string> errors = CalculateWages(rows_, input_, lookups_);
        ASSERT_FALSE(errors.empty());
        EXPECT_THAT(errors.back(), ::testing::StartsWith("计算职工01工资项数时发生错误:\r\n"));
        EXPECT_THAT(errors.back(), ::testing::EndsWith(std::string("\r\n原因：") + c.reason));
    }
}

TEST(CalculationRounding, HalfAwayFromZeroOnTheDecimalText) {
    EXPECT_DOUBLE_EQ(RoundToDecimals(2, 1.005), 1.01);
    EXPECT_DOUBLE_EQ(RoundToDecimals(2, -2.345), -2.35);
    EXPECT_DOUBLE_EQ(RoundToDecimals(0, 2.5), 3);
    EXPECT_EQ(LookupItemDecimals({{1, "x", "JBGZ", "N", 3, "0", "", 1}}, "jbgz"), 3);
    EXPECT_EQ(LookupItemDecimals({}, "jbgz"), 2);
}

}  // namespace
}  // namespace paydesk::wages
