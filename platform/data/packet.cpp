/*
 * Turns data packets and parameter lists into bytes and back. PacketWriter collects the bytes and
 * may pass them to a sink as rows are finished; PacketReader checks each read against what is
 * left, and PacketDecoder drives it over pieces, keeping a cut-off row until more bytes come. The
 * size functions mirror the writing functions case by case, so a change to a form has to be made
 * in the writer, the size count and the reader together. Bytes that cannot be read raise
 * EDataPacketError, which PacketDecoder holds back while more bytes are due.
 */
#include "platform/data/packet.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/data/rowspool.h"

namespace data {

namespace {

constexpr char PacketMagic[4] = {'T', 'D', 'P', 'K'};
constexpr char ParamsMagic[4] = {'T', 'D', 'P', 'R'};

// Being noreturn lets PacketReader::Value end in a call to it without a return statement.
[[noreturn]] void Malformed(const std::string& what) {
    throw EDataPacketError("Invalid data packet: " + what);
}

void WriteHeader(PacketWriter& w, const char (&magic)[4], std::uint16_t version = PacketVersion) {
    for (char c : magic) w.U8(static_cast<std::uint8_t>(c));
    w.U16(version);
}

// The version read, which is one of 1 to newest.
std::uint16_t ReadHeader(PacketReader& r, const char (&magic)[4],
                         std::uint16_t newest = PacketVersion) {
    for (char c : magic)
        if (r.U8() != static_cast<std::uint8_t>(c)) Malformed("wrong signature");
    std::uint16_t version = r.U16();
    // Version 0 is refused as well. DecodeParams leaves newest at its default, so parameters are
    // read in version 1 only, while packets are also read in version 2.
    if (version < PacketVersion || version > newest)
        Malformed("unsupported version " + std::to_string(version));
    return version;
}

TFieldType ReadFieldType(PacketReader& r) {
    std::uint8_t t = r.U8();
    // The writer casts any field type to a byte unchecked, so a type numbered above ftMemo would
    // be written but refused here.
    if (t > ftMemo) Malformed("unknown field type " + std::to_string(t));
    return static_cast<TFieldType>(t);
}

}  // namespace

// ---- writer ----

namespace {

// The n low bytes of v, lowest first.
template <std::size_t n>
void AppendLittleEndian(std::string& bytes, std::uint64_t v) {
    char b[n];
    // Shifting instead of copying memory keeps the order the same on every host: 0x1234 with n = 2
    // gives 0x34, then 0x12.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>(v >> (8 * i));
    bytes.append(b, n);
}

}  // namespace

void PacketWriter::Reserve(std::size_t n) {
    if (!sink_) {
        bytes_.reserve(bytes_.size() + n);
        return;
    }
    // The sink hears of the bytes before any room is made, so a payload it refuses costs no
    // memory.
    sink_->Expect(bytes_.size(), n);
    // A row's bytes beyond what it holds before it hands them on.
    constexpr std::size_t RowRoom = 64 * 1024;
    // With Holds() at 1 MiB and 10 MiB to come, this reserves 1 MiB + 64 KiB; a payload smaller
    // than that gets just its own size.
    bytes_.reserve(std::min(bytes_.size() + n, sink_->Holds() + RowRoom));
}

void PacketWriter::Flow() {
    // The peak is noted before the sink shortens the bytes, or it would come out too low.
    mostHeld_ = std::max(mostHeld_, bytes_.size());
    if (sink_ && bytes_.size() > sink_->Holds()) sink_->Take(bytes_);
}

std::string PacketWriter::Take() {
    // Bytes the sink has not taken are returned to the caller here, not sent on, so whoever sets a
    // sink must still deal with this remainder.
    mostHeld_ = std::max(mostHeld_, bytes_.size());
    return std::move(bytes_);
}

void PacketWriter::U16(std::uint16_t v) {
    AppendLittleEndian<2>(bytes_, v);
}

void PacketWriter::U32(std::uint32_t v) {
    AppendLittleEndian<4>(bytes_, v);
}

void PacketWriter::I64(std::int64_t v) {
    AppendLittleEndian<8>(bytes_, static_cast<std::uint64_t>(v));
}

void PacketWriter::F64(double v) {
    std::int64_t bits = 0;
    // The bits are copied, not converted, so that NaN and negative zero survive the trip; this
    // needs both types to have the same size.
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof v);
    I64(bits);
}

void PacketWriter::Text(std::string_view text) {
    // The length travels as a u32, and a longer text would have its length cut to the low 32 bits.
    if (text.size() > 0xFFFFFFFFu) throw EDataPacketError("Text too long for a data packet");
    U32(static_cast<std::uint32_t>(text.size()));
    bytes_.append(text);
}

void PacketWriter::Value(const Variant& value) {
    if (value.Type() == VarType::String || value.Type() == VarType::Blob) {
        // Most values of a packet are texts: the tag and the length go in one piece.
        const std::string& text = value.AsBytes();
        if (text.size() > 0xFFFFFFFFu) throw EDataPacketError("Text too long for a data packet");
        // Gives the same bytes as U8 and Text would: a String of 3 bytes starts with its tag, then
        // 3, 0, 0, 0.
        char head[5] = {static_cast<char>(value.Type())};
        for (std::size_t i = 0; i < 4; ++i) head[1 + i] = static_cast<char>(text.size() >> (8 * i));
        bytes_.append(head, sizeof head);
        bytes_.append(text);
        return;
    }
    U8(static_cast<std::uint8_t>(value.Type()));
    switch (value.Type()) {
        case VarType::Null:
            break;
        case VarType::Integer:
            I64(value.AsInt64());
            break;
        // Both kinds travel as the same eight bytes; the tag alone tells the reader to build a
        // DateTime.
        case VarType::Double:
        case VarType::DateTime:
            F64(value.AsFloat());
            break;
        case VarType::Currency:
            I64(value.AsCurrency().Raw());
            break;
        case VarType::Boolean:
            U8(value.AsBoolean() ? 1 : 0);
            break;
        case VarType::String:
        case VarType::Blob:
            Text(value.AsBytes());
            break;
    }
}

// ---- reader ----

void PacketReader::Need(std::size_t n) const {
    // Comparing with what remains, not adding n to the position, cannot overflow however large n
    // is.
    if (n > Remaining()) Malformed("truncated");
}

std::uint8_t PacketReader::U8() {
    Need(1);
    return static_cast<std::uint8_t>(bytes_[pos_++]);
}

std::uint16_t PacketReader::U16() {
    Need(2);
    std::uint16_t v = 0;
    // The step through unsigned char matters where char is signed: a byte 0xFF would otherwise
    // widen to -1 and set all the higher bits.
    for (int i = 0; i < 2; ++i)
        v = static_cast<std::uint16_t>(v | static_cast<unsigned char>(bytes_[pos_ + i]) << (8 * i));
    pos_ += 2;
    return v;
}

std::uint32_t PacketReader::U32() {
    Need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return v;
}

std::int64_t PacketReader::I64() {
    Need(8);
    // Gathered unsigned, so that the top byte can be shifted into the sign bit's place before the
    // cast back.
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 8;
    return static_cast<std::int64_t>(v);
}

double PacketReader::F64() {
    std::int64_t bits = I64();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string_view PacketReader::TextView() {
    std::uint32_t n = U32();
    // Without this check substr would quietly return a shorter text. When it raises, the length
    // has already been read and the reader is not set back, which is why PacketDecoder counts
    // finished bytes on its own.
    Need(n);
    std::string_view s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
}

std::string PacketReader::Text() {
    return std::string(TextView());
}

std::uint32_t PacketReader::Count(std::size_t minItemSize) {
    std::uint32_t n = U32();
    // Dividing avoids the overflow a product could have: with 100 bytes left and items of 14, at
    // most 7 are accepted. A minItemSize of 0 skips the check.
    if (minItemSize > 0 && n > Remaining() / minItemSize) Malformed("count exceeds the data");
    return n;
}

Variant PacketReader::Value() {
    std::uint8_t tag = U8();
    // A tag that matches no case falls out of the switch to the Malformed below it.
    switch (static_cast<VarType>(tag)) {
        case VarType::Null:
            return Variant();
        case VarType::Integer:
            return Variant(I64());
        case VarType::Double:
            return Variant(F64());
        case VarType::DateTime:
            return Variant::FromDateTime(F64());
        case VarType::Currency:
            return Variant(base::Currency::FromRaw(I64()));
        case VarType::Boolean: {
            std::uint8_t b = U8();
            if (b > 1) Malformed("bad Boolean value");
            return Variant(b == 1);
        }
        case VarType::String:
            return Variant(Text());
        case VarType::Blob:
            return Variant::FromBlob(Text());
    }
    Malformed("unknown value tag " + std::to_string(tag));
}

void PacketReader::ExpectEnd() const {
    if (Remaining() != 0) Malformed("unexpected bytes after the end");
}

// ---- packets ----

namespace {

// The bytes PacketWriter::Value writes for the value.
std::size_t EncodedValueSize(const Variant& value) {
    // Has to agree with PacketWriter::Value for each type, as buffers are reserved and sinks are
    // told by these sizes. A String of 10 bytes counts 15.
    switch (value.Type()) {
        case VarType::Null:
            return 1;
        case VarType::Integer:
        case VarType::Double:
        case VarType::DateTime:
        case VarType::Currency:
            return 1 + 8;
        case VarType::Boolean:
            return 1 + 1;
        case VarType::String:
        case VarType::Blob:
            return 1 + 4 + value.AsBytes().size();
    }
    return 1;
}

// A row's text with its trailing blanks counted: tag, text, count.
constexpr std::uint8_t CountedBlanksTag = 0x80;
constexpr std::size_t CountedBlanksOverhead = 1 + 4 + 4;
// Writer and reader share this bound. Lowering it for the reader alone would make it refuse
// packets the writer still produces.
constexpr std::size_t MaxBlanksPerByte = 32;

// The blanks a value of a packet of version 2 counts instead of sending them: none unless the
// counted form is shorter and within the reader's bound.
std::size_t CountedBlanks(const Variant& value) {
    // Blobs are sent as they are even when their last bytes happen to be blanks.
    if (value.Type() != VarType::String) return 0;
    const std::string& text = value.AsBytes();
    const std::size_t kept = text.find_last_not_of(' ') + 1;  // npos + 1 == 0: all blanks
    const std::size_t blanks = text.size() - kept;
    // The plain form costs 5 + kept + blanks bytes and the counted one 9 + kept, so counting pays
    // from 5 blanks on. "ab" with 8 blanks takes 11 bytes instead of 15. The other limit is 32 *
    // 11 = 352 blanks for "ab" and 288 for a text of blanks alone; beyond it the text is sent
    // whole.
    if (blanks <= 4 || blanks > MaxBlanksPerByte * (CountedBlanksOverhead + kept)) return 0;
    return blanks;
}

std::size_t EncodedRowValueSize(const Variant& value, bool countBlanks) {
    const std::size_t blanks = countBlanks ? CountedBlanks(value) : 0;
    if (blanks == 0) return EncodedValueSize(value);
    return CountedBlanksOverhead + value.AsBytes().size() - blanks;
}

void WriteRowValue(PacketWriter& w, const Variant& value, bool countBlanks) {
    // The same choice as in EncodedRowValueSize, made by the same function, so that the size
    // worked out beforehand fits the bytes written.
    const std::size_t blanks = countBlanks ? CountedBlanks(value) : 0;
    if (blanks == 0) {
        w.Value(value);
        return;
    }
    const std::string& text = value.AsBytes();
    w.U8(CountedBlanksTag);
    w.Text(std::string_view(text).substr(0, text.size() - blanks));
    w.U32(static_cast<std::uint32_t>(blanks));
}

Variant ReadRowValue(PacketReader& r, bool countedBlanks) {
    if (!countedBlanks || r.Remaining() == 0) return r.Value();
    // The copy has its own position, so looking at the tag leaves r in front of it, where
    // r.Value() expects to start.
    PacketReader peek = r;
    if (peek.U8() != CountedBlanksTag) return r.Value();
    r.U8();
    std::string text = r.Text();
    const std::uint32_t blanks = r.U32();
    // Checked before the blanks are appended, so a few bytes of input cannot ask for gigabytes of
    // memory.
    if (blanks > MaxBlanksPerByte * (CountedBlanksOverhead + text.size()))
        Malformed("too many blanks for a value");
    text.append(blanks, ' ');
    return Variant(std::move(text));
}

// A row must have a value for each field, and a modified row an old value for each too.
void CheckRow(std::size_t fields, const PacketRow& row) {
    // Old values are checked for modified rows only. On a row of another status they are neither
    // written nor counted, and so are lost in the byte form.
    if (row.Values.size() != fields || (row.Status == usModified && row.OldValues.size() != fields))
        throw EDataPacketError("A row of the data packet does not match its fields");
}

// The rows of a packet, those spooled among them.
std::size_t RowCountOf(const DataPacket& packet) {
    const std::size_t n = packet.Rows.size() + (packet.Spooled ? packet.Spooled->Count() : 0);
    if (n > 0xFFFFFFFFu) throw EDataPacketError("Too many rows for a data packet");
    return n;
}

}  // namespace

std::size_t EncodedRowSize(const PacketRow& row, std::size_t fields, std::uint16_t version) {
    const bool countBlanks = version >= CountedBlanksPacketVersion;
    CheckRow(fields, row);
    // The 1 is the status byte.
    std::size_t n = 1;
    for (const Variant& v : row.Values) n += EncodedRowValueSize(v, countBlanks);
    if (row.Status == usModified)
        for (const Variant& v : row.OldValues) n += EncodedRowValueSize(v, countBlanks);
    return n;
}

void AppendRow(PacketWriter& w, const PacketRow& row, std::size_t fields) {
    const bool countBlanks = w.PacketForm() >= CountedBlanksPacketVersion;
    // Comes before the first byte is written, so a row that does not match leaves nothing of
    // itself in the writer.
    CheckRow(fields, row);
    w.U8(row.Status);
    for (const Variant& v : row.Values) WriteRowValue(w, v, countBlanks);
    if (row.Status == usModified)
        for (const Variant& v : row.OldValues) WriteRowValue(w, v, countBlanks);
}

PacketRow ReadRow(PacketReader& r, std::size_t fields, std::uint16_t version) {
    const bool countedBlanks = version >= CountedBlanksPacketVersion;
    PacketRow row;
    std::uint8_t status = r.U8();
    // The status is checked before the cast because it decides whether old values follow; a wrong
    // one would shift everything read after it.
    if (status > usDeleted) Malformed("bad row status " + std::to_string(status));
    row.Status = static_cast<TUpdateStatus>(status);
    row.Values.reserve(fields);
    for (std::size_t k = 0; k < fields; ++k) row.Values.push_back(ReadRowValue(r, countedBlanks));
    if (row.Status == usModified) {
        row.OldValues.reserve(fields);
        for (std::size_t k = 0; k < fields; ++k)
            row.OldValues.push_back(ReadRowValue(r, countedBlanks));
    }
    return row;
}

std::size_t EncodedPacketSize(const DataPacket& packet, std::uint16_t version) {
    // Signature, version, table name and field count; each field then adds 14 bytes and its name.
    // A table "T" with one field "A" and no rows takes 15 + 15 + 4 = 34 bytes.
    std::size_t n = sizeof PacketMagic + 2 + 4 + packet.TableName.size() + 4;
    for (const PacketField& f : packet.Fields) n += 4 + f.Name.size() + 1 + 4 + 2 + 2 + 1;
    n += 4;
    // Called for its exception alone, so that too many rows are noticed while nothing is written
    // yet.
    RowCountOf(packet);
    for (const PacketRow& row : packet.Rows) n += EncodedRowSize(row, packet.Fields.size(), version);
    if (packet.Spooled) n += packet.Spooled->EncodedSize(version);
    return n;
}

namespace {

template <class Packet>
void WritePacketRows(PacketWriter& w, Packet& packet) {
    // A const packet is only read; a non-const one is emptied as it is written. Both ways share
    // this body so that their bytes cannot differ.
    constexpr bool release = !std::is_const_v<Packet>;
    const bool countBlanks = w.PacketForm() >= CountedBlanksPacketVersion;
    WriteHeader(w, PacketMagic, countBlanks ? CountedBlanksPacketVersion : PacketVersion);
    w.Text(packet.TableName);
    w.U32(static_cast<std::uint32_t>(packet.Fields.size()));
    for (const PacketField& f : packet.Fields) {
        w.Text(f.Name);
        w.U8(static_cast<std::uint8_t>(f.DataType));
        w.U32(f.Size);
        w.U16(f.Precision);
        w.U16(f.Scale);
        w.U8(static_cast<std::uint8_t>((f.ReadOnly ? 1 : 0) | (f.Required ? 2 : 0)));
    }
    // The count covers the spooled rows too, since they follow in the same row list, and has to be
    // taken before the rows are given up.
    w.U32(static_cast<std::uint32_t>(RowCountOf(packet)));
    for (auto& row : packet.Rows) {
        AppendRow(w, row, packet.Fields.size());
        // Assigning an empty row frees its values at once, before the next row adds its bytes to
        // the buffer.
        if constexpr (release) row = PacketRow();
        w.Flow();
    }
    // The swap also frees the vector's own storage, which clear() would keep.
    if constexpr (release) std::vector<PacketRow>().swap(packet.Rows);
    if (packet.Spooled) packet.Spooled->WriteTo(w);
    if constexpr (release) packet.Spooled.reset();
}

}  // namespace

void AppendPacket(PacketWriter& w, const DataPacket& packet) {
    WritePacketRows(w, packet);
}

void AppendPacket(PacketWriter& w, DataPacket&& packet) {
    // A named rvalue reference is an lvalue, so Packet is deduced as plain DataPacket and the rows
    // are released.
    WritePacketRows(w, packet);
}

std::string EncodePacket(const DataPacket& packet) {
    PacketWriter w;
    // Working out the size also checks each row in Rows against the fields, so a mismatch there
    // raises before the buffer is reserved.
    w.Reserve(EncodedPacketSize(packet));
    AppendPacket(w, packet);
    return w.Take();
}

std::size_t PacketDecoder::Read(std::string_view bytes, bool last) {
    PacketReader r(bytes);
    // Moves on only after a whole head or a whole row, so the caller keeps the bytes of whatever
    // was cut off and offers them again from its start.
    std::size_t done = 0;
    // While more bytes are due, a damaged value looks the same as a cut-off one: it is kept and
    // retried, and raises with the last piece at the latest.
    try {
        if (!headerRead_) {
            // The head is read whole or not at all.
            DataPacket head;
            const bool countedBlanks = ReadHeader(r, PacketMagic, CountedBlanksPacketVersion) >=
                                       CountedBlanksPacketVersion;
            head.TableName = r.Text();
            // A field takes at least 4 + 1 + 4 + 2 + 2 + 1 bytes.
            std::uint32_t fieldCount = r.Count(14);
            head.Fields.reserve(fieldCount);
            for (std::uint32_t i = 0; i < fieldCount; ++i) {
                PacketField f;
                f.Name = r.Text();
                f.DataType = ReadFieldType(r);
                f.Size = r.U32();
                f.Precision = r.U16();
                f.Scale = r.U16();
                std::uint8_t flags = r.U8();
                if (flags > 3) Malformed("bad field flags");
                f.ReadOnly = flags & 1;
                f.Required = flags & 2;
                head.Fields.push_back(std::move(f));
            }
            // A row takes at least its status byte and one tag byte per field, in the bytes
            // here and those still to come.
            const std::uint32_t rowCount = r.U32();
            // With 10 fields a row takes at least 11 bytes, so 1100 bytes allow 100 rows. Feed has
            // already taken its whole piece off left_, so when it passes only the joined part the
            // sum is too small; the head may then fail here, and Feed reads it again with the full
            // piece.
            if (rowCount > (r.Remaining() + left_) / (1 + static_cast<std::size_t>(fieldCount)))
                Malformed("count exceeds the data");
            // The members are set together, after everything in the head has been read. A head cut
            // off earlier leaves them untouched, and the next call starts it anew.
            packet_ = std::move(head);
            packet_.Rows.reserve(rowCount);
            countedBlanks_ = countedBlanks;
            rowCount_ = rowCount;
            headerRead_ = true;
            done = bytes.size() - r.Remaining();
        }
        // Taken from the members, not the locals above, because later calls skip the head.
        const std::size_t fieldCount = packet_.Fields.size();
        const std::uint16_t form = countedBlanks_ ? CountedBlanksPacketVersion : PacketVersion;
        while (packet_.Rows.size() < rowCount_) {
            packet_.Rows.push_back(ReadRow(r, fieldCount, form));
            done = bytes.size() - r.Remaining();
        }
        if (last) r.ExpectEnd();
    } catch (const EDataPacketError&) {
        // What is cut off here is read again with the bytes still to come.
        if (last) throw;
    }
    return done;
}

void PacketDecoder::Feed(std::string_view bytes) {
    // Must come before the subtraction, which would otherwise wrap left_ round to a huge number.
    if (bytes.size() > left_) Malformed("more bytes than the packet holds");
    left_ -= bytes.size();
    const bool last = left_ == 0;
    if (!pending_.empty()) {
        // The row cut off at the end of the bytes before is read with the first of these.
        constexpr std::size_t Joined = 64 * 1024;
        const std::size_t tail = pending_.size();
        // Only the start of a large piece is copied behind the cut-off row; the rest can usually
        // be read in place.
        const std::size_t joined = std::min(bytes.size(), Joined);
        pending_.append(bytes.substr(0, joined));
        // The end may be demanded only if the joined bytes reach the end of the piece; otherwise
        // the rest of it is still to be read.
        const std::size_t done = Read(pending_, last && joined == bytes.size());
        if (done < tail || joined == bytes.size()) {
            // A row longer than what was joined, or the bytes all read: what is left waits.
            pending_.erase(0, done);
            if (joined < bytes.size()) {
                pending_.append(bytes.substr(joined));
                // Read returns before erase shortens the string, and the rows read own copies of
                // their texts, so nothing points into the erased bytes.
                pending_.erase(0, Read(pending_, last));
            }
            return;
        }
        // done counts from the start of pending_, so the old tail is subtracted: with a tail of
        // 100 and 65000 bytes read, 64900 of this piece are finished. The part after them is read
        // again from the piece itself.
        bytes.remove_prefix(done - tail);
        pending_.clear();
    }
    const std::size_t done = Read(bytes, last);
    pending_.assign(bytes.substr(done));
}

DataPacket PacketDecoder::Take() {
    // The test of headerRead_ catches a packet of size 0 that was never fed, where nothing is left
    // to come and no rows are expected.
    if (left_ > 0 || packet_.Rows.size() < rowCount_ || !headerRead_) Malformed("truncated");
    if (!pending_.empty()) Malformed("unexpected bytes after the end");
    return std::move(packet_);
}

DataPacket DecodePacket(std::string_view bytes) {
    PacketDecoder decoder(bytes.size());
    // One piece holds everything, so it is also the last and any fault raises straight away.
    decoder.Feed(bytes);
    return decoder.Take();
}

std::optional<std::string> CountBlanksOf(const Variant& value) {
    if (value.Type() != VarType::Blob) return std::nullopt;
    // Looking at the first six bytes spares other blobs a full decoding. A packet already in
    // version 2 gives nullopt too.
    const std::string& bytes = value.AsBytes();
    // The signature and version 1, as WriteHeader writes them.
    if (bytes.size() < 6 || bytes.compare(0, 4, PacketMagic, 4) != 0 || bytes[4] != PacketVersion ||
        bytes[5] != 0)
        return std::nullopt;
    DataPacket packet;
    try {
        packet = DecodePacket(bytes);
    } catch (const EDataPacketError&) {
        return std::nullopt;  // bytes that only begin like a packet
    }
    PacketWriter w(CountedBlanksPacketVersion);
    w.Reserve(EncodedPacketSize(packet, CountedBlanksPacketVersion));
    // Only String values of this packet's rows change form; a packet held in one of its Blob
    // values stays as it was.
    AppendPacket(w, packet);
    return w.Take();
}

std::string EncodeParams(const TParams& params) {
    PacketWriter w;
    WriteHeader(w, ParamsMagic);
    w.U32(static_cast<std::uint32_t>(params.Count()));
    for (const TParam& p : params) {
        w.Text(p.Name);
        w.U8(static_cast<std::uint8_t>(p.DataType));
        w.U8(static_cast<std::uint8_t>(p.ParamType));
        // Written in the plain form, so a parameter's trailing blanks are always sent in full.
        w.Value(p.Value);
    }
    return w.Take();
}

TParams DecodeParams(std::string_view bytes) {
    PacketReader r(bytes);
    ReadHeader(r, ParamsMagic);
    TParams params;
    // A parameter takes at least 4 + 1 + 1 + 1 bytes.
    std::uint32_t count = r.Count(7);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Read into locals one by one because the order in which call arguments are evaluated is
        // not fixed, while the order of the bytes is.
        std::string name = r.Text();
        TFieldType type = ReadFieldType(r);
        std::uint8_t paramType = r.U8();
        if (paramType > ptResult) Malformed("bad parameter type");
        // The reference holds only until the next CreateParam, so the value is filled in at once.
        TParam& p = params.CreateParam(type, name, static_cast<TParamType>(paramType));
        p.Value = r.Value();
    }
    r.ExpectEnd();
    return params;
}

Variant PacketToVariant(const DataPacket& packet) {
    // The blob is always of version 1, the form CountBlanksOf looks for.
    return Variant::FromBlob(EncodePacket(packet));
}

DataPacket VariantToPacket(const Variant& value) {
    // A Null value raises here too; it does not stand for an empty packet.
    if (value.Type() != VarType::Blob) Malformed("not a data packet");
    return DecodePacket(value.AsBytes());
}

}  // namespace data
