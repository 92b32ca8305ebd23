#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/currency.h"

// Texts to numbers, independent of the process locale ('.' is the decimal point).
//
// Integers read as the class library's Val does: leading blanks, an optional sign, decimal
// digits or hexadecimal ones after "$" or "0x"; nothing may follow the digits. Hexadecimal
// texts cover the whole unsigned range of the type ("$FFFFFFFF" is -1 for StrToInt).
//
// Numbers read with blanks around them, an optional sign, digits with an optional point and an
// optional exponent ("1.5E-3"); thousands separators are refused.
//
// A text that is no such number, or is out of range, raises EConvertError
// "'<text>' is not a valid integer value" or "'<text>' is not a valid floating point value".
namespace base {

int StrToInt(std::string_view text);
std::int64_t StrToInt64(std::string_view text);
int StrToIntDef(std::string_view text, int fallback);
std::int64_t StrToInt64Def(std::string_view text, std::int64_t fallback);
bool TryStrToInt(std::string_view text, int& value);
bool TryStrToInt64(std::string_view text, std::int64_t& value);

double StrToFloat(std::string_view text);
double StrToFloatDef(std::string_view text, double fallback);
bool TryStrToFloat(std::string_view text, double& value);

// The decimal text is read exactly and rounded half to even to four decimals.
Currency StrToCurr(std::string_view text);
Currency StrToCurrDef(std::string_view text, Currency fallback);
bool TryStrToCurr(std::string_view text, Currency& value);

}  // namespace base
