/*
 * Converts amounts to whole counts of 1/10000 and back to text, so that sums are exact integer
 * additions.
 */
#include "assetdesk/reports/rows/scaledsum.h"

#include <cmath>

#include "assetdesk/reports/rows/reportroutines.h"

namespace assetdesk {

std::int64_t ScaledCount(double amount) {
    return static_cast<std::int64_t>(std::llrint(amount * 10000));
}

void TScaledSum::Add(double amount) {
    count_ += ScaledCount(amount);
}

std::string ScaledText(std::int64_t count) {
    return AmountText(static_cast<double>(count) / 10000);
}

// With a threshold of zero or more, this test also prevents division by zero.
std::string ShareText(std::int64_t part, std::int64_t whole, std::int64_t threshold) {
    if (whole <= threshold) return {};
    return AmountText(static_cast<double>(part) * 100 / static_cast<double>(whole));
}

}  // namespace assetdesk
