#pragma once

// The general-ledger voucher number and the state of a stored voucher.
//
// A number pzh is ten GBK bytes: the type's short name pzlxjc of GL_PZLX left-aligned in
// bytes 1 to 4, the sequence right-aligned in bytes 5 to 10 ("记账     1", "收      12"). The
// prefix of a number is always the short name pzlxjc, in the editor, its checks and the
// compilation alike. The next free number is NextGLVoucherNumber of common/session (the one
// place that makes numbers); this header reads numbers and guards their order.

#include <string>

namespace common {

// Bytes 1 to 4 of a number (or of a type), padded with blanks to four bytes.
std::string VoucherTypePart(const std::string& numberOrType);
// Bytes 5 to 10 of a number, trimmed.
std::string VoucherSequencePart(const std::string& number);
// The number as lists show it: the trimmed type followed by the trimmed sequence ("记账1").
std::string ShownVoucherNumber(const std::string& number);

// zt of the GL_PZML row with these key values, -1 when there is none (0 void, 1 not audited,
// 2 audited, 3 posted).
int VoucherStatus(const std::string& company, const std::string& period,
                  const std::string& source, const std::string& number);

// Numbers follow dates: the vouchers of the company, source and type within the numbering
// period of the voucher (its period, or its year when numbers run through the year) that have
// a later date and a smaller number, or an earlier date and a larger number, than a voucher of
// this number and date ('yyyymmdd'). The voucher itself never counts. Raises what the server
// raised.
int VoucherDateOrderConflicts(const std::string& company, const std::string& period,
                              const std::string& source, const std::string& number,
                              const std::string& date);

}  // namespace common
