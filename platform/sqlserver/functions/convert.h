#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sqlserver/ast/types.h"
#include "platform/sqlserver/result.h"

// Values and their conversions between the server's types: the rules of implicit and
// explicit conversion, the texts of numbers and dates, and the errors they raise.
namespace sqlserver {

enum class DateOrder { MDY, DMY, YMD, YDM, MYD, DYM };

struct DateTime {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Days from 1900-01-01 (SQL Server's day 0) and back.
long long DaysFromCivil(int y, int m, int d);
void CivilFromDays(long long days, int& y, int& m, int& d);
double DateTimeToSerial(const DateTime& dt);  // days from 1900-01-01 with the time as fraction
DateTime SerialToDateTime(double serial);
DateTime Now();  // the suite's clock

// The stored form 'yyyy-mm-dd hh:mi:ss.mmm' and back.
std::string StoreDateTime(const DateTime& dt);
bool ReadStoredDateTime(std::string_view s, DateTime& dt);
// A date text as SQL Server reads one; false when it is none.
// `outOfRange`, when given, tells a text of a date form whose date does not exist.
bool ParseDateText(std::string_view s, DateOrder order, DateTime& dt, int style = -1,
                   bool* outOfRange = nullptr);
// CONVERT(char, datetime, style) texts.
std::string FormatDateTime(const DateTime& dt, int style);
DateTime RoundToTicks(DateTime dt);  // milliseconds to 1/300 s, as the server keeps them
DateTime NormalizeDateTime(long long days, long long milliseconds);

// Numbers as texts.
std::string FormatFloat15(double v);      // up to 15 significant digits, shortest
std::string FormatFloatStyle0(double v);  // CONVERT(varchar, float): 6 digits
// A number at `scale` (>= 0) decimals: its 15 significant digits (an exact tie in the sixteenth
// to the even one) rounded half away from zero, so 2.675 gives 2.68 and 1.005 gives 1.01. The
// text has a "-" only when it is not zero, and reads "0" for NaN and the infinities; the double
// is the nearest to that decimal (0 for NaN and the infinities).
std::string FormatFixed(double v, int scale);
double RoundHalfAway(double v, int scale);
std::string FormatInteger(std::int64_t v);

// Parses a number text (blanks around allowed). `integerOnly` refuses a point or exponent.
bool ParseNumberText(std::string_view s, bool integerOnly, bool allowExponent, double& value,
                     std::int64_t& integer, bool& isInteger);

// The plain readings of a value that the engine's own bookkeeping takes (catalog rows,
// arguments of system procedures, SET options): its integer (a real cut toward zero, a text's
// leading digits, 0 for NULL and binary) and its text (a number in its shortest form, "" for
// NULL and binary). A value of a declared type is converted by ConvertValue instead.
std::int64_t IntegerOf(const Value& v);
std::string TextOf(const Value& v);

// A value's text in a result as isql shows it, by its column's type.
std::string DisplayValue(const Value& v, const Column& column);

// What a conversion is for. CONVERT and implicit conversions cut a text to the type's length
// (and show a number too long for it as "*"). A store into a column refuses a value that does
// not fit with "String or binary data would be truncated."; StoreCut, the store while
// ANSI_WARNINGS is OFF, cuts an over-long char or varchar text at a character boundary, and
// over-long binary or varbinary bytes at the length, instead.
enum class Fit { Convert = 0, Store = 1, StoreCut = 2 };

// Converts a value of type `from` to `to`. `style` is CONVERT's style or -1. Errors raise
// SqlException.
Value ConvertValue(const Value& v, const SqlType& from, const SqlType& to, Fit fit, int style,
                   DateOrder order);

// A text (no date) converted to the text type `to` as ConvertValue converts it, written into
// `out`: a char padded, a text too long cut or refused as `fit` says.
void ConvertTextInto(std::string_view text, const SqlType& to, Fit fit, std::string& out);

// Raises the error of a float result beyond a float's range (an infinity), which the server
// gives for the arithmetic that overflows and for a value it would convert.
[[noreturn]] void ThrowFloatOverflow();

// The kind a value of no declared type has by its storage class.
TypeKind KindOfValue(const Value& v);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_FUNCTIONS
#error "functions/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
