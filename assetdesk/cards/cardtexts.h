#pragma once

#include <string>
#include <string_view>

#include "platform/base/currency.h"

// The card services' conversions of codes, amounts and dates, without a database.
namespace assetdesk {

// An amount text of a card panel or a change record: empty or one blank is 0; otherwise the
// first "%" and every "," are dropped and the rest is read as a decimal number, rounded half
// to even to four decimals. Anything else (Chinese numerals, full-width digits, a second "%",
// a value beyond the amount range) raises base::EConvertError.
base::Currency ParseAmountText(std::string_view text);
// The number an amount text stands for; 0 for text that is no amount.
double AmountOrZero(std::string_view text);

// n + 1, left-padded with "0" to the asset-code length setting (a number as text; empty or
// not a number pads nothing). A longer text is returned whole.
std::string PaddedSerial(long long n, std::string_view codeLength);
// The code's integer value + n, padded the same way; a code that is no integer raises
// base::EConvertError.
std::string IncrementPaddedCode(std::string_view code, long long n, std::string_view codeLength);
bool IsIntegerText(std::string_view text);
// A prefix for LIKE that matches itself only: its wildcard characters bracketed.
std::string LikeLiteral(std::string_view text);
// False only under the kind "ZD" with a length setting that the code's length differs from.
bool AssetCodeLengthValid(std::string_view code, std::string_view codeKind,
                          std::string_view codeLength);


// The number as text, with a leading "0" from 0 to 9.
std::string TwoDigitMonth(int month);
// The first day of the month before the date's month, yyyymmdd.
std::string PreviousMonthStart(std::string_view date);
// Months from the date's month to the business month; an empty date counts as year 0 month 0,
// a later date gives a negative count.
int MonthsBeforeBusinessMonth(std::string_view date, std::string_view businessDate);
// The month before a month yyyymm, yyyymm.
std::string PreviousMonth(std::string_view month);

}  // namespace assetdesk
