#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/data/fields.h"
#include "platform/data/params.h"
#include "platform/data/variant.h"

namespace data {

// A data packet or a byte stream of one that cannot be read.
class EDataPacketError : public base::EDatabaseError {
    using EDatabaseError::EDatabaseError;
};

enum TUpdateStatus : std::uint8_t { usUnmodified, usModified, usInserted, usDeleted };

struct PacketField {
    std::string Name;
    TFieldType DataType = ftUnknown;
    std::uint32_t Size = 0;
    std::uint16_t Precision = 0;
    std::uint16_t Scale = 0;
    bool ReadOnly = false;
    bool Required = false;
    friend bool operator==(const PacketField&, const PacketField&) = default;
};

// One row: its values in the order of the fields. In a delta a row also carries its status;
// a modified row carries the values it had before in OldValues, a deleted row its values as
// they were read.
struct PacketRow {
    TUpdateStatus Status = usUnmodified;
    std::vector<Variant> Values;
    std::vector<Variant> OldValues;  // only for usModified
    friend bool operator==(const PacketRow&, const PacketRow&) = default;
};

class RowSpool;

// What a provider sends a client data set, and the change log the client sends back: the
// field definitions and the rows. TableName names the table the rows were read from, when the
// provider knows it, so that applied changes can go back to it.
struct DataPacket {
    std::string TableName;
    std::vector<PacketField> Fields;
    std::vector<PacketRow> Rows;
    // The rows after Rows of a large result on its way out of a server, kept in their byte
    // form (rowspool.h) until they are written; the packet's bytes are those of the packet
    // with them all in Rows. Null everywhere else (Unspool puts them in Rows).
    std::shared_ptr<RowSpool> Spooled{};
    friend bool operator==(const DataPacket&, const DataPacket&) = default;
};

// The byte form of packets, parameters and variants, for files and for the wire.
//
// All integers are little-endian. A text or byte string is a u32 length and the bytes.
//
//   packet   := magic "TDPK" (4 bytes), u16 version (1), text TableName,
//               u32 field count, field*, u32 row count, row*
//   field    := text Name, u8 type (TFieldType), u32 Size, u16 Precision, u16 Scale,
//               u8 flags (1 read-only, 2 required)
//   row      := u8 status (TUpdateStatus), value * field count,
//               and when the status is usModified: value * field count (the old values)
//   value    := u8 tag (VarType) and: nothing for Null; i64 for Integer; f64 (IEEE 754) for
//               Double and DateTime; i64 ten-thousandths for Currency; u8 0/1 for Boolean;
//               bytes for String and Blob
//   params   := magic "TDPR" (4 bytes), u16 version (1), u32 count,
//               (text Name, u8 type, u8 param type, value)*
//
// A packet of version 2 is the same but for one more form of a row's value, which a text
// ending in blanks may take: tag 0x80, text (the text without its trailing blanks), u32 the
// number of blanks. A char column's value padded to its width crosses a link in a few bytes
// and is read back padded as it was; the blanks of one value are at most 32 times the bytes
// of its form, so that a packet holds at most 32 times its size in blanks. Files and every
// peer that has not said it reads version 2 get version 1.
//
// A reader trusts no length: every count and size is checked against the bytes that remain
// before anything is allocated, and the input must end exactly where the form ends.
constexpr std::uint16_t PacketVersion = 1;
constexpr std::uint16_t CountedBlanksPacketVersion = 2;

// Where a writer's bytes go on while it writes, so that a large payload is never whole in
// memory (PacketWriter::SetSink).
class IPacketSink {
public:
    virtual ~IPacketSink() = default;
    // The bytes a writer holds before it hands them on.
    virtual std::size_t Holds() const = 0;
    // n more bytes follow the `held` bytes the writer holds: a sink that cannot take them all
    // raises here, before it is handed any of them.
    virtual void Expect(std::size_t held, std::size_t n) = 0;
    // Takes what it sends on off the front of the bytes.
    virtual void Take(std::string& bytes) = 0;
};

class PacketWriter {
public:
    // The packets written with AppendPacket take the form of packetVersion.
    explicit PacketWriter(std::uint16_t packetVersion = PacketVersion)
        : packetVersion_(packetVersion) {}
    std::uint16_t PacketForm() const { return packetVersion_; }
    // n more bytes follow: room for them, so that a large packet is written without growing on
    // the way; with a sink, room for what the writer holds before it hands bytes on, and the
    // sink is told.
    void Reserve(std::size_t n);
    // Hands its bytes on to the sink (which outlives the writer) once it holds more than the
    // sink's Holds(): at the end of each row of a packet, and whenever Flow is called.
    void SetSink(IPacketSink* sink) { sink_ = sink; }
    void Flow();
    // The most bytes it has held at once, as Flow and Take found them.
    std::size_t MostHeld() const { return mostHeld_; }
    void U8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void I64(std::int64_t v);
    void F64(double v);
    void Text(std::string_view text);
    void Value(const Variant& value);
    // Bytes of a form written before, as they stand.
    void Raw(std::string_view bytes) { bytes_.append(bytes); }
    const std::string& Bytes() const { return bytes_; }
    std::string Take();

private:
    std::uint16_t packetVersion_;
    std::string bytes_;
    IPacketSink* sink_ = nullptr;
    std::size_t mostHeld_ = 0;
};

class PacketReader {
public:
    explicit PacketReader(std::string_view bytes) : bytes_(bytes) {}
    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int64_t I64();
    double F64();
    std::string Text();
    // The text's bytes where they stand in what is read, valid as long as those are.
    std::string_view TextView();
    Variant Value();
    // A count of items that take at least `minItemSize` bytes each; raises when the bytes
    // left cannot hold that many.
    std::uint32_t Count(std::size_t minItemSize);
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    // Raises unless every byte was read.
    void ExpectEnd() const;

private:
    void Need(std::size_t n) const;
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// A packet read from its bytes as they come, a piece at a time: what is whole of it is read at
// once and its bytes let go, so that besides the rows read it holds no more than a row cut off
// at the end of the piece before. Bytes read at once are read where they stand.
class PacketDecoder {
public:
    // A packet of `size` bytes.
    explicit PacketDecoder(std::size_t size) : left_(size) {}
    // The next bytes of the packet, in order; raises EDataPacketError for bytes that cannot be a
    // packet's (at the latest with its last byte) and for more bytes than its size.
    void Feed(std::string_view bytes);
    // The packet; raises unless all its bytes came.
    DataPacket Take();

private:
    // Reads what is whole of the bytes from their start, raising what cuts it off only when no
    // more are to come; the number read.
    std::size_t Read(std::string_view bytes, bool last);

    std::size_t left_;
    std::string pending_;
    bool headerRead_ = false;
    bool countedBlanks_ = false;
    std::uint32_t rowCount_ = 0;
    DataPacket packet_;
};

std::string EncodePacket(const DataPacket& packet);
// The packet's bytes, in the writer's packet form, written on at its end, and their count
// in a form, worked out without writing them; both raise for a row that does not match the
// fields, the count before anything is written.
void AppendPacket(PacketWriter& w, const DataPacket& packet);
// The same, each row given up once it is written: the rows and their bytes are never both
// whole at once. The packet keeps its fields and no rows.
void AppendPacket(PacketWriter& w, DataPacket&& packet);
std::size_t EncodedPacketSize(const DataPacket& packet, std::uint16_t version = PacketVersion);
// One row of a packet of `fields` fields: its bytes in the writer's packet form, their count in
// a form, and the row read back from a reader of bytes of a form; the count and the writer
// raise for a row that does not match the fields, the reader for bytes that are not a row.
void AppendRow(PacketWriter& w, const PacketRow& row, std::size_t fields);
std::size_t EncodedRowSize(const PacketRow& row, std::size_t fields, std::uint16_t version);
PacketRow ReadRow(PacketReader& r, std::size_t fields, std::uint16_t version);
DataPacket DecodePacket(std::string_view bytes);  // raises EDataPacketError
// The packet of version 1 a blob holds (as PacketToVariant makes it) in the form of version
// 2, its texts' trailing blanks counted; nullopt unless the value is a whole such packet.
std::optional<std::string> CountBlanksOf(const Variant& value);
std::string EncodeParams(const TParams& params);
TParams DecodeParams(std::string_view bytes);  // raises EDataPacketError

// A packet as the Variant that providers and client data sets pass around (a blob), and back.
Variant PacketToVariant(const DataPacket& packet);
DataPacket VariantToPacket(const Variant& value);  // raises EDataPacketError unless a packet

}  // namespace data
