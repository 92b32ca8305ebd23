#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/exceptions.h"

// dBASE III and FoxPro tables (".dbf") with their memo files (".dbt", ".fpt").
//
// A table file is a 32-byte header (version, date of the last update, record count, header
// length, record length, table flags, code-page mark), one 32-byte descriptor per field (name,
// type, length, decimals), the byte 0x0D, the records (a deleted-flag byte, '*' for a deleted
// record and a blank otherwise, then the fields one after another as fixed-width text), and the
// end-of-file mark 0x1A. Texts are GBK on disk and UTF-8 here.
//
// The reader takes tables as they are: any version byte, table flags and code-page mark. It
// opens the table and its memo file read-only and never writes to them.
namespace bde {

// A table or memo file that cannot be read or written, a damaged header, a value that does
// not fit or does not read. The message names the file and, where there is one, the field and
// the 1-based record number.
class EDbfError : public base::EDatabaseError {
    using EDatabaseError::EDatabaseError;
};

// The field types. The writer creates C, N, F, D, L and M fields; the reader also reads
// FoxPro's binary types I (32-bit integer), B (double), Y (currency) and T (date and time).
namespace DbfType {
inline constexpr char Character = 'C';
inline constexpr char Numeric = 'N';
inline constexpr char Float = 'F';
inline constexpr char Date = 'D';
inline constexpr char Logical = 'L';
inline constexpr char Memo = 'M';
inline constexpr char Integer = 'I';
inline constexpr char Double = 'B';
inline constexpr char Currency = 'Y';
inline constexpr char DateTime = 'T';
}  // namespace DbfType

struct DbfField {
    std::string Name;  // at most 10 GBK bytes
    char Type = DbfType::Character;
    int Length = 0;
    int Decimals = 0;
};

// The header as stored.
struct DbfHeader {
    std::uint8_t Version = 0;
    int UpdateYear = 0;  // the stored year byte + 1900
    int UpdateMonth = 0;
    int UpdateDay = 0;
    std::uint32_t RecordCount = 0;  // as the header states it
    std::uint16_t HeaderLength = 0;
    std::uint16_t RecordLength = 0;
    std::uint8_t TableFlags = 0;
    std::uint8_t CodePageMark = 0;
};

class DbfTable;

// One record as read. It refers to its table (for the memo file and for field names), which
// must outlive it.
//
// Values by field index (0-based) or by field name (without regard to case):
//   AsString   the value as UTF-8 text: C without its trailing blanks, N and F without blanks,
//              D as stored ("yyyymmdd"), L as stored, M the memo's text, I, B and Y as
//              numbers, T as "yyyy-mm-dd hh:nn:ss"; "" for a blank value.
//   AsFloat    N, F, I, B, Y; 0 for a blank value.
//   AsDate     D and T as days since 1899-12-30; 0 for a blank value (also "00000000").
//   AsBoolean  L: T, t, Y, y are true; F, f, N, n, '?' and blank false.
//   Raw        the field's bytes as stored, GBK.
// A value that does not read as its type (a number field holding "12a", a date "20011301",
// a text that is no GBK) raises EDbfError naming the file, the field and the record; Raw
// still gives such a value's bytes, so nothing in a legacy file is out of reach.
class DbfRecord {
public:
    std::size_t Index() const { return index_; }
    bool IsDeleted() const { return !bytes_.empty() && bytes_[0] == '*'; }

    std::string_view Raw(int field) const;
    bool IsBlank(int field) const;
    std::string AsString(int field) const;
    double AsFloat(int field) const;
    base::TDateTime AsDate(int field) const;
    bool AsBoolean(int field) const;

    std::string_view Raw(std::string_view name) const;
    bool IsBlank(std::string_view name) const;
    std::string AsString(std::string_view name) const;
    double AsFloat(std::string_view name) const;
    base::TDateTime AsDate(std::string_view name) const;
    bool AsBoolean(std::string_view name) const;

private:
    friend class DbfTable;
    DbfRecord(const DbfTable* table, std::size_t index, std::string bytes)
        : table_(table), index_(index), bytes_(std::move(bytes)) {}

    int Checked(int field) const;
    [[noreturn]] void Fail(int field, const std::string& what) const;
    std::string Decode(int field, std::string_view gbk) const;

    const DbfTable* table_;
    std::size_t index_;
    std::string bytes_;
};

// A table opened for reading. The file name is found without regard to letter case, and so
// is the memo file beside it (same base name, ".fpt" or ".dbt"; FoxPro versions look for
// ".fpt" first, the others for ".dbt").
//
// The header is checked when the table opens: a file shorter than a header, a header length
// that is too small or lies beyond the end of the file, a record length of 0, field
// descriptors without their terminator, a table without fields, a field of length 0 or fields
// that do not fit the record raise EDbfError. Nothing is allocated from a stored size before
// it has been checked against the file's size.
//
// RecordCount() is the number of whole records the file holds: the header's count, or fewer
// when the file ends early (a short last record is left out). Header().RecordCount keeps the
// stated number, so a caller can tell the two apart; ReadRecord beyond RecordCount() raises
// EDbfError.
class DbfTable {
public:
    explicit DbfTable(const std::string& path);
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    const std::string& Path() const { return path_; }
    const DbfHeader& Header() const { return header_; }
    // The memo file found beside the table; empty when there is none.
    const std::string& MemoPath() const { return memoPath_; }

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const std::vector<DbfField>& Fields() const { return fields_; }
    const DbfField& Field(int index) const;
    // The index of the field of that name (ASCII letters compared without regard to case),
    // -1 when there is none.
    int FieldIndex(std::string_view name) const;
    // As FieldIndex, but a missing field raises EDbfError.
    int FieldByName(std::string_view name) const;

    std::size_t RecordCount() const { return recordCount_; }
    DbfRecord ReadRecord(std::size_t index) const;

private:
    friend class DbfRecord;

    void ReadHeader(std::uint64_t fileSize);
    void OpenMemo();
    void CloseFiles();
    std::string ReadMemo(const DbfRecord& record, int field, std::uint32_t block) const;
    std::string ReadFptMemo(const DbfRecord& record, int field, std::uint32_t block) const;
    std::string ReadDbtMemo(const DbfRecord& record, int field, std::uint32_t block) const;

    std::string path_;
    int fd_ = -1;
    DbfHeader header_;
    std::vector<DbfField> fields_;
    std::vector<int> offsets_;  // of each field within the record
    std::size_t recordCount_ = 0;
    std::string memoPath_;
    int memoFd_ = -1;
    std::uint64_t memoSize_ = 0;
    bool memoIsFpt_ = false;
    std::uint32_t memoBlockSize_ = 0;
};

// The format a writer creates: dBASE III (version 0x03, 0x83 with memo fields, memo file
// ".dbt") or FoxPro (version 0x03, 0xF5 with memo fields, memo file ".fpt").
enum class DbfFormat { DBase3, FoxPro };

// Writes a new table, replacing a file of that name. Fields are checked when the writer is
// made: names of 1 to 10 GBK bytes, unique without regard to case, stored upper-cased; C of
// 1 to 254, N and F of 1 to 20 with fewer decimals than length - 1 (or none); D, L and M take
// their fixed widths (8, 1, 10) whatever length is given.
//
// AppendRecord takes one UTF-8 text per field, in field order:
//   C  cut to the field's width (never inside a double-byte character) and padded with blanks;
//   N, F  a number, written with the field's decimals (rounded half away from zero on its
//      decimal digits) and right-aligned; a number that does not fit raises EDbfError;
//   D  "yyyymmdd", "yyyy-mm-dd" or "yyyy/mm/dd";
//   L  "T", "Y", "True", "1" (true) or "F", "N", "False", "0" (false);
//   M  any text, written to the memo file.
// A blank text leaves the field blank (empty). A text that is not of its field's kind raises
// EDbfError naming the field and the record, and the record is not written.
//
// Close() writes the record count and the end-of-file mark; a table that is not closed is
// closed by the destructor, which swallows its errors. The header's update date is
// base::Date().
class DbfWriter {
public:
    DbfWriter(const std::string& path, std::vector<DbfField> fields,
              DbfFormat format = DbfFormat::DBase3);
    ~DbfWriter();
    DbfWriter(const DbfWriter&) = delete;
    DbfWriter& operator=(const DbfWriter&) = delete;

    const std::vector<DbfField>& Fields() const { return fields_; }
    // The memo file being written; empty for a table without memo fields.
    const std::string& MemoPath() const { return memoPath_; }

    void AppendRecord(const std::vector<std::string>& values);
    // Whether AppendRecord would take `value` for field `field` (0-based); nothing is written.
    bool Accepts(int field, const std::string& value);
    void Close();

private:
    std::string EncodeField(int field, const std::string& value);
    std::string WriteMemo(const std::string& gbk);
    void WriteAt(int fd, const std::string& path, std::uint64_t offset, std::string_view bytes);
    [[noreturn]] void Fail(int field, const std::string& what) const;

    std::string path_;
    std::vector<DbfField> fields_;
    DbfFormat format_;
    int fd_ = -1;
    int memoFd_ = -1;
    std::string memoPath_;
    std::uint32_t nextMemoBlock_ = 0;
    std::uint32_t recordCount_ = 0;
    std::uint16_t headerLength_ = 0;
    std::uint16_t recordLength_ = 0;
};

}  // namespace bde
