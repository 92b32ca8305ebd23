// fuzz_printrecord: a coverage-guided fuzz target for the print settings records. Each input
// is the bytes of a settings record file: a grid print engine's (400 bytes) or a page
// printer's (304 bytes) record is read, every field is taken, and the record written back
// unchanged must give the same bytes. A short input gives no record. Nothing is to be
// raised; a crash, a hang or unbounded memory is a fault.
//
// Built only with -DTAVO_FUZZ=ON and clang, in a build folder of its own:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVO_FUZZ=ON -DTAVO_WERROR=OFF
//   cmake --build build-fuzz --target fuzz_printrecord
//   build-fuzz/common/print/tools/fuzz_printrecord corpus -max_len=1024

#include <cstddef>
#include <cstdint>

#include "common/print/records/gridprintrecord.h"
#include "common/print/records/printsettingsrecord.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const common::Bytes bytes(data, data + size);
    auto page = common::TPrintSettingsRecord::FromBytes(bytes);
    Check(page.has_value() == (size >= common::TPrintSettingsRecord::PrinterRecordSize));
    if (page) {
        page->LeftMargin();
        page->BottomMargin();
        page->PaperWidth();
        page->PaperLength();
        page->SetPaperCode(page->PaperCode());
        Check(page->GetBytes() == common::Bytes(bytes.begin(), bytes.begin() + 304));
    }
    auto grid = common::TGridPrintRecord::FromBytes(bytes);
    Check(grid.has_value() == (size >= common::TGridPrintRecord::RecordSize));
    if (grid) {
        grid->UserMarkDesc();
        grid->UserMarkPic();
        grid->GridPosition();
        grid->HeaderAndRows();
        grid->SchemeName();
        grid->SetWordOffsets(grid->WordOffsetX(), grid->WordOffsetY());
        grid->SetOptions(grid->Options());
        grid->SetFontSize(grid->FontSize());
        Check(grid->GetBytes() == common::Bytes(bytes.begin(), bytes.begin() + 400));
    }
    return 0;
}
