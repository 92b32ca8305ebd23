#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/exceptions.h"
#include "platform/base/stringlist.h"

namespace base {

// The roots of the registry the programs use.
using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

// A value that cannot be read or written as asked.
class ERegistryException : public Exception {
    using Exception::Exception;
};

// The registry, as the class library's TRegistry, kept in one INI file of the user
// (paths::RegistryFile()). Each key with values is a section named by its root and path,
// each value a line:
//
//   [HKEY_CURRENT_USER\VuzaRodi for SQLServer]
//   ServerName=.
//   Retries=dword:00000003
//
// A string stands as it is; an integer as "dword:" and eight hexadecimal digits. A string
// that would read back as something else (one beginning with "dword:" or "str:", one with
// blanks at either end, one in quotes) is written with "str:" before it or in double quotes.
// A key exists when it has a section or a subkey has one. Key paths are separated by
// backslashes and compared without regard to ASCII letter case; a path beginning with a
// backslash starts at the root, any other one at the open key.
//
// Every call reads the file as it is on disk and every change is written at once, replacing
// the file whole, so that several processes can share it.
class TRegistry {
public:
    TRegistry();

    HKEY RootKey() const { return rootKey_; }
    // Closes the open key. ERegistryException for a root other than the two above.
    void SetRootKey(HKEY rootKey);

    // Opens a key; when it does not exist, creates it when canCreate is set and otherwise
    // returns false.
    bool OpenKey(std::string_view key, bool canCreate);
    void CloseKey();
    // The open key's path below the root, without a leading backslash.
    const std::string& CurrentPath() const { return currentPath_; }

    bool KeyExists(std::string_view key) const;
    // Deletes a key with all its subkeys; false when there was no such key.
    bool DeleteKey(std::string_view key);
    // The names of the open key's subkeys, in alphabetical order, and of its values, in the
    // order they were written. Both replace the list's contents.
    void GetKeyNames(TStringList& strings) const;
    void GetValueNames(TStringList& strings) const;

    bool ValueExists(std::string_view name) const;
    bool DeleteValue(std::string_view name);

    // "" when the value does not exist; ERegistryException "Invalid data type for '<name>'"
    // when it is an integer.
    std::string ReadString(std::string_view name) const;
    // ERegistryException "Failed to get data for '<name>'" when the value does not exist,
    // "Invalid data type for '<name>'" when it is a string.
    int ReadInteger(std::string_view name) const;
    bool ReadBool(std::string_view name) const;  // an integer, true when it is not 0

    // Each raises ERegistryException "Failed to set data for '<name>'" when no key is open,
    // the open key has been deleted, or the value cannot be stored (an empty name, a line
    // break, a file that cannot be written).
    void WriteString(std::string_view name, std::string_view value);
    void WriteInteger(std::string_view name, int value);
    void WriteBool(std::string_view name, bool value);  // as the integer 1 or 0

private:
    std::string Resolve(std::string_view key) const;
    std::string SectionOf(const std::string& path) const;
    void WriteValue(std::string_view name, const std::string& stored);

    std::string file_;
    HKEY rootKey_ = HKEY_CURRENT_USER;
    bool open_ = false;
    std::string currentPath_;
};

}  // namespace base
