#pragma once

#include <string>
#include <string_view>

#include "platform/base/clock.h"

// The conversions of legacy values that every import section shares. Texts are UTF-8; where
// a rule counts bytes it counts them as the legacy files stored them (GBK: an ASCII character
// one byte, every other character two).
namespace setkeeper::legacyimport {

// A legacy date as "yyyymmdd"; a zero date gives "". A year below 100 is taken as 19xx.
std::string DateToYmdText(base::TDateTime date);

// A legacy voucher number to the ten-byte form of the target (four bytes of voucher type, then
// the number right-aligned): ten bytes stay, nine get one blank after the fourth byte, eight
// get two; any other length stays as it is.
std::string PadVoucherNumber(std::string_view number);

// A legacy name as stored (GBK bytes) cleared of broken double-byte characters, as UTF-8: a
// lead byte followed by a byte under 128, or standing last, is dropped. Trailing blanks go.
std::string DropBrokenDoubleBytes(std::string_view gbk);

// A legacy coding scheme ("4 2 2") as the target keeps it ("4-2-2").
std::string CodingSchemeText(std::string_view legacy);

// The legacy first period ("1999 12", "1999-3", "199912") as yyyymm.
std::string FirstPeriodText(std::string_view legacy);

// A transfer formula as the target's functions take it: upper-cased, the account functions
// CJ, CD, JF, DF, JL, DL, MJ and MD with two quoted arguments become KM('code','second',
// 'first'), and the first argument of ZWPZIN( is emptied. Text inside quotes that is no such
// call's argument stays as written.
std::string ConvertTransferFormula(std::string_view formula);

}  // namespace setkeeper::legacyimport
