#include "platform/base/gbk.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

#include "platform/base/exceptions.h"

namespace base {
namespace {

// One converter per thread and direction: an iconv descriptor keeps state and is not safe to
// share between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Convert(std::string_view in, const char* what) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EConvertError(std::string("No converter for ") + what);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.resize(in.size() * 2 + 4);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = out.data();
        std::size_t dstLeft = out.size();
        while (srcLeft > 0) {
            if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) {
                    std::size_t used = static_cast<std::size_t>(dst - out.data());
                    out.resize(out.size() * 2);
                    dst = out.data() + used;
                    dstLeft = out.size() - used;
                    continue;
                }
                std::size_t at = in.size() - srcLeft;
                throw EConvertError(std::string("Text cannot be converted ") + what +
                                    " at byte " + std::to_string(at + 1));
            }
        }
        out.resize(static_cast<std::size_t>(dst - out.data()));
        return out;
    }

private:
    iconv_t cd_;
};

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Walks a UTF-8 text character by character with each one's GBK width. A broken sequence ends
// at the first byte that does not continue it, so that what follows it (the blanks of a pad,
// say) is counted as itself whatever came before.
template <typename F>
void ForEachChar(std::string_view s, F&& f) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t expected = Utf8SequenceLength(static_cast<unsigned char>(s[i]));
        std::size_t len = 1;
        while (len < expected && i + len < s.size() && IsContinuation(s[i + len])) ++len;
        std::size_t width = static_cast<unsigned char>(s[i]) < 0x80 ? 1 : 2;
        if (!f(i, len, width)) return;
        i += len;
    }
}

// The length of the text's leading run of ASCII, read eight bytes at a time.
std::size_t AsciiPrefix(std::string_view s) {
    std::size_t n = 0;
    for (std::uint64_t word; n + 8 <= s.size(); n += 8) {
        std::memcpy(&word, s.data() + n, 8);
        if ((word & 0x8080808080808080ULL) != 0) break;
    }
    while (n < s.size() && static_cast<unsigned char>(s[n]) < 0x80) ++n;
    return n;
}

}  // namespace

bool IsAscii(std::string_view text) {
    return AsciiPrefix(text) == text.size();
}

std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

std::string Utf8ToGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    thread_local Converter converter("GBK", "UTF-8");
    return converter.Convert(utf8, "from UTF-8 to GBK");
}

std::string GbkToUtf8(std::string_view gbk) {
    if (IsAscii(gbk)) return std::string(gbk);
    thread_local Converter converter("UTF-8", "GBK");
    return converter.Convert(gbk, "from GBK to UTF-8");
}

std::size_t GbkLength(std::string_view utf8) {
    // A run of ASCII is a byte a character; the rest starts where a character does.
    std::size_t total = AsciiPrefix(utf8);
    if (total == utf8.size()) return total;
    ForEachChar(utf8.substr(total), [&](std::size_t, std::size_t, std::size_t width) {
        total += width;
        return true;
    });
    return total;
}

std::string GbkCopy(std::string_view utf8, std::size_t start, std::size_t count) {
    if (start < 1) start = 1;
    std::size_t first = start - 1;  // 0-based first byte wanted
    std::size_t last = count > SIZE_MAX - first ? SIZE_MAX : first + count;  // one past
    std::string out;
    std::size_t pos = 0;
    ForEachChar(utf8, [&](std::size_t at, std::size_t len, std::size_t width) {
        if (pos >= last) return false;
        if (pos >= first && pos + width <= last) out.append(utf8.substr(at, len));
        pos += width;
        return true;
    });
    return out;
}

std::string GbkLeft(std::string_view utf8, std::size_t bytes) { return GbkCopy(utf8, 1, bytes); }

std::string GbkRight(std::string_view utf8, std::size_t bytes) {
    std::size_t length = GbkLength(utf8);
    if (bytes >= length) return std::string(utf8);
    return GbkCopy(utf8, length - bytes + 1, bytes);
}

std::string GbkCut(std::string_view utf8, std::size_t width) { return GbkLeft(utf8, width); }

std::string GbkPad(std::string_view utf8, std::size_t width) {
    std::string out = GbkCut(utf8, width);
    std::size_t length = GbkLength(out);
    if (length < width) out.append(width - length, ' ');
    return out;
}

}  // namespace base
