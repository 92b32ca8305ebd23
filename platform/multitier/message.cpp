/*
 * Turns the protocol's messages into bytes and back on two levels: the frame with its header, and
 * the typed payload inside it. To send, a payload struct is written through a PacketWriter, and
 * the resulting bytes go behind a length and header built by EncodeFrameHead. To receive,
 * DecodeLength vets the announced length, then DecodeBody checks version and kind and leaves the
 * payload as raw bytes; nothing in those bytes names their type, so the caller must decode them as
 * the type the conversation calls for. Payloads that are a plain run of fields share one Fields
 * list for both directions, while those with counts to check or a special form are written by
 * hand. No state is kept between calls beyond the position of the reader or writer passed in.
 */
#include "platform/multitier/message.h"

#include <concepts>
#include <optional>
#include <type_traits>

namespace multitier {

namespace {

// Does not return, so the code after a failed check may rely on the condition having held.
[[noreturn]] void Malformed(const std::string& what) {
    throw EProtocolError("Invalid message: " + what);
}

// Needs at least four bytes, which the callers check first. The lowest byte comes first: 0D 01 00
// 00 gives 13 + 256 = 269. The cast to unsigned char keeps a byte of 0x80 or more from being
// sign-extended over the higher bits where char is signed.
std::uint32_t ReadLittleEndian32(std::string_view bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return v;
}

// A negative number crosses as its 32-bit pattern: -1 is written as 0xFFFFFFFF, and ReadI32 casts
// it back to -1.
void WriteI32(data::PacketWriter& w, int v) {
    w.U32(static_cast<std::uint32_t>(v));
}
int ReadI32(data::PacketReader& r) {
    return static_cast<int>(r.U32());
}

// A packet as a text of the payload, written and read where it stands: a packet of a
// hundred thousand rows is tens of megabytes, not to be copied on the way.
// The rows of an rvalue packet are given up as they are written.
template <class Packet>
void WritePacket(data::PacketWriter& w, Packet&& packet) {
    // The length stands before the packet's bytes, so it is computed ahead of writing. It must be
    // measured in the writer's own packet form, or the prefix would not match what AppendPacket
    // adds.
    const std::size_t size = data::EncodedPacketSize(packet, w.PacketForm());
    if (size > 0xFFFFFFFFu) throw data::EDataPacketError("Text too long for a data packet");
    w.Reserve(4 + size);
    w.U32(static_cast<std::uint32_t>(size));
    data::AppendPacket(w, std::forward<Packet>(packet));
}
data::DataPacket ReadPacket(data::PacketReader& r) {
    return data::DecodePacket(r.TextView());
}

void WriteParams(data::PacketWriter& w, const data::TParams& params) {
    w.Text(data::EncodeParams(params));
}
data::TParams ReadParams(data::PacketReader& r) {
    return data::DecodeParams(r.Text());
}

void WriteValues(data::PacketWriter& w, const std::vector<data::Variant>& values) {
    w.U32(static_cast<std::uint32_t>(values.size()));
    for (const data::Variant& v : values) w.Value(v);
}
std::vector<data::Variant> ReadValues(data::PacketReader& r) {
    std::uint32_t n = r.Count(1);  // a value takes at least its tag byte
    std::vector<data::Variant> values;
    values.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) values.push_back(r.Value());
    return values;
}

// A payload names its fields once, in their order on the wire (`Fields` below); writing and
// reading walk that one list.
template <class P, class T>
concept PayloadOf = std::same_as<std::remove_const_t<P>, T>;

// The field's declared type picks the overload and so the byte form. Each type here needs its
// counterpart in TFieldReader that consumes exactly the same bytes; a field of a new type needs an
// overload in both.
struct TFieldWriter {
    data::PacketWriter& w;
    void operator()(const std::string& v) { w.Text(v); }
    void operator()(const data::Variant& v) { w.Value(v); }
    void operator()(int v) { WriteI32(w, v); }
    void operator()(const data::DataPacket& v) { WritePacket(w, v); }
    void operator()(const data::TParams& v) { WriteParams(w, v); }
    void operator()(const std::vector<data::Variant>& v) { WriteValues(w, v); }
};

// A writer that gives each packet's rows up as it writes them.
struct TFieldMover : TFieldWriter {
    using TFieldWriter::operator();
    // A non-const packet matches this overload better than the inherited const one, so the payload
    // must reach Fields as non-const. The using declaration keeps the other overloads visible,
    // which this one would otherwise hide.
    void operator()(data::DataPacket& v) { WritePacket(w, std::move(v)); }
};

struct TFieldReader {
    data::PacketReader& r;
    void operator()(std::string& v) { v = r.Text(); }
    void operator()(data::Variant& v) { v = r.Value(); }
    void operator()(int& v) { v = ReadI32(r); }
    void operator()(data::DataPacket& v) { v = ReadPacket(r); }
    void operator()(data::TParams& v) { v = ReadParams(r); }
    void operator()(std::vector<data::Variant>& v) { v = ReadValues(r); }
};

// A reader of the fields after a packet that was read already.
struct TFieldAfterPacketReader : TFieldReader {
    using TFieldReader::operator();
    // Fields still visits the packet; doing nothing here leaves the reader where it stands, which
    // must already be the first byte after the packet.
    void operator()(data::DataPacket&) {}
};

// P is deduced as const when writing and as non-const when reading, so one list serves both. The
// order of the calls is the wire format: moving, adding or dropping one changes both directions at
// once and breaks peers that keep the former order.
template <class F, PayloadOf<OpenRequest> P>
void Fields(F& f, P& p) {
    f(p.ProgId);
}

template <class F, PayloadOf<CallRequest> P>
void Fields(F& f, P& p) {
    f(p.Name);
    f(p.Args);
}

template <class F, PayloadOf<ApplyUpdatesRequest> P>
void Fields(F& f, P& p) {
    f(p.ProviderName);
    f(p.Delta);
    f(p.MaxErrors);
    f(p.OwnerData);
}

template <class F, PayloadOf<GetRecordsRequest> P>
void Fields(F& f, P& p) {
    f(p.ProviderName);
    f(p.Count);
    f(p.Options);
    f(p.CommandText);
    f(p.Params);
    f(p.OwnerData);
}

template <class F, PayloadOf<GetRecordsResult> P>
void Fields(F& f, P& p) {
    // The packet has to stay first, here and in RowRequestResult, because ReadPayloadAfterPacket
    // starts from the bytes that follow it.
    f(p.Packet);
    f(p.RecordsOut);
    f(p.Params);
    f(p.OwnerData);
}

template <class F, PayloadOf<DataRequestRequest> P>
void Fields(F& f, P& p) {
    f(p.ProviderName);
    f(p.Data);
}

template <class F, PayloadOf<GetParamsRequest> P>
void Fields(F& f, P& p) {
    f(p.ProviderName);
    f(p.OwnerData);
}

template <class F, PayloadOf<GetParamsResult> P>
void Fields(F& f, P& p) {
    f(p.Params);
    f(p.OwnerData);
}

template <class F, PayloadOf<RowRequestRequest> P>
void Fields(F& f, P& p) {
    f(p.ProviderName);
    f(p.Row);
    f(p.RequestType);
    f(p.OwnerData);
}

template <class F, PayloadOf<RowRequestResult> P>
void Fields(F& f, P& p) {
    f(p.Packet);
    f(p.OwnerData);
}

template <class F, PayloadOf<ExecuteRequest> P>
void Fields(F& f, P& p) {
    f(p.ProviderName);
    f(p.CommandText);
    f(p.Params);
    f(p.OwnerData);
}

template <class F, PayloadOf<ExecuteResult> P>
void Fields(F& f, P& p) {
    f(p.Params);
    f(p.OwnerData);
}

template <class F, PayloadOf<ErrorReply> P>
void Fields(F& f, P& p) {
    f(p.Message);
    f(p.ClassName);
    f(p.ErrorCode);
}

}  // namespace

std::string EncodeMessage(const Message& message, std::uint32_t maxMessageSize) {
    std::string frame = EncodeMessageHead(message, maxMessageSize);
    frame += message.Payload;
    return frame;
}

std::string EncodeMessageHead(const Message& message, std::uint32_t maxMessageSize) {
    return EncodeFrameHead(message, message.Kind, message.Payload.size(), maxMessageSize);
}

std::string EncodeFrameHead(const Message& message, MessageKind kind, std::size_t payloadSize,
                            std::uint32_t maxMessageSize) {
    // The length counts the seven header bytes but not the length field itself: a payload of 3
    // bytes gives a length of 10 and a frame of 14 bytes. Comparing before the cast to 32 bits
    // means that the cast cannot cut the size off.
    std::size_t bodySize = BodyHeaderSize + payloadSize;
    if (bodySize > maxMessageSize)
        throw EProtocolError("Message too large: " + std::to_string(bodySize) + " bytes");
    data::PacketWriter w;
    w.U32(static_cast<std::uint32_t>(bodySize));
    w.U16(message.Version);
    w.U8(static_cast<std::uint8_t>(kind));
    w.U32(message.RequestId);
    return w.Take();
}

std::uint64_t PartedBodySize(std::size_t payloadSize, std::uint32_t maxMessageSize) {
    if (BodyHeaderSize + payloadSize <= maxMessageSize) return BodyHeaderSize + payloadSize;
    // At a maximum of 7 the piece below would be 0 and the division would fail; under 7 the
    // unsigned subtraction would wrap around.
    if (maxMessageSize <= BodyHeaderSize)
        throw EProtocolError("Message too large: " + std::to_string(maxMessageSize) +
                             " bytes hold no part of a payload");
    const std::uint64_t piece = maxMessageSize - BodyHeaderSize;
    // Payload bytes plus one header for each message, the number of messages rounded up. With a
    // maximum of 17 a piece is 10 bytes, so a payload of 25 takes (25 + 9) / 10 = 3 messages and
    // 25 + 3 * 7 = 46 bytes.
    return payloadSize + (payloadSize + piece - 1) / piece * BodyHeaderSize;
}

std::uint32_t DecodeLength(std::string_view lengthField, std::uint32_t maxMessageSize) {
    if (lengthField.size() != LengthFieldSize) Malformed("truncated length");
    std::uint32_t length = ReadLittleEndian32(lengthField);
    // Lengths 0 to 6 are refused, so a body of the returned length has room for its header.
    if (length < BodyHeaderSize) Malformed("length " + std::to_string(length) + " too short");
    if (length > maxMessageSize)
        Malformed("length " + std::to_string(length) + " exceeds the maximum of " +
                  std::to_string(maxMessageSize));
    return length;
}

Message DecodeBody(std::string_view body) {
    if (body.size() < BodyHeaderSize) Malformed("truncated header");
    // The reader sees the header alone; the payload is copied out undecoded, since its type is not
    // known here.
    data::PacketReader r(body.substr(0, BodyHeaderSize));
    std::uint16_t version = r.U16();
    if (version < ProtocolVersion || version > CountedBlanksProtocolVersion)
        Malformed("unsupported version " + std::to_string(version));
    std::uint8_t kind = r.U8();
    // Checked before the cast, so Kind holds one of the named enumerators. Part is the upper
    // bound: a kind added after it would be refused until this line changes.
    if (kind < static_cast<std::uint8_t>(MessageKind::Open) ||
        kind > static_cast<std::uint8_t>(MessageKind::Part))
        Malformed("unknown kind " + std::to_string(kind));
    Message message;
    message.Kind = static_cast<MessageKind>(kind);
    message.RequestId = r.U32();
    message.Version = version;
    message.Payload = std::string(body.substr(BodyHeaderSize));
    return message;
}

Message DecodeMessage(std::string_view frame, std::uint32_t maxMessageSize) {
    // On a view, substr cuts a frame shorter than four bytes to what there is, and DecodeLength
    // then raises. That has to come first, as the next substr would throw std::out_of_range on
    // such a frame.
    std::uint32_t length = DecodeLength(frame.substr(0, LengthFieldSize), maxMessageSize);
    std::string_view body = frame.substr(LengthFieldSize);
    if (body.size() < length) Malformed("truncated body");
    if (body.size() > length) Malformed("bytes after the end of the message");
    return DecodeBody(body);
}

// Gives the payload readers here and DecodePayload one way to report bad content, as an
// EProtocolError.
void ThrowBadPayload(const std::string& reason) {
    Malformed("bad payload (" + reason + ")");
}

// ---- payloads ----

void WritePayload(data::PacketWriter& w, const CallResult& p) {
    w.Value(p.Result);
    w.U32(p.ArgCount);
    w.U32(static_cast<std::uint32_t>(p.Changed.size()));
    // The order is not checked on writing, but ReadPayload refuses indexes that do not strictly
    // ascend, so whoever fills Changed must keep them sorted and unique.
    for (const auto& [index, value] : p.Changed) {
        w.U32(index);
        w.Value(value);
    }
}
void ReadPayload(data::PacketReader& r, CallResult& p) {
    p.Result = r.Value();
    p.ArgCount = r.U32();
    std::uint32_t n = r.Count(5);  // an index and at least a value's tag byte
    if (n > p.ArgCount) ThrowBadPayload("more changed arguments than arguments");
    p.Changed.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t index = r.U32();
        // Each index must be below ArgCount and above the one before. With 3 arguments, 0 then 2
        // passes; 2 then 2, 2 then 1, or a 3 raises. A receiver can thus use the indexes without
        // meeting a duplicate.
        if (index >= p.ArgCount || (!p.Changed.empty() && index <= p.Changed.back().first))
            ThrowBadPayload("changed argument out of order or range");
        p.Changed.emplace_back(index, r.Value());
    }
}

void WritePayload(data::PacketWriter& w, const ApplyUpdatesResult& p) {
    WriteI32(w, p.ErrorCount);
    w.U32(static_cast<std::uint32_t>(p.Errors.size()));
    for (const data::TUpdateError& e : p.Errors) {
        WriteI32(w, e.RowIndex);
        w.Text(e.Message);
        WriteI32(w, e.ErrorCode);
        WriteValues(w, e.CurrentValues);
    }
    w.Value(p.OwnerData);
}
void ReadPayload(data::PacketReader& r, ApplyUpdatesResult& p) {
    p.ErrorCount = ReadI32(r);
    // An update error takes at least 4 + 4 + 4 + 4 bytes.
    std::uint32_t n = r.Count(16);
    p.Errors.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        data::TUpdateError e;
        e.RowIndex = ReadI32(r);
        e.Message = r.Text();
        e.ErrorCode = ReadI32(r);
        e.CurrentValues = ReadValues(r);
        p.Errors.push_back(std::move(e));
    }
    p.OwnerData = r.Value();
}

void WritePayload(data::PacketWriter& w, const OpenResult& p) {
    w.U16(p.NewestVersion);
}
void ReadPayload(data::PacketReader& r, OpenResult& p) {
    // An empty payload counts as an answer from a peer that reads ProtocolVersion only, so the
    // missing number is not an error.
    p.NewestVersion = r.Remaining() == 0 ? ProtocolVersion : r.U16();
}

// A provider's answer that is a packet (a blob of one, as PacketToVariant makes it) takes the
// writer's packet form too.
void WritePayload(data::PacketWriter& w, const DataRequestResult& p) {
    // In a lower packet form, or when CountBlanksOf returns nothing, the result is written
    // unchanged below.
    if (w.PacketForm() >= data::CountedBlanksPacketVersion)
        if (std::optional<std::string> counted = data::CountBlanksOf(p.Result)) {
            w.Value(data::Variant::FromBlob(std::move(*counted)));
            return;
        }
    w.Value(p.Result);
}
void ReadPayload(data::PacketReader& r, DataRequestResult& p) {
    p.Result = r.Value();
}

template <>
DataRequestResult TakePayload<DataRequestResult>(std::string payload) {
    // The short way applies only if the blob fills the payload exactly: of 25 bytes, the tag and
    // length take 5 and the length must say 20. The size test comes first so that the tag and the
    // four length bytes exist to be read. Anything else, malformed bytes included, goes to
    // DecodePayload, which decodes it or raises.
    constexpr std::size_t Head = 1 + 4;  // the value's tag and the blob's length
    if (payload.size() < Head || static_cast<data::VarType>(payload[0]) != data::VarType::Blob ||
        ReadLittleEndian32(std::string_view(payload).substr(1)) != payload.size() - Head)
        return DecodePayload<DataRequestResult>(payload);
    payload.erase(0, Head);
    return DataRequestResult{data::Variant::FromBlob(std::move(payload))};
}

// The caller must have consumed the packet from r and put it into p itself, if it is wanted there;
// p.Packet is left untouched.
void ReadPayloadAfterPacket(data::PacketReader& r, GetRecordsResult& p) {
    TFieldAfterPacketReader f{{r}};
    Fields(f, p);
}

void ReadPayloadAfterPacket(data::PacketReader& r, RowRequestResult& p) {
    TFieldAfterPacketReader f{{r}};
    Fields(f, p);
}

void WritePayload(data::PacketWriter& w, DataRequestPacketResult&& p) {
    // A blob value is its tag, a 32-bit length and the bytes. WritePacket supplies the last two,
    // so the packet need not be built as a blob first, and the result has the layout TakePayload
    // looks for.
    w.U8(static_cast<std::uint8_t>(data::VarType::Blob));
    WritePacket(w, std::move(p.Packet));
}

// As a named parameter p is a non-const lvalue, which selects TFieldMover's packet overload.
// Afterwards the packet's rows must be taken as gone, while the other fields were only read.
void WritePayload(data::PacketWriter& w, GetRecordsResult&& p) {
    TFieldMover f{{w}};
    Fields(f, p);
}

void WritePayload(data::PacketWriter& w, RowRequestResult&& p) {
    TFieldMover f{{w}};
    Fields(f, p);
}

// Writes and reads no bytes; the end check in DecodePayload still refuses a payload that carries
// some.
void WritePayload(data::PacketWriter&, const GetProviderNamesRequest&) {}
void ReadPayload(data::PacketReader&, GetProviderNamesRequest&) {}

void WritePayload(data::PacketWriter& w, const GetProviderNamesResult& p) {
    w.U32(static_cast<std::uint32_t>(p.Names.size()));
    for (const std::string& name : p.Names) w.Text(name);
}
void ReadPayload(data::PacketReader& r, GetProviderNamesResult& p) {
    // A name takes at least the four bytes of its length, even when it is empty.
    std::uint32_t n = r.Count(4);
    p.Names.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) p.Names.push_back(r.Text());
}

// Defines both directions of a payload from its Fields list, so T needs a Fields overload above.
// For GetRecordsResult and RowRequestResult, an rvalue goes to the overloads that give up the
// rows, while a const or named payload comes here and keeps them; EncodePayload passes a const
// reference and so lands here.
#define MULTITIER_FIELD_PAYLOAD(T)                         \
    void WritePayload(data::PacketWriter& w, const T& p) { \
        TFieldWriter f{w};                                 \
        Fields(f, p);                                      \
    }                                                      \
    void ReadPayload(data::PacketReader& r, T& p) {        \
        TFieldReader f{r};                                 \
        Fields(f, p);                                      \
    }
MULTITIER_FIELD_PAYLOAD(OpenRequest)
MULTITIER_FIELD_PAYLOAD(CallRequest)
MULTITIER_FIELD_PAYLOAD(ApplyUpdatesRequest)
MULTITIER_FIELD_PAYLOAD(GetRecordsRequest)
MULTITIER_FIELD_PAYLOAD(GetRecordsResult)
MULTITIER_FIELD_PAYLOAD(DataRequestRequest)
MULTITIER_FIELD_PAYLOAD(GetParamsRequest)
MULTITIER_FIELD_PAYLOAD(GetParamsResult)
MULTITIER_FIELD_PAYLOAD(RowRequestRequest)
MULTITIER_FIELD_PAYLOAD(RowRequestResult)
MULTITIER_FIELD_PAYLOAD(ExecuteRequest)
MULTITIER_FIELD_PAYLOAD(ExecuteResult)
MULTITIER_FIELD_PAYLOAD(ErrorReply)
#undef MULTITIER_FIELD_PAYLOAD

}  // namespace multitier
