#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "assetdesk/depreciation/depreciationengine.h"

namespace {

using namespace assetdesk;

// A card's month-opening values with the month's other inputs; the business month is 200305.
class In {
public:
    In(int zjff, double yz, double ljzj, double jcz, double jczl, int yjnx, int yyyf) {
        v_.card = {"A1", zjff, yz, ljzj, jcz, jczl, yjnx, 0, yyyf, 0};
        v_.businessDate = "20030515";
    }
    In Prev(double zj, double zjl) const {
        return With([&](auto& v) { v.previous = {zj, zjl}; });
    }
    In Work(double total, double month, double accumulated) const {
        return With([&](auto& v) { v.workload = {total, total, month, accumulated}; });
    }
    In CardTotal(double gzzl) const {
        return With([&](auto& v) { v.workload.cardTotal = gzzl; });
    }
    In Lc(double changes) const {
        return With([&](auto& v) { v.ljzjChanges = changes; });
    }
    In Reserve(double jzzbj) const {
        return With([&](auto& v) { v.card.jzzbj = jzzbj; });
    }
    In Formulas(const char* rate, const char* amount) const {
        return With([&](auto& v) { v.formulas = {rate, amount}; });
    }
    In Changes(const char* businessMonth, const char* previousMonth, const char* sinceLast = "",
               TMonthFigures last = {}) const {
        return With([&](auto& v) { v.changes = {businessMonth, previousMonth, sinceLast, last}; });
    }
    const TDepreciationInput& Value() const { return v_; }

private:
    template <typename F>
    In With(F change) const {
        In copy = *this;
        change(copy.v_);
        return copy;
    }
    TDepreciationInput v_;
};

enum class Routine { Plain, Changes, Impaired, Prior };

struct EngineCase {
    const char* name;
    Routine routine;
    In in;
    double zjl, zj, ljzj;
    const char* shown = "";  // the boxes shown: E exception, I information, X error
    const char* text = "";   // a text the first box holds, in its line, text or detail
    int m = 6;               // month-rate decimals
    bool takeRest = false;   // the last month takes the whole rest
    const char* message = "";
};

void PrintTo(const EngineCase& c, std::ostream* os) {
    *os << c.name;
}

char KindLetter(TEngineNotice::Kind kind) {
    switch (kind) {
        case TEngineNotice::Kind::Exception:
            return 'E';
        case TEngineNotice::Kind::Information:
            return 'I';
        case TEngineNotice::Kind::Error:
            return 'X';
    }
    return '?';
}

TDepreciationResult Compute(TDepreciationEngine& engine, Routine routine,
                            const TDepreciationInput& in) {
    switch (routine) {
        case Routine::Plain:
            return engine.CalcDepreciationPlain(in);
        case Routine::Changes:
            return engine.CalcDepreciationWithChangesEx(in);
        case Routine::Impaired:
            return engine.CalcDepreciationImpaired(in);
        case Routine::Prior:
            return engine.CalcDepreciationPriorImpaired(in);
    }
    return {};
}

// Rates to 6 decimals (m) unless a case says otherwise; salvage rates to 4. Amounts and
// accumulated values are checked to the cent, rates to 1e-12, so an unrounded rate such as
// 2/120 is told apart from its rounded 0.016667.
const EngineCase Cases[] = {
    // ---- Straight line on the original value (2) ----
    // (1 - 0.04) / 120 = 0.008 at 4 decimals; 150000 × 0.008.
    {"StraightLineFresh", Routine::Plain, In(2, 150000, 0, 6000, 0.04, 10, 0), 0.008, 1200, 1200,
     "", "", 4},
    {"StraightLineStoredRate", Routine::Plain,
     In(2, 150000, 0, 6000, 0.04, 10, 0).Prev(1125, 0.0075), 0.0075, 1125, 1125, "", "", 4},
    // 1/60 = 0.016667; 12000 × 0.016667 = 200.004 → 200.00; the month's kind-L changes (200)
    // join the new accumulated depreciation: 3000 + 200 + 200.
    {"StraightLineWithMonthChanges", Routine::Plain, In(2, 12000, 3000, 0, 0, 5, 15).Lc(200),
     0.016667, 200, 3400},
    // The cap: 1/60 gives 166.67, but only 10000 - 9900 = 100 is left; rate 100 / 10000.
    {"FinalCapCutsTheAmount", Routine::Plain, In(2, 10000, 9900, 0, 0, 5, 50), 0.01, 100, 10000},

    // ---- Last month of life, beyond life ----
    // R = 1 with the option: the whole rest 10000 - 9500 - 400 = 100, rate 100/10000; the
    // month's kind-L changes do not join it.
    {"LastMonthTakesTheRest", Routine::Plain, In(2, 10000, 9500, 400, 0.04, 5, 59).Lc(50), 0.01,
     100, 9600, "", "", 6, true},
    // Without the option: 0.96/60 = 0.016 → 160, cut by the cap to 100, rate
    // 100 / 9600 = 0.0104166… → 0.010417; the cap's sum takes the changes: 9500 + 100 + 50.
    {"LastMonthWithoutOptionIsCapped", Routine::Plain, In(2, 10000, 9500, 400, 0.04, 5, 59).Lc(50),
     0.010417, 100, 9650},
    // Method 3 keeps its own rule in the last month: 0.96 / 1 and 100 / 1.
    {"LastMonthMethod3NotTheRest", Routine::Plain, In(3, 10000, 9500, 400, 0.04, 5, 59), 0.96, 100,
     9600, "", "", 6, true},
    // R = 0, previous 500 but only 300 above salvage: 300, rate 300 / 9600 = 0.03125.
    {"BeyondLifeCutToTheRest", Routine::Plain, In(2, 10000, 9300, 400, 0.04, 5, 60).Prev(500, 0.05),
     0.03125, 300, 9600},
    {"BeyondLifeWithoutPreviousAmount", Routine::Plain, In(2, 10000, 9300, 400, 0.04, 5, 62), 0, 0,
     9300},
    // The previous amount fits: taken over; the kind-L changes stay out (no cap).
    {"BeyondLifeTakesPrevious", Routine::Plain,
     In(5, 10000, 9000, 400, 0.04, 5, 61).Prev(150, 0.015).Lc(20), 0.015, 150, 9150},
    // yz = jcz: the cut divides by yz - jcz = 0; the card gets 0 and the box names the place.
    {"BeyondLifeZeroBase", Routine::Plain, In(2, 1000, 100, 1000, 1, 5, 60).Prev(50, 0.05), 0, 0,
     100, "E", "计算的(原值-净残值)为零;"},

    // ---- Straight line on the remaining net value (3) ----
    // R = 36: 0.96/36 = 0.026666… → 0.026667; 28000/36 = 777.777… → 777.78.
    {"RemainingNetFresh", Routine::Plain, In(3, 50000, 20000, 2000, 0.04, 5, 24), 0.026667, 777.78,
     20777.78},
    {"RemainingNetStoredAsIs", Routine::Plain,
     In(3, 50000, 20000, 2000, 0.04, 5, 24).Prev(777.78, 0.0266666666), 0.0266666666, 777.78,
     20777.78},

    // ---- Workload (4) ----
    // No stored rate: 85000 / (200000 - (23000 - 3000)) = 0.472222…; 3000 × 0.472222 =
    // 1416.666 → 1416.67.
    {"WorkloadFresh", Routine::Plain,
     In(4, 100000, 10000, 5000, 0.05, 10, 12).Work(200000, 3000, 23000), 0.472222, 1416.67,
     11416.67},
    {"WorkloadStoredRate", Routine::Plain,
     In(4, 100000, 10000, 5000, 0.05, 10, 12).Work(200000, 3000, 23000).Prev(1000, 0.5), 0.5, 1500,
     11500},
    {"WorkloadWithoutMonthRow", Routine::Plain,
     In(4, 100000, 10000, 5000, 0.05, 10, 12).Work(200000, 0, 20000), 0, 0, 10000},
    {"WorkloadWithoutTotal", Routine::Plain,
     In(4, 100000, 10000, 5000, 0.05, 10, 12).Work(0, 3000, 23000), 0, 0, 10000},
    // The total is used up: W - (A - w) = 20000 - 20000.
    {"WorkloadTotalUsedUp", Routine::Plain,
     In(4, 100000, 10000, 5000, 0.05, 10, 12).Work(20000, 3000, 23000), 0, 0, 10000, "E",
     "计算的累计工作量等于工作总量;"},

    // ---- Sum of the years' digits (5) ----
    // k = 0: 2 × 5 / 360 = 0.027777… → 0.027778; 57000 × 0.027778 = 1583.346 → 1583.35.
    {"SumOfYearsFirstYear", Routine::Plain, In(5, 60000, 0, 3000, 0.05, 5, 0), 0.027778, 1583.35,
     1583.35},
    // yyyf 26 → k = 2: 2 × 3 / 360 → 0.016667; 57000 × 0.016667 = 950.019 → 950.02.
    {"SumOfYearsThirdYear", Routine::Plain, In(5, 60000, 30000, 3000, 0.05, 5, 26), 0.016667,
     950.02, 30950.02},

    // ---- Double declining balance (6) ----
    // First month of a year (yyyf 12): 2/120 → 0.016667 on 80000, not rounded: 1333.36.
    {"DecliningFirstOfYear", Routine::Plain, In(6, 100000, 20000, 5000, 0.05, 10, 12), 0.016667,
     1333.36, 21333.36},
    {"DecliningMidYearTakesPrevious", Routine::Plain,
     In(6, 100000, 21333.36, 5000, 0.05, 10, 13).Prev(1333.36, 0.016667), 0.016667, 1333.36,
     22666.72},
    // The first month of a depreciation year recomputes even with a stored amount:
    // 64000 × 0.016667 = 1066.688, not rounded.
    {"DecliningNewYearRecomputes", Routine::Plain,
     In(6, 100000, 36000, 5000, 0.05, 10, 24).Prev(1333.36, 0.016667), 0.016667, 1066.688,
     37066.69},
    {"DecliningMidYearWithoutPrevious", Routine::Plain, In(6, 100000, 20000, 5000, 0.05, 10, 13),
     0.016667, 1333.36, 21333.36},
    // R = 36 at yyyf 84 is a year's first month: 40000 × 0.016667 = 666.68.
    {"DecliningThreeYearsLeft", Routine::Plain, In(6, 100000, 60000, 5000, 0.05, 10, 84), 0.016667,
     666.68, 60666.68},
    // R = 24: (25000 / 24) / 100000 = 0.0104166… → 0.010417; 100000 × 0.010417 = 1041.70.
    {"DecliningLastTwoYearsStart", Routine::Plain, In(6, 100000, 70000, 5000, 0.05, 10, 96),
     0.010417, 1041.7, 71041.7},
    {"DecliningLastYearsTakePrevious", Routine::Plain,
     In(6, 100000, 75000, 5000, 0.05, 10, 100).Prev(1041.7, 0.010417), 0.010417, 1041.7, 76041.7},
    // R = 20 without a previous amount: (15000 / 20) / 100000 = 0.0075.
    {"DecliningLastYearsFresh", Routine::Plain, In(6, 100000, 80000, 5000, 0.05, 10, 100), 0.0075,
     750, 80750},

    // ---- Formula methods ----
    // Rate 0.95/120 = 0.0079166… → 0.007917; the amount formula takes the rate formula
    // unrounded: 100000 × 0.95/120 = 791.666… → 791.67.
    {"FormulaMethod", Routine::Plain,
     In(7, 100000, 0, 5000, 0.05, 10, 0).Formulas("(1-zjxm06)/(zjxm04*12)", "zjxm13*zjxm10"),
     0.007917, 791.67, 791.67},
    {"FormulaMethodUpperCase", Routine::Plain,
     In(7, 100000, 0, 5000, 0.05, 10, 0).Formulas("(1-ZJXM06)/(ZJXM04*12)", "ZJXM13*ZJXM10"),
     0.007917, 791.67, 791.67},
    // Workload items: 50 / 1000 and (10000 - 0) × 50 / 1000.
    {"FormulaWithWorkloadItems", Routine::Plain,
     In(8, 10000, 1000, 0, 0, 5, 10)
         .Work(1000, 50, 300)
         .Formulas("zjxm01/zjxm02", "(zjxm13-zjxm07)*zjxm01/zjxm02"),
     0.05, 500, 1500},
    // No depreciation (code 1): a rate of 0 leaves the amount 0 whatever its formula says.
    {"FormulaRateZero", Routine::Plain, In(1, 10000, 1000, 0, 0, 5, 10).Formulas("0", "100"), 0, 0,
     1000},
    {"FormulaMethodWithoutRow", Routine::Plain, In(0, 10000, 1000, 0, 0, 5, 10), 0, 0, 1000, "I",
     "折旧方法:'0'不存在"},
    {"FormulaRejected", Routine::Plain,
     In(7, 10000, 1000, 0, 0, 5, 10).Formulas("0.01", "zjxm13*("), 0, 0, 1000},
    // 2.345 is 2.34500000000000020 at 18 digits → 2.35; 123.456 → 123.46; -0.005 → -0.01
    // (the caller clamps a negative amount).
    {"FormulaAmountRoundsHalfAway", Routine::Plain,
     In(7, 10000, 1000, 0, 0, 5, 10).Formulas("0.01", "2.345"), 0.01, 2.35, 1002.35},
    {"FormulaAmountToCents", Routine::Plain,
     In(7, 10000, 1000, 0, 0, 5, 10).Formulas("0.01", "123.456"), 0.01, 123.46, 1123.46},
    {"FormulaAmountNegative", Routine::Plain,
     In(7, 10000, 1000, 0, 0, 5, 10).Formulas("0.01", "-0.005"), 0.01, -0.01, 999.99},
    // yz = jcz: the cap leaves 0 and sets the rate to 1.
    {"FinalCapWithoutBase", Routine::Plain, In(7, 1000, 0, 1000, 1, 5, 10).Formulas("0.1", "10"), 1,
     0, 0},

    // ---- Invalid values ----
    {"InvalidOriginalValue", Routine::Plain, In(2, 0, 100, 0, 0, 5, 10), 0, 0, 100, "E",
     " 资产'A1' 的 原值等于零", 6, false, " 资产'A1' 的 原值等于零"},
    // The parts follow each other without separators of their own; the accumulated
    // depreciation comes back as given.
    {"InvalidSeveralValues", Routine::Plain, In(2, 0, -5, 0, -0.1, 5, 10), 0, 0, -5, "E",
     "原值等于零累计折旧小于零 、净残值率小于零", 6, false,
     " 资产'A1' 的 原值等于零累计折旧小于零 、净残值率小于零"},

    // ---- With change records ----
    // Z last month: the rate is worked out afresh (0.96/120 = 0.008 on the new 120000) while
    // the plain routine takes the stored 0.008333 over (120000 × 0.008333 = 999.96).
    {"ChangesStraightLineRecomputes", Routine::Changes,
     In(2, 120000, 10000, 4800, 0.04, 10, 30).Prev(1000, 0.008333).Changes("", "Z"), 0.008, 960,
     10960},
    {"PlainStraightLineTakesStoredRate", Routine::Plain,
     In(2, 120000, 10000, 4800, 0.04, 10, 30).Prev(1000, 0.008333).Changes("", "Z"), 0.008333,
     999.96, 10999.96},
    // The salvage rate goes to the month-rate decimals here: 0.04567 stays, so
    // 0.95433/120 = 0.00795275 → 0.007953 and 120000 × 0.007953 = 954.36. At the four
    // decimals of the plain routine it would be 0.0457, and 0.9543/120 (held as
    // 0.00795249999…) would give 0.007952.
    {"ChangesSalvageRateToMonthDecimals", Routine::Changes,
     In(2, 120000, 0, 5480.4, 0.04567, 10, 0).Changes("", "Z"), 0.007953, 954.36, 954.36},
    // Back in use (S) with no value change since the last depreciated month: its amount goes
    // on. 700.555 is 700.554999999999950 at 18 digits, so it rounds to 700.55.
    {"ChangesRemainingNetBackInUse", Routine::Changes,
     In(3, 50000, 20000, 2000, 0.04, 5, 24).Changes("S", "", "", {700.555, 0.0251}), 0.0251, 700.55,
     20700.55},
    {"ChangesRemainingNetValueChangeSince", Routine::Changes,
     In(3, 50000, 20000, 2000, 0.04, 5, 24).Changes("S", "", "C", {700.555, 0.0251}), 0.026667,
     777.78, 20777.78},
    {"ChangesRemainingNetNothingDepreciated", Routine::Changes,
     In(3, 50000, 20000, 2000, 0.04, 5, 24).Changes("S", ""), 0, 0, 20000},
    {"ChangesRemainingNetMethodChanged", Routine::Changes,
     In(3, 50000, 20000, 2000, 0.04, 5, 24).Prev(500, 0.01).Changes("SF", ""), 0.026667, 777.78,
     20777.78},
    {"ChangesRemainingNetLifeChanged", Routine::Changes,
     In(3, 50000, 20000, 2000, 0.04, 5, 24).Prev(500, 0.01).Changes("N", ""), 0.026667, 777.78,
     20777.78},
    // A department transfer (Y) does not matter to method 3: the stored figures go on.
    {"ChangesRemainingNetOtherKind", Routine::Changes,
     In(3, 50000, 20000, 2000, 0.04, 5, 24).Prev(500, 0.01).Changes("Y", "Y"), 0.01, 500, 20500},
    // Workload back in use: last month's amount whatever this month's workload.
    {"ChangesWorkloadBackInUse", Routine::Changes,
     In(4, 100000, 10000, 5000, 0.05, 10, 12)
         .Work(200000, 3000, 23000)
         .Changes("S", "", "", {1234.5, 0.4}),
     0.4, 1234.5, 11234.5},
    {"ChangesWorkloadTotalChangedLastMonth", Routine::Changes,
     In(4, 100000, 10000, 5000, 0.05, 10, 12)
         .Work(200000, 3000, 23000)
         .Prev(1000, 0.5)
         .Changes("", "G"),
     0.472222, 1416.67, 11416.67},
    // R = 30 with a life change this month: 2/120 kept with all its digits; 50000 × it =
    // 833.333… → 833.33.
    {"ChangesDecliningLifeChanged", Routine::Changes,
     In(6, 100000, 50000, 5000, 0.05, 10, 90).Prev(700, 0.016667).Changes("N", ""), 2.0 / 120,
     833.33, 50833.33},
    // R = 36 at a year's first month with only an A change last month: no yearly
    // recomputation, last month's amount goes on.
    {"ChangesDecliningNoYearlyRecompute", Routine::Changes,
     In(6, 100000, 60000, 5000, 0.05, 10, 84).Prev(700, 0.016667).Changes("", "A"), 0.016667, 700,
     60700},
    {"ChangesDecliningValueChangedLastMonth", Routine::Changes,
     In(6, 100000, 60000, 5000, 0.05, 10, 84).Prev(700, 0.016667).Changes("", "J"), 0.016667,
     666.68, 60666.68},

    // ---- Impairment booked last month ----
    // B = 100000 - 40000 - 16000 = 44000; 0.95/60 = 0.015833…; 44000 × 0.015833 = 696.652
    // → 696.65; the month's kind-L changes stay out: 40696.65.
    {"ImpairedStraightLine", Routine::Impaired,
     In(2, 100000, 40000, 5000, 0.05, 10, 60).Reserve(16000).Lc(300), 0.015833, 696.65, 40696.65},
    // Method 3: the rate to the salvage-rate decimals, 0.95/60 → 0.0158; (44000-5000)/60.
    {"ImpairedRemainingNet", Routine::Impaired,
     In(3, 100000, 40000, 5000, 0.05, 10, 60).Reserve(16000), 0.0158, 650, 40650, "", "", 6},
    // The workload total is gzzl, not the before value of this month's G change:
    // 7000 / (2000 - (600 - 100)) = 4.666666… → 4.666667; 100 × it = 466.67.
    {"ImpairedWorkloadUsesCardTotal", Routine::Impaired,
     In(4, 10000, 2000, 0, 0, 5, 10).Reserve(1000).Work(1000, 100, 600).CardTotal(2000), 4.666667,
     466.67, 2466.67},
    // Method 5 on yz - jzzbj - jcz: k = 1, 8/360 → 0.022222; 51000 × it = 1133.322.
    {"ImpairedSumOfYears", Routine::Impaired,
     In(5, 60000, 10000, 3000, 0.05, 5, 12).Reserve(6000).Lc(100), 0.022222, 1133.32, 11133.32},
    // R = 40 at yyyf 80: 2 / ((10 - 6) × 12) = 0.041666… unrounded; B = 40000 → 1666.67.
    {"ImpairedDeclining", Routine::Impaired,
     In(6, 100000, 50000, 5000, 0.05, 10, 80).Reserve(10000), 2.0 / 48, 1666.67, 51666.67},
    // The reserve takes all above salvage: B = 5000 gives 79.17, the cap brings it to 0.
    {"ImpairedNothingLeft", Routine::Impaired,
     In(2, 100000, 40000, 5000, 0.05, 10, 60).Reserve(55000), 0, 0, 40000},
    {"ImpairedInvalidShowsErrorBox", Routine::Impaired, In(2, 0, 100, 0, 0, 5, 10), 0, 0, 100, "X",
     " 资产'A1' 的 原值等于零"},
    {"ImpairedFormulaMethod", Routine::Impaired,
     In(7, 100000, 0, 5000, 0.05, 10, 0)
         .Reserve(1000)
         .Formulas("(1-zjxm06)/(zjxm04*12)", "zjxm13*zjxm10"),
     0.007917, 791.67, 791.67},

    // ---- Impairment booked before last month ----
    // The month after ImpairedStraightLine: its stored figures again, kind-L changes join.
    {"PriorImpairedTakesStored", Routine::Prior,
     In(2, 100000, 40696.65, 5000, 0.05, 10, 61).Reserve(16000).Prev(696.65, 0.015833).Lc(1),
     0.015833, 696.65, 41394.3},
    // Without a stored amount: 0.95/59 = 0.0161016… → 0.016102 on B = 43303.35:
    // 697.2745… → 697.27.
    {"PriorImpairedFresh", Routine::Prior,
     In(2, 100000, 40696.65, 5000, 0.05, 10, 61).Reserve(16000), 0.016102, 697.27, 41393.92},
    // Beyond life the previous 800 is cut to 10000 - 8000 - 400 - 1000 = 600, rate
    // 600 / 9600 = 0.0625.
    {"PriorImpairedBeyondLife", Routine::Prior,
     In(2, 10000, 8000, 400, 0.04, 5, 60).Reserve(1000).Prev(800, 0.08), 0.0625, 600, 8600},
    {"PriorImpairedLastMonth", Routine::Prior, In(2, 10000, 8500, 400, 0.04, 5, 59).Reserve(1000),
     0.01, 100, 8600, "", "", 6, true},
    // R = 24 on yz - jzzbj: (25000 / 24) / 90000 = 0.0115740… → 0.011574; × 90000.
    {"PriorImpairedDecliningLastYears", Routine::Prior,
     In(6, 100000, 60000, 5000, 0.05, 10, 96).Reserve(10000), 0.011574, 1041.66, 61041.66},
};

class EngineCases : public ::testing::TestWithParam<EngineCase> {};

TEST_P(EngineCases, ComputesRateAmountAndBoxes) {
    const EngineCase& c = GetParam();
    TDepreciationSettings settings{4, c.m, c.takeRest};
    TDepreciationEngine engine(settings);
    TDepreciationResult r = Compute(engine, c.routine, c.in.Value());
    EXPECT_NEAR(r.zjl, c.zjl, 1e-12);
    EXPECT_NEAR(r.zj, c.zj, 0.000001);
    EXPECT_NEAR(r.ljzj, c.ljzj, 0.000001);
    EXPECT_EQ(r.message, c.message);
    std::string shown;
    for (const TEngineNotice& box : r.shown) shown += KindLetter(box.kind);
    EXPECT_EQ(shown, c.shown);
    if (!r.shown.empty()) {
        const TEngineNotice& box = r.shown.front();
        EXPECT_NE((box.text + box.detail).find(c.text), std::string::npos)
            << box.text << " / " << box.detail;
    }
}

INSTANTIATE_TEST_SUITE_P(Depreciation, EngineCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

const TDepreciationInput InvalidCard = In(2, 0, 100, 0, 0, 5, 10).Value();

TEST(ExceptionBox, ShowsTitleLineAndDetail) {
    TDepreciationEngine engine({4, 6, false});
    TDepreciationResult r = engine.CalcDepreciationPlain(InvalidCard);
    ASSERT_EQ(r.shown.size(), 1u);
    EXPECT_EQ(r.shown[0].title, "折旧计算信息提示。");
    EXPECT_EQ(r.shown[0].text, "计算'A1'资产出现异常!");
    EXPECT_EQ(r.shown[0].detail, " 资产'A1' 的 原值等于零");
}

// After "ignore all" or "abort" no further box appears in the loop, while the invalid values
// are still reported in the message; "ignore" asks again next time.
TEST(ExceptionBox, AnswerCarriesOverFromCardToCard) {
    for (std::uint8_t answer : {0, 1, 2}) {
        int asked = 0;
        TDepreciationEngine engine({4, 6, false}, [&](const TEngineNotice&) {
            ++asked;
            return answer;
        });
        TDepreciationResult first = engine.CalcDepreciationPlain(InvalidCard);
        TDepreciationResult second = engine.CalcDepreciationWithChangesEx(InvalidCard);
        EXPECT_EQ(engine.ExceptionAnswer, answer);
        EXPECT_EQ(asked, answer == 0 ? 2 : 1) << int(answer);
        EXPECT_EQ(second.shown.size(), answer == 0 ? 1u : 0u);
        EXPECT_FALSE(second.message.empty());
    }
}

// A forecast month starts with 3, which asks as 0 does.
TEST(ExceptionBox, ForecastStartAsks) {
    int asked = 0;
    TDepreciationEngine engine({4, 6, false}, [&](const TEngineNotice&) {
        ++asked;
        return std::uint8_t{1};
    });
    engine.ExceptionAnswer = 3;
    engine.CalcDepreciationPriorImpaired(InvalidCard);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(engine.ExceptionAnswer, 1);
}

// The impaired routine shows message boxes only and leaves the answer as it was.
TEST(ExceptionBox, ImpairedNeverAsks) {
    int asked = 0;
    TDepreciationEngine engine({4, 6, false}, [&](const TEngineNotice&) {
        ++asked;
        return std::uint8_t{2};
    });
    TDepreciationResult r = engine.CalcDepreciationImpaired(InvalidCard);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(engine.ExceptionAnswer, 0);
    EXPECT_TRUE(r.message.empty());
}

TEST(EngineRound, HalfAwayOnEighteenDigits) {
    EXPECT_EQ(Round(2.345, 2), 2.35);
    EXPECT_EQ(Round(-0.005, 2), -0.01);
    EXPECT_EQ(Round(1.005, 2), 1.0);
    EXPECT_EQ(Round(0.95 / 60, 6), 0.015833);
}

}  // namespace
