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

// The styles in the order the table gives them: their select (every column) and their rows.
std::string CardStyleListSelect(const std::string& gsdm);
std::vector<TCardStyleName> CardStyles(ICardDatabase& db, const std::string& gsdm);

// In use while a category of the company that lays its cards out by the style (or a category
// below it) carries cards.
bool CardStyleInUse(ICardDatabase& db, const std::string& gsdm, int ysdm);

// Deletes the style with its layout and label layout, in one transaction.
void DeleteCardStyle(ICardDatabase& db, const std::string& gsdm, int ysdm);

// Whether the style has a label layout of the company's own.
bool HasLabelLayout(ICardDatabase& db, const std::string& gsdm, int ysdm);
// Deletes the company's label layout of the style; other companies keep theirs.
void DeleteLabelLayout(ICardDatabase& db, const std::string& gsdm, int ysdm);
// A category of the company laid out by the style (the first the table gives), whose cards a
// label print starts from; empty for none.
std::string CategoryOfStyle(ICardDatabase& db, const std::string& gsdm, int ysdm);

}  // namespace assetdesk
