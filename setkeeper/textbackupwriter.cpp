/*
 * Builds a set's text backup in memory as GBK lines and puts it on disk only at the end. Write
 * lays down six header lines, then has DumpTable append one block per table: code tables
 * unfiltered, vouchers chosen by kjqj, balances by kjnd. An end line and a checksum close the
 * text. A false from DumpTable goes straight out through Write before any file is touched.
 */
#include "setkeeper/textbackupwriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <variant>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/bde/valuetext.h"
#include "setkeeper/accountsets/sqlrun.h"
#include "setkeeper/textbackupformat.h"

namespace setkeeper {

namespace {

bool SkippedType(const std::string& type) {
    return type == "timestamp" || type == "binary" || type == "rowversion";
}

bool PaddedType(const std::string& type) {
    return type == "char" || type == "nchar";
}

std::string Line(std::string_view utf8) {
    return base::Utf8ToGbk(utf8) + "\r\n";
}

}  // namespace

// With year 2001, period -1 gives "2001", 0 gives "200100" and 12 gives "200112".
std::string TextBackupScope::PeriodKey() const {
    if (period < 0) return year;
    return year + (period < 10 ? "0" : "") + std::to_string(period);
}

// With anySet, "*0001" and "0001" both become "@0001"; without it the mark stays.
std::string TextBackupScope::HeaderSetNo() const {
    if (!anySet) return setNo;
    return "@" + (setNo.rfind('*', 0) == 0 ? setNo.substr(1) : setNo);
}

std::string TextBackupScope::HeaderDatabase() const {
    return anySet ? "*" + database : database;
}

TTextBackupWriter::TTextBackupWriter(bde::TDatabase& database, TextBackupScope scope)
    : database_(database), scope_(std::move(scope)) {}

// The block is appended only after the query has succeeded, so a skipped table leaves no trace in
// out. Without an OnMissingTable handler an unreadable table ends the backup.
bool TTextBackupWriter::DumpTable(std::string& out, const std::string& table,
                                  const std::string& condition,
                                  const std::vector<std::string>& columns) {
    std::string select = "select ";
    if (columns.empty()) {
        select += "*";
    } else {
        for (std::size_t i = 0; i < columns.size(); ++i) select += (i ? ", " : "") + columns[i];
    }
    select += " from " + table;
    if (!condition.empty()) select += " where " + condition;
    sqlserver::BatchResult result;
    try {
        result = database_.ExecuteBatch(select);
    } catch (const base::EDatabaseError&) {
        return OnMissingTable && OnMissingTable(table);
    }
    const sqlserver::ResultSet* rows = result.LastResultSet();
    if (!rows) return OnMissingTable && OnMissingTable(table);

    // Indexes of the kept columns; header and rows both walk this list, so names and values stay
    // aligned.
    std::vector<std::size_t> written;
    for (std::size_t i = 0; i < rows->columns.size(); ++i)
        if (!SkippedType(rows->columns[i].typeName)) written.push_back(i);

    out += Line(std::string(1, TableMark) + table);
    std::string header;
    for (std::size_t n = 0; n < written.size(); ++n) {
        if (n) header += FieldMark;
        header += rows->columns[written[n]].name;
    }
    out += Line(header);
    for (std::size_t r = 0; r < rows->rows.size(); ++r) {
        const auto& row = rows->rows[r];
        std::string line;
        for (std::size_t n = 0; n < written.size(); ++n) {
            const sqlserver::Column& column = rows->columns[written[n]];
            if (n) line += FieldMark;
            // The separator is already in place, so this column keeps its name in the header and
            // an empty field in each row.
            if (base::UpperCase(column.name) == "ZYZP") continue;
            if (std::holds_alternative<std::monostate>(row[written[n]])) {
                line += BackupNullValue;
                continue;
            }
            const std::string text = bde::FileText(row[written[n]], PaddedType(column.typeName));
            // The file is GBK: a character it cannot hold is named where it stands.
            try {
                // Converted only as a test, value by value, because a failure in Line could not
                // tell which row and column caused it.
                base::Utf8ToGbk(text);
            } catch (const base::EConvertError&) {
                throw base::EConvertError("数据表" + table + "第" + std::to_string(r + 1) + "行" +
                                          column.name + "列的值有GBK编码不能表示的字符，不能备份。");
            }
            line += EscapeBackupValue(text);
        }
        out += Line(line);
        if (StopRequested && StopRequested()) return false;
    }
    return true;
}

bool TTextBackupWriter::Write(const std::string& target) {
    std::string out;
    for (const std::string& line : {std::string(BackupSignature), scope_.year, scope_.PeriodKey(),
                                    scope_.HeaderSetNo(), scope_.setName, scope_.HeaderDatabase()})
        out += Line(line);

    database_.Execute("use " + QuotedName(scope_.database));
    std::vector<std::string> tables;
    if (!scope_.businessOnly) tables = BackupCodeTables();
    // The 9 covers the voucher and balance tables, so it must match the combined length of those
    // two lists.
    int total = static_cast<int>(tables.size() + 9);
    int done = 0;
    auto step = [&] {
        ++done;
        if (OnProgress) OnProgress(done, total);
    };
    for (const std::string& table : tables) {
        if (!DumpTable(out, table, "", {})) return false;
        step();
    }
    // Year 2001 gives '2001%', which takes in every period of the year; period 3 gives '200103%'.
    std::string key = bde::QuotedStr(scope_.PeriodKey() + "%");
    for (const std::string& table : BackupVoucherTables()) {
        if (!DumpTable(out, table, "kjqj like " + key, {})) return false;
        step();
    }
    for (const std::string& table : BackupBalanceTables()) {
        std::vector<std::string> columns;
        // A whole-year backup leaves the list empty, which makes DumpTable select every column.
        if (scope_.period >= 0) columns = PeriodBalanceColumns(table, scope_.period);
        if (!DumpTable(out, table, "kjnd = " + bde::QuotedStr(scope_.year), columns)) return false;
        step();
    }
    out += Line(BackupEndLine);
    // The checksum is computed before its own line is appended, so it covers everything up to and
    // including the end line.
    out += Line(BackupChecksumPrefix + BackupChecksum(out));

    std::string partial = target + ".part";
    if (!base::paths::WriteOwnerOnlyFile(partial, out))
        throw base::EInOutError("Cannot write file \"" + partial + "\"");
    // The error_code overload keeps rename from throwing its own exception type, so callers get
    // EInOutError for both failures.
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) throw base::EInOutError("Cannot write file \"" + target + "\"");
    return true;
}

}  // namespace setkeeper
