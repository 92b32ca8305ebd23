/*
 * Splits cash amounts into notes and coins and adds the splits up. Amounts become whole fen first,
 * so the splitting itself is integer arithmetic; results go back into Currency at the end. Flags,
 * counts and the table share one index, which differs from the order of value because 20 yuan sits
 * at index 12.
 */
#include "paydesk/reports/denominations.h"

#include <cmath>
#include <initializer_list>

#include "paydesk/wages/wagecalculation.h"

namespace paydesk::reports {

// The position is the index of the flags and counts, and the index lists below are written against
// it, so moving a row changes what they select.
const std::array<TDenomination, DenominationCount> Denominations = {{
    {10000, "CheckBoxYBY", "YBY", "壹佰元"},
    {5000, "CheckBoxWSY", "WSY", "伍拾元"},
    {1000, "CheckBoxSY", "SY", "拾   元"},
    {500, "CheckBoxWY", "WY", "伍   元"},
    {200, "CheckBoxEY", "EY", "贰   元"},
    {100, "CheckBoxYY", "YY", "壹   元"},
    {50, "CheckBoxWJ", "WJ", "伍   角"},
    {20, "CheckBoxEJ", "EJ", "贰   角"},
    {10, "CheckBoxYJ", "YJ", "壹   角"},
    {5, "CheckBoxWF", "WF", "伍   分"},
    {2, "CheckBoxEF", "EF", "贰   分"},
    {1, "CheckBoxYF", "YF", "壹   分"},
    {2000, "CheckBoxRSY", "RSY", "贰拾元"},
}};

const std::array<int, DenominationCount> DenominationOrder = {0, 1, 12, 2, 3, 4, 5,
                                                              6, 7, 8, 9, 10, 11};

namespace {

// Splits `rest` fen over the ticked denominations of one part, largest first; what is left
// below the smallest ticked one is returned.
std::int64_t SplitPart(std::int64_t rest, std::initializer_list<int> part,
                       const TDenominationFlags& flags, TDenominationCounts& counts) {
    // The part must run from large to small, because each step sees just the rest of the step
    // before. An unticked denomination leaves its share to the smaller ones.
    for (int index : part) {
        if (!flags[static_cast<std::size_t>(index)]) continue;
        std::int64_t value = Denominations[static_cast<std::size_t>(index)].fen;
        counts[static_cast<std::size_t>(index)] = rest / value;
        rest %= value;
    }
    return rest;
}

}  // namespace

// With everything ticked, 386.57 becomes 38657 fen: one each of 100 (three of these), 50, 20, 10,
// 5 and 1 yuan, then 5 jiao, 5 fen and 2 fen. With 1 yuan unticked, 1.00 stays in the remainder
// and 385.57 is drawn.
TDenominationSplit SplitDenominations(double amount, const TDenominationFlags& flags) {
    TDenominationSplit split;
    double rounded = wages::RoundToDecimals(2, amount);
    std::int64_t fen = std::llround(rounded * 100);
    if (fen <= 0) {
        // A raw Currency unit is a ten-thousandth, so one fen is 100 raw units. Zero and negative
        // amounts go whole into the remainder with no counts.
        split.remainder = base::Currency::FromRaw(fen * 100);
        return split;
    }
    // Yuan stay with the notes and fen with the coins: a yuan left over never becomes jiao.
    std::int64_t yuanLeft = SplitPart(fen / 100 * 100, {0, 1, 12, 2, 3, 4, 5}, flags, split.counts);
    std::int64_t fenLeft = SplitPart(fen % 100, {6, 7, 8, 9, 10, 11}, flags, split.counts);
    std::int64_t left = yuanLeft + fenLeft;
    split.remainder = base::Currency::FromRaw(left * 100);
    split.drawn = base::Currency::FromRaw((fen - left) * 100);
    return split;
}

// The value is rounded just as the split rounds it, so the summed amount equals drawn plus
// remainder as long as each split was made from the value passed with it.
void TDenominationTotals::Add(double value, const TDenominationSplit& s) {
    amount += base::Currency(wages::RoundToDecimals(2, value));
    for (std::size_t i = 0; i < split.counts.size(); ++i) split.counts[i] += s.counts[i];
    split.drawn += s.drawn;
    split.remainder += s.remainder;
}

TDenominationDefaults DefaultDenominations(bool rounding, const std::string& unit) {
    TDenominationDefaults d;
    auto set = [](TDenominationFlags& flags, std::initializer_list<int> indexes) {
        for (int i : indexes) flags[static_cast<std::size_t>(i)] = true;
    };
    // Without rounding, 1 yuan, 1 jiao and 1 fen (indexes 5, 8 and 11) are ticked and locked, so a
    // positive amount can be paid in full.
    if (!rounding) {
        d.ticked.fill(true);
        d.enabled.fill(true);
        // In the unit branches below, the smallest ticked denomination is likewise missing from
        // the enabled ones: for "Y" that is 10 yuan, index 2.
        d.enabled[5] = d.enabled[8] = d.enabled[11] = false;
    } else if (unit == "Y") {
        set(d.enabled, {0, 1, 12});
        set(d.ticked, {0, 1, 12, 2});
    } else if (unit == "5") {
        set(d.enabled, {0});
        set(d.ticked, {0, 1});
    } else if (unit == "J") {
        set(d.enabled, {0, 1, 12, 2, 3, 4});
        set(d.ticked, {0, 1, 12, 2, 3, 4, 5});
    } else if (unit == "F") {
        set(d.enabled, {0, 1, 12, 2, 3, 4, 5, 6, 7});
        set(d.ticked, {0, 1, 12, 2, 3, 4, 5, 6, 7, 8});
    } else {
        // An unknown unit leaves nothing ticked and lets the operator change everything.
        d.enabled.fill(true);
    }
    return d;
}

}  // namespace paydesk::reports
