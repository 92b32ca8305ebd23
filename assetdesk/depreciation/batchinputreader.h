#pragma once

#include <map>
#include <string>
#include <vector>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/depreciation/carddepreciationchanges.h"
#include "assetdesk/depreciation/depreciationinput.h"

// Reads what the engine needs of many cards at once: the same inputs TDepreciationInputReader
// gathers card by card, in two selects for a whole batch of cards and two for the whole pass,
// none of them over all the company's cards; the cards' numbers, their stored workload figures
// and the month's workload come with the month-opening rows.
namespace assetdesk {

class TBatchInputReader {
public:
    explicit TBatchInputReader(TCardContext context);

    // The company's method formulas and the month's audited accumulated-depreciation changes,
    // once before the batches. Failures pass on as base::EDatabaseError.
    void LoadPassValues();

    // What the month-opening rows give of a card beside its month values: its number, its
    // workload total and accumulated workload as the card holds them (not as the month
    // began), and its workload of the month (their ygzl, FA_GZL's of the month).
    struct TCardRowValues {
        long long kpbh = 0;
        double gzzl = 0, ljgzl = 0;
        double ygzl = 0;
    };

    struct TCardInputs {
        TDepreciationInput input;
        // Whether the card has a FA_ZJFP row of the business year (the save inserts one
        // when not).
        bool yearRowExists = false;
        long long kpbh = 0;  // the card's number
    };
    // The inputs of the cards, given in the order of their codes as the month-opening rows
    // come, in their order; `rowValues` holds what those rows give of each card beside its
    // month values, one for each card. Failures pass on as base::EDatabaseError.
    std::vector<TCardInputs> Read(const std::vector<TCardMonthValues>& cards,
                                  const std::vector<TCardRowValues>& rowValues) const;

private:
    TCardContext c_;
    TCardDepreciationChanges monthChanges_;
    std::map<int, TMethodFormulas> formulas_;  // by method code
};

}  // namespace assetdesk
