/*
 * Reads and writes dBASE and FoxPro tables with their memo files, converting between GBK on disk
 * and UTF-8 in memory. DbfTable checks the header and field descriptors on opening, works out
 * where each field lies in a record, and hands out DbfRecord objects that hold one record's bytes
 * and convert fields on request, going back to the table for memo texts. DbfWriter checks the
 * field list, writes the headers, then encodes and appends records one at a time. Its record
 * count, end mark and next memo block reach the files in Close, so a table is complete only after
 * that call.
 */
#include "platform/bde/dbf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/base/conversions.h"
#include "platform/base/currency.h"
#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"

namespace bde {
namespace {

constexpr std::size_t HeaderSize = 32;
constexpr std::size_t DescriptorSize = 32;
constexpr char HeaderTerminator = 0x0D;
constexpr char EndOfFile = 0x1A;
constexpr std::uint32_t DbtBlockSize = 512;
constexpr std::uint32_t FptBlockSize = 64;
constexpr std::uint32_t MemoHeaderSize = 512;

std::string SystemError() {
    return std::strerror(errno);
}

std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t Le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(Le32(p)) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}
// The numbers inside an .fpt file are stored high byte first, unlike those of the table itself.
std::uint32_t Be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}
void PutLe16(std::string& s, std::size_t at, std::uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void PutLe32(std::string& s, std::size_t at, std::uint32_t v) {
    PutLe16(s, at, v & 0xFFFF);
    PutLe16(s, at + 2, v >> 16);
}
void PutBe32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}
std::string Le32Bytes(std::uint32_t v) {
    std::string s(4, '\0');
    PutLe32(s, 0, v);
    return s;
}

// Reads exactly `size` bytes at `offset`; false when the file ends first.
bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t size) {
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        // pread may return fewer bytes than asked for, so the rest is fetched in another round. It
        // takes its own offset and leaves the file position alone, so a read does not depend on
        // the ones before it.
        ssize_t n = pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Padding may be NUL as well as blank, so a field full of zero bytes trims to nothing.
bool IsPad(char c) {
    return c == ' ' || c == '\0';
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsPad(s.back())) s.remove_suffix(1);
    return s;
}
std::string_view Trim(std::string_view s) {
    s = TrimRight(s);
    while (!s.empty() && IsPad(s.front())) s.remove_prefix(1);
    return s;
}

bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digit test comes first so that signs and blanks never reach StrToInt. TryEncodeDate then
// turns down impossible days such as "20240230"; y, m and d are already set in that case, so use
// them only when the result is true.
bool ParseDate8(std::string_view s, int& y, int& m, int& d) {
    if (s.size() != 8 || !AllDigits(s)) return false;
    y = base::StrToInt(s.substr(0, 4));
    m = base::StrToInt(s.substr(4, 2));
    d = base::StrToInt(s.substr(6, 2));
    base::TDateTime date;
    return base::TryEncodeDate(y, m, d, date);
}


// FoxPro stores a date and time as its Julian day number and the milliseconds since midnight.
constexpr std::int64_t JulianDayOf18991230 = 2415019;

// The folder part of a path with its trailing '/', empty for a bare name.
std::string Folder(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string FileName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string Stem(const std::string& name) {
    auto dot = name.rfind('.');
    // A dot in first place belongs to the name: ".dbf" stays whole, while "a.b.dbf" gives "a.b".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Falls back to the path as given when nothing matches, so the later open reports the error for
// the name the caller used.
std::string FindNoCase(const std::string& path) {
    return base::paths::FindPathNoCase(Folder(path), FileName(path)).value_or(path);
}

bool IsFoxProVersion(std::uint8_t version) {
    return version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5 ||
           version == 0xFB;
}

[[noreturn]] void Damaged(const std::string& path, const std::string& what) {
    throw EDbfError("Table " + path + " is damaged: " + what);
}

[[noreturn]] void CannotCreate(const std::string& path, const std::string& what) {
    throw EDbfError("Table " + path + " cannot be created: " + what);
}

}  // namespace

// ---- reading ----

DbfTable::DbfTable(const std::string& path) : path_(FindNoCase(path)) {
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw EDbfError("Cannot open table " + path_ + ": " + SystemError());
    // The destructor does not run for an object whose constructor throws, so the files opened so
    // far are closed here.
    try {
        struct stat st;
        if (fstat(fd_, &st) != 0)
            throw EDbfError("Cannot read table " + path_ + ": " + SystemError());
        if (!S_ISREG(st.st_mode)) throw EDbfError("Table " + path_ + " is not a file");
        ReadHeader(static_cast<std::uint64_t>(st.st_size));
        OpenMemo();
    } catch (...) {
        CloseFiles();
        throw;
    }
}

DbfTable::~DbfTable() {
    CloseFiles();
}

void DbfTable::CloseFiles() {
    if (fd_ >= 0) close(fd_);
    if (memoFd_ >= 0) close(memoFd_);
    fd_ = memoFd_ = -1;
}

// The checks run in an order that later steps rely on: the lengths are bounded before they size a
// buffer, and the record length is known to be nonzero before it divides.
void DbfTable::ReadHeader(std::uint64_t fileSize) {
    unsigned char h[HeaderSize];
    if (fileSize < HeaderSize || !ReadAt(fd_, 0, h, HeaderSize))
        Damaged(path_,
                "the file (" + std::to_string(fileSize) + " bytes) is too short for a header");
    header_.Version = h[0];
    header_.UpdateYear = 1900 + h[1];
    header_.UpdateMonth = h[2];
    header_.UpdateDay = h[3];
    header_.RecordCount = Le32(h + 4);
    header_.HeaderLength = Le16(h + 8);
    header_.RecordLength = Le16(h + 10);
    header_.TableFlags = h[28];
    header_.CodePageMark = h[29];

    const std::size_t headerLength = header_.HeaderLength;
    // The smallest header is 32 bytes, one descriptor of 32 and the terminator, 65 in all.
    if (headerLength < HeaderSize + DescriptorSize + 1)
        Damaged(path_, "the header length " + std::to_string(headerLength) + " is too small");
    // Also keeps fileSize - headerLength below from wrapping around.
    if (headerLength > fileSize)
        Damaged(path_, "the header length " + std::to_string(headerLength) +
                           " lies beyond the end of the file (" + std::to_string(fileSize) +
                           " bytes)");
    if (header_.RecordLength == 0) Damaged(path_, "the record length is 0");

    std::string descriptors(headerLength - HeaderSize, '\0');
    if (!ReadAt(fd_, HeaderSize, descriptors.data(), descriptors.size()))
        Damaged(path_, "the header cannot be read");

    bool terminated = false;
    int offset = 1;  // after the deleted flag
    // The terminator is looked for before the length test, since it may be the single byte that is
    // left: a header length of 65 leaves 33 bytes, a descriptor at 0 and the terminator at 32.
    // Bytes behind the terminator are ignored.
    for (std::size_t at = 0; at < descriptors.size(); at += DescriptorSize) {
        if (descriptors[at] == HeaderTerminator) {
            terminated = true;
            break;
        }
        if (at + DescriptorSize > descriptors.size()) break;
        const auto* d = reinterpret_cast<const unsigned char*>(descriptors.data() + at);
        std::string_view rawName(reinterpret_cast<const char*>(d), 11);
        // The name ends at its first NUL, or fills all 11 bytes when there is none; find then
        // gives npos and min brings it back to the size.
        rawName = TrimRight(rawName.substr(0, std::min(rawName.find('\0'), rawName.size())));
        DbfField field;
        try {
            field.Name = base::GbkToUtf8(rawName);
        } catch (const base::EConvertError&) {
            Damaged(path_,
                    "the name of field " + std::to_string(fields_.size() + 1) + " is no GBK text");
        }
        field.Type = static_cast<char>(d[11]);
        field.Length = d[16];
        field.Decimals = d[17];
        // FoxPro and others keep the high byte of a long character field's length in the
        // decimals byte.
        if (field.Type == DbfType::Character) {
            // A length byte of 44 with a decimals byte of 1 makes 44 + 256 = 300 bytes.
            field.Length += field.Decimals * 256;
            field.Decimals = 0;
        }
        if (field.Length == 0) Damaged(path_, "field " + field.Name + " has the length 0");
        // offsets_ runs parallel to fields_. Fields of 10 and 8 bytes start at 1 and 11, and
        // offset ends at 19, the least record length that holds them.
        offsets_.push_back(offset);
        offset += field.Length;
        fields_.push_back(std::move(field));
    }
    if (!terminated) Damaged(path_, "the field descriptors have no terminator within the header");
    if (fields_.empty()) Damaged(path_, "the table has no fields");
    // A record may be longer than its fields, and the surplus is left alone. It must not be
    // shorter, because Raw cuts fields out by these offsets without comparing them to the record
    // length.
    if (offset > header_.RecordLength)
        Damaged(path_, "the fields take " + std::to_string(offset) +
                           " bytes, more than the record length " +
                           std::to_string(header_.RecordLength));

    // The header's count is capped by the whole records the file holds: with a header of 65,
    // records of 19 and a file of 127 bytes, 62 / 19 gives 3, so a stated 5 becomes 3 while a
    // stated 2 stays 2.
    const std::uint64_t whole = (fileSize - headerLength) / header_.RecordLength;
    recordCount_ = static_cast<std::size_t>(std::min<std::uint64_t>(whole, header_.RecordCount));
}

void DbfTable::OpenMemo() {
    const bool hasMemo = std::any_of(fields_.begin(), fields_.end(),
                                     [](const DbfField& f) { return f.Type == DbfType::Memo; });
    if (!hasMemo) return;
    const std::string folder = Folder(path_);
    const std::string stem = Stem(FileName(path_));
    const char* order[2] = {".dbt", ".fpt"};
    // Both extensions are tried; the version byte only settles which one wins when both files
    // exist.
    if (IsFoxProVersion(header_.Version)) std::swap(order[0], order[1]);
    for (const char* extension : order) {
        if (auto found = base::paths::FindPathNoCase(folder, stem + extension)) {
            memoPath_ = *found;
            memoIsFpt_ = std::string_view(extension) == ".fpt";
            break;
        }
    }
    // A missing memo file is no error yet. The other fields stay readable, and ReadMemo reports it
    // when a memo text is asked for.
    if (memoPath_.empty()) return;

    memoFd_ = open(memoPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (memoFd_ < 0) throw EDbfError("Cannot open memo file " + memoPath_ + ": " + SystemError());
    struct stat st;
    if (fstat(memoFd_, &st) != 0)
        throw EDbfError("Cannot read memo file " + memoPath_ + ": " + SystemError());
    if (!S_ISREG(st.st_mode)) throw EDbfError("Memo file " + memoPath_ + " is not a file");
    memoSize_ = static_cast<std::uint64_t>(st.st_size);
    unsigned char h[24] = {};
    if (!ReadAt(memoFd_, 0, h, sizeof h))
        throw EDbfError("Memo file " + memoPath_ + " is damaged: it is too short for a header");
    if (memoIsFpt_) {
        // High byte first, so 00 40 means 64. A zero is let through here and refused by ReadMemo,
        // which keeps the other fields readable.
        memoBlockSize_ = static_cast<std::uint32_t>((h[6] << 8) | h[7]);
    } else {
        // dBASE IV keeps its block size in the header; dBASE III always uses 512.
        const std::uint16_t stored = Le16(h + 20);
        memoBlockSize_ = (header_.Version == 0x8B || header_.Version == 0xCB) && stored != 0
                             ? stored
                             : DbtBlockSize;
    }
}

const DbfField& DbfTable::Field(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDbfError("Table " + path_ + " has no field " + std::to_string(index));
    return fields_[static_cast<std::size_t>(index)];
}

// Compares without regard to case and returns the first match, or -1; FieldByName turns that into
// an exception.
int DbfTable::FieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (base::SameText(fields_[i].Name, name)) return static_cast<int>(i);
    return -1;
}

int DbfTable::FieldByName(std::string_view name) const {
    const int index = FieldIndex(name);
    if (index < 0) throw EDbfError("Table " + path_ + " has no field " + std::string(name));
    return index;
}

// The index counts from 0, the messages from 1. Records marked as deleted are returned like the
// others, since the flag in the first byte is not examined here.
DbfRecord DbfTable::ReadRecord(std::size_t index) const {
    if (index >= recordCount_) {
        std::string what = "Table " + path_ + " has no record " + std::to_string(index + 1) +
                           ": the file holds " + std::to_string(recordCount_) + " whole records";
        if (header_.RecordCount != recordCount_)
            what += " while its header states " + std::to_string(header_.RecordCount);
        throw EDbfError(what);
    }
    std::string bytes(header_.RecordLength, '\0');
    // Computed in 64 bits, as a large table can pass 4 GB. With a header of 65 and records of 19,
    // index 2 starts at 65 + 38 = 103.
    const std::uint64_t at =
        header_.HeaderLength + static_cast<std::uint64_t>(index) * bytes.size();
    if (!ReadAt(fd_, at, bytes.data(), bytes.size()))
        throw EDbfError("Cannot read record " + std::to_string(index + 1) + " of table " + path_);
    // The record keeps a pointer to this table for field layouts and memo texts, so the table must
    // outlive it.
    return DbfRecord(this, index, std::move(bytes));
}

std::string DbfTable::ReadMemo(const DbfRecord& record, int field, std::uint32_t block) const {
    if (memoFd_ < 0) record.Fail(field, "the memo file (.fpt or .dbt) is missing");
    if (memoBlockSize_ == 0) record.Fail(field, "memo file " + memoPath_ + " has block size 0");
    return memoIsFpt_ ? ReadFptMemo(record, field, block) : ReadDbtMemo(record, field, block);
}

std::string DbfTable::ReadFptMemo(const DbfRecord& record, int field, std::uint32_t block) const {
    // Block numbers count from the start of the file, its header included: block 8 of 64 bytes is
    // at 512.
    const std::uint64_t at = static_cast<std::uint64_t>(block) * memoBlockSize_;
    unsigned char h[8];
    if (at + sizeof h > memoSize_ || !ReadAt(memoFd_, at, h, sizeof h))
        record.Fail(field,
                    "memo block " + std::to_string(block) + " lies beyond the end of " + memoPath_);
    const std::uint32_t length = Be32(h + 4);
    // Checked before the allocation, so a damaged length cannot ask for up to 4 GB. The length
    // does not include the 8 bytes of the block header.
    if (at + sizeof h + length > memoSize_)
        record.Fail(field,
                    "memo block " + std::to_string(block) + " runs beyond the end of " + memoPath_);
    std::string text(length, '\0');
    if (!ReadAt(memoFd_, at + sizeof h, text.data(), text.size()))
        record.Fail(field, "memo block " + std::to_string(block) + " cannot be read");
    return text;
}

std::string DbfTable::ReadDbtMemo(const DbfRecord& record, int field, std::uint32_t block) const {
    const std::uint64_t at = static_cast<std::uint64_t>(block) * memoBlockSize_;
    if (at >= memoSize_)
        record.Fail(field,
                    "memo block " + std::to_string(block) + " lies beyond the end of " + memoPath_);
    unsigned char h[8] = {};
    // Fewer than 8 bytes may be left at the end of the file. ReadAt then fails and the block is
    // read as plain text up to its end mark.
    const bool lengthForm = ReadAt(memoFd_, at, h, sizeof h) && h[0] == 0xFF && h[1] == 0xFF &&
                            h[2] == 0x08 && h[3] == 0x00;
    if (lengthForm) {
        // dBASE IV: a length (of the 8-byte block header and the text) before the text.
        const std::uint32_t length = Le32(h + 4);
        // The length counts its own 8 bytes, so 8 is an empty text and less would make the
        // subtraction below wrap.
        if (length < sizeof h || at + length > memoSize_)
            record.Fail(field, "memo block " + std::to_string(block) + " runs beyond the end of " +
                                   memoPath_);
        std::string text(length - sizeof h, '\0');
        if (!ReadAt(memoFd_, at + sizeof h, text.data(), text.size()))
            record.Fail(field, "memo block " + std::to_string(block) + " cannot be read");
        return text;
    }
    // dBASE III: the text runs up to its end mark (0x1A, written twice) or the end of the file.
    std::string text;
    // Reads in pieces of 512 bytes whatever the block size, and stops at the first end mark; a
    // text may run across many blocks. The last piece is cut to what the file still holds, as
    // ReadAt fails on a short read.
    for (std::uint64_t pos = at; pos < memoSize_;) {
        char chunk[DbtBlockSize];
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, memoSize_ - pos));
        if (!ReadAt(memoFd_, pos, chunk, n))
            record.Fail(field, "memo block " + std::to_string(block) + " cannot be read");
        const char* end = std::find(chunk, chunk + n, EndOfFile);
        text.append(chunk, static_cast<std::size_t>(end - chunk));
        if (end != chunk + n) break;
        pos += n;
    }
    return text;
}

int DbfRecord::Checked(int field) const {
    if (field < 0 || field >= table_->FieldCount())
        throw EDbfError("Table " + table_->path_ + " has no field " + std::to_string(field));
    return field;
}

// Indexes fields_ directly, so the field has to have passed Checked.
void DbfRecord::Fail(int field, const std::string& what) const {
    throw EDbfError("Table " + table_->path_ + ", field " + table_->fields_[field].Name +
                    ", record " + std::to_string(index_ + 1) + ": " + what);
}

std::string DbfRecord::Decode(int field, std::string_view gbk) const {
    try {
        return base::GbkToUtf8(gbk);
    } catch (const base::EConvertError&) {
        Fail(field, "the text is no GBK text");
    }
}

// The view points into this record's bytes and ends with it. ReadHeader made sure that the fields
// lie within the record length, so substr finds the full width.
std::string_view DbfRecord::Raw(int field) const {
    Checked(field);
    return std::string_view(bytes_).substr(static_cast<std::size_t>(table_->offsets_[field]),
                                           static_cast<std::size_t>(table_->fields_[field].Length));
}

bool DbfRecord::IsBlank(int field) const {
    const std::string_view raw = Raw(field);
    switch (table_->fields_[field].Type) {
        // In these binary types zero bytes are the number 0, so no content counts as blank.
        case DbfType::Integer:
        case DbfType::Double:
        case DbfType::Currency:
            return false;
        case DbfType::DateTime:
            // Day number 0 marks an empty date and time, whatever the time part holds.
            return raw.size() < 8 || Le32(reinterpret_cast<const unsigned char*>(raw.data())) == 0;
        case DbfType::Memo:
            // A 4-byte memo field holds a binary block number, where 0 means no memo; a wider one
            // holds digits and is blank when it is all padding.
            if (raw.size() == 4)
                return Le32(reinterpret_cast<const unsigned char*>(raw.data())) == 0;
            break;
        case DbfType::Date:
            if (Trim(raw) == "00000000") return true;
            break;
        case DbfType::Logical:
            if (Trim(raw) == "?") return true;
            break;
        default:
            break;
    }
    return Trim(raw).empty();
}

// Binary types are converted when the field has the width they need; with another width the case
// breaks out and the bytes are returned as text at the end.
std::string DbfRecord::AsString(int field) const {
    const std::string_view raw = Raw(field);
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    switch (table_->fields_[field].Type) {
        case DbfType::Numeric:
        case DbfType::Float:
        case DbfType::Logical:
            return Decode(field, Trim(raw));
        case DbfType::Date:
            return IsBlank(field) ? std::string() : Decode(field, Trim(raw));
        case DbfType::Memo: {
            if (IsBlank(field)) return std::string();
            std::uint32_t block = 0;
            if (raw.size() == 4) {
                block = Le32(p);
            } else {
                const std::string_view digits = Trim(raw);
                std::int64_t value = 0;
                // AllDigits shuts out a sign, and the limit makes sure that the cast to 32 bits
                // loses nothing.
                if (!AllDigits(digits) || !base::TryStrToInt64(digits, value) || value > UINT32_MAX)
                    Fail(field, "'" + std::string(digits) + "' is no memo block number");
                block = static_cast<std::uint32_t>(value);
            }
            // Digits such as "0000000000" are not blank to IsBlank, yet they name block 0, which
            // holds the memo file's header and no text.
            if (block == 0) return std::string();
            return Decode(field, table_->ReadMemo(*this, field, block));
        }
        case DbfType::Integer:
            if (raw.size() != 4) break;
            return base::IntToStr(static_cast<std::int32_t>(Le32(p)));
        case DbfType::Currency:
            if (raw.size() != 8) break;
            return base::Currency::FromRaw(static_cast<std::int64_t>(Le64(p))).ToString();
        case DbfType::Double:
            if (raw.size() != 8) break;
            return base::FloatToStr(AsFloat(field));
        case DbfType::DateTime: {
            if (raw.size() != 8) break;
            if (IsBlank(field)) return std::string();
            // A day number of 2460000 gives 2460000 - 2415019 = 44981, which is 2023-02-24 counted
            // from 1899-12-30.
            const double day =
                static_cast<double>(static_cast<std::int64_t>(Le32(p)) - JulianDayOf18991230);
            // The integer division drops the milliseconds before formatting; AsDate keeps them.
            const double seconds = static_cast<double>(Le32(p + 4) / 1000);
            return base::FormatDateTime("yyyy-mm-dd hh:nn:ss", day + seconds / 86400.0);
        }
        default:
            break;
    }
    // Blanks in front belong to a character value and are kept; those behind are padding.
    return Decode(field, TrimRight(raw));
}

// Blank text gives 0, the same as a stored 0; IsBlank tells them apart. Character fields are
// accepted when their text is a number, while types without a number raise EDbfError.
double DbfRecord::AsFloat(int field) const {
    const std::string_view raw = Raw(field);
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    const char type = table_->fields_[field].Type;
    if (type == DbfType::Integer && raw.size() == 4) return static_cast<std::int32_t>(Le32(p));
    if (type == DbfType::Double && raw.size() == 8) {
        // The bytes are put together as an integer and then copied bit for bit, which needs no
        // alignment of the record's bytes.
        const std::uint64_t bits = Le64(p);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    if (type == DbfType::Currency && raw.size() == 8)
        return base::Currency::FromRaw(static_cast<std::int64_t>(Le64(p))).ToDouble();
    if (type != DbfType::Numeric && type != DbfType::Float && type != DbfType::Character)
        Fail(field, std::string("a field of type '") + type + "' has no number");
    const std::string_view text = Trim(raw);
    if (text.empty()) return 0;
    double value = 0;
    if (!base::TryStrToFloat(text, value))
        Fail(field, "'" + std::string(text) + "' is not a number");
    return value;
}

base::TDateTime DbfRecord::AsDate(int field) const {
    const std::string_view raw = Raw(field);
    const char type = table_->fields_[field].Type;
    // Comes before the type test, so a blank character field gives 0 instead of an error.
    if (IsBlank(field)) return 0;
    if (type == DbfType::DateTime && raw.size() == 8) {
        const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
        // The milliseconds become a fraction of a day: 43200000 / 86400000 = 0.5, noon.
        return static_cast<double>(static_cast<std::int64_t>(Le32(p)) - JulianDayOf18991230) +
               static_cast<double>(Le32(p + 4)) / 86400000.0;
    }
    if (type != DbfType::Date)
        Fail(field, std::string("a field of type '") + type + "' has no date");
    int y, m, d;
    if (!ParseDate8(Trim(raw), y, m, d))
        Fail(field, "'" + std::string(Trim(raw)) + "' is not a date");
    return base::EncodeDate(y, m, d);
}

bool DbfRecord::AsBoolean(int field) const {
    const std::string_view text = Trim(Raw(field));
    if (table_->fields_[field].Type != DbfType::Logical)
        Fail(field, std::string("a field of type '") + table_->fields_[field].Type +
                        "' has no logical value");
    // Unknown reads as false; ask IsBlank to tell it from a stored F. Otherwise the first
    // character alone decides, in upper or lower case.
    if (text.empty() || text == "?") return false;
    switch (UpperAscii(text[0])) {
        case 'T':
        case 'Y':
            return true;
        case 'F':
        case 'N':
            return false;
        default:
            Fail(field, "'" + std::string(text) + "' is not a logical value");
    }
}

// The overloads taking a name look it up on each call and raise EDbfError when it is unknown. In a
// loop over records, fetch the index once with FieldByName and use the other overloads.
std::string_view DbfRecord::Raw(std::string_view name) const {
    return Raw(table_->FieldByName(name));
}
bool DbfRecord::IsBlank(std::string_view name) const {
    return IsBlank(table_->FieldByName(name));
}
std::string DbfRecord::AsString(std::string_view name) const {
    return AsString(table_->FieldByName(name));
}
double DbfRecord::AsFloat(std::string_view name) const {
    return AsFloat(table_->FieldByName(name));
}
base::TDateTime DbfRecord::AsDate(std::string_view name) const {
    return AsDate(table_->FieldByName(name));
}
bool DbfRecord::AsBoolean(std::string_view name) const {
    return AsBoolean(table_->FieldByName(name));
}

// ---- writing ----

DbfWriter::DbfWriter(const std::string& path, std::vector<DbfField> fields, DbfFormat format)
    : path_(path), fields_(std::move(fields)), format_(format) {
    if (fields_.empty()) CannotCreate(path_, "it has no fields");
    // Keeps the header length within its 16 bits: (65535 - 32 - 1) / 32 gives 2046 fields, whose
    // header takes 65505 bytes.
    if (fields_.size() > (0xFFFF - HeaderSize - 1) / DescriptorSize)
        CannotCreate(path_, "it has too many fields");

    std::string header(HeaderSize, '\0');
    std::string descriptors;
    std::uint32_t recordLength = 1;
    bool hasMemo = false;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        DbfField& field = fields_[i];
        // Folded before it becomes GBK, where the second byte of a Chinese character may be
        // an ASCII letter.
        const std::string upper = base::UpperCase(field.Name);
        std::string name;
        try {
            name = base::Utf8ToGbk(upper);
        } catch (const base::EConvertError&) {
            CannotCreate(path_, "the field name '" + field.Name + "' is no GBK text");
        }
        // Ten bytes leave the eleventh of the descriptor's name as a NUL. The limit counts GBK
        // bytes, so five Chinese characters fill it.
        if (name.empty() || name.size() > 10 || name.find('\0') != std::string::npos)
            CannotCreate(path_, "the field name '" + field.Name + "' is not of 1 to 10 bytes");
        field.Name = upper;
        for (std::size_t j = 0; j < i; ++j)
            if (base::SameText(fields_[j].Name, field.Name))
                CannotCreate(path_, "the field " + field.Name + " is there twice");

        field.Type = UpperAscii(field.Type);
        const std::string what = "field " + field.Name + " ";
        switch (field.Type) {
            case DbfType::Character:
                // Up to 254 the length fits its byte, and the decimals must be 0 because
                // ReadHeader takes that byte as the high part of the length.
                if (field.Length < 1 || field.Length > 254)
                    CannotCreate(path_, what + "needs a length of 1 to 254");
                field.Decimals = 0;
                break;
            case DbfType::Numeric:
            case DbfType::Float:
                if (field.Length < 1 || field.Length > 20)
                    CannotCreate(path_, what + "needs a length of 1 to 20");
                // Decimals need room for the point and one digit before it: a length of 5 allows
                // 3, as in 9.999.
                if (field.Decimals < 0 || (field.Decimals > 0 && field.Decimals > field.Length - 2))
                    CannotCreate(path_, what + "has more decimals than its length allows");
                break;
            case DbfType::Date:
                field.Length = 8;
                field.Decimals = 0;
                break;
            case DbfType::Logical:
                field.Length = 1;
                field.Decimals = 0;
                break;
            case DbfType::Memo:
                // Ten places hold any 32-bit block number, the largest being 4294967295.
                field.Length = 10;
                field.Decimals = 0;
                hasMemo = true;
                break;
            default:
                CannotCreate(path_, what + "has the type '" + std::string(1, field.Type) +
                                        "', which is not written");
        }

        std::string d(DescriptorSize, '\0');
        d.replace(0, name.size(), name);
        d[11] = field.Type;
        // At this point recordLength is the field's offset within the record. ReadHeader works the
        // offsets out itself and does not use the stored one.
        if (format_ == DbfFormat::FoxPro) PutLe32(d, 12, recordLength);
        d[16] = static_cast<char>(field.Length);
        d[17] = static_cast<char>(field.Decimals);
        descriptors += d;
        recordLength += static_cast<std::uint32_t>(field.Length);
    }
    if (recordLength > 0xFFFF) CannotCreate(path_, "its records would be longer than 65535 bytes");
    headerLength_ = static_cast<std::uint16_t>(HeaderSize + descriptors.size() + 1);
    recordLength_ = static_cast<std::uint16_t>(recordLength);

    const bool fox = format_ == DbfFormat::FoxPro;
    int y, m, d;
    base::DecodeDate(base::Date(), y, m, d);
    // The version byte tells whether a memo file belongs to the table and of which kind; 0xF5
    // makes OpenMemo look for .fpt first.
    header[0] = static_cast<char>(!hasMemo ? 0x03 : fox ? 0xF5 : 0x83);
    header[1] = static_cast<char>(y - 1900);
    header[2] = static_cast<char>(m);
    header[3] = static_cast<char>(d);
    // Bytes 4 to 7, the record count, stay 0 until Close fills them in.
    PutLe16(header, 8, headerLength_);
    PutLe16(header, 10, recordLength_);
    if (fox) header[29] = static_cast<char>(0x7A);  // the code-page mark of GBK (936)

    // Opened only now, so a field list that is turned down leaves no file behind and does not
    // touch an existing one.
    fd_ = base::paths::OpenOwnerOnlyFile(path_);
    if (fd_ < 0) CannotCreate(path_, SystemError());
    try {
        WriteAt(fd_, path_, 0, header + descriptors + HeaderTerminator);
        if (hasMemo) {
            // The memo file beside the table, its extension in the letter case of the table's.
            const std::string name = FileName(path_);
            const auto dot = name.rfind('.');
            // An extension without lower-case letters counts as upper case: "STOCK.DBF" gets
            // "STOCK.FPT", "stock.dbf" gets "stock.fpt".
            const bool upper = dot != std::string::npos && dot > 0 && dot + 1 < name.size() &&
                               std::none_of(name.begin() + static_cast<long>(dot), name.end(),
                                            [](char c) { return c >= 'a' && c <= 'z'; });
            std::string extension = fox ? ".fpt" : ".dbt";
            if (upper) extension = base::UpperCase(extension);
            memoPath_ = Folder(path_) + Stem(name) + extension;
            memoFd_ = base::paths::OpenOwnerOnlyFile(memoPath_);
            if (memoFd_ < 0)
                throw EDbfError("Memo file " + memoPath_ + " cannot be created: " + SystemError());
            // The first free block lies behind the header: 512 / 64 = 8 for .fpt, and 1 for .dbt,
            // where the header fills block 0.
            nextMemoBlock_ = fox ? MemoHeaderSize / FptBlockSize : 1;
            std::string memoHeader(MemoHeaderSize, '\0');
            if (fox) {
                memoHeader[7] = static_cast<char>(FptBlockSize);
            } else {
                memoHeader[16] = 0x03;
            }
            WriteAt(memoFd_, memoPath_, 0, memoHeader);
        }
    } catch (...) {
        close(fd_);
        if (memoFd_ >= 0) close(memoFd_);
        fd_ = memoFd_ = -1;
        throw;
    }
}

DbfWriter::~DbfWriter() {
    try {
        Close();
    } catch (const std::exception&) {
        // A destructor cannot report; Close() is the place to see such errors.
    }
}

void DbfWriter::WriteAt(int fd, const std::string& path, std::uint64_t offset,
                        std::string_view bytes) {
    while (!bytes.empty()) {
        // pwrite may take only part of the bytes, so the loop goes on with the rest. A result of 0
        // counts as failure, or the loop might never end.
        ssize_t n = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw EDbfError("Cannot write " + path + ": " + SystemError());
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
}

void DbfWriter::Fail(int field, const std::string& what) const {
    throw EDbfError("Table " + path_ + ", field " + fields_[field].Name + ", record " +
                    std::to_string(recordCount_ + 1) + ": " + what);
}

// Turns one value into the bytes of its field and touches no file, which lets Accepts use it as a
// trial. A memo is the exception: its GBK text is returned, and WriteMemo later turns it into a
// block number.
std::string DbfWriter::EncodeField(int field, const std::string& value) {
    const DbfField& f = fields_[field];
    const auto width = static_cast<std::size_t>(f.Length);
    const std::string_view text = Trim(value);
    switch (f.Type) {
        case DbfType::Character:
            try {
                return base::Utf8ToGbk(base::GbkPad(value, width));
            } catch (const base::EConvertError&) {
                Fail(field, "'" + value + "' is no GBK text");
            }
        case DbfType::Numeric:
        case DbfType::Float: {
            if (text.empty()) return std::string(width, ' ');
            double number = 0;
            if (!base::TryStrToFloat(text, number)) Fail(field, "'" + value + "' is not a number");
            // With 6 places and 2 decimals, 12.5 becomes "12.50" and is filled on the left to "
            // 12.50", while 1234.5 needs 7 places and fails. An E in the digits shows that the
            // number did not come out in fixed notation.
            std::string digits = base::FloatToStrF(number, base::ffFixed, 18, f.Decimals);
            if (digits.size() > width || digits.find('E') != std::string::npos)
                Fail(field, "the number " + std::string(text) + " does not fit " +
                                std::to_string(f.Length) + " places with " +
                                std::to_string(f.Decimals) + " decimals");
            return std::string(width - digits.size(), ' ') + digits;
        }
        case DbfType::Date: {
            if (text.empty()) return std::string(width, ' ');
            std::string digits(text);
            // Takes "2024-03-05" and "2024/03/05" as well as "20240305"; both separators must be
            // the same. Other forms stay as they are and are judged by ParseDate8.
            if (digits.size() == 10 && digits[4] == digits[7] &&
                (digits[4] == '-' || digits[4] == '/'))
                digits = digits.substr(0, 4) + digits.substr(5, 2) + digits.substr(8, 2);
            int y, m, d;
            if (!ParseDate8(digits, y, m, d)) Fail(field, "'" + value + "' is not a date");
            return digits;
        }
        case DbfType::Logical: {
            const std::string upper = base::UpperCase(text);
            if (upper.empty()) return " ";
            if (upper == "T" || upper == "Y" || upper == "TRUE" || upper == "1") return "T";
            if (upper == "F" || upper == "N" || upper == "FALSE" || upper == "0") return "F";
            Fail(field, "'" + value + "' is not a logical value");
        }
        case DbfType::Memo:
            try {
                std::string gbk = base::Utf8ToGbk(value);
                // A dBASE III memo ends at its first end mark; FoxPro memos carry their length.
                if (format_ == DbfFormat::DBase3 && gbk.find(EndOfFile) != std::string::npos)
                    Fail(field, "a memo text cannot hold the character 0x1A");
                return gbk;
            } catch (const base::EConvertError&) {
                Fail(field, "the text is no GBK text");
            }
    }
    Fail(field, "the field type cannot be written");
}

std::string DbfWriter::WriteMemo(const std::string& gbk) {
    // An empty text takes no block; the blank field reads back as an empty string.
    if (gbk.empty()) return std::string(10, ' ');
    const bool fox = format_ == DbfFormat::FoxPro;
    const std::uint32_t blockSize = fox ? FptBlockSize : DbtBlockSize;
    std::string data;
    if (fox) {
        data.assign(8, '\0');
        PutBe32(data, 0, 1);  // a text memo
        // The text's length alone, as ReadFptMemo adds the 8 header bytes itself.
        PutBe32(data, 4, static_cast<std::uint32_t>(gbk.size()));
        data += gbk;
    } else {
        data = gbk + EndOfFile + EndOfFile;
    }
    // Rounded up to whole blocks: 100 bytes of FoxPro text with the 8-byte header are 108, and
    // (108 + 63) / 64 = 2 blocks, so the next memo starts two blocks further on.
    const std::uint32_t blocks =
        static_cast<std::uint32_t>((data.size() + blockSize - 1) / blockSize);
    data.resize(static_cast<std::size_t>(blocks) * blockSize, '\0');
    const std::uint32_t block = nextMemoBlock_;
    WriteAt(memoFd_, memoPath_, static_cast<std::uint64_t>(block) * blockSize, data);
    // Advanced after the write, so the blocks of a failed write are used again.
    nextMemoBlock_ += blocks;
    const std::string number = std::to_string(block);
    return std::string(10 - number.size(), ' ') + number;
}

void DbfWriter::AppendRecord(const std::vector<std::string>& values) {
    if (fd_ < 0) throw EDbfError("Table " + path_ + " is closed");
    if (values.size() != fields_.size())
        throw EDbfError("Table " + path_ + ", record " + std::to_string(recordCount_ + 1) + ": " +
                        std::to_string(values.size()) + " values for " +
                        std::to_string(fields_.size()) + " fields");
    if (recordCount_ == UINT32_MAX) throw EDbfError("Table " + path_ + " is full");
    // Every value is checked before anything is written, so a bad value writes nothing.
    std::vector<std::string> encoded;
    encoded.reserve(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        encoded.push_back(EncodeField(static_cast<int>(i), values[i]));
    std::string record(1, ' ');
    // Memo texts go to their file before the record that points to them, so a stored record does
    // not refer to a block yet to be written.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        record += fields_[i].Type == DbfType::Memo ? WriteMemo(encoded[i]) : encoded[i];
    WriteAt(fd_, path_, headerLength_ + static_cast<std::uint64_t>(recordCount_) * recordLength_,
            record);
    // Counted only once it is written; after a failure the next record goes to the same place.
    ++recordCount_;
}

// Tests a value without writing it. Only EDbfError counts as a refusal; other exceptions pass
// through.
bool DbfWriter::Accepts(int field, const std::string& value) {
    if (field < 0 || field >= static_cast<int>(fields_.size())) return false;
    try {
        EncodeField(field, value);
        return true;
    } catch (const EDbfError&) {
        return false;
    }
}

void DbfWriter::Close() {
    // A second call, or the destructor after an explicit Close, does nothing.
    if (fd_ < 0) return;
    auto closeFiles = [&] {
        close(fd_);
        if (memoFd_ >= 0) close(memoFd_);
        fd_ = memoFd_ = -1;
    };
    try {
        // The end mark goes right behind the last record; with no records that is directly after
        // the header.
        const std::uint64_t end =
            headerLength_ + static_cast<std::uint64_t>(recordCount_) * recordLength_;
        WriteAt(fd_, path_, 4, Le32Bytes(recordCount_));
        WriteAt(fd_, path_, end, std::string(1, EndOfFile));
        if (memoFd_ >= 0) {
            // The next free block is stored at the start of the memo file, low byte first in .dbt
            // and high byte first in .fpt.
            std::string next = Le32Bytes(nextMemoBlock_);
            if (format_ == DbfFormat::FoxPro) {
                PutBe32(next, 0, nextMemoBlock_);
            }
            WriteAt(memoFd_, memoPath_, 0, next);
        }
    } catch (...) {
        // The descriptors are given up even when a write fails, so the destructor does not try
        // again.
        closeFiles();
        throw;
    }
    // close can report a write error that came late, so its result counts. Both files are closed
    // before anything is thrown.
    bool failed = close(fd_) != 0;
    if (memoFd_ >= 0 && close(memoFd_) != 0) failed = true;
    fd_ = memoFd_ = -1;
    if (failed) throw EDbfError("Cannot write " + path_ + ": " + SystemError());
}

}  // namespace bde
