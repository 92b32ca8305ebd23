#pragma once

#include <string>
#include <vector>

namespace assetdesk {

// Queries of the fixed-asset forms on the shared data set of TDMClientPUB. The one-value
// lookup is common::LookupValue (gllookup.h), whose statement is the same.

// The session year followed by the two-digit number of the period of that year holding the
// date (yyyymmdd, both bounds inclusive); empty when none does or the query fails.
std::string PeriodOfDate(const std::string& date);

// Whether the table has a row whose key columns (joined by ";") hold the values, in order; a
// key column without a value is compared with an empty text.
bool KeyedRowExists(const std::string& table, const std::string& keyColumns,
                    const std::vector<std::string>& values);

}  // namespace assetdesk
