/*
 * Reads a wage formula statement into tokens, writes tokens back as text, and formats the numbers
 * put in between. SplitStatements cuts a whole formula before TokenizeFormula reads a statement;
 * once tokens have been swapped for values, RenderFormula writes what the evaluator reads. Tokens
 * own copies of their text, so they do not depend on the formula string staying alive. The
 * functions keep no state between calls.
 */
#include "paydesk/wages/formulatokens.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace paydesk::wages {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWordChar(char c) {
    // A plain char may be signed, so the byte is compared as unsigned. Bytes from 0x80 up are
    // parts of multibyte characters; taking them as word characters keeps a Chinese name in one
    // identifier.
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || c == '_' || IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsWordToken(const TFormulaToken& token) {
    return token.kind == TTokenKind::Number || token.kind == TTokenKind::Identifier;
}

}  // namespace

TFormulaTokens TokenizeFormula(std::string_view s) {
    TFormulaTokens tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '[') {
            std::size_t close = s.find(']', i + 1);
            // For "[]" or a "[" with no "]" after it, the bracket alone becomes a symbol and
            // scanning resumes right behind it. TranslateCompiled looks for that symbol to stop
            // putting in values.
            if (close == std::string_view::npos || close == i + 1) {
                tokens.push_back({TTokenKind::Symbol, "["});
                ++i;
            } else {
                tokens.push_back({TTokenKind::Bracket, std::string(s.substr(i + 1, close - i - 1))});
                i = close + 1;
            }
        } else if (c == '\'') {
            std::string value;
            std::size_t j = i + 1;
            bool closed = false;
            while (j < s.size()) {
                if (s[j] == '\'') {
                    // Two quotes in a row stand for one in the value: 'a''b' gives a'b.
                    if (j + 1 < s.size() && s[j + 1] == '\'') {
                        value.push_back('\'');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value.push_back(s[j++]);
            }
            if (closed)
                tokens.push_back({TTokenKind::Text, std::move(value)});
            else
                tokens.push_back({TTokenKind::Symbol, std::string(s.substr(i))});
            i = j;
        } else if (IsDigit(c) || (c == '.' && i + 1 < s.size() && IsDigit(s[i + 1]))) {
            std::size_t j = i;
            while (j < s.size() && (IsDigit(s[j]) || s[j] == '.')) ++j;
            // The exponent is taken in when a digit follows, with or without a sign: "2e+3" is one
            // number, while "2e" gives the number 2 and the identifier e.
            if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
                if (k < s.size() && IsDigit(s[k])) {
                    while (k < s.size() && IsDigit(s[k])) ++k;
                    j = k;
                }
            }
            tokens.push_back({TTokenKind::Number, std::string(s.substr(i, j - i))});
            i = j;
        } else if (IsWordChar(c) || c == '$') {
            std::size_t j = i + 1;
            while (j < s.size() && IsWordChar(s[j])) ++j;
            tokens.push_back({TTokenKind::Identifier, std::string(s.substr(i, j - i))});
            i = j;
        } else {
            std::size_t length = 1;
            if (i + 1 < s.size()) {
                std::string_view two = s.substr(i, 2);
                if (two == "<>" || two == "<=" || two == ">=") length = 2;
            }
            tokens.push_back({TTokenKind::Symbol, std::string(s.substr(i, length))});
            i += length;
        }
    }
    return tokens;
}

std::string RenderFormula(const TFormulaTokens& tokens) {
    std::string out;
    const TFormulaToken* previous = nullptr;
    for (const TFormulaToken& token : tokens) {
        // A null value leaves no token, so two numbers can become neighbours: "5[x]3" has to come
        // out as "5 3", not "53".
        if (previous && IsWordToken(*previous) && IsWordToken(token)) out.push_back(' ');
        switch (token.kind) {
            case TTokenKind::Bracket:
                out += "[" + token.text + "]";
                break;
            case TTokenKind::Text:
                out += base::QuotedStr(token.text);
                break;
            case TTokenKind::Number:
                // With x = -5, "10-[x]" becomes "10-(-5)" instead of "10--5".
                if (!token.text.empty() && token.text.front() == '-')
                    out += "(" + token.text + ")";
                else
                    out += token.text;
                break;
            case TTokenKind::Identifier:
            case TTokenKind::Symbol:
                out += token.text;
                break;
        }
        previous = &token;
    }
    return out;
}

std::string ArgumentText(const TFormulaTokens& tokens) {
    if (tokens.size() == 1 &&
        (tokens[0].kind == TTokenKind::Text || tokens[0].kind == TTokenKind::Number))
        return tokens[0].text;
    return RenderFormula(tokens);
}

std::string FormatFormulaNumber(double value) {
    // The shortest text that reads back as the value is its 15-digit general form whenever it
    // has no more than 15 significant digits and needs no exponent, as every amount has.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // NaN and infinity fail the range test and so are left to FloatToStr below.
    if (result.ec == std::errc() && std::fabs(value) < 1e15 && (value == 0 || std::fabs(value) >= 1e-5)) {
        std::string_view shortest(buffer, static_cast<std::size_t>(result.ptr - buffer));
        // Counts significant digits, skipping the zeros in front: 0.05 has one,
        // 0.30000000000000004 has 17 and goes on to FloatToStr. An exponent, as in "1e+05" for
        // 100000, sets 99 to force the same path.
        int digits = 0;
        bool leading = true;
        for (char c : shortest) {
            if (c == 'e') {
                digits = 99;
                break;
            }
            if (c < '0' || c > '9') continue;
            if (c != '0') leading = false;
            if (!leading) ++digits;
        }
        if (digits <= 15) {
            std::string text(shortest);
            if (text == "-0") text = "0";
            // 2147483647 is the largest 32-bit integer, so 2147483648 is written "2147483648.0".
            if (text.find('.') == std::string::npos && std::fabs(value) > 2147483647.0) text += ".0";
            return text;
        }
    }
    std::string text = base::FloatToStr(value);
    if (text.find_first_of(".E") == std::string::npos && std::fabs(value) > 2147483647.0)
        text += ".0";
    return text;
}

// Blanks go first, inside quoted texts too, so 'a b' becomes 'ab'. A doubled quote flips the
// quoted flag twice and leaves it as it was. There is at least one statement in the result: an
// empty formula gives one empty statement, and "a;" gives "a" and an empty one.
std::vector<std::string> SplitStatements(std::string_view formula) {
    std::string text;
    for (char c : base::Trim(formula))
        if (c != ' ') text.push_back(c);
    std::vector<std::string> statements;
    std::string current;
    bool quoted = false;
    for (char c : text) {
        if (c == '\'') quoted = !quoted;
        if (c == ';' && !quoted) {
            statements.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    statements.push_back(std::move(current));
    return statements;
}

std::string StripQuotes(std::string_view text) {
    std::string_view t = base::Trim(text);
    // The size test keeps a lone quote from being taken as both ends. One pair is removed, and
    // doubled quotes inside stay doubled.
    if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') t = t.substr(1, t.size() - 2);
    return std::string(t);
}

}  // namespace paydesk::wages
