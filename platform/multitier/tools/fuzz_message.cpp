// fuzz_message: a coverage-guided fuzz target for the message format, the bytes a network peer
// sends. Each input is taken as one frame and, whatever its kind, its payload is read as every
// payload there is. Bad bytes must raise EProtocolError and nothing else; a crash, a hang or an
// allocation beyond the input's size is a fault.
//
// Built only with -DTAVO_FUZZ=ON and clang, in a build folder of its own:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVO_FUZZ=ON -DTAVO_WERROR=OFF
//   cmake --build build-fuzz --target fuzz_message
//   build-fuzz/platform/multitier/tools/fuzz_message corpus -max_len=4096

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/multitier/message.h"

namespace {

template <class T>
void TryPayload(std::string_view bytes) {
    try {
        T payload = multitier::DecodePayload<T>(bytes);
        // What was read writes back to the same bytes: the format has one spelling of
        // everything it holds.
        if (multitier::EncodePayload(payload) != bytes) __builtin_trap();
    } catch (const multitier::EProtocolError&) {
    }
}

void TryAllPayloads(std::string_view bytes) {
    using namespace multitier;
    TryPayload<OpenRequest>(bytes);
    TryPayload<CallRequest>(bytes);
    TryPayload<CallResult>(bytes);
    TryPayload<ApplyUpdatesRequest>(bytes);
    TryPayload<ApplyUpdatesResult>(bytes);
    TryPayload<GetRecordsRequest>(bytes);
    TryPayload<GetRecordsResult>(bytes);
    TryPayload<DataRequestRequest>(bytes);
    TryPayload<DataRequestResult>(bytes);
    TryPayload<GetProviderNamesRequest>(bytes);
    TryPayload<GetProviderNamesResult>(bytes);
    TryPayload<GetParamsRequest>(bytes);
    TryPayload<GetParamsResult>(bytes);
    TryPayload<RowRequestRequest>(bytes);
    TryPayload<RowRequestResult>(bytes);
    TryPayload<ExecuteRequest>(bytes);
    TryPayload<ExecuteResult>(bytes);
    TryPayload<ErrorReply>(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view frame(reinterpret_cast<const char*>(data), size);
    // A small maximum as well as the default, so that the length check is reached both ways.
    for (std::uint32_t maxSize : {multitier::DefaultMaxMessageSize, std::uint32_t{64}}) {
        try {
            multitier::DecodeLength(frame.substr(0, multitier::LengthFieldSize), maxSize);
        } catch (const multitier::EProtocolError&) {
        }
    }
    try {
        const multitier::Message message = multitier::DecodeMessage(frame);
        if (multitier::EncodeMessage(message) != frame) __builtin_trap();
        TryAllPayloads(message.Payload);
    } catch (const multitier::EProtocolError&) {
    }
    // The body reader on its own, as the connection calls it after the length field.
    if (size >= multitier::LengthFieldSize) {
        try {
            multitier::DecodeBody(frame.substr(multitier::LengthFieldSize));
        } catch (const multitier::EProtocolError&) {
        }
    }
    return 0;
}
