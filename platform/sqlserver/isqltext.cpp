/*
 * Handles the two text ends of an isql session: cutting a script into batches, and writing a
 * batch's result as text. The splitter works on lines alone and knows nothing of tokens. The
 * writer walks the result's items in order, sending errors to one text and the rest to another; a
 * second form merges both into one. No state is kept between calls.
 */
#include <cctype>

#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/server.h"

namespace sqlserver {

// A separator is a line holding just GO, in any case and with blanks around it; "GO 5" stays batch
// text. "SELECT 1\ngo\n\nGO\nSELECT 2" gives "SELECT 1\n" and "SELECT 2".
std::vector<std::string> SplitBatches(std::string_view script) {
    std::vector<std::string> batches;
    std::string current;
    bool any = false;
    std::size_t pos = 0;
    while (pos < script.size()) {
        std::size_t end = script.find('\n', pos);
        std::size_t next = end == std::string_view::npos ? script.size() : end + 1;
        std::string_view line = script.substr(pos, next - pos);
        std::string_view trimmed = line;
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
            trimmed.remove_prefix(1);
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
            trimmed.remove_suffix(1);
        if (trimmed.size() == 2 && std::toupper(static_cast<unsigned char>(trimmed[0])) == 'G' &&
            std::toupper(static_cast<unsigned char>(trimmed[1])) == 'O') {
            // Without a line that is more than blanks there is no batch, so two GOs in a row add
            // nothing.
            if (any) batches.push_back(current);
            current.clear();
            any = false;
        } else {
            // Blank lines and line ends are kept, so lines counted within a batch match the
            // script's from that batch's start.
            current.append(line);
            if (!trimmed.empty()) any = true;
        }
        pos = next;
    }
    if (any) batches.push_back(current);
    return batches;
}

// Appends to both texts without clearing them, so the order between an error and other output is
// lost here.
void IsqlText(const BatchResult& result, std::string& out, std::string& err) {
    for (const ResultItem& item : result.items) {
        switch (item.kind) {
            case ResultItem::Kind::ResultSet: {
                const ResultSet& rs = item.resultSet;
                for (std::size_t i = 0; i < rs.columns.size(); ++i) {
                    if (i) out += '\t';
                    out += rs.columns[i].name;
                }
                out += '\n';
                for (const auto& row : rs.rows) {
                    for (std::size_t i = 0; i < row.size(); ++i) {
                        if (i) out += '\t';
                        // A row longer than the column list falls back to a default Column rather
                        // than reading past its end.
                        out +=
                            DisplayValue(row[i], i < rs.columns.size() ? rs.columns[i] : Column{});
                    }
                    out += '\n';
                }
                out += "(" + std::to_string(rs.rows.size()) + " rows affected)\n";
                break;
            }
            case ResultItem::Kind::RowCount:
                out += "(" + std::to_string(item.rowCount) + " rows affected)\n";
                break;
            case ResultItem::Kind::Message:
                if (item.message.IsError()) {
                    err += "Msg " + std::to_string(item.message.number) + ", Level " +
                           std::to_string(item.message.severity) + ", State " +
                           std::to_string(item.message.state) + ", Line " +
                           std::to_string(item.message.line) + "\n" + item.message.text + "\n";
                } else {
                    out += item.message.text + "\n";
                }
                break;
        }
    }
}

std::string IsqlText(const BatchResult& result) {
    // Interleaved in order: each item goes where isql would write it, and the two streams
    // are read as one.
    std::string all;
    for (const ResultItem& item : result.items) {
        // One item writes to only one of the two texts, so appending both after each item keeps
        // the items' order.
        BatchResult one;
        one.items.push_back(item);
        std::string out, err;
        IsqlText(one, out, err);
        all += out;
        all += err;
    }
    return all;
}

}  // namespace sqlserver
