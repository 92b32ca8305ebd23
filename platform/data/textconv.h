#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/clock.h"

// The number and date texts of fields, variants and filters, in the suite's locale-independent
// formats. One place, so that every part of the data sets reads and writes them alike.
namespace data::textconv {

std::string FloatText(double value);                // as FloatToStr
std::string CurrencyText(std::int64_t units);       // as CurrToStr
std::string DateTimeText(base::TDateTime value);    // as DateTimeToStr
std::string DateText(base::TDateTime value);        // as DateToStr
std::string FormatFloatText(const std::string& format, double value);
std::string FormatDateTimeText(const std::string& format, base::TDateTime value);

bool TryParseInt(std::string_view text, std::int64_t& value);
bool TryParseFloat(std::string_view text, double& value);
bool TryParseCurrency(std::string_view text, std::int64_t& units);
bool TryFloatToCurrency(double value, std::int64_t& units);
bool TryParseDateTime(std::string_view text, base::TDateTime& value);

// ASCII letters compared without regard to case, as the class library's SameText.
bool SameText(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view text);
std::string Trim(std::string_view text);

}  // namespace data::textconv
