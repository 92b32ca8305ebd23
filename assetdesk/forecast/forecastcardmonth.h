#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assetdesk/depreciation/depreciationinput.h"
#include "assetdesk/forecast/forecastrow.h"

// One card's depreciation for one forecast month, from its forecast row. The forecast keeps
// rules of its own apart from the monthly engine: it ignores change records and impairment,
// counts the remaining months with the forecast month (R = 12 yjnx - yyyf + 1), keeps a card's
// stored amount month after month and caps at yz - jcz.
namespace assetdesk {

struct TForecastInputs {
    std::string month;                  // yyyymm of the forecast month
    std::optional<double> workload;     // the start month's FA_GZL workload of a method-4 card
    std::optional<std::string> rateFormula;    // FA_ZJFF yzjl of a formula method; none: no row
    std::optional<std::string> amountFormula;  // FA_ZJFF yzje
};

struct TForecastMonth {
    bool produced = false;  // false: the card gets nothing this month and nothing is written
    double rate = 0, amount = 0, accumulated = 0;
    std::vector<TEngineNotice> shown;
};

class TForecastComputation {
public:
    explicit TForecastComputation(TDepreciationSettings settings, TExceptionPrompt prompt = {});

    TForecastMonth CardMonth(const TForecastRow& row, const TForecastInputs& in);

    // 3 at a month's start; after a box, the operator's answer (0 ignore, 1 ignore all,
    // 2 abort). A box is shown only at 0 or 3.
    std::uint8_t ExceptionAnswer = 3;

private:
    void Report(TForecastMonth& out, const std::string& gddm, const std::string& detail);
    bool Method(TForecastMonth& out, const TForecastRow& row, const TForecastInputs& in,
                double ljzj, double jcz, double jczl, int R);
    double RoundR(double x) const;
    double RoundM(double x) const;

    TDepreciationSettings settings_;
    TExceptionPrompt prompt_;
};

}  // namespace assetdesk
