#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"

// The lists of whole cards: one column per card item of the account set (FA_KPJG), the card
// detail list of a month's end with its total row, and the original data list of the cards
// as they were audited.
namespace assetdesk {

// A column of a whole-card list: the card column, its caption and how it shows: 'C' and 'D'
// text on the left, 'I' text on the right, 'N' an amount with `decimals`.
struct TCardItemColumn {
    std::string name, caption;
    char type = 'C';
    int decimals = 0;
};

// The company's card items.
std::string CardItemsSql(const std::string& company);
// The list's columns: the asset code and name, then each card item in the order of `items`
// (Fname, name, FType) but the code, name, company, auditor, audit and write-off marks and the
// voucher mark; in the administrative edition also without the depreciation items. An amount
// shows two decimals, the salvage rate `rateDecimals`, the month's rate `monthRateDecimals`.
// With `methodName` the method's name closes the list.
std::vector<TCardItemColumn> CardItemColumns(const TQueryRows& items, bool administrative,
                                             bool methodName, int rateDecimals,
                                             int monthRateDecimals);

// The group list's columns: as above, but the company code is one of them, the write-off man
// and date are not, and the method's name always closes the list.
std::vector<TCardItemColumn> GroupCardItemColumns(const TQueryRows& items, int rateDecimals,
                                                  int monthRateDecimals);

// The columns of the rows that hold texts: a listed column unless it shows an amount, another
// unless its values are numbers.
std::vector<std::string> TextColumns(const std::vector<TCardItemColumn>& columns,
                                     const TQueryRows& rows);

// Adds the total row to the cards, unless there are none: its code "  合计", every integer
// column summed, every amount in 1/10000, but the card number, the rates, the method and the
// months and years of life; its quantity leaves out `leftOut` cards.
void AddCardTotalRow(TQueryRows& cards, std::int64_t leftOut);

// The card detail list of a month: the company's audited cards as they stood at its end
// (fa_KPAlldata) within the category and department given (either may be empty), with their
// sub-codes or, without `lower`, those codes alone; then the total row, whose quantity leaves
// out the cards of no original value, which the list does not show.
struct TCardDetailRows {
    TQueryRows cards;        // the cards and the total row last; no rows when none is chosen
    std::int64_t zeroValue = 0;  // cards of original value 0
};
TCardDetailRows LoadCardDetailRows(IProcedureChannel& procedures, const std::string& company,
                                   const std::string& ym, const std::string& category,
                                   const std::string& department, bool lower);

// The group's card detail list of a month: the audited cards of each company given, in that
// order, as they stood at its end within the category and department given (either may be
// empty) with their sub-codes, all of them, those of no original value too; then the total row
// over them all. No rows when none is found.
TQueryRows LoadGroupCardDetailRows(IProcedureChannel& procedures,
                                   const std::vector<std::string>& companies,
                                   const std::string& ym, const std::string& category,
                                   const std::string& department);

// The original data list of a month: the audited copies (FA_KpBak) of the company's cards
// entered in the month, within the category and department given (either may be empty), with
// their sub-codes or, without `lower`, those codes alone. A failed request raises
// base::EDatabaseError; `entered` tells whether the month had any before the codes' narrowing.
TQueryRows LoadOriginalDataRows(ICardDatabase& db, const std::string& company,
                                const std::string& ym, const std::string& category,
                                const std::string& department, bool lower, bool* entered = nullptr);

}  // namespace assetdesk
