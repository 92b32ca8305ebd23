/*
 * Prepares the rows of a parsed exchange file for the receiving table. QvdColumnKinds turns the
 * table's structure into one entry per field of the block, CheckQvdValues holds the values against
 * those entries, and QvdInsertStatement uses the same entries to write a row as SQL. The three
 * share positions: index c means the same column in Fields, in kinds and in a row.
 */
#include "common/exchange/qvdrows.h"

#include <cctype>

#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/data/dataset.h"

namespace common::exchange {
namespace {

bool IsWholeType(data::TFieldType type) {
    return type == data::ftSmallint || type == data::ftInteger || type == data::ftWord;
}

// A number as the file carries it: an optional sign, digits, at most one point.
bool IsNumberText(const std::string& text, bool whole) {
    // "-12.50" passes, but only when `whole` is false. "+", "." and an empty text fail because
    // they hold no digit, and "1e5" fails at the "e".
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])))
            digits = true;
        else if (text[i] == '.' && !point && !whole)
            point = true;
        else
            return false;
    }
    return digits;
}

using base::Trimmed;

}  // namespace

std::vector<std::optional<TQvdColumnKind>> QvdColumnKinds(const data::TDataSet& structure,
                                                          const TQvdTable& table) {
    std::vector<std::optional<TQvdColumnKind>> kinds;
    for (const std::string& name : table.Fields) {
        const data::TField* f = structure.FindField(name);
        if (!f) {
            // An empty entry keeps kinds in step with table.Fields; skipping the field would shift
            // the kinds of the columns after it.
            kinds.emplace_back();
            continue;
        }
        TQvdColumnKind kind;
        kind.Numeric = data::IsNumericType(f->DataType());
        kind.Whole = IsWholeType(f->DataType());
        if ((f->DataType() == data::ftString || f->DataType() == data::ftFixedChar) && f->Size() > 0)
            kind.TextSize = f->Size();
        kinds.push_back(kind);
    }
    return kinds;
}

void CheckQvdValues(const TQvdTable& table, const std::vector<std::optional<TQvdColumnKind>>& kinds,
                    const std::string* company) {
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        const std::vector<std::string>& row = table.Rows[r];
        auto where = [&](std::size_t c) {
            return table.Name + " 第" + std::to_string(r + 1) + "行 " + table.Fields[c];
        };
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string value = Trimmed(row[c]);
            // Comes before the skip below, so an empty gsdm, or one without a column kind, is
            // compared with the company too.
            if (company && base::SameText(table.Fields[c], "gsdm") && value != Trimmed(*company))
                throw EQvdError(where(c) + "：引入文件的公司“" + value + "”不是当前公司。");
            if (c >= kinds.size() || !kinds[c] || value.empty()) continue;
            const TQvdColumnKind& kind = *kinds[c];
            if (kind.Numeric && !IsNumberText(value, kind.Whole))
                throw EQvdError(where(c) + "：“" + row[c] + "”不是数值。");
            // The width counts GBK bytes, not characters: a column of size 4 takes "公司" (2 + 2
            // bytes) but refuses "公司a" (5).
            if (kind.TextSize > 0 && base::GbkLength(value) > static_cast<std::size_t>(kind.TextSize))
                throw EQvdError(where(c) + "：“" + row[c] + "”超过字段长度。");
        }
    }
}

std::string QvdInsertStatement(const TQvdTable& table,
                               const std::vector<std::optional<TQvdColumnKind>>& kinds,
                               const std::vector<std::string>& row, const std::string* company) {
    std::string names, values;
    for (std::size_t c = 0; c < row.size(); ++c) {
        const bool numeric = c < kinds.size() && kinds[c] && kinds[c]->Numeric;
        names += (c ? "," : "") + table.Fields[c];
        std::string value = numeric ? Trimmed(row[c]) : row[c];
        if (company && base::SameText(table.Fields[c], "gsdm")) value = *company;
        // With gsdm a text column, two number columns and company "02", the row "01", " 5 ", ""
        // gives '02','5',NULL. A number of blanks alone also becomes NULL, since it was trimmed
        // above; blanks in a text column are kept.
        values += (c ? "," : "") +
                  (numeric && value.empty() ? std::string("NULL") : base::QuotedStr(value));
    }
    return "insert into " + table.Name + " (" + names + ") values (" + values + ")";
}

}  // namespace common::exchange
