// fuzz_gbk: a coverage-guided fuzz target for the GBK conversions and the GBK-width helpers.
// Each input is taken as GBK bytes and as UTF-8 text. A conversion either raises
// EConvertError or gives a text that converts back to the input's bytes; the helpers that
// count, cut and pad keep to the widths they promise on any text. A crash or a sanitizer
// report is a fault.
//
// Built only with -DTAVO_FUZZ=ON and clang, in a build folder of its own:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVO_FUZZ=ON -DTAVO_WERROR=OFF
//   cmake --build build-fuzz --target fuzz_gbk
//   build-fuzz/platform/base/tools/fuzz_gbk corpus -max_len=1024

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    try {
        const std::string utf8 = base::GbkToUtf8(bytes);
        Check(base::Utf8ToGbk(utf8) == bytes);
    } catch (const base::EConvertError&) {
    }
    try {
        const std::string gbk = base::Utf8ToGbk(bytes);
        Check(base::GbkToUtf8(gbk) == bytes);
        Check(base::GbkLength(bytes) == gbk.size());
    } catch (const base::EConvertError&) {
    }

    // The widths come from the input's first bytes, the text from the rest.
    if (size < 2) return 0;
    const std::size_t a = data[0];
    const std::size_t b = data[1];
    const std::string_view text = bytes.substr(2);
    const std::size_t length = base::GbkLength(text);
    Check(base::GbkLength(base::GbkLeft(text, a)) <= a);
    Check(base::GbkLength(base::GbkRight(text, a)) <= a);
    Check(base::GbkLength(base::GbkCopy(text, a, b)) <= b);
    Check(base::GbkLength(base::GbkCut(text, a)) <= std::min(a, length));
    Check(base::GbkLength(base::GbkPad(text, a)) == a);
    const std::size_t lead = base::Utf8SequenceLength(data[0]);
    Check(lead >= 1 && lead <= 4);
    return 0;
}
