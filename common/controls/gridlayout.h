#pragma once

// Where the grids keep their column layouts: one INI file per program, or per account set
// once a login has named it. Each grid has a section named after its owner and itself, with
// "CN<i>" (the column's ColName) and "CW<i>" (its width; for a hidden column the width, "/",
// and the width it had before) for every column index in displayed order.

#include <string>

namespace common {

// Layouts are read and written only while this is on.
extern bool GblAutoSaveGridFormat;
// The layout file; while empty, "TavoFmt.ini" in the program's folder.
extern std::string GszGridLayoutFile;

// The layout file of an account set's database ("zw0001Fmt.ini"), in the program's own data
// folder: each user keeps his own layouts, and the program's folder stays read-only.
std::string AccountSetGridLayoutFile(const std::string& dbName);
// A layout file of the program's own data folder by its name ("BMLBGZGCFXBFmt3.ini").
std::string ProgramGridLayoutFile(const std::string& name);

// The file a grid uses for a given name: the name itself, or for a blank one
// GszGridLayoutFile or the default.
std::string GridLayoutFileName(const std::string& fileName);

}  // namespace common
