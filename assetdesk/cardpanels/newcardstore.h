#pragma once

#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/cards/carditems.h"
#include "assetdesk/cards/cardsave.h"
#include "platform/vcl/controls.h"

// A new card stored from its panels while other stations enter cards too: when the insert
// fails because the card number shown or the asset code was taken meanwhile, the number is
// shown anew or the code renewed under the asset-code kind, and the insert tried again.
namespace assetdesk {

class TNewCardStore {
public:
    TNewCardStore(TCardContext context, vcl::TWinControl& box, std::vector<TCardItemRow> items)
        : c_(std::move(context)), box_(box), items_(std::move(items)) {}

    // The card number stored ("卡片编号" shows it), or 0 with the reason shown and nothing
    // stored. A taken number or code never stops it; a code typed by the operator (kind "ZD")
    // that was taken, a failing code request and any other refusal do.
    int Store(const std::vector<TEquipmentRow>& equipment) const;

private:
    TCardContext c_;
    vcl::TWinControl& box_;
    std::vector<TCardItemRow> items_;
};

}  // namespace assetdesk
