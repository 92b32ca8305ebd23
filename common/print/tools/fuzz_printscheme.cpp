// fuzz_printscheme: a coverage-guided fuzz target for the print scheme (".cas") reader. Each
// input is the bytes of a scheme file: its component stream is read (EReadError for anything
// not in the format, a length past the end included); a stream that reads is written again
// and must read back to the same bytes, and a scheme that reads as an engine must write a
// scheme that reads again. A crash, a hang or unbounded memory is a fault.
//
// Built only with -DTAVO_FUZZ=ON and clang (see fuzz_printrecord.cpp for the commands):
//   build-fuzz/common/print/tools/fuzz_printscheme corpus -max_len=8192

#include <cstddef>
#include <cstdint>

#include "common/print/records/componentstream.h"
#include "common/print/engine/formprint.h"
#include "common/print/engine/printscheme.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const common::Bytes bytes(data, data + size);
    try {
        const common::TComponentImage image = common::ReadComponentImage(bytes);
        const common::Bytes written = common::WriteComponentImage(image);
        Check(common::WriteComponentImage(common::ReadComponentImage(written)) == written);
    } catch (const common::EReadError&) {
    } catch (const base::EConvertError&) {
        // A text that GBK cannot hold is refused when written.
    }
    try {
        auto engine = common::SchemeFromBytes(bytes, nullptr);
        const common::Bytes again = common::SchemeBytes(*engine, engine->AutoPosition);
        auto back = common::SchemeFromBytes(again, nullptr);
        Check(common::SchemeBytes(*back, back->AutoPosition) == again);
    } catch (const common::EReadError&) {
    } catch (const base::EConvertError&) {
    }
    return 0;
}
