// The pure rules of the creation: the period table, the generated database name, the blocks of
// a procedure script and the preset sections of the industries.

#include <gmock/gmock.h>

#include "platform/base/datetime.h"
#include "setkeeper/accountsets/codelevels.h"
#include "setkeeper/accountsets/industries.h"
#include "setkeeper/accountsets/periodtable.h"
#include "setkeeper/accountsets/procedureblocks.h"
#include "setkeeper/accountsets/systemdatabase.h"

namespace setkeeper {
namespace {

using ::testing::ElementsAre;

std::string Ymd(base::TDateTime date) {
    return base::DateToYmd(date);
}

// Both ends of a period are inclusive, so a period of one day repeats its date.
std::vector<std::string> Spans(const std::vector<AccountingPeriod>& periods) {
    std::vector<std::string> spans;
    for (const auto& p : periods) spans.push_back(Ymd(p.start) + "-" + Ymd(p.end));
    return spans;
}

TEST(PeriodTable, CalendarYearOfTwelveAndThirteenPeriods) {
    auto twelve = BuildPeriodTable(base::EncodeDate(2001, 1, 1), 12);
    ASSERT_EQ(twelve.size(), 12u);
    EXPECT_EQ(Spans(twelve)[0], "20010101-20010131");
    EXPECT_EQ(Spans(twelve)[1], "20010201-20010228");
    EXPECT_EQ(Spans(twelve)[11], "20011201-20011231");
    // The thirteenth period is cut from the end of the twelfth, which stops on 30 December and
    // leaves 31 December alone.
    auto thirteen = BuildPeriodTable(base::EncodeDate(2001, 1, 1), 13);
    ASSERT_EQ(thirteen.size(), 13u);
    EXPECT_EQ(Spans(thirteen)[11], "20011201-20011230");
    EXPECT_EQ(Spans(thirteen)[12], "20011231-20011231");
    EXPECT_EQ(thirteen[12].number, 13);
}

// A period ends the day before its start day comes round again, so a start on the 16th ends on the
// 15th. From 31 January the missing 31 February spills over to 3 March: the first period ends on 2
// March and the second starts on the 3rd. The last one stops at the year end, 30 January 2002.
TEST(PeriodTable, YearStartingInTheMiddleOfAMonth) {
    struct Case {
        int year, month, day;
        const char* first;
        const char* second;
        const char* last;
    } cases[] = {
        // The year holds 29 February 2004: it ends 365 days after its start.
        {2003, 3, 16, "20030316-20030415", "20030416-20030515", "20040216-20040315"},
        {2003, 3, 1, "20030301-20030331", "20030401-20030430", "20040201-20040229"},
        // Before March of a leap year, and a start on the 31st.
        {2004, 2, 10, "20040210-20040309", "20040310-20040409", "20050110-20050209"},
        {2001, 1, 31, "20010131-20010302", "20010303-20010402", "20020103-20020130"},
    };
    for (const Case& c : cases) {
        auto spans = Spans(BuildPeriodTable(base::EncodeDate(c.year, c.month, c.day), 12));
        EXPECT_EQ(spans[0], c.first) << c.year << c.month << c.day;
        EXPECT_EQ(spans[1], c.second) << c.year << c.month << c.day;
        EXPECT_EQ(spans[11], c.last) << c.year << c.month << c.day;
    }
}

TEST(PeriodTable, AnEditedEndMovesTheFollowingPeriods) {
    auto periods = BuildPeriodTable(base::EncodeDate(2001, 1, 1), 12);
    periods[2].end = base::EncodeDate(2001, 3, 25);
    // The index counts from 0, so 2 is March. The edited day, the 25th, becomes the end day of the
    // following months, and the last period takes up the difference.
    RecomputeAfterEdit(periods, 2);
    auto spans = Spans(periods);
    EXPECT_EQ(spans[2], "20010301-20010325");
    EXPECT_EQ(spans[3], "20010326-20010425");
    EXPECT_EQ(spans[10], "20011026-20011125");
    EXPECT_EQ(spans[11], "20011126-20011231");  // still the year end
}

// An end on the last day of its month moves to the last day of the next, so 28 February gives 31
// March. Another day is kept, 30 March giving 30 April, unless the next month is too short for it.
TEST(PeriodTable, NextPeriodEndKeepsTheDayOrTakesTheMonthEnd) {
    struct Case {
        int y, m, d;
        const char* next;
    } cases[] = {{2001, 1, 31, "20010228"}, {2001, 1, 30, "20010228"}, {2001, 2, 28, "20010331"},
                 {2004, 1, 29, "20040229"}, {2001, 4, 15, "20010515"}, {2001, 12, 31, "20020131"},
                 {2001, 3, 30, "20010430"}};
    for (const Case& c : cases)
        EXPECT_EQ(Ymd(NextPeriodEnd(base::EncodeDate(c.y, c.m, c.d))), c.next) << c.next;
}

TEST(DatabaseName, OneMoreThanTheGreatestZwName) {
    // The greatest name counts, wherever it stands in the list, and gaps below it stay unused:
    // 0001, 0009 and 0003 give 0010. Case does not matter. A greatest name with no number after
    // its prefix, such as zwabcd, leads to zw9001, and after zw9999 the digits start again at
    // 0000.
    struct Case {
        std::vector<std::string> names;
        const char* next;
    } cases[] = {
        {{"master", "tempdb", "TavoSys"}, "zw0001"},
        {{"master", "zw0001", "zw0009", "zw0003"}, "zw0010"},
        {{"zw0001", "zwabcd"}, "zw9001"},
        {{"ZW0041", "model"}, "zw0042"},
        {{"zw9999"}, "zw0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(NextDatabaseName(c.names), c.next) << c.next;
}

TEST(ProcedureBlocks, EachBlockFromItsCreateLine) {
    // Text outside a BEGIN and END pair is dropped, GO included. The spaces in a marker may vary,
    // but the lower-case begin opens no block, so three blocks remain.
    auto blocks = SplitProcedureBlocks(
        "-- ignored\n"
        "/* GLSP_SortPZ BEGIN*/\n"
        "-- a comment before the procedure\n"
        "CREATE PROCEDURE GLSP_SortPZ AS\r\n"
        "SELECT 1\n"
        "/* GLSP_SortPZ END*/\n"
        "GO\n"
        "/*  updateXGZT_PZML BEGIN */\n"
        "create trigger updateXGZT_PZML on GL_Pzml for insert as\n"
        "return\n"
        "/* updateXGZT_PZML END */\n"
        "/* odd begin */\n"
        "/* NoCreate BEGIN*/\n"
        "first\n"
        "last\n"
        "/* NoCreate END*/\n");
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].name, "GLSP_SortPZ");
    // The comment ahead of CREATE is gone, and the line that ended in a carriage return and line
    // feed now ends in a line feed alone.
    EXPECT_EQ(blocks[0].text, "CREATE PROCEDURE GLSP_SortPZ AS\nSELECT 1\n");
    EXPECT_EQ(blocks[1].name, "updateXGZT_PZML");
    EXPECT_EQ(blocks[1].text, "create trigger updateXGZT_PZML on GL_Pzml for insert as\nreturn\n");
    // Without a CREATE line the last line stays.
    EXPECT_EQ(blocks[2].name, "NoCreate");
    EXPECT_EQ(blocks[2].text, "last\n");
}

TEST(Industries, SectionsAndFamilies) {
    EXPECT_EQ(IndustryNumber("工业企业"), 1);
    EXPECT_EQ(IndustryNumber("零户统管（乡财政）"), 21);
    EXPECT_EQ(IndustryNumber("自定义行业"), 0);
    std::vector<std::string> sections;
    // Numbers 1 and 13 are their own sections, 14 maps to 20, and from 15 to 21 the section is the
    // number plus 36: 15 gives 51 and 21 gives 57.
    for (int n : {1, 13, 14, 15, 16, 17, 18, 19, 20, 21}) sections.push_back(PresetSection(n));
    EXPECT_THAT(sections, ElementsAre("1", "13", "20", "51", "52", "53", "54", "55", "56", "57"));
    EXPECT_EQ(FamilyOf("行政单位"), AccountSetFamily::Administrative);
    EXPECT_EQ(FamilyOf("财政总预算单位"), AccountSetFamily::Administrative);
    // The family cannot be read off the name: this one is called an enterprise but counts as
    // administrative, while 事业单位 below counts as an enterprise.
    EXPECT_EQ(FamilyOf("股份制企业"), AccountSetFamily::Administrative);
    EXPECT_EQ(FamilyOf("事业单位"), AccountSetFamily::Enterprise);
    EXPECT_EQ(FamilyOf("自定义行业"), AccountSetFamily::Enterprise);
}

TEST(CodeLevels, SchemeTextsAndTheTotal) {
    CodeLevels levels = ParseCodeScheme("3-2-2");
    EXPECT_THAT(levels, ElementsAre(3, 2, 2, 0, 0, 0, 0, 0));
    EXPECT_EQ(CodeSchemeText(levels), "3-2-2");
    SetCodeLevel(levels, 3, 6, CodeKind::Account);
    EXPECT_EQ(CodeSchemeText(levels), "3-2-2-6");
    // The levels before it take 3 + 2 + 2 + 6 = 13 digits and an account code holds at most 16, so
    // 3 remain.
    SetCodeLevel(levels, 4, 6, CodeKind::Account);  // 19 digits: lowered by the excess
    EXPECT_EQ(CodeSchemeText(levels), "3-2-2-6-3");
    CodeLevels company = ParseCodeScheme("2-3-2");
    // Company codes have a lower limit of 12 digits: after 2 + 3 + 2 only 5 of the 6 fit.
    SetCodeLevel(company, 3, 6, CodeKind::Company);
    EXPECT_EQ(CodeSchemeText(company), "2-3-2-5");
    // A level of 0 ends the scheme.
    SetCodeLevel(company, 1, 0, CodeKind::Company);
    EXPECT_EQ(CodeSchemeText(company), "2");
}

TEST(CodeLevels, OnlyTheLastUsedAndTheFirstEmptyLevelMayChangeTheLength) {
    CodeLevels levels = ParseCodeScheme("3-2-2");
    auto edits = LevelEdits(levels, CodeKind::Account, false, 1);
    // Each entry is w for editable or r for read-only, then the smallest length allowed. In 3-2-2
    // the first two levels may not become 0, because used levels follow them. The third may, which
    // shortens the scheme, and the empty fourth may be filled, which lengthens it.
    std::vector<std::string> shown;
    for (const LevelEdit& e : edits)
        shown.push_back(std::string(e.readOnly ? "r" : "w") + std::to_string(e.minimum));
    EXPECT_THAT(shown, ElementsAre("w1", "w1", "w0", "w0", "r0", "r0", "r0", "r0"));
    // The third argument locks the first level of account codes but not of company codes.
    EXPECT_TRUE(LevelEdits(levels, CodeKind::Account, true, 1)[0].readOnly);
    EXPECT_FALSE(LevelEdits(levels, CodeKind::Company, true, 1)[0].readOnly);
    // Industry 19 locks the second and third levels, the two that ApplyIndustryLevels sets to 2.
    auto hospital = LevelEdits(levels, CodeKind::Account, false, 19);
    EXPECT_TRUE(hospital[1].readOnly);
    EXPECT_TRUE(hospital[2].readOnly);
}

TEST(CodeLevels, TheIndustrySetsTheFirstLevels) {
    struct Case {
        int industry;
        bool preset;
        const char* scheme;
    } cases[] = {{1, true, "3-1-1"},   {14, true, "4-1-1"}, {18, true, "4-1-1"},
                 {14, false, "5-1-1"}, {19, true, "3-2-2"}, {19, false, "5-2-2"}};
    for (const Case& c : cases) {
        // Starting from 5-1-1 shows which levels the industry replaced: without the preset the
        // first stays 5, while industry 19 sets the next two to 2 either way.
        CodeLevels levels = ParseCodeScheme("5-1-1");
        ApplyIndustryLevels(levels, c.preset, c.industry);
        EXPECT_EQ(CodeSchemeText(levels), c.scheme) << c.industry << c.preset;
    }
}

}  // namespace
}  // namespace setkeeper
