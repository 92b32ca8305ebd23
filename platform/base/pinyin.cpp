#include "platform/base/pinyin.h"

#include <utility>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"

namespace base {

namespace {

// The first GB2312 code of each initial's block of first-level characters, in order.
constexpr std::pair<char, unsigned> InitialBlocks[] = {
    {'A', 0xB0A1}, {'B', 0xB0C5}, {'C', 0xB2C1}, {'D', 0xB4EE}, {'E', 0xB6EA}, {'F', 0xB7A2},
    {'G', 0xB8C1}, {'H', 0xB9FE}, {'J', 0xBBF7}, {'K', 0xBFA6}, {'L', 0xC0AD}, {'M', 0xC2E8},
    {'N', 0xC4C3}, {'O', 0xC5B6}, {'P', 0xC5BE}, {'Q', 0xC6DA}, {'R', 0xC8BB}, {'S', 0xC8F6},
    {'T', 0xCBFA}, {'W', 0xCDDA}, {'X', 0xCEF4}, {'Y', 0xD1B9}, {'Z', 0xD4D1}};

// The initial of a double-byte code; 0 for one below the first block.
char InitialOf(unsigned code) {
    char initial = 0;
    for (const auto& [letter, first] : InitialBlocks) {
        if (code < first) return initial;
        initial = letter;
    }
    return 'Z';
}

}  // namespace

std::string PinyinInitials(const std::string& text) {
    std::string initials;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
        std::string gbk;
        try {
            gbk = Utf8ToGbk(text.substr(at, length));
        } catch (const EConvertError&) {
            // A character GBK does not have.
        }
        at += length;
        if (gbk.size() == 1) {
            char c = gbk[0];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) initials += c;
        } else if (gbk.size() == 2) {
            const unsigned code =
                static_cast<unsigned char>(gbk[0]) * 256u + static_cast<unsigned char>(gbk[1]);
            if (const char initial = InitialOf(code)) initials += initial;
        }
    }
    return initials;
}

}  // namespace base
