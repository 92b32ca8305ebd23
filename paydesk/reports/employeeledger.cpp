/*
 * Supplies the yearly wage ledger of one employee: finding the employee, choosing and remembering
 * the item columns, and summing pay per run. Employee lookups share one condition on company and
 * category and add the operator's rights. The item choice travels as a quoted, comma-separated
 * text that one function writes and another parses. The ledger itself is built last, from an
 * employee code, a year and the chosen items, and reports through its outcome why it has no rows.
 */
#include "paydesk/reports/employeeledger.h"

#include <algorithm>
#include <filesystem>

#include "paydesk/reports/payruns.h"
#include "paydesk/reports/wagestatistics.h"
#include "platform/base/strutils.h"

namespace paydesk::reports {

namespace {

using base::Currency;
using base::QuotedStr;
using base::Trimmed;

// Ends inside the where clause, so callers extend it with " and ..." and put the sort order last.
std::string Employees(const TReportScope& s) {
    return " from GZ_ZYXX where " + OwnCompany(s) + " and lbdm=" + QuotedStr(Trimmed(s.lbdm));
}

TLedgerEmployee EmployeeAt(const data::DataPacket& p, std::size_t row) {
    return {Trimmed(wages::PacketText(p, row, "zydm")), Trimmed(wages::PacketText(p, row, "zyxm")),
            Trimmed(wages::PacketText(p, row, "lxmc")), Trimmed(wages::PacketText(p, row, "bmmc"))};
}

}  // namespace

// The department is matched by its exact name; an empty name lists employees of all departments
// within the rights.
std::vector<TLedgerEmployee> LedgerEmployees(wages::IPayrollDatabase& db, const TReportScope& s,
                                             const std::string& deptName) {
    std::string sql = "select zydm,zyxm,lxmc,bmmc" + Employees(s);
    if (!deptName.empty()) sql += " and bmmc=" + QuotedStr(deptName);
    const data::DataPacket p = db.Select(sql + RightsConditions(s) + " order by zydm");
    std::vector<TLedgerEmployee> list;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) list.push_back(EmployeeAt(p, r));
    return list;
}

// Code or name must match in full, apart from outer blanks. Where several employees share a name,
// the sort order makes the lowest code win. Blank input returns nothing without a query.
std::optional<TLedgerEmployee> FindLedgerEmployee(wages::IPayrollDatabase& db, const TReportScope& s,
                                                  bool byCode, const std::string& text) {
    const std::string wanted = Trimmed(text);
    if (wanted.empty()) return std::nullopt;
    const data::DataPacket p = db.Select("select zydm,zyxm,lxmc,bmmc" + Employees(s) +
                                         (byCode ? " and rtrim(zydm)=" : " and rtrim(zyxm)=") +
                                         QuotedStr(wanted) + RightsConditions(s) + " order by zydm");
    if (p.Rows.empty()) return std::nullopt;
    return EmployeeAt(p, 0);
}

// The items keep the order of gzdm, whatever the order of the saved fields. An empty saved list
// means no choice was made and lets all queried items through; saved names that no longer match an
// item simply drop out.
std::vector<TGZFields> LedgerItems(wages::IPayrollDatabase& db, const TReportScope& s,
                                   const std::vector<std::string>& savedFields) {
    const data::DataPacket p = db.Select("select name,FieldName,FieldDec from Gz_YsGzx where " + OwnCompany(s) +
                                         " and lbdm=" + QuotedStr(Trimmed(s.lbdm)) +
                                         " and FieldType in ('N','I') and gzdm>10 order by gzdm");
    std::vector<TGZFields> items;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        TGZFields item{Trimmed(wages::PacketText(p, r, "name")), Trimmed(wages::PacketText(p, r, "FieldName")),
                       static_cast<int>(wages::PacketValue(p, r, "FieldDec").AsInt64())};
        // Names are compared without regard to case, so a saved choice still fits when a column is
        // spelled with other capitals.
        const bool saved = std::any_of(savedFields.begin(), savedFields.end(),
                                       [&](const std::string& f) { return base::SameText(f, item.FieldName); });
        if (savedFields.empty() || saved) items.push_back(std::move(item));
    }
    return StatisticsItems(items);
}

// Two items with columns A1 and B2 give 'A1','B2', the form ParseLedgerChoice takes apart; no
// items give an empty text, which reads back as no choice.
std::string SavedLedgerChoice(const std::vector<TGZFields>& items) {
    std::string text;
    for (const TGZFields& item : items) text += (text.empty() ? "'" : ",'") + item.FieldName + "'";
    return text;
}

std::vector<std::string> ParseLedgerChoice(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The last piece has no comma, so its end is the text's length; start then moves one past the
    // length and ends the loop.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string field = Trimmed(text.substr(start, comma - start));
        // Quotes go after trimming, so 'A1', 'B2' with a blank after the comma still gives A1 and
        // B2. Pieces left empty are skipped.
        field.erase(std::remove(field.begin(), field.end(), '\''), field.end());
        if (!field.empty()) fields.push_back(field);
        start = comma + 1;
    }
    return fields;
}

// Creates the folders on the way but not the file. A failure to create them is ignored here and
// the path is returned all the same, so the caller meets the trouble when using the file.
std::string LedgerChoiceFileName(const std::string& printFolder, const std::string& subFolder) {
    std::filesystem::path folder(printFolder);
    if (!subFolder.empty()) folder /= subFolder;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / "GZZYGZTZ.ini").string();
}

// The checks run in a fixed order, so an unknown employee is reported before missing items, and
// both before missing data. On success the outcome stays as the ledger was created.
TEmployeeLedger EmployeeLedger(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& employee,
                               const std::string& year, const std::vector<TGZFields>& chosen) {
    TEmployeeLedger ledger;
    const std::vector<TGZFields> items = StatisticsItems(chosen);
    // This lookup is what applies the operator's rights: the wage query below filters by company,
    // category, year and employee alone, so it must not run before this one has found a row.
    const data::DataPacket who = db.Select("select zydm" + Employees(s) + " and zydm=" + QuotedStr(employee) + RightsConditions(s));
    if (who.Rows.empty()) {
        ledger.Outcome = TEmployeeLedger::NoEmployee;
        return ledger;
    }
    if (items.empty()) {
        ledger.Outcome = TEmployeeLedger::NoItems;
        return ledger;
    }
    // The highest run sets both the number of columns and the divisor of the average, so it must
    // be above zero from here on.
    ledger.Runs = QueryMaxPayRun(db, s, year);
    if (ledger.Runs <= 0) {
        ledger.Outcome = TEmployeeLedger::NoData;
        return ledger;
    }
    std::string sums;
    // Each sum keeps its column's name as alias, because the values are fetched by FieldName
    // below. The names stand in the SQL as identifiers, so the chosen items must be columns of
    // GZ_GZ.
    for (const TGZFields& item : items) sums += ",sum(" + item.FieldName + ") " + item.FieldName;
    const data::DataPacket p = db.Select("select ffcs" + sums + " from GZ_GZ where " + OwnCompany(s) +
                                         " and lbdm=" + QuotedStr(Trimmed(s.lbdm)) + " and ffnd=" + QuotedStr(year) +
                                         " and zydm=" + QuotedStr(employee) + " group by ffcs");
    if (p.Rows.empty()) {
        ledger.Outcome = TEmployeeLedger::NoData;
        return ledger;
    }
    const auto runs = static_cast<std::size_t>(ledger.Runs);
    for (const TGZFields& item : items) {
        // The slots start at zero, so a run without wage rows shows as zero instead of shifting
        // the later ones.
        TLedgerRow row{item.Name, std::vector<Currency>(runs), Currency(), 0};
        for (std::size_t r = 0; r < p.Rows.size(); ++r) {
            const long run = wages::PacketValue(p, r, "ffcs").AsInt64();
            // Run 1 goes to slot 0; a run outside 1 to Runs has no slot and is left out of the
            // total too.
            if (run < 1 || run > ledger.Runs) continue;
            const data::Variant v = wages::PacketValue(p, r, item.FieldName);
            // A sum over nothing but nulls is itself null and counts as zero.
            const Currency value = v.IsNull() ? Currency() : Currency(v.AsFloat());
            row.Runs[static_cast<std::size_t>(run - 1)] += value;
            row.Total += value;
        }
        // The average is over all runs, paid or not: 3000 in three of four runs totals 9000 and
        // averages 2250.
        row.Average = row.Total.ToDouble() / ledger.Runs;
        ledger.Rows.push_back(std::move(row));
    }
    return ledger;
}

}  // namespace paydesk::reports
