// fuzz_dbf: a coverage-guided fuzz target for the table reader, which takes the tables an
// operator imports. An input is a u16 (little-endian) byte count n, n bytes of table file and,
// when anything is left, the bytes of its memo file, which is written both as ".dbt" and as
// ".fpt" so that the table's version picks one. Every record, every field and every memo is
// read in every form. Damaged files must raise EDbfError and nothing else; a crash, a hang or
// an allocation beyond the files' size is a fault.
//
// Built only with -DTAVO_FUZZ=ON and clang, in a build folder of its own:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVO_FUZZ=ON -DTAVO_WERROR=OFF
//   cmake --build build-fuzz --target fuzz_dbf
//   build-fuzz/platform/bde/tools/fuzz_dbf corpus -max_len=8192

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/bde/dbf.h"

namespace {

struct Scratch {
    std::string folder;
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dbffuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        folder = pattern;
    }
};

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class F>
void Try(F&& read) {
    try {
        read();
    } catch (const bde::EDbfError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    if (size < 2) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t tableSize = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const std::string_view table = input.substr(2, tableSize);
    const std::string_view memo = input.substr(2 + tableSize);

    const std::string path = scratch.folder + "/fuzz.dbf";
    WriteFile(path, table);
    for (const char* extension : {"/fuzz.dbt", "/fuzz.fpt"}) {
        const std::string memoPath = scratch.folder + extension;
        if (memo.empty())
            std::filesystem::remove(memoPath);
        else
            WriteFile(memoPath, memo);
    }

    Try([&] {
        const bde::DbfTable dbf(path);
        dbf.Header();
        for (std::size_t r = 0; r < dbf.RecordCount(); ++r) {
            const bde::DbfRecord record = dbf.ReadRecord(r);
            record.IsDeleted();
            for (int f = 0; f < dbf.FieldCount(); ++f) {
                record.Raw(f);
                record.IsBlank(f);
                Try([&] { record.AsString(f); });
                Try([&] { record.AsFloat(f); });
                Try([&] { record.AsDate(f); });
                Try([&] { record.AsBoolean(f); });
                Try([&] { record.AsString(dbf.Field(f).Name); });
            }
        }
        Try([&] { dbf.ReadRecord(dbf.RecordCount()); });
    });
    return 0;
}
