/*
 * Converts single legacy values to the target's form, without shared state. The simple conversions
 * work directly on bytes or GBK lengths. ConvertTransferFormula does the larger job: it marks the
 * quoted bytes, upper-cases the rest, finds function calls outside quotes and has RewrittenCall
 * parse and rebuild each one.
 */
#include "setkeeper/legacyimport/legacytext.h"

#include <cstdio>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace setkeeper::legacyimport {

namespace {

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// For each byte of the text, whether it lies in a quoted literal (its quotes included).
std::vector<bool> QuotedBytes(std::string_view text) {
    std::vector<bool> quoted(text.size(), false);
    // Holds the quote that opened the literal, so the other kind inside it is plain text. A
    // literal that is not closed runs to the end of the text.
    char open = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (open) {
            quoted[i] = true;
            if (text[i] == open) open = 0;
        } else if (IsQuote(text[i])) {
            open = text[i];
            quoted[i] = true;
        }
    }
    return quoted;
}

// A quoted argument at `pos`: its text, and `pos` moved past its closing quote.
bool QuotedArgument(std::string_view text, std::size_t& pos, std::string& argument) {
    if (pos >= text.size() || !IsQuote(text[pos])) return false;
    // The argument ends at the next quote of the same kind; a doubled quote is not read as an
    // escaped one. On failure `pos` stays where it was.
    std::size_t close = text.find(text[pos], pos + 1);
    if (close == std::string_view::npos) return false;
    argument = std::string(text.substr(pos + 1, close - pos - 1));
    pos = close + 1;
    return true;
}

// The call of a two-argument account function whose code starts at `start`, rewritten; the
// length of the call it replaces in `length`. Empty when the text there is no such call.
std::string RewrittenCall(std::string_view text, std::size_t start, std::string_view code,
                          std::size_t& length) {
    // No blanks are accepted between the parts. For CJ('101','02') at 0, parsing starts at 3 and
    // finds the closing bracket at 13, so `length` is 14 and the result is KM('CJ','02','101').
    std::size_t pos = start + code.size() + 1;  // past "code("
    std::string first, second;
    if (!QuotedArgument(text, pos, first)) return {};
    if (pos >= text.size() || text[pos] != ',') return {};
    ++pos;
    if (!QuotedArgument(text, pos, second)) return {};
    if (pos >= text.size() || text[pos] != ')') return {};
    length = pos + 1 - start;
    return "KM('" + std::string(code) + "','" + second + "','" + first + "')";
}

// The first occurrence of `needle` at or after `from` outside quoted literals.
std::size_t FindUnquoted(const std::string& text, std::string_view needle, std::size_t from) {
    // Worked out anew on each call, because the caller changes the text between searches and old
    // marks would no longer fit.
    std::vector<bool> quoted = QuotedBytes(text);
    for (std::size_t pos = text.find(needle, from); pos != std::string::npos;
         pos = text.find(needle, pos + 1))
        if (!quoted[pos]) return pos;
    return std::string::npos;
}

}  // namespace

std::string DateToYmdText(base::TDateTime date) {
    if (date == 0) return {};
    int year = 0, month = 0, day = 0;
    base::DecodeDate(date, year, month, day);
    if (year < 100) year += 1900;
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

std::string PadVoucherNumber(std::string_view number) {
    // Measured in GBK bytes, since UTF-8 size would mislead: "记账0012" is 8 bytes in GBK but 10 in
    // UTF-8. It gets 10 - 8 = 2 blanks and becomes "记账  0012".
    std::size_t length = base::GbkLength(number);
    if (length != 8 && length != 9) return std::string(number);
    std::string blanks(10 - length, ' ');
    return base::GbkLeft(number, 4) + blanks + base::GbkCopy(number, 5, length - 4);
}

std::string DropBrokenDoubleBytes(std::string_view gbk) {
    std::string kept;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        auto byte = static_cast<unsigned char>(gbk[i]);
        if (byte < 128) {
            kept += gbk[i];
        } else if (i + 1 < gbk.size() && static_cast<unsigned char>(gbk[i + 1]) >= 128) {
            // Both bytes are taken together so that the next character starts at the right byte. A
            // lone high byte is dropped by itself, and an ASCII byte after it is still kept.
            kept += gbk.substr(i, 2);
            ++i;
        }
    }
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    // Conversion comes last, because the pairing above works only on the GBK bytes.
    return base::GbkToUtf8(kept);
}

std::string CodingSchemeText(std::string_view legacy) {
    std::string text(base::TrimBlanks(legacy));
    for (char& c : text)
        if (c == ' ') c = '-';
    return text;
}

std::string FirstPeriodText(std::string_view legacy) {
    std::string text(base::TrimBlanks(legacy));
    if (std::size_t dash = text.find('-'); dash != std::string::npos) text.erase(dash, 1);
    if (std::size_t blank = text.find(' '); blank != std::string::npos) text.erase(blank, 1);
    // Only a five-character text gets a zero: "1999-3" becomes "19993" and then "199903". Other
    // lengths are returned as they are.
    if (text.size() < 6 && text.size() >= 5) text = text.substr(0, 4) + "0" + text.substr(4, 1);
    return text;
}

std::string ConvertTransferFormula(std::string_view formula) {
    std::string text(formula);
    std::vector<bool> quoted = QuotedBytes(text);
    // Must come before the searches below, which look for upper-case names only. Quoted text keeps
    // its case.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!quoted[i] && text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 32);
    static const char* const codes[] = {"CJ", "CD", "JF", "DF", "JL", "DL", "MJ", "MD"};
    for (const char* code : codes) {
        const std::string call = std::string(code) + "(";
        std::size_t from = 0;
        for (std::size_t pos = FindUnquoted(text, call, from); pos != std::string::npos;
             pos = FindUnquoted(text, call, from)) {
            std::size_t length = 0;
            std::string rewritten = RewrittenCall(text, pos, code, length);
            if (rewritten.empty()) {
                // Moves one byte on, because searching from the same place would find this call
                // for ever.
                from = pos + 1;
                continue;
            }
            text.replace(pos, length, rewritten);
            // Continues behind the new call, so its text is not searched again.
            from = pos + rewritten.size();
        }
    }
    std::size_t call = FindUnquoted(text, "ZWPZIN(", 0);
    if (call != std::string::npos) {
        // "ZWPZIN(" has 7 characters, so this is where the first argument begins. Its quotes stay
        // and only the text between them goes: ZWPZIN('12','A') becomes ZWPZIN('','A'). Only the
        // first such call is changed.
        std::size_t open = call + 7;
        if (open < text.size() && IsQuote(text[open])) {
            std::size_t close = text.find(text[open], open + 1);
            if (close != std::string::npos) text.erase(open + 1, close - open - 1);
        }
    }
    return text;
}

}  // namespace setkeeper::legacyimport
