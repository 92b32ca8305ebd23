/*
 * Keeps encoded rows in a queue whose older part lies in blocks of a temporary file and whose end
 * is a buffer in memory. Adding appends to the buffer, which moves to the file as one more block
 * once it reaches the bound; taking goes through the blocks in order and then the buffer. A block
 * index and a count of bytes taken mark the front, and spilling, taking and writing all rest on
 * that pair. Writing out leaves the mark alone, while taking moves it on and lowers the row count
 * and both byte totals.
 */
#include "platform/data/rowspool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace data {

namespace {

// The text passed completes the sentence, as in "kept in". The default reads errno at the call;
// the folder lookup reports through an error_code instead and passes its value.
[[noreturn]] void FileFailed(const char* what, int error = errno) {
    throw base::EInOutError(std::string("The rows of a result could not be ") + what +
                                " their temporary file: " + std::strerror(error),
                            error);
}

// The bytes of rows handed on to a writer at a time, so that it holds about what its sink
// holds and no whole block besides.
constexpr std::size_t WrittenPiece = 1024;

}  // namespace

RowSpool::RowSpool(std::size_t fields, std::size_t memoryBytes)
    : fields_(fields), memoryBytes_(memoryBytes) {}

RowSpool::~RowSpool() {
    if (file_ >= 0) ::close(file_);
}

void RowSpool::Held(std::size_t bytes) const {
    mostHeld_ = std::max(mostHeld_, bytes);
}

void RowSpool::Add(const PacketRow& row) {
    const std::size_t plain = EncodedRowSize(row, fields_, PacketVersion);
    const std::size_t before = tail_.Bytes().size();
    AppendRow(tail_, row, fields_);
    ++count_;
    plainSize_ += plain;
    countedSize_ += tail_.Bytes().size() - before;
    Held(tail_.Bytes().size());
    // The row is in the tail and counted before the file is touched, so it is still one of the
    // rows left when Spill raises.
    if (tail_.Bytes().size() >= memoryBytes_) Spill();
}

void RowSpool::Spill() {
    if (file_ < 0) {
        std::error_code folderError;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(folderError);
        if (folderError) FileFailed("kept in", folderError.value());
        std::string path = (folder / "rows-XXXXXX").string();
        file_ = ::mkstemp(path.data());
        if (file_ < 0) FileFailed("kept in");
        // Nobody else opens it, and it goes with the spool however the process ends.
        ::unlink(path.c_str());
    }
    std::string bytes = tail_.Take();
    // The front lies in the tail, so its taken bytes are dropped first: of 100 bytes with 30
    // taken, the block gets 70 and starts at a row still left.
    if (front_ == blocks_.size() && frontTaken_ > 0) {
        bytes.erase(0, frontTaken_);
        frontTaken_ = 0;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(file_, bytes.data() + written, bytes.size() - written,
                                   static_cast<off_t>(fileSize_ + written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            tail_.Raw(bytes);  // the rows stay in memory
            FileFailed("written to");
        }
        written += static_cast<std::size_t>(n);
    }
    // Recorded only once the whole block is written; after a failure fileSize_ is unchanged and
    // the next attempt writes over the same place.
    blocks_.push_back({fileSize_, bytes.size()});
    fileSize_ += bytes.size();
}

std::string RowSpool::Read(const Block& block) const {
    std::string bytes(block.size, '\0');
    std::size_t read = 0;
    while (read < block.size) {
        const ssize_t n = ::pread(file_, bytes.data() + read, block.size - read,
                                  static_cast<off_t>(block.offset + read));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) FileFailed("read from");
        read += static_cast<std::size_t>(n);
    }
    Held(bytes.size());
    return bytes;
}

std::vector<PacketRow> RowSpool::Take(std::size_t n) {
    std::vector<PacketRow> rows;
    rows.reserve(std::min(n, count_));
    while (rows.size() < n && count_ > 0) {
        const bool inFile = front_ < blocks_.size();
        const std::string block = inFile ? Read(blocks_[front_]) : std::string();
        PacketReader r(std::string_view(inFile ? block : tail_.Bytes()).substr(frontTaken_));
        while (rows.size() < n && r.Remaining() > 0) {
            const std::size_t before = r.Remaining();
            PacketRow row = ReadRow(r, fields_, CountedBlanksPacketVersion);
            const std::size_t used = before - r.Remaining();
            frontTaken_ += used;
            countedSize_ -= used;
            plainSize_ -= EncodedRowSize(row, fields_, PacketVersion);
            --count_;
            rows.push_back(std::move(row));
        }
        // Stopped inside a block or the tail: frontTaken_ already points at the next row. A block
        // used up exactly falls through, and the front moves to the next one.
        if (r.Remaining() > 0) break;
        if (!inFile) break;  // the tail is all taken
        ++front_;
        frontTaken_ = 0;
    }
    // Without this the taken bytes would stay in the tail, and frontTaken_ would have to keep
    // skipping them.
    if (count_ == 0 && front_ == blocks_.size()) {
        tail_.Take();
        frontTaken_ = 0;
    }
    return rows;
}

void RowSpool::WriteTo(PacketWriter& w) const {
    const bool counted = w.PacketForm() >= CountedBlanksPacketVersion;
    auto write = [&](std::string_view bytes) {
        if (counted) {
            // The spool's form is the writer's: the bytes go as they stand.
            for (std::size_t at = 0; at < bytes.size(); at += WrittenPiece) {
                w.Raw(bytes.substr(at, WrittenPiece));
                w.Flow();
            }
            return;
        }
        PacketReader r(bytes);
        while (r.Remaining() > 0) {
            AppendRow(w, ReadRow(r, fields_, CountedBlanksPacketVersion), fields_);
            w.Flow();
        }
    };
    // The string from Read lives until the whole call ends, so the view into it holds while write
    // uses it. Only the front block has taken bytes to skip.
    for (std::size_t i = front_; i < blocks_.size(); ++i)
        write(std::string_view(Read(blocks_[i])).substr(i == front_ ? frontTaken_ : 0));
    write(std::string_view(tail_.Bytes()).substr(front_ == blocks_.size() ? frontTaken_ : 0));
}

void Unspool(DataPacket& packet) {
    if (!packet.Spooled) return;
    std::vector<PacketRow> rows = packet.Spooled->Take(packet.Spooled->Count());
    packet.Spooled.reset();
    packet.Rows.insert(packet.Rows.end(), std::make_move_iterator(rows.begin()),
                       std::make_move_iterator(rows.end()));
}

}  // namespace data
