#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/packet.h"
#include "platform/multitier/message.h"

namespace multitier {

// A result whose payload begins with a packet (GetRecordsResult, RowRequestResult), read from
// the pieces of its payload as they come (ReadMessage's onPiece): the packet's rows are read as
// they are whole (data::PacketDecoder), so that the client never holds the payload joined
// beside the rows read from it. The result is the one DecodePayload reads from the whole.
template <class T>
class TPacketResultReader {
public:
    // The next piece of the payload; raises EProtocolError for bytes that cannot be the
    // result's.
    void Feed(std::string_view piece);
    // The result, once every piece has come; raises EProtocolError unless the pieces hold
    // exactly one.
    T Take();

private:
    std::string length_;  // the packet's length, as its bytes come
    std::optional<data::PacketDecoder> packet_;
    std::size_t packetLeft_ = 0;
    std::string rest_;  // the fields after the packet
};

extern template class TPacketResultReader<GetRecordsResult>;
extern template class TPacketResultReader<RowRequestResult>;

}  // namespace multitier
