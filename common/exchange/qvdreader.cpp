/*
 * Turns the GBK bytes of an exchange file into a TQvdFile, or refuses the file with an EQvdError.
 * The parser's constructor decodes the bytes and cuts them into lines_; Parse then walks those
 * lines with the shared cursor next_, through the header, the flag lines of a table file and the
 * table blocks. HeaderValue and Block move next_ past what they accept, so they must be called in
 * the order the lines have in the file. A result is returned only when no line is left over.
 */
#include "common/exchange/qvdreader.h"

#include <fstream>
#include <iterator>
#include <set>

#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace common::exchange {
namespace {

// "a1" and "_x" pass; "1a", an empty name and one of 129 characters fail. QvdInsertStatement puts
// field names into the SQL unquoted, so this rule keeps spaces, commas and quotes out of its
// column list.
bool IsFieldName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class TQvdParser {
public:
    // dialect and columns are kept as references, so the parser must not outlive them. file_ is
    // set before Split runs because Split's messages name the file.
    TQvdParser(std::string_view bytes, const std::string& fileName, TQvdLayout layout,
               const TQvdDialect& dialect, const TQvdColumns& columns)
        : file_(BaseName(fileName)), layout_(layout), dialect_(dialect), columns_(columns) {
        Split(bytes);
    }

    TQvdFile Parse() {
        TQvdFile result;
        result.Header.CompanyName = HeaderValue(QvdCompanyNameKey);
        result.Header.CompanyCode = HeaderValue(QvdCompanyCodeKey);
        result.Header.Period = HeaderValue(QvdPeriodKey);
        result.Header.Schemes = HeaderValue(QvdSchemesKey);
        if (dialect_.CategoryLine) result.Header.Category = HeaderValue(QvdCategoryKey);
        if (layout_ == TQvdLayout::Table) {
            const std::string table = TableOfFileName();
            while (next_ < lines_.size() && !lines_[next_].starts_with("[")) {
                const std::string& line = lines_[next_++];
                if (base::UpperCase(line).find("READONLY") != std::string::npos) {
                    result.ReadOnly = base::SameText(line.substr(line.find('=') + 1), "True");
                    const std::string key = dialect_.SchemeKey ? dialect_.SchemeKey(table) : std::string();
                    // When the file ends after the flag line nothing is refused here: the loop
                    // stops and Block reports the missing table line.
                    if (!key.empty() && next_ < lines_.size()) {
                        if (!lines_[next_].starts_with(key))
                            Refuse(next_, "应为分级方案行“" + key + "…”");
                        result.Scheme = lines_[next_++].substr(key.size());
                    }
                } else {
                    Refuse(next_ - 1, "不是数据文件的标志行");
                }
            }
            result.Tables.push_back(Block(table));
            if (next_ < lines_.size()) Refuse(next_, "在数据表的结束行之后还有内容");
        } else {
            std::set<std::string> seen;
            while (next_ < lines_.size()) {
                if (!lines_[next_].starts_with("[")) Refuse(next_, "不属于任何数据表");
                TQvdTable table = Block({});
                // The name is inserted before the move below empties the table. next_ already
                // stands past the block, so next_ - 1 is the end line of the second block of that
                // name.
                if (!seen.insert(table.Name).second)
                    Refuse(next_ - 1, "数据表" + table.Name + "出现了两次");
                result.Tables.push_back(std::move(table));
            }
            if (result.Tables.empty()) Refuse(next_, "没有数据表");
        }
        return result;
    }

private:
    [[noreturn]] void Refuse(std::size_t line, const std::string& what) const {
        throw EQvdError("文件" + file_ + "不是有效的数据文件：第" + std::to_string(line + 1) +
                        "行" + what + "。");
    }
    [[noreturn]] void CutShort(const std::string& what) const {
        throw EQvdError("文件" + file_ + "不完整，" + what + "之前文件已结束，不能引入。");
    }

    void Split(std::string_view bytes) {
        std::string text;
        try {
            text = base::GbkToUtf8(bytes);
        } catch (const base::EConvertError&) {
            throw EQvdError("文件" + file_ + "不是有效的数据文件：不是GBK文本。");
        }
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos) CutShort("第" + std::to_string(lines_.size() + 1) + "行的行尾");
            std::string line = text.substr(start, end - start);
            // The search stopped at the first CR LF, so a CR or LF still inside the line stands
            // alone. The line is not stored yet; lines_.size() is the index it would get.
            if (line.find_first_of("\r\n") != std::string::npos)
                Refuse(lines_.size(), "含有单独的回车或换行符");
            lines_.push_back(std::move(line));
            start = end + 2;
        }
    }

    std::string HeaderValue(const char* key) {
        if (next_ >= lines_.size()) CutShort(std::string("“") + key + "”行");
        if (!lines_[next_].starts_with(key))
            Refuse(next_, std::string("应为“") + key + "…”");
        return lines_[next_++].substr(std::string_view(key).size());
    }

    std::string TableOfFileName() const {
        // The name is cut at its first dot: "gl.01.dat" gives "GL". Without a dot, find returns
        // npos and substr keeps the whole name.
        const std::string table = base::UpperCase(file_.substr(0, file_.find('.')));
        const std::string named = dialect_.CatalogueTable(table);
        if (named.empty())
            throw EQvdError("文件" + file_ + "不是有效的数据文件：" + table + "不是可以引入的数据表。");
        return named;
    }

    // A table block from its table line to its end line. `table` names it in a table file.
    TQvdTable Block(const std::string& table) {
        if (next_ >= lines_.size()) CutShort("数据表行");
        const std::string& tableLine = lines_[next_];
        // The shortest line accepted is "[x]". The length is tested first because front() and
        // back() need a non-empty string.
        if (tableLine.size() < 3 || tableLine.front() != '[' || tableLine.back() != ']')
            Refuse(next_, "应为数据表行“[表名]”");
        TQvdTable result;
        const std::string named = tableLine.substr(1, tableLine.size() - 2);
        const std::string catalogued = dialect_.CatalogueTable(named);
        if (catalogued.empty()) Refuse(next_, "的数据表" + named + "不是可以引入的数据表");
        // In a table file the name taken from the file name goes into the result; in a group file
        // `table` is empty and the catalogue's spelling of the bracketed name is used.
        result.Name = table.empty() ? catalogued : table;
        ++next_;

        if (next_ >= lines_.size()) CutShort("数据表" + result.Name + "的字段名行");
        if (IsEndLine(lines_[next_])) Refuse(next_, "应为数据表" + result.Name + "的字段名行");
        result.Fields = SplitQvdLine(lines_[next_]);
        // Must run before next_ moves on: CheckFields reports next_ as the field-name line and
        // next_ - 1 as the table line.
        CheckFields(result);
        ++next_;

        for (;; ++next_) {
            if (next_ >= lines_.size()) CutShort("数据表" + result.Name + "的结束行“==End==”");
            // Tested before the line is split, or the end line would be taken for a row. An end
            // line right after the field names gives a table of no rows, which is accepted.
            if (IsEndLine(lines_[next_])) break;
            std::vector<std::string> values = SplitQvdLine(lines_[next_]);
            if (values.size() != result.Fields.size())
                Refuse(next_, "有" + std::to_string(values.size()) + "个值，数据表" + result.Name +
                                  "的字段名行有" + std::to_string(result.Fields.size()) + "个字段");
            result.Rows.push_back(std::move(values));
        }
        ++next_;
        return result;
    }

    bool IsEndLine(const std::string& line) const {
        return layout_ == TQvdLayout::Group
                   ? line == QvdEndLine
                   : base::UpperCase(base::Trim(line)) == "==END==";
    }

    void CheckFields(const TQvdTable& table) const {
        std::optional<std::vector<std::string>> real;
        // Without a columns_ function only the form of the names and repeats are checked. With
        // one, nullopt means that the account set lacks the table.
        if (columns_) {
            real = columns_(table.Name);
            if (!real) Refuse(next_ - 1, "的数据表" + table.Name + "在本账套中不存在");
        }
        std::set<std::string> seen;
        for (const std::string& name : table.Fields) {
            if (!IsFieldName(name)) Refuse(next_, "的字段名“" + name + "”不是有效的字段名");
            if (!seen.insert(base::UpperCase(name)).second)
                Refuse(next_, "的字段名" + name + "出现了两次");
            if (real) {
                bool found = false;
                for (const std::string& column : *real) found = found || base::SameText(column, name);
                if (!found) Refuse(next_, "的字段" + name + "在本账套的数据表" + table.Name + "中不存在");
            }
        }
    }

    std::string file_;
    TQvdLayout layout_;
    const TQvdDialect& dialect_;
    const TQvdColumns& columns_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

}  // namespace

TQvdFile ParseQvdBytes(std::string_view bytes, const std::string& fileName, TQvdLayout layout,
                       const TQvdDialect& dialect, const TQvdColumns& columns) {
    return TQvdParser(bytes, fileName, layout, dialect, columns).Parse();
}

TQvdFile ReadQvdFile(const std::string& path, TQvdLayout layout, const TQvdDialect& dialect,
                     const TQvdColumns& columns) {
    // Binary mode keeps the CR LF pairs that Split looks for; a text-mode stream may turn them
    // into a bare LF.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EQvdError("不能打开文件" + path + "。");
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) throw EQvdError("不能读取文件" + path + "。");
    return ParseQvdBytes(bytes, path, layout, dialect, columns);
}

}  // namespace common::exchange
