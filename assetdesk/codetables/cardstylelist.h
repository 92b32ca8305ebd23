#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"

// The company's card styles (FA_YSLB: ysdm number, ysmc name; the layout in FA_YS and the label
// layout in FA_YSOUT) and the categories that lay their cards out by one (FA_GDLB.kpys). Every
// failure raises base::EDatabaseError.
namespace assetdesk {

struct TCardStyleName {
    int ysdm = 0;
    std::string ysmc;
};

// The styles in the order the table gives them.
std::vector<TCardStyleName> CardStyles(ICardDatabase& db, const std::string& gsdm);

// In use while a category of the company that lays its cards out by the style (or a category
// below it) carries cards.
bool CardStyleInUse(ICardDatabase& db, const std::string& gsdm, int ysdm);

// Deletes the style with its layout and label layout, in one transaction.
void DeleteCardStyle(ICardDatabase& db, const std::string& gsdm, int ysdm);

}  // namespace assetdesk
