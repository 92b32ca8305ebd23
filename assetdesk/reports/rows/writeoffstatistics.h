#pragma once

#include <string>

#include "assetdesk/reports/rows/increasedecrease.h"

// The write-off statistics: the cards written off by an audited write-off record within a range
// of months, within a category and a department with their sub-codes.
namespace assetdesk {

// The dialog's count: the company's cards marked written off with a write-off date in the range.
std::string WriteOffCountSql(const TIncreaseDecreaseQuery& query);
// The list: each audited write-off record of the range with its card's number, code, name,
// original value, accumulated depreciation and salvage value, the record's reason, date, writer
// and auditor, in the order of the records' dates.
std::string WriteOffListSql(const TIncreaseDecreaseQuery& query);

}  // namespace assetdesk
