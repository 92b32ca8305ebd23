/*
 * Checks a depreciation formula by looking at neighbouring characters, without parsing or
 * computing it. CheckDepreciationFormula sets capitals, then runs the item scan, the tests of the
 * first and last character and the neighbour tests, and returns the first message found. Blanks
 * stay in during the tests and are removed only after success.
 */
#include "assetdesk/codes/formulacheck.h"

#include <algorithm>
#include <cstring>

#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

// strchr also finds the terminating zero of the set, so a zero character has to be ruled out
// first.
bool OneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// An item followed at once by a digit, "(" or "." or by another item. The two digits of an
// item are not looked at.
std::string ScanItems(std::string copy) {
    // An item is 4 letters and 2 digits. In "ZJXM01+ZJXM02" the "+" at 6 passes, the front is
    // erased, and the second item ends the text and the loop.
    for (auto at = copy.find("ZJXM"); at != std::string::npos; at = copy.find("ZJXM")) {
        const std::size_t next = at + 6;
        if (next >= copy.size()) break;
        const char c = copy[next];
        if (IsDigit(c) || c == '(' || c == '.')
            return "公式中折旧项目后不能直接输入数字、左括号或小数点。";
        if (c == 'Z') return "公式中包含非系统定义的折旧项目。。";
        copy.erase(0, next);
    }
    return {};
}

// Blanks count as characters here, so ") +" is refused.
std::string CheckNeighbours(const std::string& f) {
    for (std::size_t i = 0; i + 1 < f.size(); ++i) {
        if (f[i] == ')' && !OneOf(f[i + 1], ")+-*/")) return "公式右括号后存在语法错误!";
        if (f[i] == '(' && !(IsCapital(f[i + 1]) || IsDigit(f[i + 1]) || OneOf(f[i + 1], "('")))
            return "公式左括号后存在语法错误!";
    }
    if (std::count(f.begin(), f.end(), '(') != std::count(f.begin(), f.end(), ')'))
        return "公式中的括号不对应!";
    for (std::size_t i = 0; i + 2 < f.size(); ++i)
        if ((IsDigit(f[i]) || f[i] == '.') && f[i + 1] == 'Z')
            return "数字或小数点后不能直接跟折旧项目。";
    for (std::size_t i = 0; i + 1 < f.size(); ++i) {
        if (!OneOf(f[i], "*+-./")) continue;
        if (OneOf(f[i + 1], "+-*/.")) return "运算符号或点号不能连续出现。";
        if (f[i + 1] == ')') return "运算符号或点号后不能直接跟括号。";
    }
    return {};
}

}  // namespace

std::string CheckDepreciationFormula(std::string& formula) {
    if (formula.empty()) return {};
    // The tests know capitals only, so this must come before them.
    formula = base::UpperCase(formula);
    if (std::string failed = ScanItems(formula); !failed.empty()) return failed;
    const char first = formula.front();
    if (!(IsDigit(first) || IsCapital(first) || first == '(')) return "公式第一位语法错误!";
    const char last = formula.back();
    if (!(IsDigit(last) || last == ')' || last == ' ')) return "公式最后一位语法错误!";
    if (std::string failed = CheckNeighbours(formula); !failed.empty()) return failed;
    std::erase(formula, ' ');
    formula = base::LowerCase(formula);
    return {};
}

}  // namespace assetdesk
