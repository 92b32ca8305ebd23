#pragma once

// How the grids read the numbers users and reports put into cells. A number cell may hold
// thousands separators, blanks, brackets or a sign in the middle: every digit counts, in
// order, and every character after the first point counts as a decimal place, so "(12.5)"
// reads as 1.25 and "1,234.567" as 1234.567; a "-" (not one after an "E") makes the number
// negative and drops what stood before it, so "12-3" reads as -3.

#include <string>

namespace common {

// The text of a number with `decimals` decimals ("%.*f"). A text without anything but
// blanks after the sign is returned unchanged; digits that make no number give "" (with
// the "-" of a sign).
std::string NormalizeNumber(const std::string& text, int decimals);

// The number a text holds by the same reading (digits, decimals after the first point, a
// leading "-" for the sign); 0 for a text that makes no number.
double ReadNumber(const std::string& text);

// A number as the cells show it with `decimals` decimals: "%.*f", or "%.*n" with thousands
// separators when `thousands` is set.
std::string FormatNumber(double value, int decimals, bool thousands);

// Whether a text is already what NormalizeNumber makes of a non-zero number with `decimals`
// decimals ("-1234.50"), so that showing it again needs no reading.
bool IsNormalNumber(const std::string& text, int decimals);
// A normal number text with thousands separators in its integral part ("-1,234.50").
std::string WithThousands(const std::string& normal);

}  // namespace common
