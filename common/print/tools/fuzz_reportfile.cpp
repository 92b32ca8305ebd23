// fuzz_reportfile: a coverage-guided fuzz target for the report file (".rep") reader. Each
// input is the bytes of a report file: the header and every page record are checked against
// the file's size, and only a file that passes is taken as a page store, whose every page is
// then read (a damaged picture reads as no page). A crash, a hang or unbounded memory is a
// fault.
//
// Built only with -DTAVO_FUZZ=ON and clang (see fuzz_printrecord.cpp for the commands):
//   build-fuzz/common/print/tools/fuzz_reportfile corpus -max_len=65536

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/print/preview/wpagelist.h"

namespace {

std::string ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "repfuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    return pattern + "/fuzz.rep";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = ScratchFile();
    common::WriteFileBytes(path, common::Bytes(data, data + size));
    int pages = 0;
    auto stream = common::TWStream::OpenFile(path);
    if (!common::TWPageList::CheckReportFile(*stream, pages)) return 0;
    common::TWPageList list(nullptr);
    if (!list.LoadFromFile(path)) __builtin_trap();
    for (int n = 1; n <= list.Count(); ++n) list.GetPage(n);
    for (int n = list.Count(); n >= 1; --n) list.GetPage(n);
    return 0;
}
