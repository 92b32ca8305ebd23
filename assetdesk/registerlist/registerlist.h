#pragma once

#include <string>

#include "assetdesk/cards/cardcolumns.h"
#include "assetdesk/cards/carddatabase.h"

// The card register's list without its window: which of the company's cards a tab lists, as
// plain values, the select its data set sends and the count of its cards. Codes go in as
// quoted literals; a code that stands for those below it has its LIKE wildcards bracketed.
namespace assetdesk {

// The cards of a tab: the company's cards of a department and of a category (a blank code:
// any), or the one card found by its asset code whatever its department and category; of the
// audited tab (ysh '1') or the unaudited one (ysh '0').
struct TRegisterScope {
    std::string gsdm = {};
    std::string bmdm = {};  // the department's code and the rule of department codes ("2-2")
    std::string bmdmRule = {};
    std::string lbdm = {};  // the category's code and the rule of category codes
    std::string lbdmRule = {};
    bool below = true;      // a code short of its rule's full length takes the codes below it
    std::string gddm = {};  // a card found: the list is that card alone
    bool audited = true;
};

// Every column of the scope's cards (FA_KP k) and of their depreciation methods (FA_ZJFF f),
// ordered by the card column `sort`; a sort that is no column of the card table raises
// base::EDatabaseError.
std::string RegisterListSelect(const TRegisterScope& scope, const TCardColumns& columns,
                               const std::string& sort);
// The count of the scope's cards, the server's: the list holds only the packets fetched.
std::string RegisterCountSelect(const TRegisterScope& scope);
// The count the select above gives; a failure raises base::EDatabaseError.
int CountRegisterCards(ICardDatabase& db, const TRegisterScope& scope);

}  // namespace assetdesk
