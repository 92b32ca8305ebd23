/*
 * Reads and edits INI files held in GBK, keeping the lines an edit does not touch byte for byte.
 * FromBytes splits a file into lines, and ParseLine gives them UTF-8 names and values beside the
 * raw bytes that Bytes writes back. An edit locks the folder, loads the file afresh, applies a
 * callback and lets Save replace the file by a rename. TIniFile sits on top: its reads go through
 * Current, which reloads only when the file's stamp has changed, and its writes go through Edit,
 * which refreshes the same cache.
 */
#include "platform/base/inifile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"

namespace base {

namespace {

constexpr std::size_t npos = std::string::npos;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// The inode tells a file put in place by a rename, as Save does it, from the one before, even
// where size and time agree.
FileStamp StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    return stamp;
}

// "a.ini" gives ".", "/a.ini" gives "/" and "/etc/a.ini" gives "/etc"; without the case for slash
// 0 the root would come out empty.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Owns one descriptor, a negative one standing for none. It cannot be copied, since two owners
// would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now, reporting the error that a deferred write may only show here.
    int Close() {
        const int result = ::close(fd_);
        // The destructor must not close the number again: another thread may have been given it
        // meanwhile.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Integers as the class library's StrToIntDef reads them: an optional sign, then decimal
// digits or hexadecimal ones after "$" or "0x". Hexadecimal takes the whole 32 bits, so
// "$FFFFFFFF" is -1.
std::optional<int> ParseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Nothing but a sign or a "$" is no number. A bare "0x" is too short for the prefix above and
    // fails below as decimal, at its "x".
    if (text.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The digits must reach the end of the text, so "12a" gives nothing. An unsigned from_chars
    // takes no sign, which refuses "--5" as well.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFu) return std::nullopt;
        auto value = static_cast<std::uint32_t>(magnitude);
        // Negation wraps within 32 bits: "-$1" becomes 0xFFFFFFFF, which is -1.
        if (negative) value = 0u - value;
        return static_cast<std::int32_t>(value);
    }
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not. The sign
    // is applied in 64 bits because that magnitude does not fit an int.
    if (magnitude > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
    const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    return static_cast<int>(negative ? -signedMagnitude : signedMagnitude);
}


// A break inside a name or value would be read back as the start of another line, so a value could
// turn into keys or sections.
void CheckNoLineBreak(std::string_view text, std::string_view what) {
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        throw EIniFileException("Invalid " + std::string(what) + " \"" + std::string(text) +
                                "\": an INI file cannot hold a line break");
    }
}

// Holds an exclusive lock on a folder for its lifetime. flock on the folder itself excludes
// other open descriptions of it, in this process and in others alike, and leaves no lock
// file behind.
class FolderLock {
public:
    // Closing fd_ gives up the lock. O_CLOEXEC keeps a program started meanwhile from inheriting
    // the descriptor and holding the lock on.
    explicit FolderLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_.Get() < 0) {
            const int error = errno;
            throw EInOutError("Cannot open folder \"" + folder + "\": " + ErrnoText(error), error);
        }
        // Waits until the present holder lets go; a signal only restarts the wait. If this throws,
        // fd_ is already constructed and closes the folder.
        while (::flock(fd_.Get(), LOCK_EX) != 0) {
            const int error = errno;
            if (error != EINTR) {
                throw EInOutError("Cannot lock folder \"" + folder + "\": " + ErrnoText(error),
                                  error);
            }
        }
    }

private:
    FileDescriptor fd_;
};

}  // namespace

// Times are compared to the nanosecond, so a rewrite in place to the same size within one second
// can still show, as far as the file system records it.
bool FileStamp::operator==(const FileStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

// Keeps raw and end in every case and fills in kind, name and value only where the line has them.
// A blank line, a comment or a line with an empty name, such as "=5", therefore goes back to the
// file as it came.
IniDocument::Line IniDocument::ParseLine(std::string raw, std::string end) {
    Line line;
    line.raw = std::move(raw);
    line.end = std::move(end);
    std::string text;
    try {
        text = GbkToUtf8(line.raw);
    } catch (const EConvertError&) {
        // Bytes that are not valid GBK stay in raw for writing but get no name or value.
        return line;
    }
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty() || trimmed.front() == ';') return line;
    if (trimmed.front() == '[') {
        // The name ends at the first "]", and the rest of the line is ignored: "[Main] x" gives
        // "Main". Without a "]" the name runs to the end, so "[Main" gives "Main" too.
        const std::size_t close = trimmed.find(']');
        line.kind = LineKind::Section;
        line.name = TrimBlanks(trimmed.substr(1, close == npos ? npos : close - 1));
        return line;
    }
    // Only the first "=" separates, so "a=b=c" has the value "b=c". A line without one is a key as
    // a whole.
    const std::size_t equals = trimmed.find('=');
    const std::string_view name = TrimBlanks(trimmed.substr(0, equals));
    if (name.empty()) return line;
    line.kind = LineKind::Key;
    line.name = name;
    if (equals != npos) {
        std::string_view value = TrimBlanks(trimmed.substr(equals + 1));
        // One matching pair of quotes is taken off, which lets a value keep outer blanks. The size
        // check stops a lone quote from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        line.value = value;
    }
    return line;
}

// Parsing the converted text gives the new line the name and value a later load would find: outer
// blanks and one pair of quotes are gone from value but stay in raw. A character GBK lacks raises
// EConvertError before there is a line.
IniDocument::Line IniDocument::MakeLine(const std::string& text) {
    return ParseLine(Utf8ToGbk(text), "\r\n");
}

// Each line keeps its own ending, so mixed files survive: "a\r\nb" gives "a" with "\r\n" and "b"
// with an empty end. Only the last line can lack an end, and a final newline adds no empty line.
IniDocument IniDocument::FromBytes(std::string_view bytes) {
    IniDocument document;
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        std::string_view raw = bytes.substr(0, newline);
        // A literal, not a string: GCC 12 at -O3 takes a short string moved from here for
        // an uninitialised one.
        const char* end = "";
        if (newline == npos) {
            bytes = {};
        } else {
            bytes.remove_prefix(newline + 1);
            end = "\n";
            if (!raw.empty() && raw.back() == '\r') {
                raw.remove_suffix(1);
                end = "\r\n";
            }
        }
        document.lines_.push_back(ParseLine(std::string(raw), end));
    }
    return document;
}

// Built from raw, not from name and value, so comments, spacing and unreadable lines come out as
// they were read.
std::string IniDocument::Bytes() const {
    std::string bytes;
    for (const Line& line : lines_) bytes += line.raw + line.end;
    return bytes;
}

// A missing file is an empty document, not an error, and leaves the stamp in its initial state.
// Other failures raise EInOutError.
IniDocument IniDocument::Load(const std::string& path, FileStamp* stamp) {
    if (stamp) *stamp = FileStamp{};
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return IniDocument();
        throw EInOutError("Cannot open file \"" + path + "\": " + ErrnoText(error), error);
    }
    struct stat info {};
    // The stamp is taken from the open descriptor, so it belongs to the file being read even if
    // the path is replaced meanwhile. It is taken before reading: a change during the read makes
    // the stamp outdated, and the next comparison loads again.
    if (::fstat(fd.Get(), &info) != 0) {
        const int error = errno;
        throw EInOutError("Cannot read file \"" + path + "\": " + ErrnoText(error), error);
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            throw EInOutError("Cannot read file \"" + path + "\": " + ErrnoText(error), error);
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    if (stamp) *stamp = StampOf(info);
    return FromBytes(bytes);
}

// Writes a temporary file beside the target and renames it over the target, so a reader opens
// either the old content or the new, never half of it. The same folder is needed because a rename
// cannot cross file systems.
void IniDocument::Save(const std::string& path, FileStamp* stamp) const {
    // Shared by all threads: with the process id it gives each attempt in this process a name of
    // its own.
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(path);
    paths::EnsureFolder(folder);

    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = path + ".~" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name that is taken, perhaps left by an earlier process with the same
        // id, and the next number is tried. attempt starts at 0, so the 102nd collision throws.
        if (fd < 0 && (errno != EEXIST || attempt > 100)) {
            const int error = errno;
            throw EInOutError("Cannot create file \"" + temporary + "\": " + ErrnoText(error),
                              error);
        }
    }
    FileDescriptor file(fd);
    // Does not return. errno is saved first because unlink may change it.
    auto fail = [&](const char* what) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw EInOutError(std::string(what) + " \"" + path + "\": " + ErrnoText(error), error);
    };
    // The new file was created under the umask; this carries over the old one's permission bits
    // without the file type, so 0100640 gives 0640.
    if (replacing && ::fchmod(file.Get(), old.st_mode & 07777) != 0) fail("Cannot write file");
    const std::string bytes = Bytes();
    // write may take only a part; the loop goes on from the first byte not yet written.
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t count = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            fail("Cannot write file");
        }
        written += static_cast<std::size_t>(count);
    }
    struct stat info {};
    // Taken after the last write, when size and time are final. The rename keeps them and the
    // inode, so the stamp matches a later stat of path.
    if (::fstat(file.Get(), &info) != 0) fail("Cannot write file");
    // An error in a deferred write has to show here, while the old file still stands.
    if (file.Close() != 0) fail("Cannot write file");
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail("Cannot replace file");
    if (stamp) *stamp = StampOf(info);
}

// Holds the lock from load to save, so concurrent edits cannot overwrite each other's changes. The
// callback returns whether the document is to be saved; if it throws, the file stays as it was.
IniDocument IniDocument::Edit(const std::string& path,
                              const std::function<bool(IniDocument&)>& edit, FileStamp* stamp) {
    const std::string folder = FolderOf(path);
    paths::EnsureFolder(folder);
    // The lock is on the folder because Save puts a new file at path, which a lock on the old one
    // would not cover. The callback must not call Edit for a file in the same folder: it would
    // wait for this lock forever.
    FolderLock lock(folder);
    FileStamp loaded;
    IniDocument document = Load(path, &loaded);
    if (edit(document)) {
        document.Save(path, stamp);
    } else if (stamp) {
        *stamp = loaded;
    }
    return document;
}

// The first header of that name counts. The index holds only until a line is inserted or erased.
std::size_t IniDocument::FindSection(std::string_view section) const {
    section = TrimBlanks(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section && SameText(lines_[i].name, section)) return i;
    }
    return npos;
}

// Gives the index of the next header, or the line count for the last section. header must be a
// found one: npos + 1 wraps to 0 and would take in the lines before the first header.
std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != LineKind::Section) ++i;
    return i;
}

// Of duplicate keys the first wins, for reading, replacing and deleting alike; deleting it brings
// the next one to light.
std::size_t IniDocument::FindKey(std::size_t header, std::string_view key) const {
    key = TrimBlanks(key);
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == LineKind::Key && SameText(lines_[i].name, key)) return i;
    }
    return npos;
}

// Names come in file order, a repeated one once and in its first spelling.
std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind != LineKind::Section) continue;
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& n) { return SameText(n, line.name); });
        if (!seen) names.push_back(line.name);
    }
    return names;
}

bool IniDocument::HasSection(std::string_view section) const {
    return FindSection(section) != npos;
}

// Looks only into the first section of that name, as Value does, so each key listed here can be
// read there.
std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> names;
    const std::size_t header = FindSection(section);
    if (header == npos) return names;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const Line& line = lines_[i];
        if (line.kind != LineKind::Key) continue;
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& n) { return SameText(n, line.name); });
        if (!seen) names.push_back(line.name);
    }
    return names;
}

// No result means a missing section or key; "k=" gives an empty text instead.
std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
    const std::size_t header = FindSection(section);
    if (header == npos) return std::nullopt;
    const std::size_t i = FindKey(header, key);
    if (i == npos) return std::nullopt;
    return lines_[i].value;
}

// A last line without an ending gets one first; otherwise "a=1" and "b=2" would join into
// "a=1b=2".
void IniDocument::Append(Line line) {
    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = "\r\n";
    lines_.push_back(std::move(line));
}

void IniDocument::AddSection(std::string_view section) {
    section = TrimBlanks(section);
    CheckNoLineBreak(section, "section name");
    // ParseLine ends a name at the first "]", so "A]B" would be read back as "A".
    if (section.empty() || section.find(']') != std::string_view::npos) {
        throw EIniFileException("Invalid section name \"" + std::string(section) + "\"");
    }
    if (FindSection(section) == npos) Append(MakeLine("[" + std::string(section) + "]"));
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    key = TrimBlanks(key);
    CheckNoLineBreak(key, "key");
    CheckNoLineBreak(value, "value");
    // Each of these would make ParseLine read the line differently: "=" cuts the name short, ";"
    // makes a comment and "[" a section.
    if (key.empty() || key.find('=') != std::string_view::npos || key.front() == ';' ||
        key.front() == '[') {
        throw EIniFileException("Invalid key \"" + std::string(key) + "\"");
    }
    // Comes after the checks, so a refused key adds no section, and before the search, which needs
    // a valid header.
    AddSection(section);
    const std::size_t header = FindSection(section);
    const std::size_t existing = FindKey(header, key);
    if (existing != npos) {
        Line& line = lines_[existing];
        // Keeps the key's spelling in the file but not the blanks around "=": "Port = 1" set to 2
        // becomes "Port=2".
        Line replaced = MakeLine(line.name + "=" + std::string(value));
        // MakeLine ends with "\r\n"; the old ending keeps a "\n" file uniform and a last line
        // without an end unchanged.
        replaced.end = line.end;
        line = std::move(replaced);
        return;
    }
    // A new key goes behind the section's last key, or behind the header if there is none, and so
    // before the blank lines that part it from the next section. With keys at 1 and 2, a blank at
    // 3 and the next header at 4, it is inserted at 3.
    std::size_t after = header;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == LineKind::Key) after = i;
    }
    Line line = MakeLine(std::string(key) + "=" + std::string(value));
    // Only the last line can lack an ending, which Append supplies.
    if (after + 1 == lines_.size()) {
        Append(std::move(line));
    } else {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), std::move(line));
    }
}

// The result tells Edit whether there is anything to save.
bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    const std::size_t header = FindSection(section);
    if (header == npos) return false;
    const std::size_t i = FindKey(header, key);
    if (i == npos) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

bool IniDocument::EraseSection(std::string_view section) {
    bool erased = false;
    // Erases every section of that name with its comments, up to the next header. Erasing shifts
    // the indexes, so each round searches anew.
    for (std::size_t header = FindSection(section); header != npos; header = FindSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
        erased = true;
    }
    return erased;
}

TIniFile::TIniFile(std::string_view fileName) {
    // A bare name such as "suite.ini" belongs to the Windows folder; one with a slash, a backslash
    // or a drive letter is mapped as a path.
    if (fileName.find_first_of("/\\") == std::string_view::npos &&
        !(fileName.size() >= 2 && fileName[1] == ':')) {
        const std::string folder = paths::WindowsFolder();
        // An existing file is taken in whatever case it is spelled. Otherwise the name is appended
        // directly, so folder has to end with its slash.
        path_ = paths::FindPathNoCase(folder, fileName).value_or(folder + std::string(fileName));
    } else {
        path_ = paths::MapWindowsPath(fileName);
    }
}

// Checks the file's stamp at every call. The reference is good until the next Current or Edit of
// this object, either of which may replace cache_; no lock is taken here, so threads sharing an
// object need their own.
const IniDocument& TIniFile::Current() const {
    FileStamp stamp;
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) stamp = StampOf(info);
    if (cacheStamp_ && *cacheStamp_ == stamp) return cache_;
    try {
        // Load replaces the stamp from stat with that of the file it really opened, which may be a
        // newer one.
        cache_ = IniDocument::Load(path_, &stamp);
        cacheStamp_ = stamp;
    } catch (const EInOutError&) {
        // Windows reads a file it cannot open as an empty one.
        cache_ = IniDocument();
        cacheStamp_.reset();
    }
    return cache_;
}

void TIniFile::Edit(const std::function<bool(IniDocument&)>& edit) {
    FileStamp stamp;
    try {
        // Works on the file's present content, not on cache_, so changes by other programs are
        // kept. The result becomes the cache and saves the next read a load.
        cache_ = IniDocument::Edit(path_, edit, &stamp);
        cacheStamp_ = stamp;
    } catch (const EInOutError&) {
        // Without a stamp the next read goes back to the file.
        cacheStamp_.reset();
        throw EIniFileException("Unable to write to " + path_);
    }
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) const {
    // The default stands in for a missing key only; an empty value is returned as empty.
    return Current().Value(section, ident).value_or(std::string(defaultValue));
}

int TIniFile::ReadInteger(std::string_view section, std::string_view ident,
                          int defaultValue) const {
    const auto text = Current().Value(section, ident);
    if (!text) return defaultValue;
    // Text that is no integer, such as "12 x", gives the default too.
    return ParseInteger(*text).value_or(defaultValue);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
    // Any number but 0 is true, "-1" and "$10" included; a word such as "true" is no number and
    // gives the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view ident,
                           double defaultValue) const {
    const auto text = Current().Value(section, ident);
    if (!text) return defaultValue;
    return StrToFloatDef(*text, defaultValue);
}

void TIniFile::WriteString(std::string_view section, std::string_view ident,
                           std::string_view value) {
    // Every call loads and replaces the whole file, even when the value is the same.
    Edit([&](IniDocument& document) {
        document.SetValue(section, ident, value);
        return true;
    });
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int value) {
    WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view ident, double value) {
    // Keeps 15 significant digits, with "." as the point in every locale: 0.1 + 0.2 is stored as
    // 0.3.
    WriteString(section, ident, FloatToStr(value));
}

void TIniFile::ReadSection(std::string_view section, TStringList& strings) const {
    strings.Clear();
    for (const std::string& key : Current().Keys(section)) strings.Add(key);
}

void TIniFile::ReadSections(TStringList& strings) const {
    strings.Clear();
    for (const std::string& section : Current().Sections()) strings.Add(section);
}

void TIniFile::ReadSectionValues(std::string_view section, TStringList& strings) const {
    strings.Clear();
    // One document serves for the keys and their values, so a change of the file in between cannot
    // mix two states.
    const IniDocument& document = Current();
    for (const std::string& key : document.Keys(section)) {
        strings.Add(key + "=" + document.Value(section, key).value_or(""));
    }
}

void TIniFile::EraseSection(std::string_view section) {
    // If no such section exists, the callback returns false and the file is not rewritten.
    Edit([&](IniDocument& document) { return document.EraseSection(section); });
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident) {
    Edit([&](IniDocument& document) { return document.DeleteKey(section, ident); });
}

bool TIniFile::SectionExists(std::string_view section) const {
    // A section without keys counts as missing here, unlike in HasSection.
    return !Current().Keys(section).empty();
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
    return Current().Value(section, ident).has_value();
}

}  // namespace base
