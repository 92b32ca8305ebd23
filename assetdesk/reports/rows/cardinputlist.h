#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"

// The card input lists of a month: the audited cards entered in the month as they were entered
// (FASP_KPINPUT), the opening cards started before their entry ('I') or the new ones started in
// it ('A'), within a department and a category exactly; each card's months depreciated as they
// stand after the months the books have depreciated since its entry.
namespace assetdesk {

struct TCardInputQuery {
    std::string company, ym;
    std::string category, department;  // exact codes; empty: all
    char kind = 'A';                   // 'I' opening cards, 'A' new cards
    std::string businessDate;          // yyyymmdd
};

// The cards of the list. A card's months depreciated (yyyf) less the months of FA_ZJFP with a
// positive amount, one more when the business month's depreciation is computed, 0 when the
// months booked reach the months entered; nothing is written back. A failed request raises
// base::EDatabaseError.
TQueryRows LoadCardInputRows(IProcedureChannel& procedures, ICardDatabase& db,
                             const TCardInputQuery& query);

}  // namespace assetdesk
