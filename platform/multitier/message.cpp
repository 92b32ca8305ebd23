#include "platform/multitier/message.h"

namespace multitier {

namespace {

[[noreturn]] void Malformed(const std::string& what) {
    throw EProtocolError("Invalid message: " + what);
}

std::uint32_t ReadLittleEndian32(std::string_view bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return v;
}

void WriteI32(data::PacketWriter& w, int v) {
    w.U32(static_cast<std::uint32_t>(v));
}
int ReadI32(data::PacketReader& r) {
    return static_cast<int>(r.U32());
}

// A packet as a text of the payload, written and read where it stands: a packet of a
// hundred thousand rows is tens of megabytes, not to be copied on the way.
void WritePacket(data::PacketWriter& w, const data::DataPacket& packet) {
    const std::size_t size = data::EncodedPacketSize(packet);
    if (size > 0xFFFFFFFFu) throw data::EDataPacketError("Text too long for a data packet");
    w.Reserve(4 + size);
    w.U32(static_cast<std::uint32_t>(size));
    data::AppendPacket(w, packet);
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

}  // namespace

std::string EncodeMessage(const Message& message, std::uint32_t maxMessageSize) {
    std::string frame = EncodeMessageHead(message, maxMessageSize);
    frame += message.Payload;
    return frame;
}

std::string EncodeMessageHead(const Message& message, std::uint32_t maxMessageSize) {
    std::size_t bodySize = BodyHeaderSize + message.Payload.size();
    if (bodySize > maxMessageSize)
        throw EProtocolError("Message too large: " + std::to_string(bodySize) + " bytes");
    data::PacketWriter w;
    w.U32(static_cast<std::uint32_t>(bodySize));
    w.U16(ProtocolVersion);
    w.U8(static_cast<std::uint8_t>(message.Kind));
    w.U32(message.RequestId);
    return w.Take();
}

std::uint32_t DecodeLength(std::string_view lengthField, std::uint32_t maxMessageSize) {
    if (lengthField.size() != LengthFieldSize) Malformed("truncated length");
    std::uint32_t length = ReadLittleEndian32(lengthField);
    if (length < BodyHeaderSize) Malformed("length " + std::to_string(length) + " too short");
    if (length > maxMessageSize)
        Malformed("length " + std::to_string(length) + " exceeds the maximum of " +
                  std::to_string(maxMessageSize));
    return length;
}

Message DecodeBody(std::string_view body) {
    if (body.size() < BodyHeaderSize) Malformed("truncated header");
    data::PacketReader r(body.substr(0, BodyHeaderSize));
    std::uint16_t version = r.U16();
    if (version != ProtocolVersion) Malformed("unsupported version " + std::to_string(version));
    std::uint8_t kind = r.U8();
    if (kind < static_cast<std::uint8_t>(MessageKind::Open) ||
        kind > static_cast<std::uint8_t>(MessageKind::Close))
        Malformed("unknown kind " + std::to_string(kind));
    Message message;
    message.Kind = static_cast<MessageKind>(kind);
    message.RequestId = r.U32();
    message.Payload = std::string(body.substr(BodyHeaderSize));
    return message;
}

Message DecodeMessage(std::string_view frame, std::uint32_t maxMessageSize) {
    std::uint32_t length = DecodeLength(frame.substr(0, LengthFieldSize), maxMessageSize);
    std::string_view body = frame.substr(LengthFieldSize);
    if (body.size() < length) Malformed("truncated body");
    if (body.size() > length) Malformed("bytes after the end of the message");
    return DecodeBody(body);
}

void ThrowBadPayload(const std::string& reason) {
    Malformed("bad payload (" + reason + ")");
}

// ---- payloads ----

void WritePayload(data::PacketWriter& w, const OpenRequest& p) {
    w.Text(p.ProgId);
}
void ReadPayload(data::PacketReader& r, OpenRequest& p) {
    p.ProgId = r.Text();
}

void WritePayload(data::PacketWriter& w, const CallRequest& p) {
    w.Text(p.Name);
    WriteValues(w, p.Args);
}
void ReadPayload(data::PacketReader& r, CallRequest& p) {
    p.Name = r.Text();
    p.Args = ReadValues(r);
}

void WritePayload(data::PacketWriter& w, const CallResult& p) {
    w.Value(p.Result);
    w.U32(p.ArgCount);
    w.U32(static_cast<std::uint32_t>(p.Changed.size()));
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
        if (index >= p.ArgCount || (!p.Changed.empty() && index <= p.Changed.back().first))
            ThrowBadPayload("changed argument out of order or range");
        p.Changed.emplace_back(index, r.Value());
    }
}

void WritePayload(data::PacketWriter& w, const ApplyUpdatesRequest& p) {
    w.Text(p.ProviderName);
    WritePacket(w, p.Delta);
    WriteI32(w, p.MaxErrors);
    w.Value(p.OwnerData);
}
void ReadPayload(data::PacketReader& r, ApplyUpdatesRequest& p) {
    p.ProviderName = r.Text();
    p.Delta = ReadPacket(r);
    p.MaxErrors = ReadI32(r);
    p.OwnerData = r.Value();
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

void WritePayload(data::PacketWriter& w, const GetRecordsRequest& p) {
    w.Text(p.ProviderName);
    WriteI32(w, p.Count);
    WriteI32(w, p.Options);
    w.Text(p.CommandText);
    WriteParams(w, p.Params);
    w.Value(p.OwnerData);
}
void ReadPayload(data::PacketReader& r, GetRecordsRequest& p) {
    p.ProviderName = r.Text();
    p.Count = ReadI32(r);
    p.Options = ReadI32(r);
    p.CommandText = r.Text();
    p.Params = ReadParams(r);
    p.OwnerData = r.Value();
}

void WritePayload(data::PacketWriter& w, const GetRecordsResult& p) {
    WritePacket(w, p.Packet);
    WriteI32(w, p.RecordsOut);
    WriteParams(w, p.Params);
    w.Value(p.OwnerData);
}
void ReadPayload(data::PacketReader& r, GetRecordsResult& p) {
    p.Packet = ReadPacket(r);
    p.RecordsOut = ReadI32(r);
    p.Params = ReadParams(r);
    p.OwnerData = r.Value();
}

void WritePayload(data::PacketWriter& w, const DataRequestRequest& p) {
    w.Text(p.ProviderName);
    w.Value(p.Data);
}
void ReadPayload(data::PacketReader& r, DataRequestRequest& p) {
    p.ProviderName = r.Text();
    p.Data = r.Value();
}

void WritePayload(data::PacketWriter& w, const DataRequestResult& p) {
    w.Value(p.Result);
}
void ReadPayload(data::PacketReader& r, DataRequestResult& p) {
    p.Result = r.Value();
}

void WritePayload(data::PacketWriter&, const GetProviderNamesRequest&) {}
void ReadPayload(data::PacketReader&, GetProviderNamesRequest&) {}

void WritePayload(data::PacketWriter& w, const GetProviderNamesResult& p) {
    w.U32(static_cast<std::uint32_t>(p.Names.size()));
    for (const std::string& name : p.Names) w.Text(name);
}
void ReadPayload(data::PacketReader& r, GetProviderNamesResult& p) {
    std::uint32_t n = r.Count(4);
    p.Names.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) p.Names.push_back(r.Text());
}

void WritePayload(data::PacketWriter& w, const GetParamsRequest& p) {
    w.Text(p.ProviderName);
    w.Value(p.OwnerData);
}
void ReadPayload(data::PacketReader& r, GetParamsRequest& p) {
    p.ProviderName = r.Text();
    p.OwnerData = r.Value();
}

void WritePayload(data::PacketWriter& w, const GetParamsResult& p) {
    WriteParams(w, p.Params);
    w.Value(p.OwnerData);
}
void ReadPayload(data::PacketReader& r, GetParamsResult& p) {
    p.Params = ReadParams(r);
    p.OwnerData = r.Value();
}

void WritePayload(data::PacketWriter& w, const RowRequestRequest& p) {
    w.Text(p.ProviderName);
    WritePacket(w, p.Row);
    WriteI32(w, p.RequestType);
    w.Value(p.OwnerData);
}
void ReadPayload(data::PacketReader& r, RowRequestRequest& p) {
    p.ProviderName = r.Text();
    p.Row = ReadPacket(r);
    p.RequestType = ReadI32(r);
    p.OwnerData = r.Value();
}

void WritePayload(data::PacketWriter& w, const RowRequestResult& p) {
    WritePacket(w, p.Packet);
    w.Value(p.OwnerData);
}
void ReadPayload(data::PacketReader& r, RowRequestResult& p) {
    p.Packet = ReadPacket(r);
    p.OwnerData = r.Value();
}

void WritePayload(data::PacketWriter& w, const ExecuteRequest& p) {
    w.Text(p.ProviderName);
    w.Text(p.CommandText);
    WriteParams(w, p.Params);
    w.Value(p.OwnerData);
}
void ReadPayload(data::PacketReader& r, ExecuteRequest& p) {
    p.ProviderName = r.Text();
    p.CommandText = r.Text();
    p.Params = ReadParams(r);
    p.OwnerData = r.Value();
}

void WritePayload(data::PacketWriter& w, const ExecuteResult& p) {
    WriteParams(w, p.Params);
    w.Value(p.OwnerData);
}
void ReadPayload(data::PacketReader& r, ExecuteResult& p) {
    p.Params = ReadParams(r);
    p.OwnerData = r.Value();
}

void WritePayload(data::PacketWriter& w, const ErrorReply& p) {
    w.Text(p.Message);
    w.Text(p.ClassName);
    WriteI32(w, p.ErrorCode);
}
void ReadPayload(data::PacketReader& r, ErrorReply& p) {
    p.Message = r.Text();
    p.ClassName = r.Text();
    p.ErrorCode = ReadI32(r);
}

}  // namespace multitier
