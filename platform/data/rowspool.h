#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/packet.h"

namespace data {

// The rows of a packet on their way out of a server, in the byte form of a packet's rows
// (version 2, trailing blanks counted), held in memory up to a bound and beyond it in a
// temporary file of their own that is gone with the spool: a result of any size is never
// whole in memory, and its bytes are those of the rows it was given, in their order. Rows are
// added at the end and taken from the front; the rows left are written into a packet
// (DataPacket::Spooled) as often as asked, a block of them in memory at a time.
class RowSpool {
public:
    // What a spool holds in memory by default before it writes on to its file.
    static constexpr std::size_t DefaultMemoryBytes = 4 * 1024 * 1024;

    // Rows of `fields` fields.
    explicit RowSpool(std::size_t fields, std::size_t memoryBytes = DefaultMemoryBytes);
    ~RowSpool();
    RowSpool(const RowSpool&) = delete;
    RowSpool& operator=(const RowSpool&) = delete;

    // Raises EDataPacketError for a row that does not match the fields, and base::EInOutError
    // when the file cannot be made or written (the spool keeps the rows it had).
    void Add(const PacketRow& row);
    // The rows left, and their bytes in a packet of a version.
    std::size_t Count() const { return count_; }
    std::size_t EncodedSize(std::uint16_t version) const {
        return version >= CountedBlanksPacketVersion ? countedSize_ : plainSize_;
    }
    // Up to n of the rows left, from the front, which are then no longer left.
    std::vector<PacketRow> Take(std::size_t n);
    // The rows left, written as AppendRow writes them, the writer let flow after each.
    void WriteTo(PacketWriter& w) const;

    // Whether rows went to the file, and the most bytes of rows held in memory at once.
    bool Spilled() const { return file_ >= 0; }
    std::size_t MostHeld() const { return mostHeld_; }

private:
    // A block of whole rows in the file.
    struct Block {
        std::uint64_t offset = 0;
        std::size_t size = 0;
    };
    void Spill();
    // The bytes of a block, read from the file.
    std::string Read(const Block& block) const;
    void Held(std::size_t bytes) const;

    std::size_t fields_;
    std::size_t memoryBytes_;
    int file_ = -1;
    std::uint64_t fileSize_ = 0;
    std::vector<Block> blocks_;
    PacketWriter tail_{CountedBlanksPacketVersion};  // the rows after the file's
    // Where the rows left begin: the first block not all taken and the bytes of it taken (in
    // the tail when every block is).
    std::size_t front_ = 0;
    std::size_t frontTaken_ = 0;
    std::size_t count_ = 0;
    std::size_t plainSize_ = 0;
    std::size_t countedSize_ = 0;
    mutable std::size_t mostHeld_ = 0;
};

// The spooled rows of a packet moved into its Rows.
void Unspool(DataPacket& packet);

}  // namespace data
