#pragma once

#include <string>
#include <utility>

#include "assetdesk/cards/cardcontext.h"
#include "platform/vcl/controls.h"

// The checks of an unaudited card edited after it was stored, on its panels: by its start
// month either as an original card (in use before the business month) or as a card added in
// the month, then the items each kind may not leave empty. Its asset code is fixed, so no
// code check runs. Each check shows its message and gives the focus to the panel concerned.
namespace assetdesk {

class TCardEditChecks {
public:
    TCardEditChecks(TCardContext context, vcl::TWinControl& box)
        : c_(std::move(context)), box_(box) {}

    // Both checks of the card's kind.
    bool Check() const;
    // An original card: value, life, start date, month counters, names, net value and salvage.
    bool CheckOriginalCard() const;
    // A card added in its month: value, life, start date, the month counters against the
    // accumulated depreciation, names.
    bool CheckAddedCard() const;

private:
    bool Fail(const std::string& text, const std::string& focus = {}) const;
    std::string Content(const std::string& caption) const;

    TCardContext c_;
    vcl::TWinControl& box_;
};

}  // namespace assetdesk
