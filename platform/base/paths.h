#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the suite keeps its files. The programs were written for Windows places (the Windows
// folder, the program folder, the registry, drive letters); this unit maps each of them to a
// folder of the user, and nothing else in the suite decides a location.
//
//   place                          default                                   override
//   Windows folder                 $XDG_CONFIG_HOME/tavo/windows/            TAVO_WINDOWS_DIR
//   data root (program folders)    $XDG_DATA_HOME/tavo/                      TAVO_DATA_DIR
//   registry store                 $XDG_CONFIG_HOME/tavo/registry.ini        TAVO_REGISTRY_FILE
//   state folder                   $XDG_STATE_HOME/tavo/
//   error file (C:\TavoErr.txt)    <state folder>/TavoErr.txt                TAVO_ERROR_FILE
//   drive letters (X:\...)         <data root>/drives/x/                     TAVO_DRIVES_DIR
//   temporary folder               $TMPDIR, else /tmp                        TAVO_TEMP_DIR
//   database server's data folder  <data root>/sqlserver/                    (TAVO_SQL_DATA)
//
// XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_STATE_HOME default to $HOME/.config, $HOME/.local/share
// and $HOME/.local/state (a relative value is ignored, as the XDG rules say). The environment is read at every call, so a test
// that points the overrides at a folder of its own sees them at once. Folders are returned
// with a trailing '/'. Nothing here creates a folder except EnsureFolder.
namespace base::paths {

inline constexpr const char* WindowsDirVariable = "TAVO_WINDOWS_DIR";
inline constexpr const char* DataDirVariable = "TAVO_DATA_DIR";
inline constexpr const char* RegistryFileVariable = "TAVO_REGISTRY_FILE";
inline constexpr const char* ErrorFileVariable = "TAVO_ERROR_FILE";
inline constexpr const char* DrivesDirVariable = "TAVO_DRIVES_DIR";
inline constexpr const char* TempDirVariable = "TAVO_TEMP_DIR";

// Every override above, for code that sandboxes the suite (the test fixtures).
inline constexpr const char* AllVariables[] = {WindowsDirVariable,   DataDirVariable,
                                               RegistryFileVariable, ErrorFileVariable,
                                               DrivesDirVariable,    TempDirVariable};

std::string WindowsFolder();
std::string DataFolder();
// The writable program folder of one program ("assetdesk", "paydesk", ...): grid layouts,
// print schemes, language files.
std::string ProgramDataFolder(std::string_view program);
// The data folder of the local database server when none is named otherwise (the database
// layer's TAVO_SQL_DATA): <data root>/sqlserver/.
std::string SqlServerFolder();
// What the programs leave behind about their runs (the error file).
std::string StateFolder();
std::string RegistryFile();
std::string ErrorFile();
std::string DrivesFolder();
std::string TempFolder();

// Creates the folder and its parents when missing; EInOutError when that fails.
void EnsureFolder(const std::string& folder);

// Opens the file for writing, created or emptied first, with mode 0600 whatever the umask or
// the mode an existing file had: a file that holds an account set's data (a backup, a bank's
// pay-out file, an exchange file, a table written out) is its owner's alone. The descriptor,
// or -1 with errno set.
int OpenOwnerOnlyFile(const std::string& path);

// Writes the bytes to a file opened as OpenOwnerOnlyFile does. False, with errno set, when it
// cannot.
bool WriteOwnerOnlyFile(const std::string& path, std::string_view bytes);

// Writes the bytes, flushed to disk, to an owner-only file beside the path that takes the
// path's name only when whole, so the path holds either its old content or the new. False,
// with errno set and nothing left beside the path, when it cannot.
bool ReplaceOwnerOnlyFile(const std::string& path, std::string_view bytes);

// The path of the file or folder `name` inside `folder`, spelt as it is on disk: the exact
// name when it exists, otherwise the first entry (in byte order) whose name differs from it
// only in ASCII letter case. nullopt when there is none.
std::optional<std::string> FindPathNoCase(const std::string& folder, std::string_view name);

// Turns a path as a Windows program builds it into a path of this system:
//   - backslashes become slashes;
//   - "X:\rest" or "X:rest" lies under DrivesFolder()/x/, and "\rest" (the root of the
//     current drive) under the folder of drive c;
//   - a relative path lies under `base` when one is given (else it stays relative);
//   - an absolute Linux path stays where it is;
//   - "." components are dropped and ".." goes up a level, then each component is looked up
//     without regard to letter case (FindPathNoCase) for as long as the folders exist, so
//     "PRINT\X.CAS" finds "Print/x.cas". What does not exist yet keeps the spelling given.
// A trailing separator is kept.
std::string MapWindowsPath(std::string_view text, std::string_view base = {});

}  // namespace base::paths
