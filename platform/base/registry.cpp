/*
 * Keeps a registry-like tree of keys and typed values in a single INI file, with sections standing
 * for keys and the lines under them for values. An object holds just a root, the open key's path
 * and the file name; the contents are loaded afresh for each lookup. A key argument goes through
 * Resolve and SectionOf to become a section name, and value calls use the section of the key that
 * OpenKey left open. Changes run inside IniDocument::Edit callbacks, which return whether they
 * altered the document. Decode and the Encode functions are counterparts and must change together.
 */
#include "platform/base/registry.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/base/inifile.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"

namespace base {

namespace {

constexpr std::string_view IntegerPrefix = "dword:";
constexpr std::string_view StringPrefix = "str:";

unsigned char FoldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Comparing as unsigned char puts bytes of 0x80 and above after ASCII even where plain char is
// signed.
bool LessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return FoldCase(x) < FoldCase(y); });
}

// A key path with single backslashes between its names and none at either end.
std::string NormalizePath(std::string_view path) {
    // Empty names are skipped, so "\A\\B\" becomes "A\B" and a path of backslashes alone becomes
    // "", which stands for the root.
    std::string normalized;
    while (!path.empty()) {
        const std::size_t slash = path.find('\\');
        const std::string_view name = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        if (name.empty()) continue;
        if (!normalized.empty()) normalized += '\\';
        normalized += name;
    }
    return normalized;
}

const char* RootName(HKEY root) {
    // Any value but HKEY_LOCAL_MACHINE gives the current-user name, so this relies on SetRootKey
    // refusing other roots.
    return root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// The registry file as it is now; one that cannot be read holds no keys.
IniDocument LoadRegistry(const std::string& file) {
    try {
        return IniDocument::Load(file);
    } catch (const EInOutError&) {
        return IniDocument();
    }
}

bool KeyExistsIn(const IniDocument& document, const std::string& section) {
    if (document.HasSection(section)) return true;
    // The backslash belongs to the prefix: without it a section "...\Foobar" would make the key
    // "...\Foo" seem to exist.
    const std::string prefix = section + "\\";
    const auto sections = document.Sections();
    return std::any_of(sections.begin(), sections.end(),
                       [&](const std::string& s) { return StartsText(prefix, s); });
}

// When integer is set the value is a number and text is empty; otherwise text holds the string,
// which may itself be empty.
struct StoredValue {
    std::optional<int> integer;
    std::string text;
};

StoredValue Decode(const std::string& stored) {
    const std::string_view view = stored;
    if (view.substr(0, StringPrefix.size()) == StringPrefix) {
        return {std::nullopt, stored.substr(StringPrefix.size())};
    }
    if (view.substr(0, IntegerPrefix.size()) == IntegerPrefix) {
        const std::string_view digits = view.substr(IntegerPrefix.size());
        // Parsed as unsigned and then cast, so the upper half of the range gives negatives:
        // "dword:ffffffff" reads as -1.
        std::uint32_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // The whole rest must be one to eight hexadecimal digits. Anything else, such as
        // "dword:12x", falls through and is returned as a string with its prefix intact.
        if (!digits.empty() && digits.size() <= 8 && error == std::errc() &&
            end == digits.data() + digits.size()) {
            return {static_cast<std::int32_t>(value), {}};
        }
    }
    return {std::nullopt, stored};
}

std::string EncodeString(std::string_view value) {
    std::string stored(value);
    if (value.substr(0, IntegerPrefix.size()) == IntegerPrefix ||
        value.substr(0, StringPrefix.size()) == StringPrefix) {
        // The text "dword:5" is stored as "str:dword:5"; Decode strips one "str:" and returns what
        // follows without looking at it again.
        stored = std::string(StringPrefix) + stored;
    }
    // An INI value loses blanks at its ends and a pair of quotes around it; a pair of double
    // quotes added here is the one it loses.
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const bool quoted = stored.size() >= 2 && (stored.front() == '"' || stored.front() == '\'') &&
                        stored.back() == stored.front();
    // Tested after the prefix is added, because the ends of the final text are what matter:
    // "dword:5 " needs both the prefix and the quotes.
    if (!stored.empty() && (isBlank(stored.front()) || isBlank(stored.back()) || quoted)) {
        stored = "\"" + stored + "\"";
    }
    return stored;
}

std::string EncodeInteger(int value) {
    char buffer[16];
    // The cast gives negatives their 32-bit pattern, so -1 becomes "ffffffff", which Decode turns
    // back into -1.
    std::snprintf(buffer, sizeof buffer, "%08x", static_cast<std::uint32_t>(value));
    return std::string(IntegerPrefix) + buffer;
}

std::string Quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

}  // namespace

// The file name is settled here, so a later change of the environment affects new objects but not
// this one.
TRegistry::TRegistry() : file_(paths::RegistryFile()) {}

void TRegistry::SetRootKey(HKEY rootKey) {
    // Checked before anything changes, so a refused root leaves the current root and open key as
    // they were.
    if (rootKey != HKEY_CURRENT_USER && rootKey != HKEY_LOCAL_MACHINE) {
        throw ERegistryException("Invalid root key");
    }
    CloseKey();
    rootKey_ = rootKey;
}

std::string TRegistry::Resolve(std::string_view key) const {
    if (!key.empty() && key.front() == '\\') return NormalizePath(key);
    // With no key open, a relative path starts at the root, just as one with a leading backslash
    // does.
    if (!open_) return NormalizePath(key);
    return NormalizePath(currentPath_ + "\\" + std::string(key));
}

std::string TRegistry::SectionOf(const std::string& path) const {
    return path.empty() ? std::string(RootName(rootKey_))
                        : std::string(RootName(rootKey_)) + "\\" + path;
}

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
    const std::string path = Resolve(key);
    const std::string section = SectionOf(path);
    // The root counts as existing even in an empty file, so opening it succeeds without writing.
    if (!path.empty() && !KeyExistsIn(LoadRegistry(file_), section)) {
        if (!canCreate) return false;
        try {
            IniDocument::Edit(file_, [&](IniDocument& document) {
                // Looked up again because another process may have created the key since the load
                // above.
                if (KeyExistsIn(document, section)) return false;
                document.AddSection(section);
                return true;
            });
        } catch (const Exception&) {
            return false;
        }
    }
    // Reached only on success; a failed open leaves the previously open key in place.
    open_ = true;
    currentPath_ = path;
    return true;
}

void TRegistry::CloseKey() {
    open_ = false;
    currentPath_.clear();
}

bool TRegistry::KeyExists(std::string_view key) const {
    const std::string path = Resolve(key);
    return path.empty() || KeyExistsIn(LoadRegistry(file_), SectionOf(path));
}

bool TRegistry::DeleteKey(std::string_view key) {
    const std::string path = Resolve(key);
    // The root itself cannot be deleted.
    if (path.empty()) return false;
    const std::string section = SectionOf(path);
    bool deleted = false;
    try {
        IniDocument::Edit(file_, [&](IniDocument& document) {
            for (const std::string& s : document.Sections()) {
                if (SameText(s, section) || StartsText(section + "\\", s)) {
                    document.EraseSection(s);
                    deleted = true;
                }
            }
            return deleted;
        });
    } catch (const EInOutError&) {
        // The callback may already have set deleted when the file fails to be written, so false is
        // returned outright.
        return false;
    }
    return deleted;
}

void TRegistry::GetKeyNames(TStringList& strings) const {
    strings.Clear();
    if (!open_) return;
    const std::string prefix = SectionOf(currentPath_) + "\\";
    std::vector<std::string> names;
    for (const std::string& section : LoadRegistry(file_).Sections()) {
        if (!StartsText(prefix, section)) continue;
        const std::string_view rest = std::string_view(section).substr(prefix.size());
        // Only the first name after the prefix counts: with A open, the section "A\C\D" yields "C"
        // even if "A\C" has no section.
        const std::string name(rest.substr(0, rest.find('\\')));
        // Several sections can share a subkey, perhaps in different letter case; the spelling met
        // first is kept.
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& n) { return SameText(n, name); });
        if (!name.empty() && !seen) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), LessNoCase);
    for (std::string& name : names) strings.Add(std::move(name));
}

void TRegistry::GetValueNames(TStringList& strings) const {
    strings.Clear();
    if (!open_) return;
    for (const std::string& name : LoadRegistry(file_).Keys(SectionOf(currentPath_))) {
        strings.Add(name);
    }
}

bool TRegistry::ValueExists(std::string_view name) const {
    return open_ && LoadRegistry(file_).Value(SectionOf(currentPath_), name).has_value();
}

bool TRegistry::DeleteValue(std::string_view name) {
    if (!open_) return false;
    bool deleted = false;
    try {
        IniDocument::Edit(file_, [&](IniDocument& document) {
            deleted = document.DeleteKey(SectionOf(currentPath_), name);
            return deleted;
        });
    } catch (const EInOutError&) {
        return false;
    }
    return deleted;
}

std::string TRegistry::ReadString(std::string_view name) const {
    if (!open_) return {};
    const auto stored = LoadRegistry(file_).Value(SectionOf(currentPath_), name);
    if (!stored) return {};
    StoredValue value = Decode(*stored);
    if (value.integer) throw ERegistryException("Invalid data type for " + Quoted(name));
    return std::move(value.text);
}

int TRegistry::ReadInteger(std::string_view name) const {
    // A closed key is treated like a missing value, so both raise the same error.
    const auto stored =
        open_ ? LoadRegistry(file_).Value(SectionOf(currentPath_), name) : std::nullopt;
    if (!stored) throw ERegistryException("Failed to get data for " + Quoted(name));
    const StoredValue value = Decode(*stored);
    if (!value.integer) throw ERegistryException("Invalid data type for " + Quoted(name));
    return *value.integer;
}

bool TRegistry::ReadBool(std::string_view name) const {
    return ReadInteger(name) != 0;
}

void TRegistry::WriteValue(std::string_view name, const std::string& stored) {
    const std::string failure = "Failed to set data for " + Quoted(name);
    if (!open_) throw ERegistryException(failure);
    const std::string section = SectionOf(currentPath_);
    try {
        IniDocument::Edit(file_, [&](IniDocument& document) {
            // Checked on the document being edited, since the open key may have been deleted
            // through another object or process; SetValue must not bring it back. The root is
            // exempt, as it may have no section yet.
            if (!currentPath_.empty() && !KeyExistsIn(document, section)) {
                throw ERegistryException(failure);
            }
            document.SetValue(section, name, stored);
            return true;
        });
    } catch (const ERegistryException&) {
        throw;
    } catch (const Exception&) {
        // A name or value the file cannot hold, text GBK lacks, a file that cannot be written.
        throw ERegistryException(failure);
    }
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
    WriteValue(name, EncodeString(value));
}

void TRegistry::WriteInteger(std::string_view name, int value) {
    WriteValue(name, EncodeInteger(value));
}

void TRegistry::WriteBool(std::string_view name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

}  // namespace base
