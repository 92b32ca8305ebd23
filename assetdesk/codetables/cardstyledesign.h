#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"

// The layouts the card style designer edits: a style's card (FA_YS) and its label (FA_YSOUT),
// a row per item or line placed (xmdm the item's number, a line's below 0; style the kind of
// place; the position, width and font), and the style's name row (FA_YSLB). Style numbers and
// names are shared by every company. The lookups raise base::EDatabaseError; so does the save,
// which runs in one transaction.
namespace assetdesk {

// Whether the company's style has a label layout of its own.
bool LabelLayoutExists(ICardDatabase& db, const std::string& gsdm, int ysdm);

// What can be placed: for a card the company's card items in number order (FType their type),
// for a label the items its card has placed (xmdm from 0).
struct TPlaceableItem {
    int xmdm = 0;
    std::string name;
    std::string ftype;  // blank for a label's
};
std::vector<TPlaceableItem> PlaceableItems(ICardDatabase& db, const std::string& gsdm, int ysdm,
                                           bool labels);

// Whether a style of any company has the name.
bool CardStyleNameTaken(ICardDatabase& db, const std::string& ysmc);
// The number a new style takes: above every company's highest.
int NextCardStyleNumber(ICardDatabase& db);

struct TStylePlace {
    int xmdm = 0;
    std::string xmmc;
    char style = '0';
    int left = 0, top = 0, width = 0;
    std::string fontName;
    int fontSize = 0, fontColor = 0, fontEffect = 0;
};
// Which layout is saved and what becomes of the style's name row: a new style's is written
// (and label rows an earlier style of its number left behind removed), a renamed one's changed.
struct TStyleSave {
    int ysdm = 0;
    bool labels = false;
    bool isNew = false;
    bool renamed = false;
    std::string ysmc;
};
// Replaces the layout by the places given.
void SaveCardStyleLayout(ICardDatabase& db, const std::string& gsdm, const TStyleSave& save,
                         const std::vector<TStylePlace>& places);

}  // namespace assetdesk
