#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text backup "TavoBAK File": the general-ledger data of one year or one period of an
// account set, in the system code page, lines ending in CR LF.
//
//   TavoBAK File
//   <year>                       four digits
//   <period key>                 the year, or the year and the two-digit period (00: opening)
//   <set number>                 as listed, with its "*" mark
//   <set name>
//   <database>
//   0x01 <table>                 per table: the table line,
//   <col> 0x02 <col> ...         the column line,
//   <val> 0x02 <val> ...         and one line per row
//   ==END==
//   ==CHECKSUM== <16 hex digits> over every byte before this line
//
// Inside values the bytes 0x01, 0x02, CR, LF and the escape byte 0x1B are written as 0x1B and
// a letter (a, b, r, n, e), so that any text or binary value survives; a missing value (NULL)
// is written as 0x1B and 0, so that it stays apart from an empty text. Files of the earlier
// writer have neither escapes nor the checksum line; they are read as they stand, an empty
// value of theirs an empty text (NULL in a number or binary column).
namespace setkeeper {

inline constexpr const char* BackupSignature = "TavoBAK File";
inline constexpr const char* BackupEndLine = "==END==";
inline constexpr const char* BackupChecksumPrefix = "==CHECKSUM== ";
inline constexpr char TableMark = '\x01';
inline constexpr char FieldMark = '\x02';
inline constexpr char EscapeByte = '\x1B';
inline constexpr const char* BackupNullValue = "\x1B" "0";

std::string EscapeBackupValue(std::string_view value);
std::string UnescapeBackupValue(std::string_view value);

// Splits a column or row line at 0x02 (an empty line gives one empty text).
std::vector<std::string> SplitBackupLine(std::string_view line);

// The checksum of the bytes before the checksum line (64-bit FNV-1a), as 16 hex digits.
std::string BackupChecksum(std::string_view bytes);

// The 44 code tables, in the order they are written.
const std::vector<std::string>& BackupCodeTables();
// The voucher tables (rows by kjqj) and the balance tables (rows by kjnd).
const std::vector<std::string>& BackupVoucherTables();
const std::vector<std::string>& BackupBalanceTables();

// The columns a period backup writes of a balance table: its merge key, then the period's
// debit and credit columns (period 0: the opening columns).
std::vector<std::string> PeriodBalanceColumns(const std::string& table, int period);
// How many of those columns are the merge key.
std::size_t MergeKeyLength(const std::string& table);

enum class BackupTableKind { Code, Voucher, Balance, Other };
BackupTableKind KindOfBackupTable(const std::string& table);

}  // namespace setkeeper
