#pragma once

#include <string>

#include "acctserver/database.h"

namespace acctserver {

// The columns of the payroll items in the wage table GZ_GZ and its stopped-pay copy
// GZ_GZ_TFBAK (present only where an administrator made it). A client never sends the DDL
// itself: it asks the server for the change of one item, with the item's values as data, and
// the server checks the column name and the sizes, builds the statements and runs the item row
// and the column changes in one transaction, so an item never stands without its column.
//
// Column types by item type (FieldType) with width w and decimals d:
//   'N' numeric(w+d,d) default 0 not null: w digits before the point, d after
//   'C' char(w)     'D' char(8) (yyyymmdd)     'I' int default 0 not null
struct TWageItemRow {
    std::string Company;   // gsdm
    std::string Category;  // lbdm
    std::string CategoryName;
    int Number = 0;        // gzdm
    std::string Name;
    std::string Column;    // FieldName: "gz" and digits for a custom item
    char Type = 'N';       // FieldType
    int Width = 0;         // FieldLen
    int Decimals = 0;      // FieldDec
    std::string Inherited = "0";  // jcx
};

enum TWageColumnResult {
    wcDone = 0,
    // The column exists with values of another kind (text against numbers): the item row is
    // not written.
    wcOtherKind = 1,
    // Narrower than stored values need: nothing is written.
    wcValuesTooLong = 2,
};

// Whether the width and decimals suit the type: numeric 1 to 28 wide with decimals up to half
// the width, text 1 to 255, date and integer any width of 0 or more with no decimals.
bool ValidWageItemSize(char type, int width, int decimals);
// A custom item's column: "gz" followed by one to six digits.
bool ValidCustomColumnName(const std::string& column);

// Inserts a custom item (gd '0') and gives it its column in both tables: added when missing,
// widened when the item needs more than a column already shared with same-named items holds.
// Raises base::EInvalidOperation for a bad name or size, and what the database raised (after a
// rollback) when a statement fails.
TWageColumnResult AddWageItem(TServerDatabase& database, const TWageItemRow& item);

// Writes an item's name, inherited mark and sizes; with resize, first brings its column in
// both tables to the new size (never below what other items of the same column need), refusing
// a size that stored values would not fit. The item is found by company, category and number;
// its column must be one of GZ_GZ's. Raises as AddWageItem.
TWageColumnResult ChangeWageItem(TServerDatabase& database, const TWageItemRow& item,
                                 bool resize);

}  // namespace acctserver
