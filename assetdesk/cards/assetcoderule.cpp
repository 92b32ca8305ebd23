/*
 * Measures asset codes against the common length limit, by adding up the levels of a code rule and
 * by counting the characters of a code.
 */
#include "assetdesk/cards/assetcoderule.h"

#include "platform/base/conversions.h"

namespace assetdesk {

int CodeRuleDigitSum(std::string_view rule) {
    int sum = 0;
    std::size_t start = 0;
    while (start <= rule.size()) {
        std::size_t end = rule.find('-', start);
        if (end == std::string_view::npos) end = rule.size();
        sum += base::StrToIntDef(std::string(rule.substr(start, end - start)), 0);
        start = end + 1;
    }
    return sum;
}

int MaxSerialLength(std::string_view rule) {
    // The rule "2-1-1-2" leaves 14 digits; one that adds up to 24 leaves 0.
    const int left = AssetCodeMaxLength - CodeRuleDigitSum(rule);
    return left < 0 ? 0 : left;
}

bool AssetCodeWithinLimit(std::string_view code) {
    // Characters, not bytes: a code may hold Chinese characters.
    int characters = 0;
    // UTF-8 continuation bytes are skipped: "固1" has four bytes and counts 2.
    for (unsigned char ch : code)
        if ((ch & 0xC0) != 0x80) ++characters;
    return characters <= AssetCodeMaxLength;
}

std::string AssetCodeTooLongText() {
    return "固定资产代码最大长度为20,请重新输入。";
}

}  // namespace assetdesk
