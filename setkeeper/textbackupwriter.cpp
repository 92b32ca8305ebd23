#include "setkeeper/textbackupwriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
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

std::string RealText(double value) {
    if (std::floor(value) == value && std::fabs(value) < 1e15) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The text of a value as the backup keeps it: numbers as decimals, char values without their
// padding, binary values as 0x and hexadecimal digits, NULL as nothing.
std::string ValueText(const sqlserver::Value& value, const std::string& type) {
    if (std::holds_alternative<std::int64_t>(value))
        return std::to_string(std::get<std::int64_t>(value));
    if (std::holds_alternative<double>(value)) return RealText(std::get<double>(value));
    if (std::holds_alternative<std::string>(value)) {
        const std::string& text = std::get<std::string>(value);
        if (!PaddedType(type)) return text;
        std::size_t end = text.find_last_not_of(' ');
        return end == std::string::npos ? std::string() : text.substr(0, end + 1);
    }
    if (std::holds_alternative<std::vector<unsigned char>>(value)) {
        static const char* digits = "0123456789ABCDEF";
        std::string hex = "0x";
        for (unsigned char b : std::get<std::vector<unsigned char>>(value)) {
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        return hex;
    }
    return {};
}

std::string Line(std::string_view utf8) {
    return base::Utf8ToGbk(utf8) + "\r\n";
}

}  // namespace

std::string TextBackupScope::PeriodKey() const {
    if (period < 0) return year;
    return year + (period < 10 ? "0" : "") + std::to_string(period);
}

TTextBackupWriter::TTextBackupWriter(bde::TDatabase& database, TextBackupScope scope)
    : database_(database), scope_(std::move(scope)) {}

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
            if (base::UpperCase(column.name) == "ZYZP") continue;
            const std::string text = ValueText(row[written[n]], column.typeName);
            // The file is GBK: a character it cannot hold is named where it stands.
            try {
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
                                    scope_.setNo, scope_.setName, scope_.database})
        out += Line(line);

    database_.Execute("use " + QuotedName(scope_.database));
    std::vector<std::string> tables;
    if (!scope_.businessOnly) tables = BackupCodeTables();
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
    std::string key = bde::QuotedStr(scope_.PeriodKey() + "%");
    for (const std::string& table : BackupVoucherTables()) {
        if (!DumpTable(out, table, "kjqj like " + key, {})) return false;
        step();
    }
    for (const std::string& table : BackupBalanceTables()) {
        std::vector<std::string> columns;
        if (scope_.period >= 0) columns = PeriodBalanceColumns(table, scope_.period);
        if (!DumpTable(out, table, "kjnd = " + bde::QuotedStr(scope_.year), columns)) return false;
        step();
    }
    out += Line(BackupEndLine);
    out += Line(BackupChecksumPrefix + BackupChecksum(out));

    std::string partial = target + ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        file.flush();
        if (!file) throw base::EInOutError("Cannot write file \"" + partial + "\"");
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) throw base::EInOutError("Cannot write file \"" + target + "\"");
    return true;
}

}  // namespace setkeeper
