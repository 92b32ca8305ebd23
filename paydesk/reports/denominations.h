#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/currency.h"

// The notes and coins a cashier draws for the wages paid in cash: each employee's amount split
// greedily into the denominations at hand, and the counts added up per department, per
// employee and for the whole withdrawal.
namespace paydesk::reports {

// The thirteen denominations in the order of their flags and counts; the 20-yuan note comes
// last there but between 50 and 10 yuan wherever they are split or shown.
inline constexpr int DenominationCount = 13;
using TDenominationFlags = std::array<bool, DenominationCount>;
using TDenominationCounts = std::array<std::int64_t, DenominationCount>;

struct TDenomination {
    int fen;             // value in fen
    const char* check;   // the selection dialog's check box
    const char* suffix;  // the suffix of the lists' column names
    const char* caption;
};
extern const std::array<TDenomination, DenominationCount> Denominations;

// The indexes in splitting and showing order: 100, 50, 20, 10, 5, 2, 1 yuan, 5, 2, 1 jiao,
// 5, 2, 1 fen.
extern const std::array<int, DenominationCount> DenominationOrder;

struct TDenominationSplit {
    TDenominationCounts counts{};
    base::Currency drawn;      // what the counted notes and coins make
    base::Currency remainder;  // what they cannot pay; shown beside the lists, never drawn
};

// An amount rounded to the fen and split over the ticked denominations: yuan over the notes,
// the fen over jiao and fen; a remainder below the smallest ticked denomination of its part
// stays in the remainder. A negative amount draws nothing.
TDenominationSplit SplitDenominations(double amount, const TDenominationFlags& flags);

// The sums of many splits.
struct TDenominationTotals {
    base::Currency amount;  // the amounts as calculated
    TDenominationSplit split;
    void Add(double amount, const TDenominationSplit& split);
};

// The selection dialog's defaults by the net-pay rounding (klbz, klsz): which denominations
// are ticked and which of them the operator may change.
struct TDenominationDefaults {
    TDenominationFlags ticked{};
    TDenominationFlags enabled{};
};
TDenominationDefaults DefaultDenominations(bool rounding, const std::string& unit);

}  // namespace paydesk::reports
