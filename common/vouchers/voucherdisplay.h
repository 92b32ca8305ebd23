#pragma once

// What the voucher editor shows besides its lines: the capital-figure amount under its digit
// headings, the title of a voucher type and the page label.

#include <string>

namespace common {

// The capital figures of an amount, one place per digit heading: each digit as its capital
// (零 壹 贰 … 玖) followed by three blanks, each empty place as " /   ", the sign dropped. Ten
// places (仟 … 分) stand for amounts below 100,000,000.00; a larger amount gets as many places
// as its digits need, so that it is shown whole.
std::string CapitalFigures(double amount);
// The digit headings for that many places: "仟   佰   拾   万   仟   佰   拾   元   角   分" for
// ten, and further places (亿, 拾 …) on the left for more.
std::string CapitalHeadings(int places);
// The number of places the amount's capital figures take (at least ten).
int CapitalPlaces(double amount);

// The title of a type's full name: a name of double-byte characters only with one blank
// between each two (记账凭证 → "记 账 凭 证"), any other name as it is.
std::string VoucherTitleText(const std::string& fullName);

// Pages of five lines: (n + 4) div 5 for the last used line n, at least 1 (row 5); the current
// page for a row, at most the number of pages.
int VoucherPageCount(int lastUsedRow);
int VoucherPageOfRow(int row, int pages);

}  // namespace common
