#pragma once

#include <map>
#include <string>
#include <vector>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/depreciation/carddepreciationchanges.h"
#include "assetdesk/depreciation/depreciationinput.h"

// Reads what the engine needs of many cards at once: the same inputs TDepreciationInputReader
// gathers card by card, in three selects for a whole batch of cards and three for the whole
// pass.
namespace assetdesk {

class TBatchInputReader {
public:
    explicit TBatchInputReader(TCardContext context);

    // The company's method formulas, the month's audited accumulated-depreciation changes and
    // the cards' numbers and workload totals, once before the batches. Failures pass on as
    // base::EDatabaseError.
    void LoadPassValues();

    struct TCardInputs {
        TDepreciationInput input;
        // Whether the card has a FA_ZJFP row of the business year (the save inserts one
        // when not).
        bool yearRowExists = false;
        long long kpbh = 0;  // the card's number
    };
    // The inputs of the cards in their order. Failures pass on as base::EDatabaseError.
    std::vector<TCardInputs> Read(const std::vector<TCardMonthValues>& cards) const;

private:
    TCardContext c_;
    TCardDepreciationChanges monthChanges_;
    std::map<int, TMethodFormulas> formulas_;            // by method code
    struct TStoredCard {
        long long kpbh = 0;
        double gzzl = 0, ljgzl = 0;
    };
    std::map<std::string, TStoredCard> stored_;          // by asset code
};

}  // namespace assetdesk
