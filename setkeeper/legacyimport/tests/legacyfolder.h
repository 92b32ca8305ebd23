#pragma once

#include <string>
#include <vector>

#include "platform/bde/dbf.h"

namespace setkeeper::legacyimport {

// One legacy table for a test to write: its file (relative to the legacy root), its fields
// and its rows (one text per field, as bde::DbfWriter takes them).
struct LegacyTable {
    std::string file;
    std::vector<bde::DbfField> fields;
    std::vector<std::vector<std::string>> rows;
};

// The voucher table's fields, in the order LegacyVoucherRow gives its values.
std::vector<bde::DbfField> VoucherFields();
// A voucher line: number, pzrq, entered by, audited by, summary, account, direction, amount,
// quantity; the other fields blank or fixed.
std::vector<std::string> LegacyVoucherRow(const std::string& number, const std::string& date,
                                          const std::string& enteredBy,
                                          const std::string& auditedBy, const std::string& summary,
                                          const std::string& account, const std::string& direction,
                                          const std::string& amount,
                                          const std::string& quantity = "");

// The legacy files of two companies under `root`: the system folder zwsys with the company
// table, the company folders 001 (two years of every table the ledger sections read) and
// 0010 (a currency file that must not be taken for 001's).
std::vector<LegacyTable> TwoCompanies();

void WriteLegacyTables(const std::string& root, const std::vector<LegacyTable>& tables);

}  // namespace setkeeper::legacyimport
