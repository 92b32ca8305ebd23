// fuzz_packet: a coverage-guided fuzz target for the byte form of data packets and parameter
// lists, as they come from a peer. Each input is read as a packet and as a parameter list; bad
// bytes must raise EDataPacketError and nothing else, and what reads must write back to the
// same bytes. A crash, a hang or an allocation beyond the input's size is a fault.
//
// Built only with -DTAVO_FUZZ=ON and clang, in a build folder of its own:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVO_FUZZ=ON -DTAVO_WERROR=OFF
//   cmake --build build-fuzz --target fuzz_packet
//   build-fuzz/platform/data/tools/fuzz_packet corpus -max_len=4096

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/data/packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const data::DataPacket packet = data::DecodePacket(bytes);
        if (data::EncodePacket(packet) != bytes) __builtin_trap();
    } catch (const data::EDataPacketError&) {
    }
    try {
        const data::TParams params = data::DecodeParams(bytes);
        if (data::EncodeParams(params) != bytes) __builtin_trap();
    } catch (const data::EDataPacketError&) {
    }
    return 0;
}
