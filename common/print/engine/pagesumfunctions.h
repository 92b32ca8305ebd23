#pragma once

// The page-sum functions of the grid print engine's free texts and the amounts in Chinese
// capital figures (大写) they can print. "[sump(n)]" stands for the page sum of column n of
// the engine's columns, "[sumpu(n)]" for the same amount in capital figures.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/currency.h"

namespace common {

// Every digit 0 to 9 of the text replaced by its capital figure (零 壹 贰 ... 玖).
std::string ChineseCapitalDigit(std::string_view text);

// An amount text written in capital figures: "1234.56" gives 壹仟贰佰叁拾肆元伍角陆分,
// "-7.8" gives -柒元捌角整. Decimals past the second are dropped, not rounded; twelve integer
// digits are covered (up to 仟亿), a thirteenth gets a blank for its unit. A text that is not
// a number comes back with unit characters around whatever it holds.
std::string AmountInCapitals(std::string_view amount);

// Replaces every occurrence (in any letter case) of the first page-sum function of the text
// by its value from pageSums; the function name is sump or sumpu, anything else gives an
// empty value. A text without a function, with a column number that is not an integer, or
// with one that is not an index of pageSums stays as written. Only the first function of a
// text is evaluated.
void ReplacePageSumFunctions(std::string& text, const std::vector<base::Currency>& pageSums);

}  // namespace common
