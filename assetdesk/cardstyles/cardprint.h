#pragma once

#include <string>

#include "common/print/preview/wprinter.h"

namespace assetdesk {

// What PrintAssetCards prints: the company's cards within the bounds (an empty text or 0 sets
// none), or, with BlankStyle above 0, one empty card of that style.
struct TCardPrintRange {
    std::string CategoryPrefix;
    std::string DepartmentPrefix;
    std::string FromDate;  // entry dates lrrq, yyyymmdd
    std::string ToDate;
    int FirstCard = 0;  // card numbers kpbh
    int LastCard = 0;
    int BlankStyle = 0;
    bool LabelLayout = false;  // the blank card laid out by the style's label layout
    bool WithDevices = false;
    bool WithChanges = false;
};

// Prints or previews asset cards on the page printer, each laid out by the card style of its
// category (a card whose category is unknown is left out), every card on a page of its own,
// followed by its attached devices and its change records when asked. A blank card shows the
// style's captions, their underlines and its rules. With no card in the range it says so and
// prints nothing.
void PrintAssetCards(common::TWPrinter& printer, const TCardPrintRange& range, bool preview);

}  // namespace assetdesk
