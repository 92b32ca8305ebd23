#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/base/clock.h"

// Dates and times as the class library handles them: a TDateTime counts days since
// 1899-12-30 (2001-12-31 is 37256) and its fraction is the time of day.
//
// The date and time settings are those of the suite's Chinese systems, with the short date
// format "yyyy-mm-dd" that the programs set at start. Tests and callers may change them.
namespace base {

inline std::string ShortDateFormat = "yyyy-mm-dd";
inline std::string LongDateFormat = "yyyy'年'm'月'd'日'";
inline char DateSeparator = '-';
inline char TimeSeparator = ':';
inline std::string ShortTimeFormat = "h:mm";
inline std::string LongTimeFormat = "h:mm:ss";
inline std::string TimeAMString = "上午";
inline std::string TimePMString = "下午";
inline std::array<std::string, 12> ShortMonthNames = {"一月", "二月", "三月",   "四月",
                                                      "五月", "六月", "七月",   "八月",
                                                      "九月", "十月", "十一月", "十二月"};
inline std::array<std::string, 12> LongMonthNames = ShortMonthNames;
// Sunday first, as DayOfWeek counts.
inline std::array<std::string, 7> ShortDayNames = {"星期日", "星期一", "星期二", "星期三",
                                                   "星期四", "星期五", "星期六"};
inline std::array<std::string, 7> LongDayNames = ShortDayNames;

// Days of each month, in a common year [0] and in a leap year [1].
inline constexpr int MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                         {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Gregorian: divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int year);
// Days of a month of 1 to 12; a month outside that range gives 1.
int DaysInMonth(int year, int month);
// Days of the month in which a date lies.
int DaysInMonth(TDateTime date);

// Year 1 to 9999, month 1 to 12, a day of that month; otherwise EConvertError
// "Invalid argument to date encode".
TDateTime EncodeDate(int year, int month, int day);
// Hours below 24, minutes and seconds below 60, milliseconds below 1000; otherwise
// EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time);
// The time of day is rounded to the nearest millisecond, which may carry into the next day.
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& millisecond);

// 1 is Sunday, 7 Saturday.
int DayOfWeek(TDateTime date);
// Months later (or earlier for a negative count); the day is clamped to the end of the month
// reached (2000-01-31 plus one month is 2000-02-29). The time of day is kept.
TDateTime IncMonth(TDateTime date, int months = 1);

// The class library's date and time letters (case does not matter):
//   c       ShortDateFormat, and LongTimeFormat after a blank unless the time is midnight
//   d dd    day              ddd dddd  short, long day name    ddddd dddddd  short, long date
//   m mm    month (minute right after an hour)    mmm mmmm  short, long month name
//   yy yyyy year of two, four digits
//   h hh    hour (of 12 when an am/pm follows)    n nn  minute    s ss  second    z zzz  ms
//   t tt    ShortTimeFormat, LongTimeFormat
//   am/pm a/p  "am"/"pm", "a"/"p" in the case written     ampm  TimeAMString, TimePMString
//   /       DateSeparator     :  TimeSeparator     '...' "..."  text as it stands
std::string FormatDateTime(std::string_view format, TDateTime value);
std::string DateToStr(TDateTime date);       // ShortDateFormat
std::string TimeToStr(TDateTime time);       // LongTimeFormat
std::string DateTimeToStr(TDateTime value);  // "c"

// Year, month and day in that order, separated by '-', '/' or DateSeparator, with or without
// leading zeros ("2001-12-31", "2001/12/31", "2001-1-5"); a year of two digits lies in the
// current century, and month and day alone lie in the current year. EConvertError
// "'...' is not a valid date" otherwise.
TDateTime StrToDate(std::string_view text);
// Hour, minute and optionally second (and milliseconds after '.'), separated by ':' or
// TimeSeparator, optionally with am/pm or TimeAMString/TimePMString before or after. EConvertError
// "'...' is not a valid time" otherwise.
TDateTime StrToTime(std::string_view text);
// A date, optionally followed by a blank and a time. EConvertError
// "'...' is not a valid date and time" otherwise.
TDateTime StrToDateTime(std::string_view text);
bool TryStrToDate(std::string_view text, TDateTime& date);
bool TryStrToTime(std::string_view text, TDateTime& time);
bool TryStrToDateTime(std::string_view text, TDateTime& value);

// The suite's date texts: a date is "yyyymmdd", a period "yyyymm", and the end of a month is
// written as the period followed by "31" whatever the month's length, so that a text compare
// against it takes in the whole month.
std::string DateToYmd(TDateTime date);
// EConvertError "'...' is not a valid date" unless the text is eight digits of a valid date.
TDateTime YmdToDate(std::string_view ymd);
bool IsValidYmd(std::string_view ymd);
// The first six characters of a date text.
std::string PeriodOf(std::string_view ymd);
// The period (the first six characters of the text) followed by "31".
std::string MonthEndText(std::string_view period);

}  // namespace base
