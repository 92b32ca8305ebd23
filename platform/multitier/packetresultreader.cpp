/*
 * Reads a result in three stages as its bytes come: the packet's four-byte length, the packet
 * itself, then the fields behind it, kept in rest_ until Take parses them.
 */
#include "platform/multitier/packetresultreader.h"

#include <algorithm>

namespace multitier {

template <class T>
void TPacketResultReader<T>::Feed(std::string_view piece) {
    try {
        if (!packet_) {
            // One piece may end inside the length: after 3 bytes Feed returns, and the next piece
            // gives up only 1.
            const std::size_t n = std::min(piece.size(), 4 - length_.size());
            length_.append(piece.substr(0, n));
            piece.remove_prefix(n);
            if (length_.size() < 4) return;
            packetLeft_ = data::PacketReader(length_).U32();
            packet_.emplace(packetLeft_);
        }
        // Once packetLeft_ is 0, n is 0 and the whole piece goes to rest_.
        const std::size_t n = std::min(piece.size(), packetLeft_);
        packet_->Feed(piece.substr(0, n));
        packetLeft_ -= n;
        rest_.append(piece.substr(n));
    } catch (const data::EDataPacketError& e) {
        ThrowBadPayload(e.Message());
    }
}

template <class T>
T TPacketResultReader<T>::Take() {
    T result;
    try {
        if (!packet_ || packetLeft_ > 0)
            throw data::EDataPacketError("Invalid data packet: truncated");
        result.Packet = packet_->Take();
        data::PacketReader r(rest_);
        ReadPayloadAfterPacket(r, result);
        r.ExpectEnd();
    } catch (const data::EDataPacketError& e) {
        ThrowBadPayload(e.Message());
    }
    return result;
}

template class TPacketResultReader<GetRecordsResult>;
template class TPacketResultReader<RowRequestResult>;

}  // namespace multitier
