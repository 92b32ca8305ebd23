#pragma once

#include <string>

#include "platform/data/variant.h"
#include "platform/sqlserver/value.h"

namespace bde {

// The text of a value, by what the text is for. Each purpose has one rule and this is its home;
// code that turns a value read from the database into text calls the rule of its purpose rather
// than writing its own:
//
// - display: what a window, a list, a lookup or a report shows (DisplayText, below);
// - SQL literal: the value written into a statement (SqlLiteral in sqltext.h);
// - file: the value as a text file of the suite keeps it (FileText, below).

// Display: the value's text without the blanks at both ends (char columns come padded);
// integers in full, reals and currency as FloatToStr and CurrToStr write them; "" for Null and
// for bytes.
std::string DisplayText(const data::Variant& value);
std::string DisplayText(const sqlserver::Value& value);

// File: numbers as plain decimals (integers whole, reals to at most six decimals with the
// trailing zeros dropped, never an exponent below 1e15), a char value (`padded`) without its
// trailing blanks and any other text as it stands, bytes as 0x and upper-case hexadecimal
// digits, Null as nothing.
std::string FileText(const sqlserver::Value& value, bool padded);

}  // namespace bde
