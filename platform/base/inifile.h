#pragma once

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/stringlist.h"

namespace base {

// A write to an INI file that failed, or a name or value that cannot be written to one.
class EIniFileException : public Exception {
    using Exception::Exception;
};

// Tells one state of a file from another: a write replaces the file, so a new inode means new
// contents; an edit in place shows in the size or the modification time.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::timespec modified{};
    bool operator==(const FileStamp& other) const;
};

// The lines of an INI file, read and edited the way Windows does it:
//   - a line "[name]" starts a section; a line starting with ';' is a comment;
//   - in a section, a line "key=value" holds a value: the key is the text before the first
//     '=', the value the text after it, both without surrounding blanks and tabs; a value
//     enclosed in a matching pair of double or single quotes loses the pair; a line without
//     '=' is a key with an empty value;
//   - section and key names are compared without regard to ASCII letter case; when a name
//     occurs twice, the first one counts.
// Edits change only the lines they are about: every other line keeps its bytes and its line
// end. A new key goes after the last key of its section, a new section at the end of the file;
// new lines end in CR LF. On disk the text is GBK, in memory UTF-8; a line that is not valid
// GBK is kept as it is and otherwise ignored.
class IniDocument {
public:
    // The file's contents; a file that does not exist reads as an empty document. EInOutError
    // when an existing file cannot be read.
    static IniDocument Load(const std::string& path, FileStamp* stamp = nullptr);

    // Writes the document to a temporary file in the same folder and renames it over `path`,
    // so that a reader sees either the old file or the new one; creates the folder when
    // missing; keeps the permissions of the file it replaces. EInOutError on failure.
    void Save(const std::string& path, FileStamp* stamp = nullptr) const;

    // Reads the file, lets `edit` change the document and, when it returns true, saves it.
    // The folder is locked meanwhile, so that two writers (threads or processes) do not lose
    // each other's changes. Returns the document as it now is on disk.
    static IniDocument Edit(const std::string& path, const std::function<bool(IniDocument&)>& edit,
                            FileStamp* stamp = nullptr);

    // The section names in file order, each once, spelt as first written.
    std::vector<std::string> Sections() const;
    bool HasSection(std::string_view section) const;
    // The key names of a section in file order, each once.
    std::vector<std::string> Keys(std::string_view section) const;
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Sets a value; a key keeps the spelling it has in the file. EIniFileException for an
    // empty key, a key holding '=' or a section name holding ']', or a line break anywhere.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Adds an empty section when there is none of that name.
    void AddSection(std::string_view section);
    // Each returns whether there was something to remove. EraseSection removes every section
    // of the name, with all the lines up to the next section.
    bool DeleteKey(std::string_view section, std::string_view key);
    bool EraseSection(std::string_view section);

    // The bytes as they are written to disk.
    std::string Bytes() const;
    static IniDocument FromBytes(std::string_view bytes);

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        std::string raw;  // GBK, without the line end
        std::string end;  // "\r\n", "\n" or "" (the last line of a file without a final break)
        LineKind kind = LineKind::Other;
        std::string name;   // section or key name
        std::string value;  // a key's value as read
    };
    static Line ParseLine(std::string raw, std::string end);
    static Line MakeLine(const std::string& text);
    // The index of the first section header of that name, or npos.
    std::size_t FindSection(std::string_view section) const;
    // The end of the section that starts at `header`: the next header or the end.
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;
    void Append(Line line);

    std::vector<Line> lines_;
};

// An INI file, as the class library's TIniFile: every read looks at the file as it is on disk
// and every write goes to disk at once.
//
// A bare file name ("RAved.ini") means that file in the Windows folder; any other name is a
// Windows or Linux path mapped by paths::MapWindowsPath. Both are resolved when the object is
// made, with the letter case found on disk.
//
// An instance remembers the file's last contents to spare parsing it again while it has not
// changed; it is therefore meant for one thread at a time. Instances in several threads or
// processes may use one file together.
class TIniFile {
public:
    explicit TIniFile(std::string_view fileName);

    const std::string& FileName() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view ident,
                           std::string_view defaultValue) const;
    // A decimal or hexadecimal ("0x1F", "$1F") integer; the default when the value is missing
    // or is no integer.
    int ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const;
    // Read as an integer: true when it is not 0.
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;
    // A number with '.' as decimal point, whatever the locale; the default when the value is
    // missing or is no number.
    double ReadFloat(std::string_view section, std::string_view ident, double defaultValue) const;

    // The writes raise EIniFileException when the file cannot be written.
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, int value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);  // "1" / "0"
    // At 15 significant digits, as the class library's FloatToStr: 0.1 as "0.1", 1E20 as "1E20".
    void WriteFloat(std::string_view section, std::string_view ident, double value);

    // These replace the list's contents: the key names of a section, the section names, the
    // "key=value" lines of a section.
    void ReadSection(std::string_view section, TStringList& strings) const;
    void ReadSections(TStringList& strings) const;
    void ReadSectionValues(std::string_view section, TStringList& strings) const;

    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view ident);

    // As the class library has it, a section exists when it holds at least one key.
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;

    // Writes are never held back, so there is nothing to flush.
    void UpdateFile() {}

private:
    const IniDocument& Current() const;
    void Edit(const std::function<bool(IniDocument&)>& edit);

    std::string path_;
    mutable IniDocument cache_;
    mutable std::optional<FileStamp> cacheStamp_;
};

}  // namespace base
