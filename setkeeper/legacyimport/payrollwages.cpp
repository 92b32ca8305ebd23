/*
 * Finds the last closed pay month and brings the legacy wage rows into GZ_GZ. PayMonths leaves
 * that month in the state and moves the category's GZ_Month row on; Wages then takes each
 * structure file with the wage and type files of the same month. LegacyColumns turns the
 * correspondence into legacy column names, in a vector parallel to correspondence.rows, and
 * WageFile walks both side by side to build a target row. While the run is checking, files are
 * opened and tested but both steps turn away before writing.
 */
#include <filesystem>
#include <map>

#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/faconversions.h"
#include "setkeeper/legacyimport/faimport.h"
#include "setkeeper/legacyimport/legacytext.h"
#include "setkeeper/legacyimport/payrollimport.h"

namespace setkeeper::legacyimport {

namespace {

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

void PayMonths(TImportRun& run, TPayrollState& state) {
    run.Begin("开始升级月份信息");
    std::vector<std::string> found = run.Find("Yj????.dbf");
    // If Missing returns, the loop below has nothing to do and the month stays empty, which ends
    // the run further down unless it is checking.
    if (found.empty())
        run.Missing("找不到工资月份信息库", "找不到工资月份信息库(Yj??????.dbf)\r\r继续吗?");
    for (const std::string& path : found) {
        std::unique_ptr<TLegacyRows> rows = run.Open(path);
        for (std::size_t i = 0; i < rows->Count(); ++i) {
            const bde::DbfRecord& row = rows->Row(i);
            const std::string month(base::TrimBlanks(row.AsString("ny")));
            // Months compare as text, which is their time order for yyyymm. Just the rows flagged
            // "1" count, and the highest of them across all files remains, cut to six characters.
            if (base::TrimBlanks(row.AsString("jzbz")) == "1" && month > state.lastClosedMonth)
                state.lastClosedMonth = month.substr(0, 6);
        }
    }
    // A checking run has the month by now, which later steps need, but must neither warn nor
    // update.
    if (run.Checking()) return;
    // Without a closed month there is nothing to bound the later steps, so the exception ends the
    // run before any wages or codes are read.
    if (state.lastClosedMonth.empty()) {
        run.Append("升级账套没有数据结账数据,不必升级。");
        run.Prompts().ShowWarning("升级账套没有数据结账数据,不必升级。");
        throw TRunEnded{};
    }
    // An existing row is moved on; a category without one gets none here.
    if (run.Exists("GZ_Month", {{"lbdm", state.category.code}})) {
        // The set continues in the month after the last closed one: 199905 gives jzcs 6 and jzdate
        // 19990525, while 199912 wraps to jzcs 1 with jzdate 19991231. The month part must be
        // digits, or stoi throws.
        const int month = std::stoi(state.lastClosedMonth.substr(4, 2));
        TTargetRow target("GZ_Month");
        target.Number("jzcs", month == 12 ? 1 : month + 1);
        target.Text("jzdate", state.lastClosedMonth + (month == 12 ? "31" : "25"));
        target.Text("jzbz", "0").Text("pzbz", "0");
        run.StoreUpdate(target, "lbdm = " + base::QuotedStr(state.category.code), FaFailureText);
    }
    run.End("月份信息数据升级完毕.");
}

// A legacy wage value in a row of GZ_GZ, by the legacy column's type.
void WageValue(TTargetRow& target, const std::string& column, const bde::DbfRecord& row,
               int field, const bde::DbfTable& table) {
    // The legacy type decides the form of the literal: numbers go in unquoted, a logical as 1 or
    // 0, a date as yyyymmdd text, and the remaining types as quoted text.
    switch (table.Field(field).Type) {
    case bde::DbfType::Numeric:
    case bde::DbfType::Float:
    case bde::DbfType::Integer:
    case bde::DbfType::Double:
    case bde::DbfType::Currency: target.Number(column, row.AsFloat(field)); break;
    case bde::DbfType::Logical: target.Number(column, row.AsBoolean(field) ? 1 : 0); break;
    case bde::DbfType::Date:
    case bde::DbfType::DateTime: target.Text(column, DateToYmdText(row.AsDate(field))); break;
    default: target.Text(column, row.AsString(field));
    }
}

// The legacy column of each correspondence row in a structure file ("" for none).
std::vector<std::string> LegacyColumns(const TCorrespondence& correspondence,
                                       const TLegacyRows& structure) {
    std::vector<std::string> columns;
    for (const TItemMatch& match : correspondence.rows) {
        std::string column;
        // The search ends at the first structure row that yields a column name, and is not entered
        // for an item without a legacy item.
        for (std::size_t i = 0; i < structure.Count() && column.empty() && !match.legacyItem.empty(); ++i)
            if (base::SameText(base::TrimBlanks(structure.Row(i).AsString("name")), match.legacyItem))
                column = base::TrimBlanks(structure.Row(i).AsString("Field_Name"));
        // The account number is taken from L08 whatever the structure file says. Wages still tests
        // that the wage file has that field.
        if (match.legacyItem == "个人帐号") column = "L08";
        // An empty name is added too, so that index r means the same item here and in the
        // correspondence.
        columns.push_back(column);
    }
    return columns;
}

// The type names of a type file, by code.
std::map<std::string, std::string> TypeNames(const TLegacyRows& types) {
    std::map<std::string, std::string> names;
    // emplace keeps the first name when a code occurs twice.
    for (std::size_t i = 0; i < types.Count(); ++i)
        names.emplace(types.Row(i).AsString("lxdm"), DropBrokenDoubleBytes(types.Row(i).Raw("lxmc")));
    return names;
}

void WageFile(TImportRun& run, TPayrollState& state, TLegacyRows& wages,
              const std::vector<std::string>& columns, const TLegacyRows& types) {
    // The pay month comes from the file name, not from the rows: gz199905.dbf gives year 1999 and
    // month 05.
    const std::string name = FileName(wages.Path());
    const std::string year = name.substr(2, 4), month = name.substr(6, 2);
    const std::map<std::string, std::string> typeNames = TypeNames(types);
    const std::vector<TItemMatch>& rows = state.correspondence.rows;
    // Index 4 is the employee code's place among the standard items. With fewer items, or no
    // legacy column for it, the name stays empty and no row of the file is stored.
    const std::string codeColumn = columns.size() > 4 ? columns[4] : std::string();
    for (std::size_t i = 0; i < wages.Count(); ++i) {
        const bde::DbfRecord& row = wages.Row(i);
        run.AtRow(wages, i);
        if (codeColumn.empty() || base::TrimBlanks(row.AsString(codeColumn)).empty()) continue;
        TTargetRow target("GZ_GZ");
        // RebuildEmployeeList selects on these values, the blank gsdm and the date's yyyymm
        // prefix, so the two must change together.
        target.Text("gsdm", " ").Text("ffnd", year).Number("ffcs", std::stoi(month));
        target.Text("ffdate", year + month + "01");
        target.Text("lbdm", state.category.code).Text("lbmc", state.category.name);
        // Filled when the loop passes lxdm and read when it reaches lxmc, so lxdm has to stand
        // earlier in the correspondence. Until then the blank finds a name only if the type file
        // has a blank code.
        std::string typeCode = " ";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::string& column = rows[r].column;
            const bool typeName = base::SameText(column, "lxmc");
            if (columns[r].empty() && !typeName) continue;
            // The columns the row already has keep the values given above.
            if (!target.Value(column).empty()) continue;
            if (typeName) {
                auto found = typeNames.find(typeCode);
                target.Text(column, found == typeNames.end() ? " " : found->second);
            } else if (base::SameText(column, "lxdm")) {
                typeCode = row.AsString(columns[r]);
                target.Text(column, typeCode);
            } else if (base::SameText(column, "jsff")) {
                const std::string value(base::TrimBlanks(row.AsString(columns[r])));
                // The method is stored as whole-number text: "2.00" becomes "2" and a blank
                // becomes "0". Text that is no number makes TextToAmount throw.
                target.Text(column, value.empty() ? "0" : std::to_string(static_cast<int>(TextToAmount(value))));
            } else {
                // Wages has already made sure that the file has this field.
                const int field = wages.Table().FieldByName(columns[r]);
                WageValue(target, column, row, field, wages.Table());
            }
        }
        run.StoreLogged(target);
        run.Stored();
    }
}

void Wages(TImportRun& run, TPayrollState& state) {
    run.Begin("开始升级工资数据");
    std::vector<std::string> found = run.Find("Bo??????.dbf");
    if (found.empty())
        run.Missing("找不到工资数据结构库", "找不到工资数据结构库(bo??????.dbf)\r\r继续吗?");
    for (std::size_t f = 0; f < found.size(); ++f) {
        std::unique_ptr<TLegacyRows> structure = run.Open(found[f]);
        const std::vector<std::string> columns = LegacyColumns(state.correspondence, *structure);
        // The three files of a month share the rest of their name: Bo199905.dbf leads to
        // gz199905.dbf and lx199905.dbf.
        const std::string rest = FileName(found[f]).substr(2);
        std::unique_ptr<TLegacyRows> wages = run.Open(LegacyFileBeside(found[f], "gz" + rest));
        // The fields are compared with the structure file before a row of this wage file is
        // stored, so a mismatch does not leave the month half imported.
        for (const std::string& column : columns)
            if (!column.empty() && !wages->HasField(column))
                run.Stop("升级工资数据: " + wages->Path() + " 中没有工资结构文件 " + found[f] +
                         " 所说的字段 " + column);
        std::unique_ptr<TLegacyRows> types = run.Open(LegacyFileBeside(found[f], "lx" + rest));
        if (run.Checking()) continue;
        // Rows present beforehand are dealt with once, ahead of the first file. At a later file
        // the table already holds rows this loop has stored itself.
        if (f == 0) run.ExistingData({"GZ_GZ"});
        run.ImportFile(*wages, [&](TLegacyRows& rows) { WageFile(run, state, rows, columns, *types); });
    }
    run.End("工资数据升级完毕.");
}

}  // namespace

// The months come first because they can end the run by throwing, in which case no wage file is
// opened.
void ImportPayMonthsAndWages(TImportRun& run, TPayrollState& state) {
    PayMonths(run, state);
    Wages(run, state);
}

}  // namespace setkeeper::legacyimport
