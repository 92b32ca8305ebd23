#include "platform/win/errorfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/paths.h"

namespace win {
namespace {

constexpr std::size_t LineLimit = 255;
constexpr std::size_t RemarkLimit = 256;

// GBK, with '?' for each character GBK does not have: an error must reach the file whatever
// it says.
std::string ToGbk(std::string_view utf8) {
    try {
        return base::Utf8ToGbk(utf8);
    } catch (const base::EConvertError&) {
    }
    std::string gbk;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = base::Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        if (i + length > utf8.size()) length = utf8.size() - i;
        try {
            gbk += base::Utf8ToGbk(utf8.substr(i, length));
        } catch (const base::EConvertError&) {
            gbk += '?';
        }
        i += length;
    }
    return gbk;
}

std::string Lines(const std::string& gbk) {
    std::string out;
    std::string line;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(gbk[i]);
        if (c == '\n') {
            out += line + "\r\n";
            line.clear();
            continue;
        }
        if (c == '\r') continue;
        const std::size_t width = c >= 0x80 && i + 1 < gbk.size() ? 2 : 1;
        if (line.size() >= LineLimit) {
            out += line + "\r\n";
            line.clear();
        }
        line.append(gbk, i, width);
        i += width - 1;
    }
    return out + line + "\r\n";
}

std::string TwoDigits(int v) {
    return {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

// "yyyy-mm-dd hh:nn:ss" of a date and time (days since 1899-12-30).
std::string DateTimeText(base::TDateTime when) {
    const double day = std::floor(when);
    std::int64_t seconds = std::llround((when - day) * 86400.0);
    std::int64_t days = static_cast<std::int64_t>(day);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    days += 719468 - 25569;  // 1899-12-30 to 1970-01-01, then to 0000-03-01
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int doe = static_cast<int>(days - era * 146097);
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return std::to_string(y) + "-" + TwoDigits(m) + "-" + TwoDigits(d) + " " +
           TwoDigits(static_cast<int>(seconds / 3600)) + ":" +
           TwoDigits(static_cast<int>(seconds / 60 % 60)) + ":" +
           TwoDigits(static_cast<int>(seconds % 60));
}

}  // namespace

bool AppendErrorFile(std::string_view text, std::string_view remark) {
    std::string record = Lines(ToGbk(text));
    if (remark.find_first_not_of(" \t\r\n") != std::string_view::npos)
        record += ToGbk(base::GbkLeft(remark, RemarkLimit)) + "\r\n";
    record += DateTimeText(base::Now()) + "\r\n";

    const std::string path = base::paths::ErrorFile();
    const auto slash = path.rfind('/');
    try {
        if (slash != std::string::npos && slash > 0)
            base::paths::EnsureFolder(path.substr(0, slash + 1));
    } catch (const base::EInOutError&) {
        return false;
    }
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // One write for the whole record, so that records of two programs do not interleave.
    std::string_view rest = record;
    bool written = true;
    while (!rest.empty()) {
        const ssize_t n = write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return close(fd) == 0 && written;
}

}  // namespace win
