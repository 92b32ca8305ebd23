/*
 * Turns a selection of employees into the bytes or the table a bank takes. WritePayoutFile
 * branches on the kind: a table goes to WriteTable, while the text kinds go through PayoutText,
 * which builds the whole text in UTF-8 from the output of FieldTexts and converts it to GBK once
 * at the end. Items, Columns and each row's Values belong together by index, so their order must
 * agree. A value that cannot be written raises EPayoutFileError with the employee and the item.
 */
#include "paydesk/bank/payoutfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "paydesk/bank/payoutvalue.h"
#include "platform/base/formatting.h"
#include "platform/base/paths.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/bde/dbf.h"

namespace paydesk::bank {
namespace {

constexpr const char* LineEnd = "\r\n";
// The title of the number column: six bytes, the width of a row number.
constexpr const char* NumberTitle = "编  号";

// Every field's text of every row, checked before anything is written.
std::vector<std::vector<std::string>> FieldTexts(const TPayoutFile& file) {
    std::vector<std::vector<std::string>> texts;
    texts.reserve(file.Rows.size());
    for (const TPayoutRow& row : file.Rows) {
        std::vector<std::string>& line = texts.emplace_back();
        for (std::size_t i = 0; i < file.Items.size(); ++i) {
            // A row with fewer values than there are items counts as NULL from there on, so the
            // index stays within the row.
            const std::optional<std::string> value =
                i < row.Values.size() ? row.Values[i] : std::nullopt;
            CheckAccountNumber(file.Items[i], value, row.Employee);
            std::string text = PayoutFieldText(file.Items[i], value, file.Options, row.Employee);
            try {
                // The converted bytes are thrown away; this is only a trial. PayoutText converts
                // the whole text at once, where a failure could no longer be tied to an employee
                // and an item.
                base::Utf8ToGbk(text);
            } catch (const base::EConvertError&) {
                throw EPayoutFileError(
                    base::Format("职员%s的项目%s的值%s含有文件写不出的字符，银行代发文件没有输出。",
                                 row.Employee, file.Items[i].Name, text));
            }
            line.push_back(std::move(text));
        }
    }
    return texts;
}

// Writes a title line and one line per row, with the total line before or after them. FieldTexts
// runs first, so a bad value stops the work before any text is built.
std::string FixedWidthText(const TPayoutFile& file) {
    const auto texts = FieldTexts(file);
    const bool total = !base::Trim(file.TotalLine).empty();
    std::string out;
    if (total && !file.Settings.TotalLineLast) out += file.TotalLine + LineEnd;
    if (file.Options.OutputNumbers) out += NumberTitle;
    // Titles are filled on the left up to the item's width, counted in GBK bytes: 姓名 is 4 bytes in
    // GBK but 6 in UTF-8, so a width of 10 needs 6 bytes of padding. Counting UTF-8 bytes would
    // shift the titles against the columns.
    for (const TPayoutItem& item : file.Items)
        out += PadBytes(file.Settings.PadChar,
                        item.Width - static_cast<int>(base::GbkLength(item.Name))) +
               item.Name;
    out += LineEnd;
    for (std::size_t r = 0; r < texts.size(); ++r) {
        if (file.Options.OutputNumbers) out += std::string(base::Trim(file.Rows[r].Number));
        for (std::size_t i = 0; i < file.Items.size(); ++i)
            out += PadField(texts[r][i], file.Items[i].Width, file.Items[i].Padding);
        out += LineEnd;
    }
    if (total && file.Settings.TotalLineLast) out += file.TotalLine + LineEnd;
    return out;
}

std::string DelimitedText(const TPayoutFile& file) {
    const auto texts = FieldTexts(file);
    const std::string& q = file.Settings.Quote;
    const std::string& s = file.Settings.Separator;
    // Titles and rows share this builder so that both get the same quotes and separators; `field`
    // gives the text of item i. With quote " and separator , two items come out as "a","b" with no
    // separator after the last.
    auto line = [&](const std::string& number, auto field) {
        std::string out;
        if (file.Options.OutputNumbers) out += q + number + q + s;
        for (std::size_t i = 0; i < file.Items.size(); ++i)
            out += q + field(i) + q + (i + 1 < file.Items.size() ? s : std::string());
        return out + LineEnd;
    };
    std::string out = line(NumberTitle, [&](std::size_t i) { return file.Items[i].Name; });
    // The title line already ends in a line break, so this one leaves an empty line between the
    // titles and the first row.
    out += LineEnd;
    for (std::size_t r = 0; r < texts.size(); ++r)
        out += line(std::string(base::Trim(file.Rows[r].Number)),
                    [&](std::size_t i) { return texts[r][i]; });
    return out;
}

// Builds the records in memory first and appends them only when all rows have passed, so a refusal
// comes before the first record is added.
void WriteTable(const std::string& path, const TPayoutFile& file) {
    std::vector<bde::DbfField> fields;
    for (std::size_t i = 0; i < file.Items.size(); ++i) {
        // An item without a column of its own gets the defaults of TPayoutColumn: type C with
        // length 0.
        const TPayoutColumn column = i < file.Columns.size() ? file.Columns[i] : TPayoutColumn{};
        fields.push_back({std::string(base::Trim(file.Items[i].Field)), column.Type, column.Length,
                          column.Decimals});
    }
    bde::DbfWriter writer(path, fields, bde::DbfFormat::FoxPro);
    try {
        // Each field takes the value with its texts, or else the bare value; a row that takes
        // neither refuses the whole file.
        std::vector<std::vector<std::string>> records;
        for (const TPayoutRow& row : file.Rows) {
            std::vector<std::string>& record = records.emplace_back();
            for (std::size_t i = 0; i < file.Items.size(); ++i) {
                const TPayoutItem& item = file.Items[i];
                const std::optional<std::string> value =
                    i < row.Values.size() ? row.Values[i] : std::nullopt;
                CheckAccountNumber(item, value, row.Employee);
                std::string bare = value.value_or("");
                // Drops the century: 20240115 becomes 240115. A value of two characters or fewer
                // becomes empty, which also keeps substr within its range.
                if (item.Type == 'D' && file.Options.TwoDigitYear)
                    bare = bare.size() > 2 ? bare.substr(2) : std::string();
                const std::string text = std::string(base::Trim(item.Leading)) + bare +
                                         std::string(base::Trim(item.Trailing));
                const int field = static_cast<int>(i);
                // The order matters: the value with its texts is preferred, and the bare value is
                // the fallback for a field that cannot hold them.
                if (writer.Accepts(field, text)) {
                    record.push_back(text);
                } else if (writer.Accepts(field, bare)) {
                    record.push_back(bare);
                } else {
                    throw EPayoutFileError(base::Format(
                        "职员%s的项目%s的值%s放不进文件的字段%s(%d)，银行代发文件没有输出。",
                        row.Employee, item.Name, bare, fields[i].Name, fields[i].Length));
                }
            }
        }
        for (const auto& record : records) writer.AppendRecord(record);
        writer.Close();
    } catch (const EPayoutFileError&) {
        // The writer is closed before the file is removed because Windows refuses to delete a file
        // that is still open.
        writer.Close();
        std::remove(path.c_str());
        throw;
    }
}

}  // namespace

TPayoutFileKind PayoutFileKindOf(const std::string& fixWidth) {
    // Blanks around the stored value are ignored, but the rest must match exactly: " 1 " is fixed
    // width, while "01" is None.
    const std::string_view kind = base::Trim(fixWidth);
    if (kind == "1") return TPayoutFileKind::FixedWidth;
    if (kind == "0") return TPayoutFileKind::Delimited;
    if (kind == "2") return TPayoutFileKind::Table;
    return TPayoutFileKind::None;
}

std::string PayoutText(const TPayoutFile& file) {
    switch (file.Settings.Kind) {
        case TPayoutFileKind::FixedWidth:
            // Item names, the quote, the separator and the total line meet the GBK conversion here
            // for the first time; FieldTexts has tried only the values.
            return base::Utf8ToGbk(FixedWidthText(file));
        case TPayoutFileKind::Delimited:
            return base::Utf8ToGbk(DelimitedText(file));
        case TPayoutFileKind::Table:
        case TPayoutFileKind::None:
            break;
    }
    throw EPayoutFileError(NoPayoutKindMessage);
}

void WritePayoutFile(const std::string& path, const TPayoutFile& file) {
    if (file.Settings.Kind == TPayoutFileKind::Table) {
        WriteTable(path, file);
        return;
    }
    // The bytes are complete before the path is touched, so an exception from PayoutText leaves a
    // file already there as it was.
    const std::string bytes = PayoutText(file);
    if (!base::paths::WriteOwnerOnlyFile(path, bytes))
        throw base::EInOutError(base::Format("文件%s无法写入：%s", path, std::strerror(errno)),
                                errno);
}

}  // namespace paydesk::bank
