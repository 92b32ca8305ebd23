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

// The spin-edit checks: limits, the text left in the edit, the verdict and its message.
TEST(SpinEditChecks, YearsOfTheBooks) {
    struct {
        const char *start, *business, *typed;
        int min, max;
        bool enabled;
        const char *text, *message;
    } cases[] = {
        // One year of books: the edit is disabled with that year as both limits.
        {"20030301", "20030515", "2003", 2003, 2003, false, "2003", ""},
        {"20030301", "20030515", "2002", 2003, 2003, false, "2002", "提示：可选有业务年度为(2003)年"},
        // Three years: each passes; the message names the first and the last.
        {"20020901", "20040215", " 2002 ", 2002, 2004, true, "2002", ""},
        {"20020901", "20040215", "2004", 2002, 2004, true, "2004", ""},
        {"20020901", "20040215", "2005", 2002, 2004, true, "2005", "提示：可选有业务年度为(2002-2004)年"},
        {"20020901", "20040215", "203", 2002, 2004, true, "203", "提示：可选有业务年度为(2002-2004)年"},
        // An empty year gets the start year and still fails.
        {"20020901", "20040215", "", 2002, 2004, true, "2002", "提示：可选有业务年度为(2002-2004)年"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.typed);
        const TSpinEditCheck check = CheckYearSpinText(c.business, c.start, c.typed);
        EXPECT_EQ(check.minValue, c.min);
        EXPECT_EQ(check.maxValue, c.max);
        EXPECT_EQ(check.enabled, c.enabled);
        EXPECT_EQ(check.text, c.text);
        EXPECT_EQ(check.passes, std::string(c.message).empty());
        EXPECT_EQ(check.message, c.message);
    }
}

TEST(SpinEditChecks, MonthsOfTheChosenYear) {
    struct {
        const char *start, *business, *year, *typed;
        int min, max;
        const char *text, *message;
    } cases[] = {
        // March to May of one year: a month typed as 2 becomes 02 and fails.
        {"20030301", "20030515", "2003", "2", 3, 5, "02", "提示：可选有业务年度的月份为(03-05)月"},
        {"20030301", "20030515", "2003", "5", 3, 5, "05", ""},
        // September two years back to February: 09-12, 01-12, 01-02.
        {"20020901", "20040215", "2002", "09", 9, 12, "09", ""},
        {"20020901", "20040215", "2002", "8", 9, 12, "08", "提示：可选有业务年度的月份为(09-12)月"},
        {"20020901", "20040215", "2003", "12", 1, 12, "12", ""},
        {"20020901", "20040215", "2004", "02", 1, 2, "02", ""},
        {"20020901", "20040215", "2004", "03", 1, 2, "03", "提示：可选有业务年度的月份为(01-02)月"},
        // One month of books: the limits stay 1 to 12, only that month passes.
        {"20030501", "20030520", "2003", "05", 1, 12, "05", ""},
        {"20030501", "20030520", "2003", "06", 1, 12, "06", "提示：可选有业务年度的月份为(05)月"},
        // An empty month gets the first month and still fails.
        {"20020901", "20040215", "2002", " ", 9, 12, "09", "提示：可选有业务年度的月份为(09-12)月"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.typed);
        const TSpinEditCheck check = CheckMonthSpinText(c.business, c.start, c.year, c.typed);
        EXPECT_EQ(check.minValue, c.min);
        EXPECT_EQ(check.maxValue, c.max);
        EXPECT_EQ(check.text, c.text);
        EXPECT_EQ(check.passes, std::string(c.message).empty());
        EXPECT_EQ(check.message, c.message);
    }
}

TEST(SpinEditChecks, StartAndEndMonths) {
    struct {
        const char *year, *from, *to;
        int failing;
        const char *fromText, *toText;
        int toMin, toMax;
        const char* message;
    } cases[] = {
        // Books from September 2002 to February 2004.
        {"2003", "07", "04", 0, "07", "07", 7, 12, ""},  // the end raised to the start
        {"2003", "3", "11", 0, "03", "11", 3, 12, ""},
        {"2003", "12", "12", 0, "12", "12", 1, 12, ""},  // the start is the last month
        {"2002", "08", "10", 1, "08", "10", 0, 0, "提示：可选有业务年度的月份为(09-12)月"},
        {"2004", "01", "03", 2, "01", "03", 1, 2, "提示：可选有业务年度的月份为(01-02)月"},
        {"2004", "02", "", 0, "02", "02", 1, 12, ""},  // an empty end takes the start
        {"2004", "02", "03", 2, "02", "03", 1, 12, "提示：可选有业务年度的月份为(02)月"},
        // Compared as texts before it is completed, a one-digit end is not raised.
        {"2003", "07", "4", 2, "07", "04", 7, 12, "提示：可选有业务年度的月份为(07-12)月"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.from + "-" + c.to);
        const TMonthRangeCheck check =
            CheckMonthRangeSpinTexts("20040215", "20020901", c.year, c.from, c.to);
        EXPECT_EQ(check.failing, c.failing);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.from.text, c.fromText);
        EXPECT_EQ(check.to.text, c.toText);
        if (c.failing != 1) {
            EXPECT_EQ(check.to.minValue, c.toMin);
            EXPECT_EQ(check.to.maxValue, c.toMax);
        }
    }
}

TEST(SpinEditChecks, PeriodKeys) {
    for (char key : {'0', '9', '\b', '\r', '\x1b'}) EXPECT_EQ(YearKeyRule(key), TPeriodKey::Passes);
    for (char key : {'a', '-', ' ', '.'}) EXPECT_EQ(YearKeyRule(key), TPeriodKey::Refused);
    struct {
        const char* text;
        char key;
        TPeriodKey rule;
    } months[] = {{"", '9', TPeriodKey::Passes},   {"1", '2', TPeriodKey::Passes},
                  {"1", '3', TPeriodKey::Dropped}, {"2", '0', TPeriodKey::Dropped},
                  {"0", '9', TPeriodKey::Passes},  {"1", '\b', TPeriodKey::Passes},
                  {"9", 'x', TPeriodKey::Refused}, {"12", '1', TPeriodKey::Passes}};
    for (const auto& m : months)
        EXPECT_EQ(MonthKeyRule(m.text, m.key), m.rule) << m.text << " " << m.key;
}
