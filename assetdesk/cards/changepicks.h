#pragma once

#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/assetcard.h"
#include "assetdesk/cards/cardcontext.h"

// What the change form does when a kind is picked for a new change row: the checks of the
// card and the book month, the rows that a new row of the kind must wait for, the value the
// row starts from, and how the after value and the reason are entered.
namespace assetdesk {

// Another row of the change grid: its kind's name and its audit text ("已审核", "未审核").
struct TChangeGridRow {
    std::string kindName, audit;
};

struct TChangePick {
    std::vector<TCardMessage> notes;  // shown first, whatever follows
    std::string refusal;              // empty: the kind may be picked
    TCardMessage::Kind refusalKind = TCardMessage::Kind::Warning;
    bool keepKind = false;      // the refused kind's name stays in its cell
    bool keepRow = false;       // nothing is emptied (the save is only switched off)
    std::string before;         // the card's value, as the grid shows it
    std::string after;          // the after value the kind sets itself ("0" for a removal)
    char input = 'S';           // 'F' decimal, 'I' whole number, 'S' picked text
    char afterPicker = 0;       // the code picker's kind for the after value, 0 none
    char reasonPicker = 0;      // the code picker's kind for the reason, 0 none
    bool Passed() const { return refusal.empty(); }
};

class TChangePicks {
public:
    explicit TChangePicks(TCardContext context) : c_(std::move(context)) {}

    // The kind picked for the card, with the grid's other rows. Database failures pass on.
    TChangePick Pick(const std::string& kindName, const TAssetCard& card,
                     const std::vector<TChangeGridRow>& others) const;

private:
    TCardContext c_;
};

}  // namespace assetdesk
