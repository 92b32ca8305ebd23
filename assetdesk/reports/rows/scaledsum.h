#pragma once

#include <cstdint>
#include <string>

// Amounts counted as 64-bit integers of 1/10000, so that long columns of amounts add up without
// the drift of floating point: each amount is rounded to four decimals (to nearest, ties to
// even) before it is added.
namespace assetdesk {

class TScaledSum {
public:
    void Add(double amount);
    void Add(const TScaledSum& other) { count_ += other.count_; }
    std::int64_t Count() const { return count_; }
    double Value() const { return static_cast<double>(count_) / 10000; }

private:
    std::int64_t count_ = 0;
};

// The count of 1/10000 of an amount: to nearest, ties to even.
std::int64_t ScaledCount(double amount);
// The text of a scaled amount ("1234.5").
std::string ScaledText(std::int64_t count);
// The share part x 100 / whole of two scaled amounts as a cell's text; empty unless the whole
// exceeds the threshold (in 1/10000).
std::string ShareText(std::int64_t part, std::int64_t whole, std::int64_t threshold = 10);

}  // namespace assetdesk
