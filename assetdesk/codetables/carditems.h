#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/codetables/carditemschema.h"

// The company's card items (FA_KPJG: name, xmdm number, FName the column of FA_KP and of its
// audited copy FA_KPBak, FType, FLen, FDec, gdyn '1' a built-in item, '0' the user's own). The
// lookups raise base::EDatabaseError; so does a write, which runs in one transaction.
namespace assetdesk {

// The selects of the item list (every column) and of its printed list (the types and the
// built-in mark in words).
std::string CardItemListSelect(const std::string& gsdm);
std::string CardItemPrintSelect(const std::string& gsdm);

// Whether the table of the account set has the column.
bool TableHasColumn(ICardDatabase& db, const std::string& table, const std::string& column);

// The number a new item takes: one above the company's highest.
int NextCardItemNumber(ICardDatabase& db, const std::string& gsdm);
// The number of a new user item's column gdN: one above the last user item's (or the count of
// user items and one, when its column is not named so), passing those either card table has.
int NextCardItemColumnNumber(ICardDatabase& db, const std::string& gsdm);

// The card rows whose value of the item does not fit its (new) length, in FA_KP and, with
// `backup`, in FA_KPBak.
int CardValuesTooLong(ICardDatabase& db, const TCardItem& item, bool backup);

// A user item added with its column in both card tables; a changed item's length, its longer
// texts cut first with `cut`; an item dropped with its places on the card styles and its column.
void AddCardItem(ICardDatabase& db, const std::string& gsdm, const TCardItem& item);
void ChangeCardItem(ICardDatabase& db, const std::string& gsdm, const TCardItem& item, bool backup,
                    bool cut);
void DropCardItem(ICardDatabase& db, const std::string& gsdm, const TCardItem& item, bool backup);

}  // namespace assetdesk
