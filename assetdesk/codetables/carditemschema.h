#pragma once

#include <string>
#include <vector>

namespace assetdesk {

// A card item as FA_KPJG lists it.
struct TCardItem {
    std::string Name;
    int Xmdm = 0;
    std::string FName;  // the column of FA_KP (and of its audited copy FA_KPBak)
    char FType = 'C';   // 'C' text, 'D' date, 'N' number, 'I' integer
    int FLen = 0;
    int FDec = 0;
};

// The type of a user item's column when it is added: " char(n)", " char(8)" for dates,
// " Numeric(n,d)", " int".
std::string CardColumnType(const TCardItem& item);
// The type a text or number column takes when its length changes: " varchar(n)" or
// " Numeric(n,d)".
std::string ChangedCardColumnType(const TCardItem& item);

// The condition of the rows whose value does not fit the item's length: a longer text, or a
// number with more digits before the point.
std::string LongerValues(const TCardItem& item);

// The statements that change a card item, to be run in one transaction so that the item row
// and the columns of both card tables change together or not at all. `backup` says whether
// FA_KPBak carries the item's column.
std::vector<std::string> AddCardItemStatements(const std::string& company, const TCardItem& item);
// A shorter text column first has its longer values cut when `cut` is set.
std::vector<std::string> ChangeCardItemStatements(const std::string& company, const TCardItem& item,
                                                  bool backup, bool cut);
// Removes the item's row, its places on the company's card styles and its column.
std::vector<std::string> DropCardItemStatements(const std::string& company, const TCardItem& item,
                                                bool backup);

}  // namespace assetdesk
