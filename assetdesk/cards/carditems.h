#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/cardcontext.h"

namespace assetdesk {

// A card item of FA_KPJG: the caption, the FA_KP column, its type letter (C text, N number,
// I integer, D date) and decimals.
struct TCardItemRow {
    std::string name, fname, ftype;
    int flen = 0, fdec = 0;
};

// The card items of the company (or of all companies), in item order.
std::vector<TCardItemRow> ReadCardItems(const TCardContext& context, bool ofCompany = true);
// The item of a caption; nullptr when none has it.
const TCardItemRow* FindCardItem(const std::vector<TCardItemRow>& items,
                                 const std::string& caption);

}  // namespace assetdesk
