#pragma once

// The page stream of a preview: in memory while it is small, in a file of the temporary
// folder once it outgrows its threshold, or an opened report file. Every operation holds the
// stream's lock.

#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "common/print/records/binaryrecord.h"

namespace common {

class TWStream {
public:
    // A stream in memory that moves to a temporary file beyond `threshold` bytes.
    explicit TWStream(std::size_t threshold);
    // The file itself, opened for reading; base::EInOutError when it cannot be opened.
    static std::unique_ptr<TWStream> OpenFile(const std::string& fileName);
    // Deletes the temporary file; an opened report file stays.
    ~TWStream();

    std::uint64_t Size();
    std::uint64_t Position();
    void Seek(std::uint64_t position);
    // Reads up to `count` bytes at the position; the number read.
    std::size_t Read(void* buffer, std::size_t count);
    // Writes at the position; base::EInOutError when the file refuses (an opened report file
    // is read-only).
    void Write(const void* buffer, std::size_t count);
    // Writes the whole stream from offset 0 into the file, replacing it.
    void CopyTo(const std::string& fileName);

    bool InFile() const { return file_ != nullptr; }
    // The temporary file moved to; empty in memory and for an opened report file.
    const std::string& TempFileName() const { return tempFileName_; }

private:
    TWStream() = default;
    void MoveToFile();

    std::mutex lock_;
    std::size_t threshold_ = 0;
    Bytes memory_;
    std::unique_ptr<std::fstream> file_;
    std::string tempFileName_;
    std::uint64_t position_ = 0;
    std::uint64_t size_ = 0;
    bool readOnly_ = false;
};

}  // namespace common
