#pragma once

#include <string>

namespace common {

// The result column of the first row whose key column holds the key value, as text; empty when
// no row matches. The extra condition is statement text of the calling code, added in brackets.
std::string LookupValue(const std::string& table, const std::string& keyColumn,
                        const std::string& keyValue, const std::string& resultColumn,
                        const std::string& extraCondition = {});

// A general-ledger voucher number: the type left-aligned in four GBK bytes, the sequence
// right-aligned in six.
std::string VoucherNumberText(const std::string& type, long sequence);
// The next free number of a voucher type and source in a company: through the year or per
// period by the general-ledger parameters. Empty when the query answers no row; raises
// EConvertError when the highest number's sequence is not a number.
std::string NextGLVoucherNumber(const std::string& company, const std::string& period,
                                const std::string& source, const std::string& type);

// A number written with thousands separators; 0 for a blank text, EConvertError for no number.
double ParseCommaNumber(const std::string& text);

}  // namespace common
