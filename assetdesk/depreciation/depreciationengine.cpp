/*
 * Works out one card's depreciation of one month in a short-lived TCardComputation, which the
 * engine's four routines build and run once. Run checks the card's values, derives the book value
 * b_ and the remaining months r_, and lets one step fill zjl_, zj_ and acc_. A step answering
 * TNext::Cap goes on to FinalCap, which cuts an amount that would take the net value below
 * salvage; TNext::Return, a zero divisor or a failing formula ends with rate and amount 0. The
 * engine outlives the computation and carries ExceptionAnswer on, so earlier cards can decide
 * whether a later card's box appears.
 */
#include "assetdesk/depreciation/depreciationengine.h"

#include <string_view>
#include <utility>

#include "assetdesk/depreciation/formulaexpansion.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"

namespace assetdesk {

double Round(double x, int n) {
    return base::RoundHalfAway18(x, n);
}

namespace {

enum class TRoutine { Plain, WithChanges, Impaired, PriorImpaired };

// What a step does next: end the computation with what it has, or pass the final cap.
enum class TNext { Return, Cap };

// A division by zero ends the card's computation with rate and amount 0. `detail` is what the
// exception box says about the place; places without one show nothing.
struct TDivisionFailure {
    std::string detail;
};

// Without the throw a zero divisor would give infinity or NaN, which would run on through the
// rounding into the stored figures.
double Div(double dividend, double divisor, const std::string& detail = {}) {
    if (divisor == 0) throw TDivisionFailure{detail};
    return dividend / divisor;
}

// True when the two strings share at least one letter: "CS" against "SFN" matches on S, and an
// empty `kinds` matches nothing.
bool HasAny(const std::string& kinds, std::string_view of) {
    return kinds.find_first_of(of) != std::string::npos;
}

const char* const ExceptionTitle = "折旧计算信息提示。";

}  // namespace

// One computation: the card's values after the rounding of step 2 and the figures worked
// out so far.
class TCardComputation {
public:
    // Keeps references to the engine and the input, so both must outlive the object; the engine's
    // routines build it and call Run within one expression.
    TCardComputation(TDepreciationEngine& engine, const TDepreciationInput& input, TRoutine routine)
        : engine_(engine),
          in_(input),
          c_(input.card),
          routine_(routine),
          m_(engine.settings_.monthRateDecimals) {}

    TDepreciationResult Run();

private:
    bool Impairing() const {
        return routine_ == TRoutine::Impaired || routine_ == TRoutine::PriorImpaired;
    }
    std::string Place(const char* what) const { return "固定资产'" + c_.gddm + "' " + what; }
    void Report(const std::string& detail);
    bool Valid();
    TNext LastMonthOfLife();
    TNext BeyondLife();
    TNext Finish();
    TNext Add();
    void FinalCap();

    TNext MethodPlain();
    TNext MethodWithChanges();
    TNext MethodImpaired();
    TNext MethodPriorImpaired();
    TNext StraightLineRemaining(bool fresh);
    TNext Workload(bool fresh);
    TNext SumOfYearsDigits();
    TNext DecliningLastYears();
    TNext DecliningYearly();
    TNext Formula();

    TDepreciationEngine& engine_;
    const TDepreciationInput& in_;
    const TCardMonthValues& c_;
    TRoutine routine_;
    int m_;
    // Rounded copies of the card's values, set by Run once Valid has passed. The steps calculate
    // with these, while Valid and Formula read the unrounded ones in c_.
    double ljzj_ = 0, jcz_ = 0, jczl_ = 0;
    double b_ = 0;  // book value after impairment
    int r_ = 0;     // remaining months
    double zjl_ = 0, zj_ = 0, acc_ = 0;
    TDepreciationResult result_;
};

// The Impaired routine adds its notice whatever the operator answered before; the others go
// through ShowException, which drops the box after "ignore all" or "abort".
void TCardComputation::Report(const std::string& detail) {
    if (routine_ == TRoutine::Impaired)
        result_.shown.push_back({TEngineNotice::Kind::Error, "", detail, ""});
    else
        engine_.ShowException(result_, c_.gddm, detail);
}

// Tests the values as given, before any rounding. Each failed test adds its own piece, so one
// message can name several faults of a card. Outside the Impaired routine the message also goes
// into the result, even when ShowException drops the box.
bool TCardComputation::Valid() {
    if (c_.yz > 0 && c_.ljzj >= 0 && c_.jcz >= 0 && c_.jczl >= 0) return true;
    std::string message = " 资产'" + c_.gddm + "' 的 ";
    if (c_.yz <= 0) message += "原值等于零";
    if (c_.ljzj < 0) message += "累计折旧小于零";
    if (c_.jcz < 0) message += " 、净残值小于零";
    if (c_.jczl < 0) message += " 、净残值率小于零";
    Report(message);
    if (routine_ != TRoutine::Impaired) result_.message = message;
    return false;
}

// Takes the whole rest above salvage: yz 12000, ljzj 11300 and jcz 600 leave 100, a rate of 100 /
// 12000 = 0.008333 at 6 decimals. The reserve comes off here for PriorImpaired; for Impaired,
// FinalCap takes it off afterwards.
TNext TCardComputation::LastMonthOfLife() {
    zj_ = c_.yz - ljzj_ - jcz_;
    if (routine_ == TRoutine::PriorImpaired) zj_ -= c_.jzzbj;
    acc_ = ljzj_ + zj_;
    zjl_ = Round(Div(zj_, c_.yz, Place("计算的原值为零;")), m_);
    return TNext::Cap;
}

// Past its life a card goes on with last month's amount until the rest is used up; with no such
// amount it gets 0. With yz 12000, ljzj 11350, jcz 600 and 100 last month, the sum 12050 is over
// yz, so the amount falls to 50 and the rate to 50 / 11400 = 0.004386.
TNext TCardComputation::BeyondLife() {
    if (in_.previous.zj == 0) return TNext::Return;
    zjl_ = in_.previous.zjl;
    zj_ = in_.previous.zj;
    double reserve = routine_ == TRoutine::PriorImpaired ? c_.jzzbj : 0;
    if (ljzj_ + zj_ + jcz_ + reserve > c_.yz) {
        zj_ = Round(c_.yz - ljzj_ - jcz_ - reserve, 2);
        zjl_ = Div(zj_, c_.yz - jcz_, Place("计算的(原值-净残值)为零;"));
    }
    acc_ = ljzj_ + zj_;
    zjl_ = Round(zjl_, m_);
    zj_ = Round(zj_, 2);
    acc_ = Round(acc_, 2);
    return TNext::Cap;
}

// The new accumulated depreciation with the month's accumulated-depreciation changes.
TNext TCardComputation::Finish() {
    acc_ = Round(ljzj_ + zj_ + in_.ljzjChanges, 2);
    return TNext::Cap;
}

// The same without them: the month that re-bases an impaired card.
TNext TCardComputation::Add() {
    acc_ = Round(ljzj_ + zj_, 2);
    return TNext::Cap;
}

// Leaves the figures alone while accumulated depreciation, salvage, amount and, after an
// impairment, the reserve fit into yz. With yz 10000, ljzj 9400, jcz 500 and an amount of 150 the
// sum is 10050, so the amount becomes 100 and the rate 100 / 9500 = 0.010526.
void TCardComputation::FinalCap() {
    if (!Impairing()) {
        if (ljzj_ + jcz_ + zj_ <= c_.yz) return;
        zj_ = Round(c_.yz - ljzj_ - jcz_, 2);
        // Salvage equal to the original value leaves no base to divide by, so the rate is fixed at
        // 1 here, and at 0 in the impaired branch below.
        zjl_ = c_.yz == jcz_ ? 1 : Round(zj_ / (c_.yz - jcz_), m_);
    } else {
        if (ljzj_ + jcz_ + zj_ + c_.jzzbj <= c_.yz) return;
        double rest = c_.yz - ljzj_ - jcz_ - c_.jzzbj;
        // When the reserve and the salvage already use up the net value the rest is negative, and
        // the card gets 0 instead.
        zj_ = Round(rest < 0 ? 0 : rest, 2);
        double base = c_.yz - c_.jzzbj - jcz_;
        zjl_ = base == 0 ? 0 : Round(zj_ / base, m_);
    }
    acc_ = Round(ljzj_ + zj_ + in_.ljzjChanges, 2);
}

// Repeats last month's figures unless `fresh`; then the rest above salvage is spread over the
// remaining months: yz 12000, ljzj 2000, jcz 400 and 48 months give 9600 / 48 = 200. The rate, (1
// - jczl) / r_, is worked out beside the amount and is not a factor of it. Run sends r_ below 1 to
// BeyondLife, so r_ is at least 1 here.
TNext TCardComputation::StraightLineRemaining(bool fresh) {
    if (!fresh) {
        zjl_ = in_.previous.zjl;
        zj_ = in_.previous.zj;
        return Finish();
    }
    double base = routine_ == TRoutine::PriorImpaired ? b_ : c_.yz - ljzj_;
    std::string detail = Place("计算的可使用月份为零;");
    zjl_ = Round(Div(1 - jczl_, r_, detail), m_);
    zj_ = Round(Div(base - jcz_, r_, detail), 2);
    return Finish();
}

// A month without work, or a card without a total, gets no depreciation. Otherwise the amount is
// the month's work times a rate per unit, which is kept from last month unless `fresh` is set or
// that rate is 0.
TNext TCardComputation::Workload(bool fresh) {
    const TCardWorkload& w = in_.workload;
    if (w.total == 0 || w.month == 0) return TNext::Return;
    if (!fresh) {
        zjl_ = in_.previous.zjl;
        zj_ = Round(w.month * zjl_, 2);
        fresh = zjl_ == 0;
    }
    if (fresh) {
        double base = routine_ == TRoutine::PriorImpaired ? b_ : c_.yz - ljzj_;
        // The accumulated workload already includes this month's, so the month is taken out again
        // to find the units left at its start. Total 100000, accumulated 41000 and month 1000
        // leave 60000 units; a base less salvage of 28000 gives the rate 0.466667 and the amount
        // 466.67.
        zjl_ = Round(Div(base - jcz_, w.total - (w.accumulated - w.month),
                         Place("计算的累计工作量等于工作总量;")),
                     m_);
        zj_ = Round(w.month * zjl_, 2);
    }
    return Finish();
}

TNext TCardComputation::SumOfYearsDigits() {
    // Whole years depreciated: integer division keeps the rate level for twelve months. With a
    // life of 5 years and 14 months depreciated k is 1, and the rate is 2 * 4 / (12 * 5 * 6) =
    // 0.022222.
    int k = c_.yyyf / 12;
    zjl_ = Round(Div(2.0 * (c_.yjnx - k), 12.0 * c_.yjnx * (c_.yjnx + 1)), m_);
    double base = c_.yz - jcz_ - (Impairing() ? c_.jzzbj : 0);
    zj_ = Round(base * zjl_, 2);
    return routine_ == TRoutine::Impaired ? Add() : Finish();
}

// Double declining balance with 24 months or fewer left: the rest above salvage spread evenly.
TNext TCardComputation::DecliningLastYears() {
    // The first month of the even spread must be worked out afresh, because the month before still
    // holds a declining-balance amount. Later months repeat the stored figures. With yz 10000,
    // ljzj 7000 and jcz 600 the rest of 2400 gives 100 a month, a rate of 0.01 on yz.
    if (r_ == 24) {
        if (routine_ == TRoutine::Plain || routine_ == TRoutine::WithChanges) {
            zjl_ = Round(Div(c_.yz - ljzj_ - jcz_, 24) / c_.yz, m_);
            zj_ = c_.yz * zjl_;
        } else {
            double base = routine_ == TRoutine::PriorImpaired ? c_.yz - c_.jzzbj : c_.yz;
            zjl_ = Round(Div((b_ - jcz_) / 24, base), m_);
            zj_ = base * zjl_;
        }
    } else if (in_.previous.zj > 0.0001) {
        zjl_ = Round(in_.previous.zjl, m_);
        zj_ = in_.previous.zj;
    } else {
        // No amount stored last month: the rest is spread over the months still left, not over 24.
        zjl_ = Round(Div(Div(c_.yz - ljzj_ - jcz_, r_), c_.yz), m_);
        zj_ = c_.yz * zjl_;
    }
    return Finish();
}

// Double declining balance above 24 months left: 2 / life of the net value at the start of
// each depreciation year, the same amount through the year.
TNext TCardComputation::DecliningYearly() {
    // A new depreciation year starts at each multiple of 12 depreciated months. For a life of 5
    // years the rate is 2 / 60 = 0.033333, so a net value of 10000 gives 333.33, which the
    // following months repeat although the net value falls.
    bool firstOfYear = c_.yyyf % 12 == 0;
    if (!firstOfYear && in_.previous.zj > 0.0001) {
        zjl_ = Round(in_.previous.zjl, m_);
        zj_ = in_.previous.zj;
    } else {
        zjl_ = Round(Div(2, c_.yjnx * 12), m_);
        zj_ = (routine_ == TRoutine::PriorImpaired ? b_ : c_.yz - ljzj_) * zjl_;
    }
    return Finish();
}

TNext TCardComputation::Formula() {
    const TCardWorkload& w = in_.workload;
    // This notice goes straight into the result and not through Report, so an earlier "ignore all"
    // does not hide it. The card then ends with rate and amount 0.
    if (!in_.formulas.rate || base::Trim(*in_.formulas.rate).empty()) {
        result_.shown.push_back({TEngineNotice::Kind::Information, "",
                                 "折旧方法:'" + base::IntToStr(c_.zjff) + "'不存在", ""});
        return TNext::Return;
    }
    // The items take the values as the caller gave them, not as rounded above.
    TFormulaItems items{c_.yz,         c_.ljzj, c_.jcz,  c_.jczl, w.total,
                        w.accumulated, w.month, c_.yjnx, c_.yynx, c_.yyyf};
    std::string rate = ExpandDepreciationFormula(*in_.formulas.rate, in_.formulas.rate, items);
    std::string amount = ExpandDepreciationFormula(in_.formulas.amount, in_.formulas.rate, items);
    zjl_ = Round(EvaluateExpandedFormula(rate), m_);
    // A rate of zero or less ends the card before its amount formula is evaluated.
    if (zjl_ <= 0) {
        zjl_ = 0;
        return TNext::Return;
    }
    zj_ = Round(EvaluateExpandedFormula(amount), 2);
    return Finish();
}

// Also serves the PriorImpaired routine for the codes other than 2; the shared steps then pick
// their base by routine_.
TNext TCardComputation::MethodPlain() {
    const TMonthFigures& p = in_.previous;
    switch (c_.zjff) {
        case 2:
            // Keeps the stored rate once there is a stored amount, but works the amount out from
            // yz again. A salvage rate of 0.05 over 10 years gives 0.95 / 120 = 0.007917, on 12000
            // an amount of 95.00.
            zjl_ = p.zj != 0 ? Round(p.zjl, m_) : Round(Div(1 - jczl_, c_.yjnx * 12), m_);
            zj_ = Round(c_.yz * zjl_, 2);
            return Finish();
        case 3:
            return StraightLineRemaining(p.zj == 0);
        case 4:
            return Workload(false);
        case 5:
            return SumOfYearsDigits();
        case 6:
            return r_ <= 24 ? DecliningLastYears() : DecliningYearly();
        default:
            return Formula();
    }
}

// Methods 2, 3, 4 and 6 compute afresh when a change that matters to them lies in the period.
TNext TCardComputation::MethodWithChanges() {
    const TCardChanges& ch = in_.changes;
    switch (c_.zjff) {
        case 2:
            zjl_ = Round(Div(1 - jczl_, c_.yjnx * 12), m_);
            zj_ = Round(c_.yz * zjl_, 2);
            return Finish();
        case 3:
        case 4: {
            bool workload = c_.zjff == 4;
            // Workload makes the same test, but the branch for a card back in use returns without
            // calling it; untested, a month without work would repeat an old amount.
            if (workload && (in_.workload.total == 0 || in_.workload.month == 0))
                return TNext::Return;
            std::string_view statusKinds = workload ? "SF" : "SFN";
            std::string_view valueKinds = workload ? "ZJACLNG" : "ZJACLN";
            bool fresh;
            // Status kinds of the month computed come first, and the month before is looked at
            // when there are none. For method 3, "S" alone with no value kinds since the last
            // depreciated month repeats that month's figures; "S" with a C in between, or an F or
            // N in the month, computes afresh.
            if (HasAny(ch.businessMonth, statusKinds)) {
                fresh = HasAny(ch.businessMonth, workload ? "F" : "FN");
                if (!fresh && !HasAny(ch.sinceLastDepreciated, valueKinds)) {
                    // Back in use without value changes: the last depreciated month goes on.
                    zjl_ = ch.lastDepreciated.zjl;
                    zj_ = workload ? ch.lastDepreciated.zj : Round(ch.lastDepreciated.zj, 2);
                    return Finish();
                }
                fresh = true;
            } else {
                fresh = HasAny(ch.previousMonth, workload ? "ZJCAGL" : "ZJCAL");
            }
            if (workload) return Workload(fresh);
            return StraightLineRemaining(fresh || in_.previous.zj == 0);
        }
        case 5:
            return SumOfYearsDigits();
        case 6:
            if (r_ <= 24) return DecliningLastYears();
            // A Z, J or L change in the month before sets the amount anew on the present net
            // value, ahead of the stored figures that would otherwise be repeated.
            if (HasAny(ch.previousMonth, "ZJL")) {
                zjl_ = Round(Div(2, c_.yjnx * 12), m_);
                zj_ = Round((c_.yz - ljzj_) * zjl_, 2);
            } else if (HasAny(ch.businessMonth, "N")) {
                zjl_ = Div(2, c_.yjnx * 12);
                zj_ = Round((c_.yz - ljzj_) * zjl_, 2);
            } else if (in_.previous.zj > 0.0001) {
                zjl_ = Round(in_.previous.zjl, m_);
                zj_ = in_.previous.zj;
            } else {
                zjl_ = Round(Div(2, c_.yjnx * 12), m_);
                zj_ = (c_.yz - ljzj_) * zjl_;
            }
            return Finish();
        default:
            return Formula();
    }
}

// The month after an impairment: the rate worked out afresh on the impaired book value over
// the remaining life.
TNext TCardComputation::MethodImpaired() {
    const TCardWorkload& w = in_.workload;
    switch (c_.zjff) {
        // Spreads over the remaining months, not the whole life: b_ 6000, a salvage rate of 0.05
        // and 40 months give the rate 0.02375 and the amount 142.50. A book value of zero or less
        // gives 0.
        case 2:
            zjl_ = Round(Div(1 - jczl_, r_), m_);
            zj_ = b_ > 0 ? Round(b_ * zjl_, 2) : 0;
            return Add();
        case 3:
            zjl_ = Round(Div(1 - jczl_, r_), engine_.settings_.rateDecimals);
            zj_ = b_ - jcz_ > 0 ? Round((b_ - jcz_) / r_, 2) : 0;
            return Add();
        case 4:
            if (w.cardTotal == 0 || w.month == 0) return TNext::Return;
            zjl_ = Round(Div(b_ - jcz_, w.cardTotal - (w.accumulated - w.month),
                             Place("计算的累计工作量等于工作总量;")),
                         m_);
            zj_ = Round(w.month * zjl_, 2);
            return Add();
        case 5:
            return SumOfYearsDigits();
        case 6:
            if (r_ <= 24) return DecliningLastYears();
            // Takes the life still left in whole years: 5 years with 18 months depreciated count
            // as 4, so the rate is 2 / 48, and a book value of 4800 gives 200.
            zjl_ = Div(2, (c_.yjnx - c_.yyyf / 12) * 12);
            zj_ = Round(b_ * zjl_, 2);
            return Add();
        default:
            return Formula();
    }
}

// The months after that: the plain rules with the reserve taken off the bases, which the
// shared steps take from the routine; only method 2 differs in its steps.
TNext TCardComputation::MethodPriorImpaired() {
    if (c_.zjff != 2) return MethodPlain();
    const TMonthFigures& p = in_.previous;
    // The stored amount is repeated and not multiplied out again, because b_ shrinks with every
    // month's depreciation and the amount would shrink with it.
    if (p.zj != 0) {
        zjl_ = Round(p.zjl, m_);
        zj_ = Round(p.zj, 2);
    } else {
        zjl_ = Round(Div(1 - jczl_, r_), m_);
        zj_ = Round(b_ * zjl_, 2);
    }
    return Finish();
}

// Runs once per object, as the result is moved out of it. The input's accumulated depreciation is
// put into the result first, so a card that fails Valid still returns it unchanged.
TDepreciationResult TCardComputation::Run() {
    const TDepreciationSettings& s = engine_.settings_;
    result_.ljzj = c_.ljzj;
    if (!Valid()) return std::move(result_);

    ljzj_ = Round(c_.ljzj, 2);
    jcz_ = Round(c_.jcz, 2);
    bool rateToMonthDecimals = routine_ == TRoutine::WithChanges || routine_ == TRoutine::Impaired;
    jczl_ = Round(c_.jczl, rateToMonthDecimals ? m_ : s.rateDecimals);
    // Needs jzzbj as well as ljzj: both lower the book value that the impaired routines
    // depreciate.
    b_ = c_.yz - (routine_ == TRoutine::Impaired ? c_.ljzj : ljzj_) - c_.jzzbj;
    r_ = c_.yjnx * 12 - c_.yyyf;
    acc_ = ljzj_;
    result_.ljzj = ljzj_;

    try {
        TNext next;
        // The order matters: the last month and the time beyond life are settled before any
        // method, so the method steps can divide by r_. A life of 10 years with 119 months
        // depreciated gives r_ 1. Method 3 keeps to its own steps even then.
        if (r_ == 1 && c_.zjff != 3 && s.takeRestAtLastMonth)
            next = LastMonthOfLife();
        else if (r_ < 1)
            next = BeyondLife();
        else if (routine_ == TRoutine::Plain)
            next = MethodPlain();
        else if (routine_ == TRoutine::WithChanges)
            next = MethodWithChanges();
        else if (routine_ == TRoutine::Impaired)
            next = MethodImpaired();
        else
            next = MethodPriorImpaired();
        if (next == TNext::Return) {
            result_.zjl = 0;
            result_.zj = 0;
            return std::move(result_);
        }
        FinalCap();
    } catch (const TDivisionFailure& failure) {
        if (!failure.detail.empty()) Report(failure.detail);
        return std::move(result_);
    } catch (const std::exception&) {
        // A formula the evaluator rejects, or a fault of its arithmetic: the card gets 0.
        return std::move(result_);
    }
    // The worked figures reach the result here and nowhere earlier, so the exits above leave rate
    // and amount at 0 and the accumulated depreciation as it was.
    result_.zjl = zjl_;
    result_.zj = zj_;
    result_.ljzj = acc_;
    return std::move(result_);
}

TDepreciationEngine::TDepreciationEngine(TDepreciationSettings settings, TExceptionPrompt prompt)
    : settings_(settings), prompt_(std::move(prompt)) {}

// Asks at 0 and 3 alone; after 1 or 2 later boxes are neither shown nor recorded until the caller
// resets ExceptionAnswer. With no prompt the answer stays 0, so every box is recorded in the
// result.
void TDepreciationEngine::ShowException(TDepreciationResult& result, const std::string& gddm,
                                        const std::string& detail) {
    if (ExceptionAnswer != 0 && ExceptionAnswer != 3) return;
    TEngineNotice box{TEngineNotice::Kind::Exception, ExceptionTitle,
                      "计算'" + gddm + "'资产出现异常!", detail};
    result.shown.push_back(box);
    ExceptionAnswer = prompt_ ? prompt_(box) : 0;
}

TDepreciationResult TDepreciationEngine::CalcDepreciationPlain(const TDepreciationInput& input) {
    return TCardComputation(*this, input, TRoutine::Plain).Run();
}

TDepreciationResult TDepreciationEngine::CalcDepreciationWithChangesEx(
    const TDepreciationInput& input) {
    return TCardComputation(*this, input, TRoutine::WithChanges).Run();
}

TDepreciationResult TDepreciationEngine::CalcDepreciationImpaired(const TDepreciationInput& input) {
    return TCardComputation(*this, input, TRoutine::Impaired).Run();
}

TDepreciationResult TDepreciationEngine::CalcDepreciationPriorImpaired(
    const TDepreciationInput& input) {
    return TCardComputation(*this, input, TRoutine::PriorImpaired).Run();
}

}  // namespace assetdesk
