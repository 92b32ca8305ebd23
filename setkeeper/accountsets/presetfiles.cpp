/*
 * Reads the two kinds of preset file into memory, converting GBK to UTF-8 line by line, and
 * touches no database. Both readers take the raw lines from ReadLines and report trouble in the
 * result's error text instead of throwing. ReadLineFileSection picks one numbered section out of a
 * comma file, while ReadTextBackupFile collects all sections up to the end line.
 */
#include "setkeeper/accountsets/presetfiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace setkeeper {

// The order of the widths is the order of the fields in a record, and the loaders index records by
// it. Changing the count also changes how many commas a line must have.
const LineFileLayout PrekmLayout{{16, 10, 50, 1, 1, 2, 50}, 5000};
const LineFileLayout PrekmmxlbLayout{{1, 2, 20}, 1000};

namespace {

constexpr char SectionMark = '\x01';
constexpr char FieldMark = '\x02';

// The lines of a file, without their line ends; false when it cannot be opened.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so getline leaves the carriage return of a Windows
        // line end in place.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return true;
}

std::string LineError(std::size_t number, const std::string& what) {
    return "第 " + std::to_string(number) + " 行" + what;
}

// The fields of a line, each one ended by a comma; what follows the last comma is dropped.
std::vector<std::string> CommaFields(const std::string& line) {
    // "1,100,abc" gives "1" and "100" only, so the field count equals the number of commas.
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t comma = line.find(','); comma != std::string::npos;
         comma = line.find(',', from)) {
        fields.push_back(line.substr(from, comma - from));
        from = comma + 1;
    }
    return fields;
}

std::vector<std::string> Split(const std::string& line, char mark) {
    // Unlike CommaFields, this keeps the piece after the last mark, so the result holds at least
    // one field, an empty one for an empty line.
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = line.find(mark, from);
        fields.push_back(
            line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return fields;
        from = at + 1;
    }
}

}  // namespace

LineFileSection ReadLineFileSection(const std::string& path, const std::string& section,
                                    const LineFileLayout& layout) {
    LineFileSection result;
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
        result.error = "找不到文件 " + path;
        return result;
    }
    // One more than the widths, for the section number in front: a PrekmLayout line needs 8
    // commas.
    const std::size_t fieldCount = layout.widths.size() + 1;
    bool inSection = false;
    std::size_t limit = std::min<std::size_t>(lines.size(), layout.lineLimit);
    for (std::size_t i = 0; i < limit; ++i) {
        std::string text;
        try {
            text = base::GbkToUtf8(lines[i]);
        } catch (const base::EConvertError&) {
            // Returning here leaves `found` false even when records of the section have been read
            // already, so a caller that tests `found` discards them.
            result.error = LineError(i + 1, "不是GBK文本");
            return result;
        }
        std::string_view trimmed = base::Trim(text);
        // "ok" needs no test inside the section, since it has no commas and the field count below
        // ends the reading.
        if (trimmed.empty() || (!inSection && trimmed == "ok")) break;
        std::vector<std::string> fields = CommaFields(text);
        if (fields.size() < fieldCount) {
            // A short line is an error only while the section is still being sought; inside the
            // section it simply marks the end.
            if (!inSection) result.error = LineError(i + 1, "的逗号不足，读取到此为止");
            break;
        }
        bool ours = base::Trim(fields[0]) == section;
        // The section must be contiguous: lines with its number further down are not read.
        if (inSection && !ours) break;
        if (!ours) continue;
        inSection = true;
        std::vector<std::string> record;
        for (std::size_t f = 0; f < layout.widths.size(); ++f)
            record.push_back(base::GbkCut(fields[f + 1], layout.widths[f]));
        result.records.push_back(std::move(record));
    }
    result.found = inSection;
    // An error set by a short line is more precise and is kept.
    if (!inSection && result.error.empty()) result.error = "没有第 " + section + " 节";
    return result;
}

TextBackupFile ReadTextBackupFile(const std::string& path, bool firstLineOpensSection) {
    TextBackupFile file;
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
        file.error = "找不到文件 " + path;
        return file;
    }
    // Tested on the raw bytes, before any conversion; an empty file fails too.
    if (firstLineOpensSection &&
        (lines.empty() || lines[0].empty() || lines[0][0] != SectionMark)) {
        file.error = LineError(1, "不是数据表的开始");
        return file;
    }
    TextBackupSection* current = nullptr;
    bool wantFields = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string text;
        try {
            text = base::GbkToUtf8(lines[i]);
        } catch (const base::EConvertError&) {
            file.error = LineError(i + 1, "不是GBK文本");
            return file;
        }
        if (text == "==END==") break;
        if (!text.empty() && text[0] == SectionMark) {
            file.sections.push_back({base::UpperCase(base::Trim(text.substr(1))), {}, {}});
            // Taken anew after each push_back, which may move the sections and leave an older
            // pointer dangling.
            current = &file.sections.back();
            wantFields = true;
        } else if (!current) {
            continue;
        } else if (wantFields) {
            // The line after a heading is taken as field names whatever it holds; rows begin with
            // the line after that.
            current->fields = Split(text, FieldMark);
            wantFields = false;
        } else {
            current->rows.push_back(Split(text, FieldMark));
        }
    }
    file.ok = true;
    return file;
}

}  // namespace setkeeper
