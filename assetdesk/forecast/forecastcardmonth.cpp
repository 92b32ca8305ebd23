/*
 * Works out one card's depreciation for one month without changing the row; the caller decides
 * whether to store the result. CardMonth refuses negative figures, then chooses by R, the count of
 * remaining months, between taking the rest, keeping the stored amount and asking Method for the
 * rule of zjff. A common last step caps the result at yz - jcz. The state kept between cards is
 * ExceptionAnswer, which Report reads and sets and the caller must put back to 3 for each month.
 */
#include "assetdesk/forecast/forecastcardmonth.h"

#include <cmath>

#include "assetdesk/depreciation/depreciationengine.h"
#include "assetdesk/depreciation/formulaexpansion.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

constexpr const char* ForecastExceptionTitle = "折旧计算信息提示。";

double Round2(double x) { return Round(x, 2); }

std::string Because(const std::string& gddm, const std::string& what) {
    return "固定资产'" + gddm + "' " + what;
}

}  // namespace

TForecastComputation::TForecastComputation(TDepreciationSettings settings, TExceptionPrompt prompt)
    : settings_(settings), prompt_(std::move(prompt)) {}

double TForecastComputation::RoundR(double x) const { return Round(x, settings_.rateDecimals); }
double TForecastComputation::RoundM(double x) const {
    return Round(x, settings_.monthRateDecimals);
}

void TForecastComputation::Report(TForecastMonth& out, const std::string& gddm,
                                  const std::string& detail) {
    // After ignore all or abort, further exceptions are neither recorded nor prompted. Without a
    // prompt the answer becomes 0, so later boxes are still recorded.
    if (ExceptionAnswer != 0 && ExceptionAnswer != 3) return;
    TEngineNotice box{TEngineNotice::Kind::Exception, ForecastExceptionTitle,
                      "计算'" + gddm + "'资产出现异常!", detail};
    out.shown.push_back(box);
    ExceptionAnswer = prompt_ ? prompt_(box) : 0;
}

TForecastMonth TForecastComputation::CardMonth(const TForecastRow& row, const TForecastInputs& in) {
    TForecastMonth out;
    if (row.yz < 0 || row.ljzj < 0 || row.jcz < 0 || row.jczl < 0) {
        std::string list;
        if (row.yz < 0) list += "原值";
        if (row.ljzj < 0) list += "累计折旧";
        if (row.jcz < 0) list += " 、净残值";
        if (row.jczl < 0) list += " 、净残值率";
        Report(out, row.gddm, " 资产'" + row.gddm + "' 的 " + list + "小于零;");
        return out;
    }
    const double ljzj = Round2(row.ljzj);
    const double jcz = Round2(row.jcz);
    const double jczl = RoundR(row.jczl);
    const double yz = row.yz;
    // With yjnx 5 and yyyf 57, R is 60 - 57 + 1 = 4; it is 1 when yyyf reaches 12 yjnx and lower
    // beyond that.
    const int R = 12 * row.yjnx - row.yyyf + 1;

    // Takes all that is left at once: yz 10000, ljzj 9400 and jcz 500 give 100. Accumulated then
    // meets yz - jcz, so the closing step runs too and restates the rate as 100 / 9500.
    if (R == 1 && row.zjff != 3 && settings_.takeRestAtLastMonth) {
        out.amount = yz - ljzj - jcz;
        out.accumulated = ljzj + out.amount;
        if (yz == 0)
            Report(out, row.gddm, Because(row.gddm, "计算的原值为零;"));
        else
            out.rate = RoundR(out.amount / yz);
    } else if (R < 1) {
        // With R below 1 a card goes on with its stored figures whatever its method, trimmed to
        // the rest; a stored amount of zero means nothing this month.
        out.amount = row.yzje;
        out.rate = row.yzjl;
        if (out.amount == 0) return out;
        if (ljzj + out.amount + jcz > yz) {
            out.amount = Round2(yz - ljzj - jcz);
            if (yz - jcz == 0)
                Report(out, row.gddm, Because(row.gddm, "计算的(原值-净残值)为零;"));
            else
                out.rate = out.amount / (yz - jcz);
        }
        out.accumulated = Round2(ljzj + out.amount);
        out.rate = RoundR(out.rate);
        out.amount = Round2(out.amount);
    } else if (!Method(out, row, in, ljzj, jcz, jczl, R)) {
        return TForecastMonth{false, 0, 0, 0, std::move(out.shown)};
    }

    // Takes the exact rest when the month would pass yz - jcz or stop less than 1 short of it.
    // With yz 10000, jcz 500, ljzj 9300 and amount 199.50 the sum is 9999.50, so the amount
    // becomes 200 and accumulated 9500.
    if (out.accumulated + jcz > yz || std::fabs(out.accumulated + jcz - yz) < 1) {
        out.amount = Round2(yz - ljzj - jcz);
        out.rate = yz - jcz == 0 ? 0 : RoundR(out.amount / (yz - jcz));
        out.accumulated = Round2(ljzj + out.amount);
    }
    out.produced = true;
    return out;
}

// The method's own month; false when the card gets nothing.
bool TForecastComputation::Method(TForecastMonth& out, const TForecastRow& row,
                                  const TForecastInputs& in, double ljzj, double jcz, double jczl,
                                  int R) {
    const double yz = row.yz;
    switch (row.zjff) {
    case 2:
        out.amount = row.yzje;
        out.rate = row.yzjl;
        // A stored amount is kept; only zero leads to a calculation. With four rate decimals, yz
        // 12000, jczl 0.05 and yjnx 5 give 0.95 / 60 = 0.0158 and 189.60.
        if (out.amount == 0) {
            if (row.yjnx == 0) {
                Report(out, row.gddm, Because(row.gddm, "计算的可使用月份为零;"));
            } else {
                out.rate = RoundR((1 - jczl) / (12.0 * row.yjnx));
                out.amount = Round2(yz * out.rate);
            }
        }
        break;
    case 3:
        out.amount = row.yzje;
        out.rate = row.yzjl;
        if (out.amount == 0) {
            // R is at least 1 here, since CardMonth handles lower values itself. A rest of 8400
            // over R 42 gives 200.
            out.rate = RoundR((1 - jczl) / R);
            out.amount = Round2((yz - ljzj - jcz) / R);
        }
        break;
    case 4: {
        const double W = row.gzzl;
        const double w = in.workload.value_or(0);
        // Takes the month's workload back out of the running total. A rest of 75000 over W 300000
        // less L0 50000 gives 0.3 a unit, and w 2000 gives 600.
        const double L0 = row.ljgzl - w;
        if (W == 0 || w == 0) return false;
        out.rate = row.yzjl;
        if (out.rate == 0) {
            if (W - L0 == 0)
                Report(out, row.gddm, Because(row.gddm, "计算的累计工作量等于工作总量;"));
            else
                out.rate = RoundR((yz - ljzj - jcz) / (W - L0));
        }
        out.amount = Round2(w * out.rate);
        break;
    }
    case 5: {
        if (row.yjnx == 0) {
            Report(out, row.gddm, Because(row.gddm, "计算的可使用月份为零;"));
            return false;
        }
        // Integer division counts whole years: yyyf 14 gives k 1, and with yjnx 5 the rate is 8 /
        // 360, a twelfth of 4/15.
        const int k = row.yyyf / 12;
        out.rate = RoundM(2.0 * (row.yjnx - k) / (12.0 * row.yjnx * (row.yjnx + 1)));
        out.amount = Round2((yz - jcz) * out.rate);
        break;
    }
    case 6: {
        const int F = 12 * row.yjnx - row.yyyf + (base::Trim(row.zjfs).empty() ? 0 : 1);
        // Above 24 a new amount is based on yz - ljzj, without taking off jcz. At 24 the rest is
        // spread evenly and replaces the stored amount, which is then kept below 24 while a rate
        // is stored. yjnx 5, yyyf 36 and a blank zjfs give F 24; a rest of 2000 gives 83.33.
        if (F > 24) {
            if (row.yzje <= 0.00001) {
                out.rate = RoundM(2.0 / (12.0 * row.yjnx));
                out.amount = (yz - ljzj) * out.rate;
            } else {
                out.amount = row.yzje;
                out.rate = RoundR(row.yzjl);
            }
            out.amount = Round2(out.amount);
        } else if (F == 24) {
            out.amount = (yz - ljzj - jcz) / 24;
            if (yz == 0)
                Report(out, row.gddm, Because(row.gddm, "计算的月折旧率零;"));
            else
                out.rate = RoundR(out.amount / yz);
            out.amount = Round2(out.amount);
        } else if (row.yzjl <= 0.000001) {
            if (F <= 0) {
                // The last month without a stored rate leaves no month to spread the rest over.
                Report(out, row.gddm, Because(row.gddm, "计算的剩余月份为零;"));
                return false;
            }
            out.amount = (yz - ljzj - jcz) / F;
            out.rate = yz == 0 ? 0 : out.amount / yz;
        } else {
            out.amount = row.yzje;
            out.rate = row.yzjl;
        }
        break;
    }
    default: {
        const std::string code = std::to_string(row.zjff);
        if (!in.rateFormula || base::Trim(*in.rateFormula).empty()) {
            out.shown.push_back({TEngineNotice::Kind::Information, "",
                                 "折旧方法:'" + code + "'不存在", ""});
            return false;
        }
        TFormulaItems items{yz, ljzj, jcz, jczl, 0, 0, 0, row.yjnx, row.yynx, row.yyyf};
        out.rate = RoundR(EvaluateExpandedFormula(
            ExpandDepreciationFormula(*in.rateFormula, in.rateFormula, items)));
        // A rate of zero or less ends here, before the amount formula is evaluated. An exception
        // from the evaluator passes through to TDepreciationForecast::Run.
        if (out.rate <= 0) return false;
        out.amount = Round2(EvaluateExpandedFormula(
            ExpandDepreciationFormula(in.amountFormula.value_or(""), in.rateFormula, items)));
        break;
    }
    }
    out.accumulated = Round2(ljzj + out.amount);
    return true;
}

}  // namespace assetdesk
