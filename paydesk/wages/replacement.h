#pragma once

#include <string>
#include <vector>

#include "platform/data/clientdataset.h"

// The wage editor's replacement without its window: one item set to one value in every row
// that meets up to four conditions, the conditions a filter of the editor's rows in which every
// typed value is a quoted text or a checked number.
namespace paydesk::wages {

struct TReplaceCondition {
    std::string column;    // the item's column (codes already put in for picked names)
    std::string type;      // its FieldType: "N", "I", "C" or "D"
    std::string relation;  // "=", "<>", ">", "<", ">=", "<="
    std::string value;     // as typed or picked
    std::string link;      // "并且" or "或者" to the next row; empty: the rows end here
};

// The rows' conditions joined in order ("and" for 并且, "or" for 或者); a row whose condition
// repeats an earlier one is left out; "=" on a text means "begins with". Empty with the
// message in `error` when a number condition's value is no number.
std::string ReplacementFilter(const std::vector<TReplaceCondition>& conditions, std::string& error);

// Sets the column to the value in every row the filter lets through (all rows for an empty
// filter), from the last to the first; the changes stay pending. The number of rows changed,
// or -1 with the message when the value does not fit the item's type.
int ReplaceWageValues(data::TClientDataSet& rows, const std::string& column,
                      const std::string& type, const std::string& value,
                      const std::string& filter, std::string& error);

}  // namespace paydesk::wages
