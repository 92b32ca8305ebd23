#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/formula/parser.h"
#include "common/formula/tests/formula_cases.h"

namespace {

using namespace common::formula;

constexpr int ThreadCount = 8;
constexpr int Rounds = 20;

// Every thread parses and reads the whole table again and again, half of them with the
// application server's ROUND, and counts what did not come out as it does in one thread.
TEST(FormulaThreads, EightThreadsGetTheSameResults) {
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t) {
        threads.emplace_back([&, t] {
            TRoundRule rule = t % 2 == 0 ? TRoundRule::HalfUp : TRoundRule::HalfToEven;
            for (int round = 0; round < Rounds; ++round) {
                for (const formula_cases::ValueCase& c : formula_cases::CommonCases) {
                    auto tree = ParseExpression(c.formula, nullptr, rule);
                    if (tree->ValueType() != c.type || tree->AsString() != c.text) ++mismatches;
                }
                for (const formula_cases::RoundCase& c : formula_cases::RoundCases) {
                    auto tree = ParseExpression(c.formula, nullptr, rule);
                    const char* expected = rule == TRoundRule::HalfUp ? c.halfUp : c.halfToEven;
                    if (tree->AsString() != expected) ++mismatches;
                }
                try {
                    ParseExpression("1 / 0")->AsFloat();
                    ++mismatches;
                } catch (const base::EZeroDivide&) {
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// A tree is immutable once built, so one tree may be read from every thread at once.
TEST(FormulaThreads, OneTreeReadFromEightThreads) {
    auto tree =
        ParseExpression("IF(LENGTH(UPPER('工资ab')) = 6, ROUND(2.5) * 1.5 + POS('b', 'ab'), 0)",
                        nullptr, TRoundRule::HalfUp);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                if (tree->AsFloat() != 6.5 || tree->AsString() != "6.5") ++mismatches;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
