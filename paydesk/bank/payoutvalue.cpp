/*
 * Turns one stored value into the text a pay-out file carries for an item, and fills such a text
 * up to a fixed width. Numbers are parsed, rounded and refused when they do not fit, whereas texts
 * and dates are cut. Widths are measured with GbkLength, since the strings are UTF-8 and their own
 * size would be wrong. PayoutFieldText does not pad; PadField works on a finished text as a
 * separate step. No state is kept between calls, and a refusal leaves as EPayoutFileError.
 */
#include "paydesk/bank/payoutvalue.h"

#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"

namespace paydesk::bank {
namespace {

// A database value as text has at most 15 significant digits of its double.
constexpr int ValueDigits = 15;

// The quoted text includes the leading and trailing texts, because they count against the width:
// RMB before 7.50 in a width of 6 is reported as RMB7.50.
[[noreturn]] void RefuseWidth(const TPayoutItem& item, const std::string& text,
                              const std::string& employee) {
    throw EPayoutFileError(
        base::Format("职员%s的项目%s的值%s超出字段长度%d，银行代发文件没有输出。", employee,
                     item.Name, text, item.Width));
}

std::string FormattedNumber(const TPayoutItem& item, const std::string& value, int decimals,
                            const std::string& employee) {
    double number = 0;
    if (!base::TryStrToFloat(base::Trim(value), number))
        throw EPayoutFileError(base::Format("职员%s的项目%s的值%s不是数字，银行代发文件没有输出。",
                                            employee, item.Name, value));
    // Rounding works on the decimal text at 15 digits, so 1.005 gives 1.01 although its double
    // lies just below the half.
    return base::RoundDecimalText(number, decimals, ValueDigits,
                                  base::TRoundMode::HalfAwayFromZero);
}

}  // namespace

std::string PayoutFieldText(const TPayoutItem& item, const std::optional<std::string>& value,
                            const TPayoutOptions& options, const std::string& employee) {
    const std::string leading(base::Trim(item.Leading));
    const std::string trailing(base::Trim(item.Trailing));
    // A negative width becomes 0 before the cast, which would otherwise turn it into a huge limit.
    const auto width = static_cast<std::size_t>(item.Width < 0 ? 0 : item.Width);
    std::string v = value.value_or("");
    if (item.Type == 'N' || item.Type == 'I') {
        // Returns before the width check, so the two texts are neither measured nor cut here.
        if (base::Trim(v).empty()) return leading + trailing;
        std::string number =
            FormattedNumber(item, v, item.Type == 'N' ? item.Decimals : 0, employee);
        // The point goes before the width is measured: 123.45 becomes 12345 and fits a width of 5.
        if (item.Type == 'N' && options.ClearDecimalPoint) {
            const auto point = number.find('.');
            if (point != std::string::npos) number.erase(point, 1);
        }
        std::string text = leading + number + trailing;
        // A number with digits cut off would be another amount, so it is refused instead of
        // shortened.
        if (base::GbkLength(text) > width) RefuseWidth(item, text, employee);
        return text;
    }
    // 20011225 becomes 011225; a value of two bytes or fewer becomes empty.
    if (item.Type == 'D' && options.TwoDigitYear) v = v.size() > 2 ? v.substr(2) : std::string();
    // The cut falls on the joined text, so the trailing text goes first: [ab] in a width of 3
    // gives [ab.
    return base::GbkLeft(leading + v + trailing, width);
}

std::string PadBytes(const std::string& padChar, int bytes) {
    if (bytes <= 0) return {};
    const std::size_t size = base::GbkLength(padChar);
    if (size <= 1)
        return std::string(static_cast<std::size_t>(bytes), padChar.empty() ? ' ' : padChar[0]);
    std::string pad;
    // Adds whole characters while they fit: 5 bytes of a two-byte comma take two commas, and the
    // remainder of 1 becomes a blank.
    for (int i = 0; i + static_cast<int>(size) <= bytes; i += static_cast<int>(size))
        pad += padChar;
    return pad + std::string(static_cast<std::size_t>(bytes) % size, ' ');
}

std::string PadField(const std::string& text, int width, const std::string& padding) {
    const int p = width - static_cast<int>(base::GbkLength(text));
    if (p <= 0) return text;
    const std::string code(base::Trim(padding));
    if (code == "空格在前") return PadBytes(" ", p) + text;
    if (code == "零在前") return PadBytes("0", p) + text;
    if (code == "逗号在前") return PadBytes("，", p) + text;
    if (code == "空格在后") return text + PadBytes(" ", p);
    if (code == "零在后") return text + PadBytes("0", p);
    if (code == "逗号在后") return text + PadBytes("，", p);
    return text;
}

void CheckAccountNumber(const TPayoutItem& item, const std::optional<std::string>& value,
                        const std::string& employee) {
    // The field name matches regardless of case and outer blanks, so "GRZH " is still the account
    // number.
    if (!base::SameText(base::Trim(item.Field), AccountField)) return;
    if (!base::Trim(value.value_or("")).empty()) return;
    throw EPayoutFileError(
        base::Format("职员%s的%s为空，银行代发文件没有输出。", employee, item.Name));
}

}  // namespace paydesk::bank
