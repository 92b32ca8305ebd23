// fuzz_inifile: a coverage-guided fuzz target for the INI file reader. Each input is the bytes
// of an INI file: read as a document it must write back to the same bytes, an edit of one of
// its keys must read back, and the file written to a scratch folder must read through TIniFile
// with every section, key and value. Nothing is to be raised but EIniFileException for an edit
// the format cannot hold; a crash, a hang or unbounded memory is a fault.
//
// Built only with -DTAVO_FUZZ=ON and clang, in a build folder of its own:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVO_FUZZ=ON -DTAVO_WERROR=OFF
//   cmake --build build-fuzz --target fuzz_inifile
//   build-fuzz/platform/base/tools/fuzz_inifile corpus -max_len=4096

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/inifile.h"
#include "platform/base/stringlist.h"

namespace {

std::string ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "inifuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    return pattern + "/fuzz.ini";
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void EditFirstKey(const base::IniDocument& read) {
    for (const std::string& section : read.Sections()) {
        for (const std::string& key : read.Keys(section)) {
            base::IniDocument edited = read;
            try {
                edited.SetValue(section, key, "edited");
            } catch (const base::EIniFileException&) {
                continue;
            }
            Check(base::IniDocument::FromBytes(edited.Bytes()).Value(section, key) == "edited");
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = ScratchFile();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const base::IniDocument document = base::IniDocument::FromBytes(bytes);
    Check(document.Bytes() == bytes);
    EditFirstKey(document);

    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    base::TIniFile ini(path);
    base::TStringList sections, keys, values;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        ini.ReadSection(section, keys);
        ini.ReadSectionValues(section, values);
        ini.SectionExists(section);
        for (int k = 0; k < keys.Count(); ++k) {
            const std::string key = keys[k];
            Check(ini.ValueExists(section, key));
            Check(ini.ReadString(section, key, "") == document.Value(section, key).value_or(""));
            ini.ReadInteger(section, key, 0);
            ini.ReadBool(section, key, false);
            ini.ReadFloat(section, key, 0);
        }
    }
    return 0;
}
