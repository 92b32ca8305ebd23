/*
 * Pins the calendar arithmetic, the format letters and the text readers for TDateTime, a count of
 * days from 1899-12-30 whose fraction is the time of day. Values are taken from parts to day
 * numbers and back, and from texts to dates and back. Formatting and reading follow shared
 * settings for formats and separators, and a date without a year takes it from a clock that a test
 * can fix. Tests that touch these belong to DateSettings, which puts them back afterwards.
 */
#include "platform/base/datetime.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/exceptions.h"

namespace base {
namespace {

TEST(Calendar, LeapYearsAndMonthLengths) {
    const struct {
        int year;
        bool leap;
    } years[] = {{1900, false}, {2000, true},  {2004, true},
                 {2001, false}, {2100, false}, {2400, true}};
    // Years divisible by 100 are leap years when 400 divides them too: 2000 and 2400 are, 1900 and
    // 2100 are not.
    for (const auto& c : years) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(IsLeapYear(c.year), c.leap);
        EXPECT_EQ(DaysInMonth(c.year, 2), c.leap ? 29 : 28);
    }
    EXPECT_EQ(DaysInMonth(2001, 1), 31);
    EXPECT_EQ(DaysInMonth(2001, 4), 30);
    EXPECT_EQ(DaysInMonth(2001, 12), 31);
    // A month outside 1 to 12 gives 1 and no exception, so the result does not tell a caller that
    // the month was wrong.
    EXPECT_EQ(DaysInMonth(2001, 0), 1);
    EXPECT_EQ(DaysInMonth(2001, 13), 1);
    EXPECT_EQ(DaysInMonth(EncodeDate(2000, 2, 10)), 29);
}

TEST(Calendar, DayNumbers) {
    const struct {
        int year, month, day;
        double value;
        int dayOfWeek;
    } cases[] = {
        {1899, 12, 30, 0, 7},     {1899, 12, 31, 1, 1},  {1899, 12, 29, -1, 6},
        {1900, 1, 1, 2, 2},       {1900, 3, 1, 61, 5},   {2000, 2, 29, 36585, 3},
        {2001, 12, 31, 37256, 2}, {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6},
    };
    // Day 0 is a Saturday, and the days of the week count from Sunday as 1 to Saturday as 7.
    // 1900-03-01 is 61 because 1900 has no 29 February: 1 January is 2, and 31 and 28 days follow.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.value);
        int year, month, day;
        DecodeDate(c.value, year, month, day);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(DayOfWeek(c.value), c.dayOfWeek);
        // The time of day does not change the date.
        DecodeDate(c.value < 0 ? c.value - 0.75 : c.value + 0.75, year, month, day);
        // Before day 0 the time is subtracted, because the fraction counts forward from midnight
        // whatever the sign: -1.75 is still day -1, at 18:00. Adding 0.75 to -1 would give -0.25,
        // which lies on day 0.
        EXPECT_EQ(day, c.day);
    }
}

TEST(Calendar, BadArgumentsToEncode) {
    // Each row has one part out of range. Years run from 1 to 9999, so 0 and 10000 are refused as
    // well.
    const int dates[][3] = {{1900, 2, 29}, {2001, 13, 1}, {2001, 0, 1}, {2001, 4, 31},
                            {2001, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const auto& d : dates) {
        SCOPED_TRACE(std::to_string(d[0]) + "-" + std::to_string(d[1]) + "-" +
                     std::to_string(d[2]));
        try {
            EncodeDate(d[0], d[1], d[2]);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    // 24:00 is refused too, not read as midnight of the next day.
    const int times[][4] = {
        {24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const auto& t : times) {
        try {
            EncodeTime(t[0], t[1], t[2], t[3]);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to time encode");
        }
    }
}

TEST(Calendar, TimesOfDay) {
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    TDateTime value = EncodeDate(2001, 12, 31) + EncodeTime(23, 59, 59, 999);
    int hour, minute, second, msec;
    // A day number plus a time is seldom exact in binary, so the parts must come from the nearest
    // millisecond; cutting the fraction off could show 998 here.
    DecodeTime(value, hour, minute, second, msec);
    EXPECT_EQ(hour, 23);
    EXPECT_EQ(minute, 59);
    EXPECT_EQ(second, 59);
    EXPECT_EQ(msec, 999);
    // Before 1899-12-30 the fraction is still the time of day: -1.25 is 1899-12-29 06:00.
    DecodeTime(-1.25, hour, minute, second, msec);
    // The fraction's size counts, 0.25 of a day, and not its distance from the day below.
    EXPECT_EQ(hour, 6);
    // Less than half a millisecond before midnight is midnight of the next day.
    TDateTime almost = EncodeDate(2001, 12, 31) + (86400000.0 - 0.1) / 86400000.0;
    // Date and time have to be rounded together: a date taken from the whole part alone would show
    // 20011231 beside 00:00:00.000.
    EXPECT_EQ(FormatDateTime("yyyymmdd hh:nn:ss.zzz", almost), "20020101 00:00:00.000");
}

TEST(Calendar, IncMonthClampsTheDay) {
    const struct {
        const char* from;
        int months;
        const char* to;
    } cases[] = {
        {"20000131", 1, "20000229"},  {"20010131", 1, "20010228"},   {"20000331", -1, "20000229"},
        {"20001231", 1, "20010131"},  {"20000115", -1, "19991215"},  {"20000115", 24, "20020115"},
        {"20000531", 13, "20010630"}, {"20000229", -12, "19990228"}, {"20000115", 0, "20000115"},
    };
    // The day is cut to the length of the target month: 13 months after 20000531 is June 2001,
    // which has 30 days. Year borders are crossed both ways, and 29 February goes to the 28th in a
    // common year.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.months));
        EXPECT_EQ(DateToYmd(IncMonth(YmdToDate(c.from), c.months)), c.to);
    }
    TDateTime withTime = YmdToDate("20000131") + 0.75;
    // Without a count the step is one month. The time of day is kept while the day is clamped.
    EXPECT_EQ(IncMonth(withTime), YmdToDate("20000229") + 0.75);
}

// Restores the date and time settings that a test changes.
class DateSettings : public ::testing::Test {
protected:
    // Runs after a failed or broken-off test too, so a changed format cannot reach the next one. A
    // further setting changed by a test has to be restored here as well.
    void TearDown() override {
        ShortDateFormat = "yyyy-mm-dd";
        LongTimeFormat = "h:mm:ss";
        DateSeparator = '-';
        TimeSeparator = ':';
        SetClockForTesting(std::nullopt);
    }
};

TEST_F(DateSettings, FormatLetters) {
    // Monday 2001-12-03 14:05:09.007
    TDateTime value = EncodeDate(2001, 12, 3) + EncodeTime(14, 5, 9, 7);
    // "m" means the month, but the minute straight after an hour: "hh:mm" gives 14:05. "/" and ":"
    // stand for the separators of the settings, which is why "yyyy/mm/dd" shows dashes. A half-day
    // mark turns the hour before it to twelve hours, not one behind it: "h ampm" shows 2, "ampm h"
    // shows 14. Quoted parts are copied as they are, and an empty format acts as "c".
    const struct {
        const char* format;
        const char* text;
    } cases[] = {
        {"d dd ddd dddd", "3 03 星期一 星期一"},
        {"ddddd", "2001-12-03"},
        {"dddddd", "2001年12月3日"},
        {"m mm mmm mmmm", "12 12 十二月 十二月"},
        {"yy yyyy", "01 2001"},
        {"h hh n nn s ss z zzz", "14 14 5 05 9 09 7 007"},
        {"hh:mm", "14:05"},
        {"h:m", "14:5"},
        {"t", "14:05"},
        {"tt", "14:05:09"},
        {"c", "2001-12-03 14:05:09"},
        {"h:nn am/pm", "2:05 pm"},
        {"h:nn AM/PM", "2:05 PM"},
        {"hh a/p", "02 p"},
        {"ampm h", "下午 14"},
        {"h ampm", "2 下午"},
        {"yyyy/mm/dd", "2001-12-03"},
        {"'yyyy:' yyyy \"mm\"", "yyyy: 2001 mm"},
        {"YYYY-MM-DD HH:NN:SS", "2001-12-03 14:05:09"},
        {"yyyy年m月d日", "2001年12月3日"},
        {"", "2001-12-03 14:05:09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(c.format, value), c.text);
    }
    // Hours 0 and 12 are both shown as 12 on the twelve-hour clock; the mark alone tells them
    // apart.
    EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeDate(2001, 1, 1)), "12:00 am");
    EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeDate(2001, 1, 1) + 0.5), "12:00 pm");
}

TEST_F(DateSettings, TextsFollowTheSettings) {
    TDateTime date = EncodeDate(2001, 12, 31);
    EXPECT_EQ(DateToStr(date), "2001-12-31");
    EXPECT_EQ(TimeToStr(date + EncodeTime(8, 30, 0, 0)), "8:30:00");
    // A date without a time of day is shown without one.
    EXPECT_EQ(DateTimeToStr(date), "2001-12-31");
    EXPECT_EQ(DateTimeToStr(date + 0.5), "2001-12-31 12:00:00");
    // The slashes are placeholders and come out as the DateSeparator set next, so the text has
    // dots.
    ShortDateFormat = "yyyy/m/d";
    DateSeparator = '.';
    TimeSeparator = '.';
    LongTimeFormat = "hh:nn";
    EXPECT_EQ(DateTimeToStr(date + 0.5), "2001.12.31 12.00");
    // A setting that names itself is expanded once only.
    ShortDateFormat = "ddddd";
    // "ddddd" stands for ShortDateFormat itself; met again inside that setting it yields nothing
    // instead of recurring without end.
    EXPECT_EQ(DateToStr(date), "");
}

TEST_F(DateSettings, ReadsDates) {
    // "12-31" has no year and takes the clock's 2007; with the real date the expected text would
    // change every year.
    SetClockForTesting(EncodeDate(2007, 6, 15));
    const struct {
        const char* text;
        const char* ymd;
    } cases[] = {
        {"2001-12-31", "20011231"},   {"2001/12/31", "20011231"}, {"2001-1-5", "20010105"},
        {" 2000-02-29 ", "20000229"}, {"01-12-31", "20011231"},   {"12-31", "20071231"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateToYmd(StrToDate(c.text)), c.ymd);
    }
    // Without separators "20011231" is no date for StrToDate, though YmdToDate takes it. Blanks
    // are allowed around the date but not in place of its separators.
    for (const char* text : {"", "2001", "2001-02-29", "2001-13-01", "2001-12-31x", "2001--12-31",
                             "2001-12-31-1", "20011231", "2001 12 31", "abc"}) {
        SCOPED_TRACE(text);
        TDateTime date;
        EXPECT_FALSE(TryStrToDate(text, date));
        try {
            StrToDate(text);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid date");
        }
    }
}

TEST_F(DateSettings, ReadsTimesAndDateTimes) {
    const struct {
        const char* text;
        int hour, minute, second, msec;
    } times[] = {
        {"8:30", 8, 30, 0, 0},      {"08:30:15", 8, 30, 15, 0}, {"23:59:59.5", 23, 59, 59, 500},
        {"2:05 pm", 14, 5, 0, 0},   {"12:00 AM", 0, 0, 0, 0},   {"12:00 pm", 12, 0, 0, 0},
        {"下午 2:05", 14, 5, 0, 0}, {"2:05 下午", 14, 5, 0, 0},
    };
    // Digits behind the seconds are a decimal fraction: ".5" is 500 milliseconds, not 5. The
    // half-day mark may stand before or after the time.
    for (const auto& t : times) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(StrToTime(t.text), EncodeTime(t.hour, t.minute, t.second, t.msec));
    }
    // An hour needs its minutes, a marked hour may not exceed 12, a second has at most three
    // decimals, and one half-day mark is the limit.
    for (const char* text :
         {"", "8", "24:00", "8:60", "13:00 pm", "8:30:15.1234", "8:30x", "pm 2:05 pm"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(StrToTime(text), EConvertError);
    }
    EXPECT_EQ(StrToDateTime("2001-12-31 12:00:00"), 37256.5);
    EXPECT_EQ(StrToDateTime("2001-12-31"), 37256);
    // The time is taken away from a negative day: -1 - 0.25. Adding it would give -0.75, which is
    // 18:00 on the following day.
    EXPECT_EQ(StrToDateTime("1899-12-29 06:00"), -1.25);
    try {
        StrToDateTime("2001-12-31 25:00");
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        // The message quotes the whole text, although the date part was good.
        EXPECT_EQ(e.Message(), "'2001-12-31 25:00' is not a valid date and time");
    }
}

TEST(YmdTexts, DatesPeriodsAndMonthEnds) {
    EXPECT_EQ(DateToYmd(37256), "20011231");
    // The day number is negative here, so half a day less is noon of the same date. The year is
    // filled up to four digits.
    EXPECT_EQ(DateToYmd(EncodeDate(1, 2, 3) - 0.5), "00010203");
    EXPECT_EQ(YmdToDate("20011231"), 37256);
    EXPECT_EQ(PeriodOf("20011231"), "200112");
    // The month's end is "31" whatever its length. As a text it sorts at or after each day of the
    // month, but it need not be a real date, so it is for comparing and not for YmdToDate.
    EXPECT_EQ(MonthEndText("200102"), "20010231");
    EXPECT_EQ(MonthEndText(PeriodOf("20011205")), "20011231");
    EXPECT_TRUE(IsValidYmd("20000229"));
    // A valid text is exactly eight digits and a day that exists, with the year 0 refused.
    for (const char* text : {"19000229", "20011301", "20010100", "2001123", "200112311", "2001-1-1",
                             "2001123a", "", "00000101"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IsValidYmd(text));
        try {
            YmdToDate(text);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid date");
        }
    }
}

}  // namespace
}  // namespace base
