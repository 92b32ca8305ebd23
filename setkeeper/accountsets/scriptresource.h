#pragma once

#include <string_view>
#include <vector>

namespace setkeeper {

// A script of scripts/, compiled into the library under its file name ("gl_tables.sql").
struct ScriptFile {
    std::string_view name;
    std::string_view text;
};

const std::vector<ScriptFile>& ScriptFiles();

// The text of the script of that file name; base::Exception when the library has none.
std::string_view ScriptResource(std::string_view fileName);

}  // namespace setkeeper
