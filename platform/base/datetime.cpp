/*
 * Converts between day-count date-times, calendar parts and texts. DaysFromCivil and CivilFromDays
 * carry the calendar arithmetic, and Split separates a value into day and millisecond for the
 * decoding functions. FormatDateTime decodes a value once into Parts, and AppendFormatted then
 * walks the format over them. In the other direction the parsers split a text into numbers and
 * hand them to TryEncodeDate and TryEncodeTime, which check the ranges; the Try functions report
 * failure by false, and their plain counterparts raise EConvertError.
 */
#include "platform/base/datetime.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace base {

namespace {

constexpr std::int64_t MSecsPerDay = 86400000;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // The year is taken to start in March, so that the leap day comes last; January and February
    // belong to the year before.
    year -= month <= 2;
    // Division truncates toward zero, so a negative year is shifted first to get the floor: year
    // -1 falls in era -1 as yearOfEra 399.
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: 0, 31,
    // 61, 92 for March to June.
    std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days, and 1970-01-01 is day 719468 counted from 0000-03-01.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    std::int64_t dayOfEra = days - era * 146097;
    // The corrections take out the leap days passed so far, so that dividing by 365 gives the
    // year. On the era's last day, 146096, they leave 145999 and the result is 399, not 400.
    std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // The month counted from March as 0, by the inverse of the formula above: dayOfYear 306 gives
    // 1532 / 153 = 10, which is January.
    std::int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

// Must stand before FirstDay and LastDay, which use it: these constants are initialized in the
// order they are written. The range comes to -693593 through 2958465.
const std::int64_t EpochOffset = DaysFromCivil(1899, 12, 30);
const std::int64_t FirstDay = DaysFromCivil(1, 1, 1) - EpochOffset;
const std::int64_t LastDay = DaysFromCivil(9999, 12, 31) - EpochOffset;

// The day number and the millisecond of the day. A negative value counts days back from
// 1899-12-30 and its fraction is still the time of day: -1.25 is 1899-12-29 06:00.
void Split(TDateTime value, std::int64_t& days, std::int64_t& msecs) {
    double whole = std::trunc(value);
    days = static_cast<std::int64_t>(whole);
    msecs = std::llround(std::fabs(value - whole) * MSecsPerDay);
    // A fraction less than half a millisecond short of midnight rounds up to a full day, which is
    // no time of day, so it becomes 00:00 of the next date. Adding 1 is right for negative days
    // too, as day numbers still grow with the date.
    if (msecs >= MSecsPerDay) {
        msecs -= MSecsPerDay;
        days += 1;
    }
}

// The lower bound is a day wider because a time of day counts down from a negative date:
// 0001-01-01 06:00 is -693593.25, below FirstDay. Infinities and NaN fail here, before Split
// converts the value to an integer.
bool InDateRange(TDateTime value) {
    return std::isfinite(value) && value >= static_cast<double>(FirstDay) - 1 &&
           value < static_cast<double>(LastDay) + 1;
}

// ---- FormatDateTime -------------------------------------------------------------------------

struct Parts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    // 1 is Sunday and 7 Saturday, as DayOfWeek returns them, so the name arrays are indexed with
    // one less.
    int dayOfWeek = 1;
    bool midnight = true;
};

// Pads but never cuts: width 1 still prints 12 as "12".
std::string Pad(int value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
    return text;
}

// An am/pm specifier that starts at `at`, and its length.
std::size_t AmPmAt(std::string_view format, std::size_t at) {
    if (StartsText("am/pm", format.substr(at))) return 5;
    if (StartsText("ampm", format.substr(at))) return 4;
    if (StartsText("a/p", format.substr(at))) return 3;
    return 0;
}

// The marker usually stands after the hour, so an hour field has to look ahead to choose between
// the 12-hour and the 24-hour clock. Quoted text is passed over: "hh 'ampm'" stays on 24 hours.
bool AmPmFollows(std::string_view format, std::size_t from) {
    char quote = 0;
    for (std::size_t i = from; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (AmPmAt(format, i)) {
            return true;
        }
    }
    return false;
}

// Counts the same letter in either case, so "Yyyy" is one run of four. `at` must be inside the
// format.
std::size_t RunLength(std::string_view format, std::size_t at) {
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(format[at])));
    std::size_t end = at;
    while (end < format.size() && std::tolower(static_cast<unsigned char>(format[end])) == lower) {
        ++end;
    }
    return end - at;
}

// The nested formats (c, ddddd, dddddd, t, tt) are expanded one level deep only, so that a
// setting that names itself cannot recurse without end.
void AppendFormatted(std::string& out, std::string_view format, const Parts& parts, int depth) {
    // The last specifier letter seen, which lets "m" after "h" mean minutes. Separators, quoted
    // text and am/pm markers leave it alone: "hh:mm" prints minutes, but in "hh:nn mm" the last
    // field is the month.
    char lastToken = 0;
    for (std::size_t i = 0; i < format.size();) {
        char raw = format[i];
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        if (raw == '\'' || raw == '"') {
            std::size_t end = format.find(raw, i + 1);
            // An unclosed quote takes the rest of the format, and i then lands past the end and
            // stops the loop.
            if (end == std::string_view::npos) end = format.size();
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // Tested before the single letters, because "am/pm" would otherwise print its "a" and have
        // each "m" read as a month or minute.
        if (std::size_t length = AmPmAt(format, i)) {
            bool pm = parts.hour >= 12;
            if (length == 4) {
                out += pm ? TimePMString : TimeAMString;
            } else {
                // The half of "am/pm" or "a/p" that applies, in the case it is written.
                std::string_view pair = format.substr(i, length);
                std::size_t slash = pair.find('/');
                out.append(pm ? pair.substr(slash + 1) : pair.substr(0, slash));
            }
            i += length;
            continue;
        }
        std::size_t run = 1;
        switch (c) {
            case 'c':
                if (depth < 1) {
                    AppendFormatted(out, ShortDateFormat, parts, depth + 1);
                    // A value at exactly midnight prints as a date alone.
                    if (!parts.midnight) {
                        out += ' ';
                        AppendFormatted(out, LongTimeFormat, parts, depth + 1);
                    }
                }
                lastToken = 'c';
                break;
            case 'd':
                run = RunLength(format, i);
                // Letters beyond the sixth are left for the next round, where they start a new
                // specifier.
                if (run > 6) run = 6;
                if (run == 1 || run == 2) {
                    out += Pad(parts.day, static_cast<int>(run));
                } else if (run == 3) {
                    out += ShortDayNames[parts.dayOfWeek - 1];
                } else if (run == 4) {
                    out += LongDayNames[parts.dayOfWeek - 1];
                } else if (depth < 1) {
                    AppendFormatted(out, run == 5 ? ShortDateFormat : LongDateFormat, parts,
                                    depth + 1);
                }
                lastToken = 'd';
                break;
            case 'm':
                run = RunLength(format, i);
                if (run > 4) run = 4;
                // Only one or two letters can mean minutes; "mmm" and "mmmm" are month names even
                // after an hour.
                if (lastToken == 'h' && run <= 2) {
                    out += Pad(parts.minute, static_cast<int>(run));
                } else if (run <= 2) {
                    out += Pad(parts.month, static_cast<int>(run));
                } else {
                    out += (run == 3 ? ShortMonthNames : LongMonthNames)[parts.month - 1];
                }
                lastToken = 'm';
                break;
            case 'y':
                run = RunLength(format, i);
                // The year 2005 is "05" for one or two letters and "2005" for three or more.
                out += run <= 2 ? Pad(parts.year % 100, 2) : Pad(parts.year, 4);
                lastToken = 'y';
                break;
            case 'h': {
                run = std::min<std::size_t>(RunLength(format, i), 2);
                int hour = parts.hour;
                if (AmPmFollows(format, i + run)) {
                    // Hours 0 and 12 both show as 12, and 13 shows as 1.
                    hour %= 12;
                    if (hour == 0) hour = 12;
                }
                out += Pad(hour, static_cast<int>(run));
                lastToken = 'h';
                break;
            }
            case 'n':
                run = std::min<std::size_t>(RunLength(format, i), 2);
                out += Pad(parts.minute, static_cast<int>(run));
                lastToken = 'n';
                break;
            case 's':
                run = std::min<std::size_t>(RunLength(format, i), 2);
                out += Pad(parts.second, static_cast<int>(run));
                lastToken = 's';
                break;
            case 'z':
                // With 7 milliseconds a single "z" prints "7" and "zzz" prints "007".
                run = RunLength(format, i) >= 3 ? 3 : 1;
                out += Pad(parts.msec, static_cast<int>(run));
                lastToken = 'z';
                break;
            case 't':
                run = std::min<std::size_t>(RunLength(format, i), 2);
                if (depth < 1) {
                    AppendFormatted(out, run == 1 ? ShortTimeFormat : LongTimeFormat, parts,
                                    depth + 1);
                }
                lastToken = 't';
                break;
            case '/':
                out += DateSeparator;
                break;
            case ':':
                out += TimeSeparator;
                break;
            default:
                out += raw;
                break;
        }
        i += run;
    }
}

// ---- Reading texts --------------------------------------------------------------------------

// Unsigned numbers separated by single separator characters; `digits` receives how many
// digits each number had. False when anything else is in the text.
bool ReadNumbers(std::string_view text, std::string_view separators, std::vector<int>& numbers,
                 std::vector<int>& digits) {
    std::size_t i = 0;
    for (;;) {
        std::size_t start = i;
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Nine digits are the most that fit an int whatever they are.
            if (i - start >= 9) return false;
            value = value * 10 + (text[i] - '0');
            ++i;
        }
        // An empty text, a separator at either end and two in a row, as in "2024--5", are refused
        // here.
        if (i == start) return false;
        numbers.push_back(value);
        digits.push_back(static_cast<int>(i - start));
        if (i == text.size()) return true;
        if (separators.find(text[i]) == std::string_view::npos) return false;
        ++i;
    }
}

// Goes through Date(), so a clock fixed for a test also settles the year and century that short
// dates get.
int CurrentYear() {
    int year, month, day;
    DecodeDate(Date(), year, month, day);
    return year;
}

bool ParseDate(std::string_view text, TDateTime& date) {
    // The closing zero is needed because the array is converted as a zero-terminated string. The
    // accepted separators may be mixed within one date.
    const char separators[] = {'-', '/', DateSeparator, '\0'};
    std::vector<int> numbers;
    std::vector<int> digits;
    if (!ReadNumbers(TrimBlanks(text), separators, numbers, digits)) return false;
    int year;
    int month;
    int day;
    if (numbers.size() == 3) {
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
        // The number of digits decides, not the value: in 2024 "05" is 2005 and "99" is 2099,
        // while "0005" remains year 5.
        if (digits[0] <= 2) year += CurrentYear() / 100 * 100;
    } else if (numbers.size() == 2) {
        // Two numbers are a month and a day of the current year.
        year = CurrentYear();
        month = numbers[0];
        day = numbers[1];
    } else {
        return false;
    }
    return TryEncodeDate(year, month, day, date);
}

bool ParseTime(std::string_view text, TDateTime& time) {
    text = TrimBlanks(text);
    // The half of the day, before or after the time: 0 morning, 1 afternoon, -1 none.
    int halfDay = -1;
    const std::string_view markers[] = {"am", "pm", TimeAMString, TimePMString};
    // The first marker found ends the search, so at most one is removed. The fixed markers go
    // through StartsText, while the two settings are compared byte for byte; an odd index means
    // afternoon.
    for (int k = 0; k < 4 && halfDay < 0; ++k) {
        std::string_view marker = markers[k];
        // An empty setting would match any text. The length test keeps the subtraction below from
        // wrapping around.
        if (marker.empty() || text.size() < marker.size()) continue;
        bool anyCase = k < 2;
        auto matches = [&](std::size_t at) {
            return anyCase ? StartsText(marker, text.substr(at))
                           : text.substr(at, marker.size()) == marker;
        };
        if (matches(text.size() - marker.size())) {
            text = TrimBlanks(text.substr(0, text.size() - marker.size()));
            halfDay = k % 2;
        } else if (matches(0)) {
            text = TrimBlanks(text.substr(marker.size()));
            halfDay = k % 2;
        }
    }
    int msec = 0;
    if (std::size_t point = text.find('.'); point != std::string_view::npos) {
        std::string_view fraction = text.substr(point + 1);
        if (fraction.empty() || fraction.size() > 3) return false;
        for (char c : fraction) {
            if (c < '0' || c > '9') return false;
            msec = msec * 10 + (c - '0');
        }
        // Scales the fraction to three places: ".5" is 500 milliseconds and ".05" is 50.
        for (std::size_t k = fraction.size(); k < 3; ++k) msec *= 10;
        text = text.substr(0, point);
    }
    const char separators[] = {':', TimeSeparator, '\0'};
    std::vector<int> numbers;
    std::vector<int> digits;
    if (!ReadNumbers(text, separators, numbers, digits)) return false;
    if (numbers.size() < 2 || numbers.size() > 3) return false;
    // A nonzero fraction needs a seconds field, so "10:20.5" is refused.
    if (msec != 0 && numbers.size() != 3) return false;
    int hour = numbers[0];
    if (halfDay >= 0) {
        if (hour < 1 || hour > 12) return false;
        // 12 am becomes 0, 12 pm stays 12 and 1 pm becomes 13.
        hour = hour % 12 + 12 * halfDay;
    }
    return TryEncodeTime(hour, numbers[1], numbers.size() == 3 ? numbers[2] : 0, msec, time);
}

// The three numbers of an eight-digit "yyyymmdd" text.
bool SplitYmd(std::string_view ymd, int& year, int& month, int& day) {
    if (ymd.size() != 8) return false;
    int value[3] = {0, 0, 0};
    for (std::size_t k = 0; k < 8; ++k) {
        if (ymd[k] < '0' || ymd[k] > '9') return false;
        // The first four digits go to the year, the next two to the month and the last two to the
        // day. Their ranges are left to TryEncodeDate.
        int& part = value[k < 4 ? 0 : k < 6 ? 1 : 2];
        part = part * 10 + (ymd[k] - '0');
    }
    year = value[0];
    month = value[1];
    day = value[2];
    return true;
}

// A time added to a date: before 1899-12-30 the day count is negative and the time of day
// counts away from zero as well.
TDateTime Combine(TDateTime date, double timeOfDay) {
    return date < 0 ? date - timeOfDay : date + timeOfDay;
}

[[noreturn]] void ThrowNotValid(std::string_view text, const char* what) {
    throw EConvertError("'" + std::string(text) + "' is not a valid " + what);
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    // Keeps a month outside 1 to 12 from indexing past the table.
    if (month < 1 || month > 12) return 1;
    return MonthDays[IsLeapYear(year) ? 1 : 0][month - 1];
}

int DaysInMonth(TDateTime date) {
    int year, month, day;
    DecodeDate(date, year, month, day);
    return DaysInMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    // The month is tested before DaysInMonth is asked for the day limit, and `date` is written
    // only when all three fit.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month)) {
        return false;
    }
    date = static_cast<double>(DaysFromCivil(year, month, day) - EpochOffset);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime date;
    if (!TryEncodeDate(year, month, day, date)) {
        throw EConvertError("Invalid argument to date encode");
    }
    return date;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999) {
        return false;
    }
    // Adding up whole milliseconds leaves a single rounding, in the division: 06:00 is 21600000 /
    // 86400000 = 0.25. The largest time stays below 1.
    std::int64_t msecs = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    time = static_cast<double>(msecs) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    TDateTime time;
    if (!TryEncodeTime(hour, minute, second, millisecond, time)) {
        throw EConvertError("Invalid argument to time encode");
    }
    return time;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    // A value outside years 1 to 9999 gives 0, 0, 0 instead of an exception, so callers that need
    // a real date must look for zeros.
    year = month = day = 0;
    if (!InDateRange(date)) return;
    std::int64_t days;
    std::int64_t msecs;
    Split(date, days, msecs);
    // Tests the day again, since Split may have rounded the last instant of 9999-12-31 into the
    // next day.
    if (days < FirstDay || days > LastDay) return;
    CivilFromDays(days + EpochOffset, year, month, day);
}

void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& millisecond) {
    // Out of range, the time reads as midnight.
    hour = minute = second = millisecond = 0;
    if (!InDateRange(time)) return;
    std::int64_t days;
    std::int64_t msecs;
    Split(time, days, msecs);
    millisecond = static_cast<int>(msecs % 1000);
    second = static_cast<int>(msecs / 1000 % 60);
    minute = static_cast<int>(msecs / 60000 % 60);
    hour = static_cast<int>(msecs / 3600000);
}

// The remainder of a negative day can be negative, and adding 7 before the second remainder brings
// it back to 0 through 6. Day -1 gives 5 + 1 = 6, a Friday.
int DayOfWeek(TDateTime date) {
    std::int64_t days;
    std::int64_t msecs;
    Split(date, days, msecs);
    // Day 0, 1899-12-30, was a Saturday.
    return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

TDateTime IncMonth(TDateTime date, int months) {
    int year, month, day;
    DecodeDate(date, year, month, day);
    // Months are counted through from year 0, so a carry into the year is a plain division. For
    // 2024-01-31 plus 1 the index is 24289, which is 2024 and month 2, and the day is cut to 29.
    std::int64_t index = static_cast<std::int64_t>(year) * 12 + (month - 1) + months;
    int newYear = static_cast<int>(index / 12);
    int newMonth = static_cast<int>(index % 12) + 1;
    TDateTime result = EncodeDate(newYear, newMonth, std::min(day, DaysInMonth(newYear, newMonth)));
    // Puts the time of day back by its distance from the whole day, which has the same meaning on
    // both sides of day 0.
    return Combine(result, std::fabs(date - std::trunc(date)));
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
    Parts parts;
    DecodeDate(value, parts.year, parts.month, parts.day);
    DecodeTime(value, parts.hour, parts.minute, parts.second, parts.msec);
    parts.dayOfWeek = DayOfWeek(value);
    // Judged on the decoded parts, so a value that rounds to midnight counts as midnight.
    parts.midnight = parts.hour == 0 && parts.minute == 0 && parts.second == 0 && parts.msec == 0;
    std::string out;
    // An empty format means "c", the short date with the time when there is one.
    AppendFormatted(out, format.empty() ? std::string_view("c") : format, parts, 0);
    return out;
}

std::string DateToStr(TDateTime date) {
    return FormatDateTime("ddddd", date);
}
std::string TimeToStr(TDateTime time) {
    return FormatDateTime("tt", time);
}
std::string DateTimeToStr(TDateTime value) {
    return FormatDateTime("c", value);
}

bool TryStrToDate(std::string_view text, TDateTime& date) {
    return ParseDate(text, date);
}

bool TryStrToTime(std::string_view text, TDateTime& time) {
    return ParseTime(text, time);
}

bool TryStrToDateTime(std::string_view text, TDateTime& value) {
    std::string_view trimmed = TrimBlanks(text);
    // The first blank divides date from time, so a marker as in "10:20 pm" stays with the time.
    // Without a blank the whole text must be a date; a time alone is refused.
    std::size_t blank = trimmed.find(' ');
    TDateTime date;
    if (blank == std::string_view::npos) {
        if (!ParseDate(trimmed, date)) return false;
        value = date;
        return true;
    }
    TDateTime time;
    if (!ParseDate(trimmed.substr(0, blank), date) || !ParseTime(trimmed.substr(blank), time)) {
        return false;
    }
    // Written only after both halves have parsed, so a failure leaves the caller's value
    // unchanged.
    value = Combine(date, time);
    return true;
}

TDateTime StrToDate(std::string_view text) {
    TDateTime date;
    if (!TryStrToDate(text, date)) ThrowNotValid(text, "date");
    return date;
}

TDateTime StrToTime(std::string_view text) {
    TDateTime time;
    if (!TryStrToTime(text, time)) ThrowNotValid(text, "time");
    return time;
}

TDateTime StrToDateTime(std::string_view text) {
    TDateTime value;
    if (!TryStrToDateTime(text, value)) ThrowNotValid(text, "date and time");
    return value;
}

std::string DateToYmd(TDateTime date) {
    int year, month, day;
    DecodeDate(date, year, month, day);
    // A date that DecodeDate cannot read comes out as "00000000", which IsValidYmd refuses.
    return Pad(year, 4) + Pad(month, 2) + Pad(day, 2);
}

bool IsValidYmd(std::string_view ymd) {
    int year, month, day;
    TDateTime date;
    // The order matters: SplitYmd leaves the numbers unset when it fails, and the && then keeps
    // them from being read.
    return SplitYmd(ymd, year, month, day) && TryEncodeDate(year, month, day, date);
}

TDateTime YmdToDate(std::string_view ymd) {
    int year, month, day;
    TDateTime date;
    if (!SplitYmd(ymd, year, month, day) || !TryEncodeDate(year, month, day, date)) {
        ThrowNotValid(ymd, "date");
    }
    return date;
}

std::string PeriodOf(std::string_view ymd) {
    // Takes the first six characters unchecked; a shorter text comes back whole.
    return std::string(ymd.substr(0, 6));
}

std::string MonthEndText(std::string_view period) {
    // Uses day 31 for every month: "202402" gives "20240231", which as text sorts after each day
    // of that February but is not a date that YmdToDate accepts. A full "yyyymmdd" text works as
    // input too, since PeriodOf cuts it to the month.
    return PeriodOf(period) + "31";
}

}  // namespace base
