#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assetdesk/cards/periodchecks.h"

namespace {

using namespace assetdesk;

TCardSession Period(const char* start, const char* business) {
    TCardSession s;
    s.FszStartDate = start;
    s.GszBusinessDate = business;
    return s;
}

struct PeriodCase {
    const char* start;
    const char* business;
    int year, from, to;
    const char* oneMonth;  // the message of the year with the month `from`
    const char* range;     // the message of the year with the months `from` to `to`
};

const PeriodCase PeriodCases[] = {
    // Start and business month in one year: the single month is tested up to the business
    // month only, the range also from the start month.
    {"20030301", "20030815", 2003, 2, 5, "", "可以选择的月份：3--8"},
    {"20030301", "20030815", 2003, 3, 8, "", ""},
    {"20030301", "20030815", 2003, 9, 9, "可以选择的月份：1--08", "可以选择的月份：3--8"},
    {"20030301", "20030815", 2002, 5, 5, "可以选择的会计年度：2003", "可以选择的会计年度：2003"},
    // Several years.
    {"20020401", "20040815", 2001, 1, 1, "可以选择的会计年度范围：2002--2004",
     "可以选择的会计年度范围：2002--2004"},
    {"20020401", "20040815", 2005, 1, 1, "可以选择的会计年度范围：2002--2004",
     "可以选择的会计年度范围：2002--2004"},
    {"20020401", "20040815", 2002, 3, 12, "可以选择的月份：04--12", "可以选择的月份：4--12"},
    {"20020401", "20040815", 2002, 4, 12, "", ""},
    {"20020401", "20040815", 2003, 1, 12, "", ""},
    {"20020401", "20040815", 2003, 13, 13, "可以选择的月份：1--12", "可以选择的月份：1--12"},
    {"20020401", "20040815", 2004, 8, 9, "", "可以选择的月份：1--8"},
    {"20020401", "20040815", 2004, 9, 9, "可以选择的月份：1--08", "可以选择的月份：1--8"},
    // The range's order is not tested.
    {"20020401", "20040815", 2003, 7, 2, "", ""},
};

class PeriodChecks : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodChecks, MessageOfOneMonthAndOfARange) {
    const PeriodCase& c = GetParam();
    TCardSession s = Period(c.start, c.business);
    EXPECT_EQ(YearMonthProblem(s, c.year, c.from), c.oneMonth);
    EXPECT_EQ(YearMonthRangeProblem(s, c.year, c.from, c.to), c.range);
}

INSTANTIATE_TEST_SUITE_P(Cards, PeriodChecks, ::testing::ValuesIn(PeriodCases));

// The checks show their problem as a warning and answer false.
TEST(PeriodCheckBoxes, ShowTheirMessage) {
    struct NoDatabase : ICardDatabase {
        TQueryRows Select(const std::string&) override { return {}; }
        void Execute(const std::string&) override {}
    } db;
    std::vector<TCardMessage> shown;
    TCardContext context{db, Period("20020401", "20040815"),
                         [&](const TCardMessage& m) { shown.push_back(m); }};
    EXPECT_TRUE(CheckYearMonth(context, 2003, 5));
    EXPECT_FALSE(CheckYearMonthRange(context, 2002, 1, 5));
    EXPECT_TRUE(CheckYearInBusinessRange(context, 2004));
    EXPECT_FALSE(CheckYearInBusinessRange(context, 2001));
    context.session = Period("20040101", "20040815");
    EXPECT_FALSE(CheckYearInBusinessRange(context, 2005));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, TCardMessage::Kind::Warning);
    EXPECT_EQ(shown[0].text, "可以选择的月份：4--12");
    EXPECT_EQ(shown[1].kind, TCardMessage::Kind::Error);
    EXPECT_EQ(shown[1].text, "可以选择的会计年度范围是:2002-2004");
    EXPECT_EQ(shown[2].text, "可以选择的会计年度是:2004");
}

}  // namespace
