/*
 * Keeps a preview's pages in one seekable byte stream whose storage can change beneath its user.
 * Bytes gather in memory_ until a write takes size_ past threshold_; they then move to a temporary
 * file and later reads and writes go through file_. A stream opened on an existing file uses file_
 * from the start and refuses writes. position_ and size_ are kept here, so both storages share one
 * cursor. Seek and Read lock separately, so threads sharing a stream must coordinate such pairs
 * themselves.
 */
#include "common/print/preview/wstream.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/base/exceptions.h"
#include "platform/base/paths.h"

namespace common {

TWStream::TWStream(std::size_t threshold) : threshold_(threshold) {}

std::unique_ptr<TWStream> TWStream::OpenFile(const std::string& fileName) {
    // make_unique cannot reach the private default constructor, hence the plain new.
    std::unique_ptr<TWStream> s(new TWStream());
    s->file_ = std::make_unique<std::fstream>(fileName, std::ios::binary | std::ios::in);
    if (!*s->file_) throw base::EInOutError("Cannot open file \"" + fileName + "\"");
    std::error_code error;
    s->size_ = std::filesystem::file_size(fileName, error);
    if (error) throw base::EInOutError("Cannot open file \"" + fileName + "\"");
    s->readOnly_ = true;
    return s;
}

TWStream::~TWStream() {
    std::lock_guard guard(lock_);
    file_.reset();
    if (!tempFileName_.empty()) std::remove(tempFileName_.c_str());
}

std::uint64_t TWStream::Size() {
    std::lock_guard guard(lock_);
    return size_;
}

std::uint64_t TWStream::Position() {
    std::lock_guard guard(lock_);
    return position_;
}

// Any position is accepted: past the end, Read returns 0 and a Write in memory fills the gap with
// zeros.
void TWStream::Seek(std::uint64_t position) {
    std::lock_guard guard(lock_);
    position_ = position;
}

std::size_t TWStream::Read(void* buffer, std::size_t count) {
    std::lock_guard guard(lock_);
    // Also keeps the unsigned subtraction below from wrapping. With size_ 100 and position_ 90, a
    // count of 50 gives n = 10.
    if (position_ >= size_) return 0;
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position_));
    if (file_) {
        // An earlier short read leaves the fail state set, and seekg would then do nothing.
        file_->clear();
        file_->seekg(static_cast<std::streamoff>(position_));
        file_->read(static_cast<char*>(buffer), static_cast<std::streamsize>(n));
        const auto got = static_cast<std::size_t>(file_->gcount());
        position_ += got;
        return got;
    }
    std::memcpy(buffer, memory_.data() + position_, n);
    position_ += n;
    return n;
}

void TWStream::Write(const void* buffer, std::size_t count) {
    std::lock_guard guard(lock_);
    if (readOnly_) throw base::EInOutError("Stream write error");
    const std::uint64_t end = position_ + count;
    if (file_) {
        file_->clear();
        file_->seekp(static_cast<std::streamoff>(position_));
        file_->write(static_cast<const char*>(buffer), static_cast<std::streamsize>(count));
        if (!*file_) throw base::EInOutError("Stream write error");
    } else {
        if (end > memory_.size()) memory_.resize(static_cast<std::size_t>(end));
        std::memcpy(memory_.data() + position_, buffer, count);
    }
    // Reached only after the bytes were stored, so a failed file write leaves position_ and size_
    // unchanged.
    position_ = end;
    size_ = std::max(size_, end);
    // Exactly threshold_ bytes still stay in memory; one more moves them.
    if (!file_ && size_ > threshold_) MoveToFile();
}

// Runs with lock_ already held by Write and must not take it again, as std::mutex is not
// recursive.
void TWStream::MoveToFile() {
    std::string pattern = base::paths::TempFolder() + "WPXXXXXX";
    // mkstemp fills in the X's and creates the file; the descriptor is closed because the fstream
    // reopens it by name.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw base::EInOutError("Cannot create a temporary page file");
    close(fd);
    // Recorded before the copy, so the destructor removes the file even if the copy throws.
    tempFileName_ = pattern;
    file_ = std::make_unique<std::fstream>(
        pattern, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    file_->write(reinterpret_cast<const char*>(memory_.data()),
                 static_cast<std::streamsize>(memory_.size()));
    if (!*file_) throw base::EInOutError("Stream write error");
    // Swapping with an empty vector releases the memory, which clear() would keep.
    Bytes().swap(memory_);
}

void TWStream::CopyTo(const std::string& fileName) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw base::EInOutError("Cannot create file \"" + fileName + "\"");
    // Takes no lock here because Seek and Read do. The cursor is left at the end, not restored.
    Seek(0);
    char block[10240];
    for (std::size_t n; (n = Read(block, sizeof block)) > 0;)
        out.write(block, static_cast<std::streamsize>(n));
    if (!out) throw base::EInOutError("Cannot write file \"" + fileName + "\"");
}

}  // namespace common
