/*
 * Walks the forecast month by month over rows held in memory, and checks the end month the
 * operator typed. Run picks the cards that qualify, has TForecastComputation calculate them, and
 * stores the results in the rows, where the next month takes them as its input. The month counters
 * move only after the month's cards are done. Periods are yyyymm strings, so plain string
 * comparison puts them in time order.
 */
#include "assetdesk/forecast/forecastmonths.h"

#include <string_view>

#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

bool Blank(const std::string& text) { return base::Trim(text).empty(); }
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Needs six digits. 202409 gives 202410 and 202412 gives 202501; the zero before a one-digit month
// keeps the strings comparable.
std::string NextForecastMonth(const std::string& yyyymm) {
    int year = std::stoi(yyyymm.substr(0, 4));
    int month = std::stoi(yyyymm.substr(4, 2)) + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    return std::to_string(year) + (month < 10 ? "0" : "") + std::to_string(month);
}

// Counts both ends: 202411 to 202502 is 12 + 2 - 11 + 1 = 4.
int MonthsInPeriodRange(const std::string& start, const std::string& end) {
    return 12 * (std::stoi(end.substr(0, 4)) - std::stoi(start.substr(0, 4))) +
           std::stoi(end.substr(4, 2)) - std::stoi(start.substr(4, 2)) + 1;
}

TForecastMonths::TForecastMonths(TDepreciationSettings settings, TForecastTables tables,
                                 TForecastHooks hooks)
    : settings_(settings), tables_(std::move(tables)), hooks_(std::move(hooks)) {}

// The cards that depreciate in the month: audited, entered by its end, put into use before
// it, not of method 1, not fully depreciated, in a depreciating usage state.
bool TForecastMonths::Qualifies(const TForecastRow& r, const std::string& month) const {
    // The suffix 31 makes a text upper bound for the days of the month. A card with ksrq in 202503
    // can first qualify in 202504. The limit of 1 goes with the closing step of CardMonth, which
    // takes smaller rests at once.
    return r.yz - r.ljzj - r.jcz > 1 && r.zjff != 1 && r.ysh == "1" && r.lrrq <= month + "31" &&
           r.ksrq.substr(0, 6) < month && (StartsWith(r.zxrq, month) || Blank(r.jsfs)) &&
           tables_.depreciatingStates.count(std::string(base::Trim(r.zkdm))) > 0;
}

// The cards whose months depreciated go up at the month's end, on the figures just written:
// a card entered through an increase way in the month is not counted.
bool TForecastMonths::CountsMonth(const TForecastRow& r, const std::string& month) const {
    const bool entered = !Blank(r.zjfs) && StartsWith(r.lrrq, month);
    // Unlike Qualifies, this does not look at ksrq, and a depreciating category is enough when the
    // usage state is not.
    return r.yz - r.ljzj - r.jcz > 1 && r.zjff != 1 && r.ysh == "1" && r.lrrq <= month + "31" &&
           !entered && (StartsWith(r.zxrq, month) || Blank(r.jsfs)) &&
           (tables_.anyDepreciatingStates.count(std::string(base::Trim(r.zkdm))) > 0 ||
            tables_.depreciatingCategories.count(std::string(base::Trim(r.lbdm))) > 0);
}

// A missing entry leaves the input empty, which the computation treats as a workload of 0 or as a
// method that does not exist.
TForecastInputs TForecastMonths::InputsOf(const TForecastRow& row, const std::string& month) const {
    TForecastInputs in{month, std::nullopt, std::nullopt, std::nullopt};
    if (row.zjff == 4) {
        auto w = tables_.startWorkload.find(row.gddm);
        if (w != tables_.startWorkload.end()) in.workload = w->second;
    } else if (row.zjff < 2 || row.zjff > 6) {
        auto f = tables_.formulas.find(row.zjff);
        if (f != tables_.formulas.end()) {
            in.rateFormula = f->second.first;
            in.amountFormula = f->second.second;
        }
    }
    return in;
}

TForecastEnd TForecastMonths::Run(std::vector<TForecastRow>& rows, const std::string& start,
                                  const std::string& end) {
    const int months = MonthsInPeriodRange(start, end);
    TForecastComputation computation(settings_, hooks_.prompt);
    for (std::string m = start; m <= end; m = NextForecastMonth(m)) {
        std::vector<std::size_t> cards;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (Qualifies(rows[i], m)) cards.push_back(i);
        // A month without a qualifying card ends the walk early but as Completed, so monthsDone_
        // can stay below months.
        if (cards.empty()) break;
        // An answer of ignore all therefore lasts for one month only.
        computation.ExceptionAnswer = 3;
        bool cancel = false;
        for (std::size_t i : cards) {
            TForecastRow& row = rows[i];
            TForecastMonth month = computation.CardMonth(row, InputsOf(row, m));
            for (const auto& box : month.shown)
                if (box.kind != TEngineNotice::Kind::Exception && hooks_.message)
                    hooks_.message(box);
            // Both stops take effect before the row is changed, so the card just calculated is not
            // stored and the month is not counted.
            if (computation.ExceptionAnswer == 2) cancel = true;
            if (hooks_.stopRequested && hooks_.stopRequested()) cancel = true;
            if (cancel) break;
            if (!month.produced || !((month.rate > 0 || month.amount > 0) && month.accumulated > 0))
                continue;
            // Moves the running total on, so the next month's L0 grows too: with w 2000, ljgzl
            // goes from 52000 to 54000 and L0 from 50000 to 52000.
            if (row.zjff == 4) {
                auto w = tables_.startWorkload.find(row.gddm);
                if (w != tables_.startWorkload.end()) row.ljgzl += w->second;
            }
            row.yzjl = month.rate;
            row.yzje = month.amount;
            row.ljzj = month.accumulated;
            row.jz = row.yz - row.ljzj;
        }
        if (cancel) return TForecastEnd::Cancelled;
        // Goes over all rows, not only the cards calculated. CountsMonth sees the new ljzj, so a
        // card whose rest was used up this month no longer adds to yyyf.
        for (auto& row : rows) {
            if (Blank(row.jsfs)) ++row.yynx;
            if (CountsMonth(row, m)) ++row.yyyf;
        }
        ++monthsDone_;
        if (hooks_.monthDone) hooks_.monthDone(monthsDone_, months);
    }
    return TForecastEnd::Completed;
}

}  // namespace assetdesk

namespace assetdesk {

// Returns an empty string when the input is accepted, otherwise the message to show. With business
// month 202412, year 2025 and month 1 give monthText 01 and end 202501, the earliest accepted. The
// last check comes after end is set, so end counts only when the result is empty.
std::string CheckForecastEnd(const std::string& yearText, std::string& monthText,
                             const std::string& businessMonth, std::string& end) {
    const std::string year(base::Trim(yearText));
    const std::string month(base::Trim(monthText));
    const std::string start = NextForecastMonth(businessMonth);
    const std::string tooEarly = "请输入不小于当前业务日期(" + businessMonth + ")的预测日期。";
    auto digits = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (year.empty()) return "请输入预测的年度。";
    if (month.empty()) return "请输入01-12的月份数字。";
    if (year.size() != 4 || !digits(year) || year < start.substr(0, 4)) return tooEarly;
    // The digit and length tests come before std::stoi, which would throw on other text or on a
    // number too long for an int.
    if (!digits(month) || month.size() > 2 || std::stoi(month) < 1 || std::stoi(month) > 12)
        return "请输入01-12的月份数字。";
    if (month.size() == 1) monthText = "0" + month;
    else monthText = month;
    end = year + monthText;
    if (end < start) return tooEarly;
    return "";
}

}  // namespace assetdesk
