#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/data/appserver.h"
#include "platform/data/packet.h"
#include "platform/data/params.h"
#include "platform/data/variant.h"

namespace multitier {

// The messages between a socket connection and the socket server.
//
// Every message is one frame; all integers are little-endian, as in the data packets:
//
//   frame    := u32 length, body          length counts the bytes of body
//   body     := u16 version (2 or 3), u8 kind, u32 request id, payload
//
// A reader checks the length against its maximum message size (64 MiB unless set otherwise)
// before it allocates anything, and the length must leave room for the body's header. The
// client numbers its requests; the answer (result or error) carries the number of the request
// it answers. Payloads use the byte forms of the data packets (text, value, packet, params);
// a packet or a parameter list is embedded as a text holding its own byte form.
//
//   kind  request               payload                              result payload
//   1     open                  text ProgID                          u16 the newest version the
//                                                                    server reads (none: 2)
//   2     method call           text name, u32 n, value*n            value result, u32 n,
//                                                                    value*n (the arguments
//                                                                    after the call: every
//                                                                    argument is by reference)
//   3     apply updates         text provider, packet delta,         i32 error count, u32 n,
//                               i32 max errors, value owner data     update error*n, value
//                                                                    owner data
//   4     get records           text provider, i32 count,            packet, i32 records out,
//                               i32 options, text command text,      params, value owner data
//                               params, value owner data
//   5     data request          text provider, value data            value
//   6     get provider names    (empty)                              u32 n, text*n
//   7     get params            text provider, value owner data      params, value owner data
//   8     row request           text provider, packet row,           packet, value owner data
//                               i32 request type, value owner data
//   9     execute               text provider, text command text,    params, value owner data
//                               params, value owner data
//   10    result                as above, by the kind of the request it answers
//   11    error                 text message, text class name, i32 error code
//   12    close                 (empty); the connection ends, no answer
//   13    part                  the next piece of a payload too large for one message
//
//   update error := i32 row index, text message, i32 error code, u32 n, value*n (current values)
//
// The client opens first and then sends one request at a time, waiting for its answer; close
// ends the conversation. A message that cannot be read (wrong version, unknown kind, length
// beyond the maximum, truncated payload, bytes after the end of its payload) ends the
// connection, since nobody can know where the next one would begin; so does a message out of
// turn (a request before open, a second open, a result or error sent to the server). The
// server then answers with an error whose request id is 0 and closes the connection.
//
// A payload too large for one message crosses in parts, either way: messages of kind part,
// each as large as a message may be, carry its pieces in order, and the message of its own
// kind with the same request id carries the last piece. The reader joins them; the whole,
// the bodies of all its messages counted, must stay within its maximum reassembled size
// (2 GiB unless set otherwise), checked at each part's length before the part is read. A
// payload that fits in one message goes whole, as it always did.
// 2: a call's result carries only the arguments the method changed.
// 3: sent by a client once the open's answer named 3: its client reads data packets of
// version 2 (trailing blanks counted, data::CountedBlanksPacketVersion), which the answers
// to it then carry. The answers are messages of version 2, and a client's packets version 1.
constexpr std::uint16_t ProtocolVersion = 2;
constexpr std::uint16_t CountedBlanksProtocolVersion = 3;
constexpr std::uint32_t DefaultMaxMessageSize = 64u * 1024 * 1024;
constexpr std::uint64_t DefaultMaxReassembledSize = 2ull * 1024 * 1024 * 1024;
constexpr std::size_t LengthFieldSize = 4;
constexpr std::size_t BodyHeaderSize = 2 + 1 + 4;

enum class MessageKind : std::uint8_t {
    Open = 1,
    Call,
    ApplyUpdates,
    GetRecords,
    DataRequest,
    GetProviderNames,
    GetParams,
    RowRequest,
    Execute,
    Result,
    Error,
    Close,
    Part,
};

// A message that breaks the format, or a conversation that breaks the protocol.
class EProtocolError : public base::EDatabaseError {
    using EDatabaseError::EDatabaseError;
};

struct Message {
    MessageKind Kind = MessageKind::Close;
    std::uint32_t RequestId = 0;
    std::string Payload;
    std::uint16_t Version = ProtocolVersion;
};

// The whole frame of a message; raises when it would exceed maxMessageSize.
std::string EncodeMessage(const Message& message,
                          std::uint32_t maxMessageSize = DefaultMaxMessageSize);
// The frame's length field and header, without the payload that follows them.
std::string EncodeMessageHead(const Message& message,
                              std::uint32_t maxMessageSize = DefaultMaxMessageSize);
// The same for a frame of the message's version, kind and request id whose payload has
// payloadSize bytes.
std::string EncodeFrameHead(const Message& message, MessageKind kind, std::size_t payloadSize,
                            std::uint32_t maxMessageSize = DefaultMaxMessageSize);
// The bodies of the messages a payload of payloadSize bytes crosses in: one message when it
// fits, else parts as large as a message may be and the last message.
std::uint64_t PartedBodySize(std::size_t payloadSize, std::uint32_t maxMessageSize);
// The body length that a frame's length field announces; raises unless it lies between the
// body header's size and maxMessageSize.
std::uint32_t DecodeLength(std::string_view lengthField, std::uint32_t maxMessageSize);
// A message from its body (the bytes after the length field).
Message DecodeBody(std::string_view body);
// A message from exactly one whole frame.
Message DecodeMessage(std::string_view frame, std::uint32_t maxMessageSize = DefaultMaxMessageSize);

// ---- payloads ----

struct OpenRequest {
    std::string ProgId;
};
// The open's answer: a server of protocol version 2 answered nothing.
struct OpenResult {
    std::uint16_t NewestVersion = ProtocolVersion;
};

struct CallRequest {
    std::string Name;
    std::vector<data::Variant> Args;
};
// A call's answer carries back only the arguments the method changed (its out and in-out
// ones), never what the caller sent (a password crosses the link once).
struct CallResult {
    data::Variant Result;
    std::uint32_t ArgCount = 0;  // how many arguments the call had
    std::vector<std::pair<std::uint32_t, data::Variant>> Changed;  // by index, ascending
};

struct ApplyUpdatesRequest {
    std::string ProviderName;
    data::DataPacket Delta;
    int MaxErrors = -1;
    data::Variant OwnerData;
};
struct ApplyUpdatesResult {
    int ErrorCount = 0;
    std::vector<data::TUpdateError> Errors;
    data::Variant OwnerData;
};

struct GetRecordsRequest {
    std::string ProviderName;
    int Count = -1;
    int Options = 0;
    std::string CommandText;
    data::TParams Params;
    data::Variant OwnerData;
};
struct GetRecordsResult {
    data::DataPacket Packet;
    int RecordsOut = 0;
    data::TParams Params;
    data::Variant OwnerData;
};

struct DataRequestRequest {
    std::string ProviderName;
    data::Variant Data;
};
struct DataRequestResult {
    data::Variant Result;
};
// A data request's answer that is a packet: on the wire the DataRequestResult of the blob
// PacketToVariant makes of it (its blanks counted in a writer of packet version 2), written
// row by row.
struct DataRequestPacketResult {
    data::DataPacket Packet;
};

struct GetProviderNamesRequest {};
struct GetProviderNamesResult {
    std::vector<std::string> Names;
};

struct GetParamsRequest {
    std::string ProviderName;
    data::Variant OwnerData;
};
struct GetParamsResult {
    data::TParams Params;
    data::Variant OwnerData;
};

struct RowRequestRequest {
    std::string ProviderName;
    data::DataPacket Row;
    int RequestType = 0;
    data::Variant OwnerData;
};
struct RowRequestResult {
    data::DataPacket Packet;
    data::Variant OwnerData;
};

struct ExecuteRequest {
    std::string ProviderName;
    std::string CommandText;
    data::TParams Params;
    data::Variant OwnerData;
};
struct ExecuteResult {
    data::TParams Params;
    data::Variant OwnerData;
};

// What a failed request answers: the message of the exception, the name of its class and,
// where the exception carries one, its error code.
struct ErrorReply {
    std::string Message;
    std::string ClassName;
    int ErrorCode = 0;
};

#define MULTITIER_PAYLOAD(T)                              \
    void WritePayload(data::PacketWriter& w, const T& p); \
    void ReadPayload(data::PacketReader& r, T& p);
MULTITIER_PAYLOAD(OpenRequest)
MULTITIER_PAYLOAD(OpenResult)
MULTITIER_PAYLOAD(CallRequest)
MULTITIER_PAYLOAD(CallResult)
MULTITIER_PAYLOAD(ApplyUpdatesRequest)
MULTITIER_PAYLOAD(ApplyUpdatesResult)
MULTITIER_PAYLOAD(GetRecordsRequest)
MULTITIER_PAYLOAD(GetRecordsResult)
MULTITIER_PAYLOAD(DataRequestRequest)
MULTITIER_PAYLOAD(DataRequestResult)
MULTITIER_PAYLOAD(GetProviderNamesRequest)
MULTITIER_PAYLOAD(GetProviderNamesResult)
MULTITIER_PAYLOAD(GetParamsRequest)
MULTITIER_PAYLOAD(GetParamsResult)
MULTITIER_PAYLOAD(RowRequestRequest)
MULTITIER_PAYLOAD(RowRequestResult)
MULTITIER_PAYLOAD(ExecuteRequest)
MULTITIER_PAYLOAD(ExecuteResult)
MULTITIER_PAYLOAD(ErrorReply)
#undef MULTITIER_PAYLOAD
// The fields of a result after its packet, which comes first (TPacketResultReader).
void ReadPayloadAfterPacket(data::PacketReader& r, GetRecordsResult& p);
void ReadPayloadAfterPacket(data::PacketReader& r, RowRequestResult& p);
// An answer whose packet is given up row by row as it is written (AppendPacket of an rvalue),
// in the same bytes as the payload it was.
void WritePayload(data::PacketWriter& w, GetRecordsResult&& p);
void WritePayload(data::PacketWriter& w, RowRequestResult&& p);
void WritePayload(data::PacketWriter& w, DataRequestPacketResult&& p);

// Its packets take the form of packetVersion.
template <class T>
std::string EncodePayload(const T& payload, std::uint16_t packetVersion = data::PacketVersion) {
    data::PacketWriter w(packetVersion);
    WritePayload(w, payload);
    return w.Take();
}

// Raises EProtocolError when the bytes do not hold exactly one payload of type T.
[[noreturn]] void ThrowBadPayload(const std::string& reason);
template <class T>
T DecodePayload(std::string_view bytes) {
    T payload;
    try {
        data::PacketReader r(bytes);
        ReadPayload(r, payload);
        r.ExpectEnd();
    } catch (const data::EDataPacketError& e) {
        ThrowBadPayload(e.Message());
    }
    return payload;
}

// The same from a payload it takes over: a data request's answer that is one blob (a packet,
// mostly) becomes the value where its bytes stand, without a copy of them.
template <class T>
T TakePayload(std::string payload) {
    return DecodePayload<T>(payload);
}
template <>
DataRequestResult TakePayload<DataRequestResult>(std::string payload);

}  // namespace multitier
