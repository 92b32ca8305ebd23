// The split of amounts into notes and coins, against hand-counted splits and against a count
// by repeated taking worked out here.

#include "paydesk/reports/denominations.h"

#include <gmock/gmock.h>

namespace paydesk::reports {
namespace {

// Flags from denominations in fen.
TDenominationFlags Ticked(std::initializer_list<int> fens) {
    // Starts with nothing ticked. The order of the values does not matter, but one that is not in
    // Denominations ticks nothing and gives no error.
    TDenominationFlags flags{};
    for (int fen : fens)
        for (std::size_t i = 0; i < Denominations.size(); ++i)
            if (Denominations[i].fen == fen) flags[i] = true;
    return flags;
}

// The counts in showing order (100 yuan … 1 fen).
std::vector<std::int64_t> Shown(const TDenominationSplit& split) {
    // The split keeps its counts by index into Denominations; going through DenominationOrder
    // turns that into the order the expected lists are written in.
    std::vector<std::int64_t> counts;
    for (int index : DenominationOrder) counts.push_back(split.counts[static_cast<std::size_t>(index)]);
    return counts;
}

// Each case gives amount, ticked flags, counts and remainder. Whole yuan and the part below a yuan
// are split separately: 3.99 with 2 yuan, 5 jiao and 5 fen takes one 2 yuan and leaves 1.00, then
// one 5 jiao and nine 5 fen out of 0.99 and leaves 0.04, so 1.04 remains.
TEST(Denominations, HandCountedSplits) {
    TDenominationFlags all{};
    all.fill(true);
    const TDenominationFlags tens = Ticked({10000, 5000, 2000, 1000});
    struct Case {
        double amount;
        TDenominationFlags flags;
        // In showing order: 100, 50, 20, 10, 5, 2, 1 yuan, then 5, 2, 1 jiao, then 5, 2, 1 fen.
        std::vector<std::int64_t> counts;
        double remainder;
    } cases[] = {
        {1288.88, all, {12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
        {1288.88, tens, {12, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8.88},
        {0, all, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {0.004, all, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {0.005, all, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0},  // rounds to a fen
        {0.90, Ticked({20, 10}), {0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 0, 0, 0}, 0},
        {149.99, Ticked({10000, 5000}), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 49.99},
        {3.99, Ticked({200, 50, 5}), {0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 9, 0, 0}, 1.04},
        {-5, all, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -5},
        {77.77, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 77.77},
    };
    for (const Case& c : cases) {
        TDenominationSplit split = SplitDenominations(c.amount, c.flags);
        EXPECT_THAT(Shown(split), ::testing::ElementsAreArray(c.counts)) << c.amount;
        EXPECT_EQ(split.remainder, base::Currency(c.remainder)) << c.amount;
        // What is drawn and what remains must make up the amount rounded to the fen, so 0.005
        // counts as 0.01 and 0.004 as 0. For the negative amount just the empty counts and the
        // remainder are checked.
        if (c.amount >= 0) {
            EXPECT_EQ(split.drawn + split.remainder,
                      base::Currency(std::round(c.amount * 100) / 100))
                << c.amount;
        }
    }
}

// Counts by taking the largest ticked denomination of the part while it fits, one at a time.
std::vector<std::int64_t> CountByTaking(std::int64_t fen, const TDenominationFlags& flags,
                                        std::int64_t& left) {
    // Counted by position in the showing order, so the result compares directly with Shown.
    std::vector<std::int64_t> counts(DenominationCount, 0);
    // 399 fen becomes 300 and 99. The two parts never mix, so a yuan left over is not changed into
    // jiao.
    std::int64_t yuan = fen / 100 * 100, coins = fen % 100;
    for (std::size_t k = 0; k < DenominationOrder.size(); ++k) {
        std::size_t index = static_cast<std::size_t>(DenominationOrder[k]);
        if (!flags[index]) continue;
        // The first seven positions are the yuan notes, the other six the jiao and fen; a change
        // to DenominationOrder would have to move this bound.
        std::int64_t& rest = k < 7 ? yuan : coins;
        while (rest >= Denominations[index].fen) {
            rest -= Denominations[index].fen;
            ++counts[k];
        }
    }
    left = yuan + coins;
    return counts;
}

// Runs each amount through each set and compares the split with the count by taking, then checks
// the totals for the full set.
TEST(Denominations, ThirtyEightAmountsOverTheNoteSets) {
    const double amounts[] = {1288.88, 0.01,  0.03,    0.07,   0.99,    1.00,     1.99,  2.22,
                              3.33,    4.44,  5.55,    9.99,   10.00,   19.99,    20.00, 29.95,
                              49.99,   50.00, 50.50,   77.77,  99.99,   100.00,   149.99, 188.88,
                              250.25,  333.33, 499.99, 500.00, 888.88,  999.99,   1000.01, 1234.56,
                              2468.02, 3579.13, 5000.5, 9999.99, 12345.67, 100000.09};
    // Keeps the list in step with the number in the test's name.
    static_assert(std::size(amounts) == 38);
    // The first set must stay the one with all thirteen ticked, because the totals below rest on
    // it.
    std::vector<TDenominationFlags> sets = {
        DefaultDenominations(false, "").ticked, DefaultDenominations(true, "Y").ticked,
        DefaultDenominations(true, "5").ticked, DefaultDenominations(true, "J").ticked,
        DefaultDenominations(true, "F").ticked, Ticked({10000, 5000, 2000, 1000, 500, 200, 100}),
        Ticked({10000, 2000, 20, 10, 2}),       Ticked({5000, 500, 50, 5})};
    TDenominationTotals totals;
    for (const TDenominationFlags& flags : sets)
        for (double amount : amounts) {
            // Rounded, not cut off: 19.99 * 100 comes out just under 1999 in a double, and cutting
            // would lose a fen.
            std::int64_t fen = std::llround(amount * 100);
            std::int64_t left = 0;
            std::vector<std::int64_t> expected = CountByTaking(fen, flags, left);
            TDenominationSplit split = SplitDenominations(amount, flags);
            EXPECT_THAT(Shown(split), ::testing::ElementsAreArray(expected)) << amount;
            // A raw unit is a ten-thousandth of a yuan, so one fen is 100 of them: 104 fen is
            // 10400 raw, or 1.04.
            EXPECT_EQ(split.remainder, base::Currency::FromRaw(left * 100)) << amount;
            std::int64_t drawn = 0;
            for (std::size_t i = 0; i < split.counts.size(); ++i)
                drawn += split.counts[i] * Denominations[i].fen;
            // What the slip draws is exactly what its notes and coins make.
            EXPECT_EQ(split.drawn, base::Currency::FromRaw(drawn * 100)) << amount;
            // Just the full set is added up. It goes down to 1 fen and leaves nothing over, which
            // is why the totals below expect a zero remainder and all of the amount drawn.
            if (flags == sets[0]) totals.Add(amount, split);
        }
    EXPECT_EQ(totals.split.remainder, base::Currency());
    EXPECT_EQ(totals.split.drawn, totals.amount);
}

TEST(Denominations, DefaultsFollowTheRounding) {
    TDenominationDefaults off = DefaultDenominations(false, "J");
    // With rounding off the mode given is ignored and all thirteen are ticked.
    EXPECT_EQ(std::count(off.ticked.begin(), off.ticked.end(), true), 13);
    EXPECT_FALSE(off.enabled[5]);  // 1 yuan, 1 jiao and 1 fen always take the rest
    // With rounding on, the mode sets how far down the ticks go: 5 stops at 50 yuan, and F further
    // below at 1 jiao.
    EXPECT_EQ(DefaultDenominations(true, "5").ticked, Ticked({10000, 5000}));
    EXPECT_EQ(DefaultDenominations(true, "Y").enabled, Ticked({10000, 5000, 2000}));
    EXPECT_EQ(DefaultDenominations(true, "F").ticked,
              Ticked({10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10}));
    EXPECT_EQ(DefaultDenominations(true, "").ticked, TDenominationFlags{});
}

}  // namespace
}  // namespace paydesk::reports
