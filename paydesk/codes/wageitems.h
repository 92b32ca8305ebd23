#pragma once

#include <string>
#include <vector>

#include "platform/data/variant.h"

namespace data {
class TCustomRemoteServer;
}

namespace paydesk {

// A standard wage item the item window may add (numbers 12 to 26 and 30 to 37): its number,
// name, GZ_GZ column, type ('N' numeric, 'C' text), width and decimals. The columns are part
// of the wage table the account-set scripts create. Text items are never inherited.
struct TStandardWageItem {
    int Number;
    const char* Name;
    const char* Column;
    char Type;
    int Width;
    int Decimals;
};
const std::vector<TStandardWageItem>& StandardWageItems();
// nullptr for a name that is no standard item's (compared exactly).
const TStandardWageItem* FindStandardWageItem(const std::string& name);

// The next number of a category's custom item: one above the greatest, at least 50.
int NextCustomItemNumber(int greatestCustomNumber);
// The number of a custom column "gz<n>"; -1 for any other name.
int CustomColumnNumber(const std::string& column);

// Whether a width and decimals suit an item type as the item window allows them: a number 1 to
// 28 wide with decimals up to half the width, a text 1 to 255 wide without decimals, a date or
// an integer of any width with no decimals.
bool WageItemSizeFits(char type, int width, int decimals);

// Asks the server to insert a custom item (gd '0') and give it its column in the wage tables,
// in one transaction. Answers 0 when done, 1 when the column already holds another kind of
// value (nothing written); raises what the server raised.
int RequestAddWageItem(data::TCustomRemoteServer* connection,
                       const std::vector<data::Variant>& item);
// Asks the server to write an item's name, inherited mark and size and, with resize, to bring
// its column to the size. Answers 0 when done, 2 when stored values would not fit the smaller
// size (nothing written); raises what the server raised.
int RequestChangeWageItem(data::TCustomRemoteServer* connection,
                          const std::vector<data::Variant>& change);

}  // namespace paydesk
