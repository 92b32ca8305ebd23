#pragma once

#include <map>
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

bde::DbfField CharField(const std::string& name, int length);
bde::DbfField NumberField(const std::string& name, int length, int decimals);
bde::DbfField DateField(const std::string& name);

// A row of a table's fields from the values named; the fields not named are blank.
std::vector<std::string> RowOf(const std::vector<bde::DbfField>& fields,
                               const std::map<std::string, std::string>& values);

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

// A legacy fixed-asset folder under `root`: the system folder Gdsys with the unit records
// (scheme of departments 2-2, of categories 2-2-3) and the company folder ZT001 of unit 01,
// with its business dates (April and May 1999), departments, workloads, card files of 1998,
// 1999 and a foreign-currency one, and the change files of 1999.
std::vector<LegacyTable> FixedAssetFolder();

// A legacy payroll folder under `root`: the system folder GZsys with the unit record (schemes
// 2-2 of departments and 1-2 of employee types) and the company folder GZ001 of unit 01,
// whose months January to June 2001 are closed and July is open: the structure, wage, type and
// department files of June and July and the banks.
std::vector<LegacyTable> PayrollFolder();

void WriteLegacyTables(const std::string& root, const std::vector<LegacyTable>& tables);

}  // namespace setkeeper::legacyimport
