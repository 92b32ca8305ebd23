#pragma once

#include <cstdint>

#include "assetdesk/depreciation/depreciationinput.h"

// One card's depreciation for one month, by its method, from plain values. The run, the close
// and the forecast choose one of the four routines per card by its change records:
//   CalcDepreciationPlain          no change in the period, no earlier impairment
//   CalcDepreciationWithChangesEx  changes in the period, none of kind B
//   CalcDepreciationImpaired       changes in the period, one of kind B
//   CalcDepreciationPriorImpaired  no change in the period, a kind-B change before it
// Methods: 2 straight line on the original value, 3 straight line on the remaining net value,
// 4 workload, 5 sum of the years' digits, 6 double declining balance (straight line over the
// last 24 months); every other code is a user formula of FA_ZJFF.
namespace assetdesk {

// The engine's rounding: x's digits at 18 significant digits, then half away from zero to n
// decimals. Amounts go to 2 decimals, month rates to the month-rate decimals.
double Round(double x, int n);

class TDepreciationEngine {
public:
    // `prompt` answers the exception box; without one every box is answered "ignore".
    explicit TDepreciationEngine(TDepreciationSettings settings, TExceptionPrompt prompt = {});

    TDepreciationResult CalcDepreciationPlain(const TDepreciationInput& input);
    TDepreciationResult CalcDepreciationWithChangesEx(const TDepreciationInput& input);
    // Shows message boxes instead of the exception box and leaves ExceptionAnswer alone.
    TDepreciationResult CalcDepreciationImpaired(const TDepreciationInput& input);
    TDepreciationResult CalcDepreciationPriorImpaired(const TDepreciationInput& input);

    // The operator's last answer to the exception box: 0 ask again, 1 ignore all, 2 abort; 3
    // (a forecast month's start) asks as 0 does. Set to 0 before a run's card loop; it carries
    // over from card to card, and the run stops at 2.
    std::uint8_t ExceptionAnswer = 0;

private:
    friend class TCardComputation;
    void ShowException(TDepreciationResult& result, const std::string& gddm,
                       const std::string& detail);

    TDepreciationSettings settings_;
    TExceptionPrompt prompt_;
};

}  // namespace assetdesk
