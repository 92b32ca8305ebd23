#pragma once

#include <optional>
#include <string>

#include "paydesk/bank/payoutfile.h"

// The text of one field of a pay-out file, and the padding of the fixed-width kind. Texts are
// UTF-8 here; widths count GBK bytes (a Chinese character takes two).
namespace paydesk::bank {

// The field's text in a text file: the leading text, the value and the trailing text. A date
// loses its century with the two-digit year; a text or date longer than the width keeps its
// first bytes (never half a character); a numeric value is written with the layout row's
// decimals, rounded half away from zero, its first "." removed when `clearDecimalPoint`; an
// integer with none. A number that with its texts does not fit the width, or that is no
// number, raises EPayoutFileError naming `employee` and the item. An empty numeric or integer
// value gives the two texts alone.
std::string PayoutFieldText(const TPayoutItem& item, const std::optional<std::string>& value,
                            const TPayoutOptions& options, const std::string& employee);

// `bytes` bytes of padding made of `padChar`; the two-byte full-width comma fills pairs of
// bytes and a blank the odd one, so padding never makes a field longer than its width.
std::string PadBytes(const std::string& padChar, int bytes);

// `text` padded to `width` bytes as the padding text says (空格在前 … 逗号在后); any other
// padding text, or a text that already fills the width, leaves it as it is.
std::string PadField(const std::string& text, int width, const std::string& padding);

// The account-number column: its value may never be empty.
inline constexpr const char* AccountField = "grzh";

// Raises EPayoutFileError when `item` is the account number and `value` is blank.
void CheckAccountNumber(const TPayoutItem& item, const std::optional<std::string>& value,
                        const std::string& employee);

}  // namespace paydesk::bank
