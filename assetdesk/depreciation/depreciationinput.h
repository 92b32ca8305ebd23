#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The plain values one card's depreciation of one month is computed from, and what the
// computation gives back. The run and the close read them for each card (month-opening row,
// stored depreciation, workload, change records, method formulas) and hand them to
// TDepreciationEngine; the engine itself reads and writes nothing.
namespace assetdesk {

// The card as it stood at the opening of the month computed.
struct TCardMonthValues {
    std::string gddm;
    int zjff = 0;      // method code
    double yz = 0;     // original value
    double ljzj = 0;   // accumulated depreciation
    double jcz = 0;    // salvage value
    double jczl = 0;   // salvage rate, a fraction
    int yjnx = 0;      // life in years
    int yynx = 0;      // months in use
    int yyyf = 0;      // months already depreciated
    double jzzbj = 0;  // impairment reserve; a NULL reserve is 0
};

// One month's stored amount and rate of a card (zjMM and zjlMM of its FA_ZJFP row); a month
// without a row is 0 and 0.
struct TMonthFigures {
    double zj = 0;
    double zjl = 0;
};

struct TCardWorkload {
    // The total for this month: the before value of the card's earliest audited kind-G change
    // dated in the month, else gzzl.
    double total = 0;
    double cardTotal = 0;    // gzzl as stored on the card
    double month = 0;        // the month's workload (gzlMM of FA_GZL), 0 without a row
    double accumulated = 0;  // ljgzl as stored on the card, the month's workload included
};

// The two formulas of the card's method in FA_ZJFF (yzjl the rate, yzje the amount); no value
// when the method has no row.
struct TMethodFormulas {
    std::optional<std::string> rate;
    std::string amount;
};

// The kinds (bdlx letters) of the card's audited change records in the periods the engine
// distinguishes, and its last depreciated month.
struct TCardChanges {
    std::string businessMonth;  // dated in the month computed
    std::string previousMonth;  // dated in the month before it
    // Dated after the last depreciated month and before the month computed.
    std::string sinceLastDepreciated;
    TMonthFigures lastDepreciated;  // that month's stored amount and rate
};

struct TDepreciationInput {
    TCardMonthValues card;
    std::string businessDate;  // yyyymmdd
    TMonthFigures previous;    // the stored figures of the month before
    TCardWorkload workload;
    double ljzjChanges = 0;  // sum of after - before of the month's audited kind-L changes
    TMethodFormulas formulas;
    TCardChanges changes;
};

// The account set's settings the engine reads.
struct TDepreciationSettings {
    int rateDecimals = 4;              // zjlDec: salvage and other rates
    int monthRateDecimals = 6;         // yzjldec: month rates
    bool takeRestAtLastMonth = false;  // TZZJ '1': the last month takes the whole rest
};

// A box the computation shows.
struct TEngineNotice {
    enum class Kind { Exception, Information, Error };
    Kind kind = Kind::Exception;
    std::string title;   // the exception box's caption
    std::string text;    // its line, or the message box's text
    std::string detail;  // the exception box's detail text
};

struct TDepreciationResult {
    double zjl = 0;   // month rate; per unit of workload for the workload method
    double zj = 0;    // month amount; callers clamp a negative one to 0
    double ljzj = 0;  // accumulated depreciation at the month's end
    // Non-empty only for a card whose values are invalid; the run lists these at its end.
    std::string message;
    std::vector<TEngineNotice> shown;
};

// The operator's answer to the exception box: 0 ignore, 1 ignore all, 2 abort.
using TExceptionPrompt = std::function<std::uint8_t(const TEngineNotice& box)>;

}  // namespace assetdesk
