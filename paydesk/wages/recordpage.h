#pragma once

#include <string>
#include <vector>

#include "platform/data/clientdataset.h"

// What the wage editor's record page and find dialog do to the editor's rows without their
// windows: one employee's typed values written together, and the find dialog's filters.
namespace paydesk::wages {

// A value typed on the record page for an item.
struct TPageValue {
    std::string column;  // the item's FieldName
    std::string type;    // its FieldType: "N", "I", "C" or "D"
    std::string text;    // as typed
};

// Writes the values into the current row and applies the row: every value is converted first,
// and a value that does not convert, or a row the server refuses, leaves the row as it was.
// bykl, sycl and grsds and a value of "." are never written. Empty, or the message.
std::string SaveRecordPage(data::TClientDataSet& rows, const std::vector<TPageValue>& values);

// The find dialog's filter of the run's employees: by department name ("bmmc"), name ("zyxm"),
// code ("zydm") or mnemonic ("zjm", compared in capitals), each beginning with the text, the
// text a quoted literal. Empty (no filter) for an empty text or "全部部门".
std::string EmployeeFindFilter(const std::string& column, const std::string& text);

// The display order of the editor's rows: the index fields and the descending ones ("a;b").
struct TDisplayOrder {
    std::string fields;
    std::string descending;
};
TDisplayOrder DisplayOrderIndex(const std::string& mainField, bool mainDescending,
                                const std::string& secondField, bool secondDescending);

}  // namespace paydesk::wages
