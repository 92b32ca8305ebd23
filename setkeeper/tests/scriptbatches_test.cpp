/*
 * Checks the two ways a script's lines are cut into batches. UpdateScriptBatches splits at
 * --NEXT--, stops at --END-- and keeps an unterminated last batch, while GoTerminatedBatches gives
 * only batches closed by a GO line. In both, the lines of a batch are joined with a newline after
 * each.
 */
#include "setkeeper/scriptbatches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace setkeeper {
namespace {

using Lines = std::vector<std::string>;

struct BatchCase {
    const char* name;
    Lines lines;
    std::vector<std::string> batches;
};

class UpdateScriptBatchesTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(UpdateScriptBatchesTest, SplitsAtSeparatorsAndEnd) {
    EXPECT_EQ(UpdateScriptBatches(GetParam().lines), GetParam().batches);
}

// Separators match in either case and with blanks around them. Two in a row yield an empty batch,
// not none, whereas blank lines vanish. A separator on the very last line is not taken as one and
// stays in the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateScriptBatchesTest,
    ::testing::Values(BatchCase{"TwoBatchesAndEnd",
                                {"create table t (a int)", "--NEXT--", "insert t values (1)",
                                 "--END--", "drop table t"},
                                {"create table t (a int)\n", "insert t values (1)\n"}},
                      BatchCase{"LastBatchWithoutEndLine",
                                {"select 1", "--NEXT--", "select 2"},
                                {"select 1\n", "select 2\n"}},
                      BatchCase{"LowerCaseAndBlanksAroundSeparators",
                                {"select 1", "  --next--  ", "select 2", " --End-- ", "select 3"},
                                {"select 1\n", "select 2\n"}},
                      BatchCase{"EmptyBatchBetweenTwoSeparators",
                                {"select 1", "--NEXT--", "--NEXT--", "select 2"},
                                {"select 1\n", "", "select 2\n"}},
                      BatchCase{"BlankLinesSkipped",
                                {"", "select 1", "   ", "from t", "--END--"},
                                {"select 1\nfrom t\n"}},
                      BatchCase{"FinalSeparatorBecomesPartOfTheBatch",
                                {"select 1", "--NEXT--"},
                                {"select 1\n--NEXT--\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateScriptBatches, RunsAtMostThreeHundredBatches) {
    Lines lines;
    // Offers 400 batches, so the last 100 must be dropped without an error.
    for (int i = 1; i <= 400; ++i) {
        lines.push_back("select " + std::to_string(i));
        lines.push_back("--NEXT--");
    }
    std::vector<std::string> batches = UpdateScriptBatches(lines);
    // Asserted, because front and back on an empty vector are undefined.
    ASSERT_EQ(batches.size(), 300u);
    EXPECT_EQ(batches.front(), "select 1\n");
    EXPECT_EQ(batches.back(), "select 300\n");
}

TEST(GoTerminatedBatches, LinesAfterTheLastGoAreNotRun) {
    EXPECT_EQ(GoTerminatedBatches(
                  {"create table c (a int)", " go ", "insert c values (1)", "GO", "drop table c"}),
              (std::vector<std::string>{"create table c (a int)\n", "insert c values (1)\n"}));
    // With no GO at all, nothing is run.
    EXPECT_TRUE(GoTerminatedBatches({"select 1"}).empty());
}

}  // namespace
}  // namespace setkeeper
