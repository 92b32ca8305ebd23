#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assetdesk/cards/cardlookups.h"

// The kinds of change records (bdlx of FA_BDD), what their before and after texts hold and how
// those texts are written.
namespace assetdesk {

struct TChangeKind {
    enum class Value { Amount, Rate, Department, UsageState, Method, Category, AsStored };
    char code;
    const char* name;    // as the change form lists it ("资产增加" only in the registers)
    const char* column;  // the FA_KP column the texts carry
    Value value;
};

// The sixteen kinds, the system's kind '1' first, then the form's list in its order.
const std::vector<TChangeKind>& ChangeKinds();
// The kind of a code; nullptr for a code that is no kind.
const TChangeKind* FindChangeKind(char code);
// The fifteen names the change form offers, in order.
std::vector<std::string> ChangeKindNames();
// The code of a name of the form's list; '0' (which no record may carry) for any other.
char ChangeKindCodeByName(std::string_view name);
// The kind of a stored bdlx: its first letter, '\0' for a blank one (which no audit takes),
// never the '0' of a name outside the list.
char ChangeKindOfText(std::string_view text);

// A value as the change form stores it in bdqnr/bdhnr: the shortest plain decimal text with
// at most 15 significant digits and '.' as the point; kind 'A' in fixed notation with the rate
// decimals. Database procedures convert these texts as floats, so no other form is allowed.
std::string ChangeValueText(char kind, double value, int rateDecimals);

// A stored value as the change grid shows it: amounts with thousands separators and two
// decimals, salvage rates with the rate decimals, codes as the names they stand for, life and
// quantity as stored; kind '1' is not shown (empty). A numeric text that is no number raises
// base::EConvertError.
std::string ChangeValueDisplay(const TCardLookups& lookups, char kind, const std::string& text,
                               int rateDecimals);

}  // namespace assetdesk
