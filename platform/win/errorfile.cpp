/*
 * Builds one error record in memory and appends it to the error file under a lock. The text is
 * converted to GBK before it is split, because the line limit counts GBK bytes. Folder, open, file
 * check and lock come in that order, and a failure in any of them returns false before a byte of
 * the record is written.
 */
#include "platform/win/errorfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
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
    // The whole text is tried at once; only if that fails is it converted one character at a time,
    // so that a single bad character costs one '?' and not the rest.
    try {
        return base::Utf8ToGbk(utf8);
    } catch (const base::EConvertError&) {
    }
    std::string gbk;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = base::Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        // A sequence cut off by the end of the text is shortened to the bytes that are there.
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
        // A byte from 0x80 up takes the next byte with it. The limit is tested before appending,
        // so a line of 254 bytes can still take a double-byte character and end at 256.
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



}  // namespace

bool AppendErrorFile(std::string_view text, std::string_view remark) {
    std::string record = Lines(ToGbk(text));
    if (remark.find_first_not_of(" \t\r\n") != std::string_view::npos)
        record += ToGbk(base::GbkLeft(remark, RemarkLimit)) + "\r\n";
    record += base::FormatDateTime("yyyy-mm-dd hh:nn:ss", base::Now()) + "\r\n";

    const std::string path = base::paths::ErrorFile();
    const auto slash = path.rfind('/');
    try {
        if (slash != std::string::npos && slash > 0)
            base::paths::EnsureFolder(path.substr(0, slash + 1));
    } catch (const base::EInOutError&) {
        return false;
    }
    // Only the user may write the file; a file left writable by others is closed to them.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    struct stat status {};
    // Checks the opened descriptor, not the path, so the file tested is the one written. A mode of
    // 0666 becomes 0644.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
         fchmod(fd, status.st_mode & 07755 & ~(S_IWGRP | S_IWOTH)) != 0)) {
        close(fd);
        return false;
    }
    // One program writes at a time: the record goes in whole under an exclusive lock, so
    // that records of two programs never interleave.
    while (flock(fd, LOCK_EX) != 0) {
        // A signal may interrupt the wait for the lock, which is then tried again.
        if (errno != EINTR) {
            close(fd);
            return false;
        }
    }
    std::string_view rest = record;
    bool written = true;
    while (!rest.empty()) {
        // write may take only part of the record, so the loop goes on with the remainder.
        const ssize_t n = write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    flock(fd, LOCK_UN);
    // close stands first so that the descriptor is released even when writing failed.
    return close(fd) == 0 && written;
}

}  // namespace win
