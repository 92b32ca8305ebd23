#pragma once

#include <string>

// The selects that fill the card windows' data sets, given as their texts: each window sends
// its text over its own provider, as it sends every read of its data sets. Codes go in as quoted
// literals; a code that stands for those below it has its LIKE wildcards bracketed.
namespace assetdesk {

// Which of the company's cards (every column of FA_KP) a card window reads: one card by its
// asset code, or the cards of a category and of a department with those below each (a blank
// code: any); by card number or in the order the table gives them.
struct TCardRowsFilter {
    std::string gddm = {};
    std::string lbdmPrefix = {};
    std::string bmdmPrefix = {};
    bool byNumber = false;
};
std::string CardRowsSelect(const std::string& gsdm, const TCardRowsFilter& filter);

// The asset codes and numbers of a category's cards (the category alone, not those below it), by
// number; the written-off cards too unless `inUseOnly`.
std::string CategoryCardKeysSelect(const std::string& gsdm, const std::string& lbdm,
                                   bool inUseOnly);

// The audited cards one is picked from (number, code, name), by asset code.
std::string AuditedCardPickSelect(const std::string& gsdm);

// The audited cards of the change window (number, code, name, category, department, using
// department, usage state, depreciation method by name, life), by number: those in use and
// those written off in the business month (yyyymm), of one card, of a category or of a
// department. With `below` a category or department takes those below it too. The key is taken
// as it is: a blank one finds the cards with a blank code (or, below, every card).
enum class TChangeCardsOf { Card, Category, Department };
std::string ChangeCardsSelect(const std::string& gsdm, const std::string& businessMonth,
                              TChangeCardsOf of, const std::string& key, bool below);
// The change window's audited cards in use of a department and a category (a blank code: any),
// by number.
std::string ChangeCardsOfCodesSelect(const std::string& gsdm, const std::string& bmdm,
                                     const std::string& lbdm, bool below);

// A card's equipment (every column of FA_FSSB), by equipment number; and the empty rows a new
// card's equipment is typed into.
std::string CardEquipmentSelect(const std::string& gsdm, const std::string& gddm);
std::string NoEquipmentSelect();

}  // namespace assetdesk
