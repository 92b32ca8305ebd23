/*
 * Builds an exchange file in memory as GBK bytes and writes it out in one step. The lines go out
 * in call order: header, flags of a table file, then for each table BeginTable, its WriteRow calls
 * and EndTable, and Commit last. inTable_ guards that order, and a call that breaks it raises
 * std::logic_error, while text the file cannot carry raises EQvdError.
 */
#include "common/exchange/qvdwriter.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/base/gbk.h"
#include "platform/base/paths.h"

namespace common::exchange {

TQvdWriter::TQvdWriter(std::string path, TQvdDialect dialect)
    : path_(std::move(path)), dialect_(std::move(dialect)) {}

std::string TQvdWriter::Encoded(std::string_view utf8, std::string_view where) const {
    // These bytes would change how the file is read back: a separator inside a value adds a value
    // to its row, and a line break splits the line or makes the reader refuse it.
    if (utf8.find_first_of(std::string_view("\x01\r\n", 3)) != std::string_view::npos)
        throw EQvdError(std::string(where) + "含有换行符或分隔符，数据文件不能携带，引出已停止。");
    try {
        return base::Utf8ToGbk(utf8);
    } catch (const base::EConvertError&) {
        throw EQvdError(std::string(where) + "含有GBK不能表示的字符，引出已停止。");
    }
}

void TQvdWriter::Line(std::string_view utf8, std::string_view where) {
    bytes_ += Encoded(utf8, where);
    bytes_ += "\r\n";
}

void TQvdWriter::WriteHeader(const TQvdHeader& header) {
    Line(QvdCompanyNameKey + header.CompanyName, "公司名称");
    Line(QvdCompanyCodeKey + header.CompanyCode, "公司代码");
    Line(QvdPeriodKey + header.Period, "月份");
    Line(QvdSchemesKey + header.Schemes, "编码方案");
    // An empty but present category still writes its line. The reader expects this line exactly
    // when its dialect has CategoryLine, so the two must agree.
    if (header.Category) Line(QvdCategoryKey + *header.Category, "工资类别代码");
}



void TQvdWriter::WriteTableFileFlags(std::string_view table, bool readOnly,
                                     std::string_view scheme) {
    Line(readOnly ? "ReadOnly=True" : "ReadOnly=False", "ReadOnly");
    const std::string key = dialect_.SchemeKey ? dialect_.SchemeKey(table) : std::string();
    if (!key.empty()) Line(key + std::string(scheme), key);
}

void TQvdWriter::BeginTable(std::string_view table, const std::vector<std::string>& columns,
                            bool forGroup) {
    if (inTable_) throw std::logic_error("TQvdWriter: table " + table_ + " is still open");
    table_ = std::string(table);
    columns_ = columns;
    // With columns a, b, c and b left out, kept_ becomes true, false, true: the field-name line
    // holds a and c, and WriteRow drops the second value of each row.
    kept_.assign(columns.size(), true);
    rows_ = 0;
    inTable_ = true;
    if (!rowsOnly_) Line("[" + table_ + "]", "表名" + table_);
    std::string names;
    bool first = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (forGroup && dialect_.LeftOutOfGroup && dialect_.LeftOutOfGroup(table, columns[i])) {
            kept_[i] = false;
            continue;
        }
        if (!first) names += QvdSeparator;
        names += Encoded(columns[i], "表" + table_ + "的字段名" + columns[i]);
        first = false;
    }
    // The names are already GBK and joined by separators, so they are appended directly; Line
    // would encode them a second time.
    bytes_ += names + "\r\n";
}

void TQvdWriter::BeginRowsOnly(std::string_view table, const std::vector<std::string>& columns) {
    // Must be set before BeginTable, which reads it to leave out the table line.
    rowsOnly_ = true;
    BeginTable(table, columns);
}

void TQvdWriter::WriteRow(const std::vector<std::string>& values) {
    if (!inTable_) throw std::logic_error("TQvdWriter: a row outside a table");
    // Callers pass a value for each column given to BeginTable, the left-out ones included.
    if (values.size() != columns_.size())
        throw std::logic_error("TQvdWriter: a row of " + std::to_string(values.size()) +
                               " values for " + std::to_string(columns_.size()) + " columns");
    ++rows_;
    std::string line;
    bool first = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!kept_[i]) continue;
        if (!first) line += QvdSeparator;
        line += Encoded(values[i], "表" + table_ + "第" + std::to_string(rows_) + "条记录的" +
                                       columns_[i]);
        first = false;
    }
    bytes_ += line + "\r\n";
}

void TQvdWriter::EndTable() {
    if (!inTable_) throw std::logic_error("TQvdWriter: no table to end");
    if (!rowsOnly_) {
        bytes_ += QvdEndLine;
        bytes_ += "\r\n";
    }
    inTable_ = false;
    rowsOnly_ = false;
}

void TQvdWriter::Commit() {
    if (inTable_) throw std::logic_error("TQvdWriter: table " + table_ + " is still open");
    if (!base::paths::ReplaceOwnerOnlyFile(path_, bytes_))
        throw EQvdError("不能写入文件" + path_ + "：" + std::strerror(errno));
}

}  // namespace common::exchange
