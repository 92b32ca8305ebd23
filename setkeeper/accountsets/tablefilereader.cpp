/*
 * Reads a data file section by section and replaces the rows of each table named there. For each
 * section the table is checked and emptied, the line of field names becomes the column list, and
 * every further line up to the end mark becomes one INSERT. The statements run singly and no
 * transaction is opened here, so it is for the caller to make the load all or nothing.
 */
#include "setkeeper/accountsets/tablefilereader.h"

#include <vector>

#include "platform/base/exceptions.h"
#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/accountsets/scriptfiles.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

namespace {

// There is one field more than there are separators, so an empty line gives one empty field, and a
// separator at the end gives a last empty value.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\x01' || c == '\x02')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

}  // namespace

void LoadTableFile(sqlserver::Session& session, const std::string& path) {
    const std::vector<std::string> lines = ReadScriptLines(path);
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::string& head = lines[at];
        if (head.size() < 2 || head.front() != '[' || head.back() != ']') break;
        const std::string table = head.substr(1, head.size() - 2);
        // Tested before the DELETE, so a wrong table name is reported before this section changes
        // anything.
        if (!HasUserTable(session, table))
            throw base::EDatabaseError("Invalid object name '" + table + "'.");
        RunBatch(session, "DELETE " + QuotedName(table));
        ++at;
        std::string names;
        if (at < lines.size())
            for (const std::string& name : Fields(lines[at]))
                names += (names.empty() ? "" : ", ") + QuotedName(name);
        for (++at; at < lines.size() && lines[at] != "==End=="; ++at) {
            std::string values;
            // An empty value still adds a pair of quotes, so `values` is no longer empty and the
            // next value gets its comma.
            for (const std::string& value : Fields(lines[at]))
                values += (values.empty() ? "" : ", ") + bde::QuotedStr(value);
            RunBatch(session, "INSERT INTO " + QuotedName(table) + " (" + names + ") VALUES (" +
                                  values + ")");
        }
        // Steps over the end mark to the next section's head; at the end of the file it just ends
        // the outer loop.
        ++at;
    }
}

}  // namespace setkeeper
