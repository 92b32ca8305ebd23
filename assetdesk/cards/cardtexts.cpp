/*
 * Parses and formats the short texts used by the card code: amounts, zero-padded codes, yyyymm
 * months and LIKE prefixes. ParseAmountText and IncrementPaddedCode raise on unreadable text,
 * while AmountOrZero and the month functions count it as 0.
 */
#include "assetdesk/cards/cardtexts.h"

#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"

namespace assetdesk {

namespace {

// With the setting "5", "42" becomes "00042".
std::string PadToCodeLength(std::string text, std::string_view codeLength) {
    int width = base::StrToIntDef(codeLength, 0);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// The length is tested first because substr throws when its start lies past the end.
int IntAt(std::string_view date, std::size_t from, std::size_t count) {
    if (date.size() < from + count) return 0;
    return base::StrToIntDef(date.substr(from, count), 0);
}

}  // namespace

base::Currency ParseAmountText(std::string_view text) {
    if (text.empty() || text == " ") return base::Currency();
    std::string plain(text);
    // The sign is dropped without dividing: "12.5%" reads as 12.5.
    if (std::size_t percent = plain.find('%'); percent != std::string::npos)
        plain.erase(percent, 1);
    std::erase(plain, ',');
    return base::StrToCurr(plain);
}

double AmountOrZero(std::string_view text) {
    try {
        return ParseAmountText(text).ToDouble();
    } catch (const base::EConvertError&) {
        return 0;
    }
}

std::string PaddedSerial(long long n, std::string_view codeLength) {
    return PadToCodeLength(base::IntToStr(n + 1), codeLength);
}

std::string IncrementPaddedCode(std::string_view code, long long n, std::string_view codeLength) {
    return PadToCodeLength(base::IntToStr(base::StrToInt64(code) + n), codeLength);
}

bool IsIntegerText(std::string_view text) {
    int value = 0;
    return base::TryStrToInt(text, value);
}

bool AssetCodeLengthValid(std::string_view code, std::string_view codeKind,
                          std::string_view codeLength) {
    if (codeKind != "ZD" || codeLength.empty()) return true;
    // No length equals -1, so a setting that is not a number fails every code.
    return base::StrToIntDef(codeLength, -1) == static_cast<int>(base::GbkLength(code));
}

std::string TwoDigitMonth(int month) {
    std::string text = base::IntToStr(month);
    return month >= 0 && month <= 9 ? "0" + text : text;
}

std::string PreviousMonthStart(std::string_view date) {
    // "20240115" gives "20231201".
    return PreviousMonth(date.substr(0, 6)) + "01";
}

std::string PreviousMonth(std::string_view month) {
    int year = IntAt(month, 0, 4);
    int m = IntAt(month, 4, 2);
    // January steps back to December of the year before: "202401" gives "202312". An unreadable
    // month counts as 0 and takes the same path.
    if (m <= 1) return base::IntToStr(year - 1) + "12";
    return base::IntToStr(year) + TwoDigitMonth(m - 1);
}

int MonthsBeforeBusinessMonth(std::string_view date, std::string_view businessDate) {
    if (date.substr(0, 6) == businessDate.substr(0, 6)) return 0;
    int year = IntAt(date, 0, 4);
    int month = IntAt(date, 4, 2);
    // From 20231115 to 20240201 this is 12 + 2 - 11 = 3.
    return (IntAt(businessDate, 0, 4) - year) * 12 + IntAt(businessDate, 4, 2) - month;
}

std::string LikeLiteral(std::string_view text) {
    std::string out;
    for (char ch : text) {
        // "]" needs no brackets, as it is special only after an open "[". "a_1" becomes "a[_]1".
        if (ch == '[' || ch == '%' || ch == '_')
            out += std::string("[") + ch + "]";
        else
            out += ch;
    }
    return out;
}

}  // namespace assetdesk
