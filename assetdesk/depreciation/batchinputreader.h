#pragma once

#include <map>
#include <string>
#include <vector>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/depreciation/carddepreciationchanges.h"
#include "assetdesk/depreciation/depreciationinput.h"

// Reads what the engine needs of many cards at once: the same inputs TDepreciationInputReader
// gathers card by card, in three selects for a whole batch of cards and two for the whole
// pass, none of them over all the company's cards; the month's workload comes with the
// month-opening rows.
namespace assetdesk {

class TBatchInputReader {
public:
    explicit TBatchInputReader(TCardContext context);

    // The company's method formulas and the month's audited accumulated-depreciation changes,
    // once before the batches. Failures pass on as base::EDatabaseError.
    void LoadPassValues();

    struct TCardInputs {
        TDepreciationInput input;
        // Whether the card has a FA_ZJFP row of the business year (the save inserts one
        // when not).
        bool yearRowExists = false;
        long long kpbh = 0;  // the card's number
    };
    // The inputs of the cards, given in the order of their codes as the month-opening rows
    // come, in their order; `monthWorkloads` holds each card's workload of the month as those
    // rows give it (their ygzl, FA_GZL's of the month), one for each card. Failures pass on as
    // base::EDatabaseError.
    std::vector<TCardInputs> Read(const std::vector<TCardMonthValues>& cards,
                                  const std::vector<double>& monthWorkloads) const;

private:
    TCardContext c_;
    TCardDepreciationChanges monthChanges_;
    std::map<int, TMethodFormulas> formulas_;  // by method code
};

}  // namespace assetdesk
