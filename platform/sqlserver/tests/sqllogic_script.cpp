/*
 * Turns the text of a test script into SltRecords, kept in script order. ReadSltScript loads a
 * file and hands its text to ParseSltScript, which splits it into lines and walks them with one
 * index, i, shared with its helper lambdas. Each pass of the main loop skips a line or takes one
 * whole record: conditions, header, SQL and expected values. Records for other engines are kept
 * too; IsFor answers for one engine at a time.
 */
#include "platform/sqlserver/tests/sqllogic_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sqlserver::testing {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    // Only condition and header lines come here, so a # inside SQL or an expected value survives.
    // Without a #, find gives npos and substr takes the whole line.
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool Blank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

// A skipif naming the engine decides first. With no onlyif, all_of over the empty list is true;
// two onlyif lines with different names fit no engine.
bool SltRecord::IsFor(const std::string& engine) const {
    if (std::find(skipIf.begin(), skipIf.end(), engine) != skipIf.end()) return false;
    return std::all_of(onlyIf.begin(), onlyIf.end(),
                       [&](const std::string& e) { return e == engine; });
}

std::vector<SltRecord> ParseSltScript(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // In a script with CRLF ends a leftover \r would keep empty lines from being Blank and
        // "----" from matching.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::vector<SltRecord> records;
    std::size_t i = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("line " + std::to_string(i + 1) + ": " + why + ": " + lines[i]);
    };
    // The lines up to the next blank one (or, for a query, up to "----").
    auto body = [&](bool query) {
        std::string sql;
        while (i < lines.size() && !Blank(lines[i]) && !(query && lines[i] == "----")) {
            sql += (sql.empty() ? "" : "\n") + lines[i];
            ++i;
        }
        return sql;
    };
    while (i < lines.size()) {
        if (Blank(lines[i]) || lines[i][0] == '#') {
            ++i;
            continue;
        }
        SltRecord r;
        // Taken before the conditions move i on, and counted from 1.
        r.line = static_cast<int>(i + 1);
        std::vector<std::string> words = Words(lines[i]);
        while ((words[0] == "skipif" || words[0] == "onlyif")) {
            if (words.size() < 2) fail("a condition names no engine");
            (words[0] == "skipif" ? r.skipIf : r.onlyIf).push_back(words[1]);
            if (++i == lines.size() || Blank(lines[i])) fail("a condition stands alone");
            words = Words(lines[i]);
        }
        if (words.empty()) fail("a record without its kind");
        if (words[0] == "statement" && words.size() >= 2 &&
            (words[1] == "ok" || words[1] == "error")) {
            r.kind = words[1] == "ok" ? SltRecord::Kind::StatementOk
                                      : SltRecord::Kind::StatementError;
            ++i;
            r.sql = body(false);
        } else if (words[0] == "query" && words.size() >= 2) {
            r.kind = SltRecord::Kind::Query;
            r.types = words[1];
            if (words.size() >= 3) r.sort = words[2];
            if (words.size() >= 4) r.label = words[3];
            if (r.sort != "nosort" && r.sort != "rowsort" && r.sort != "valuesort")
                fail("an unknown sort mode");
            ++i;
            r.sql = body(true);
            // body stopped on "----", a blank line or the end. Without "----" the query keeps an
            // empty expected list.
            if (i < lines.size() && lines[i] == "----")
                for (++i; i < lines.size() && !Blank(lines[i]); ++i)
                    r.expected.push_back(lines[i]);
        } else if (words[0] == "hash-threshold" && words.size() == 2) {
            r.kind = SltRecord::Kind::HashThreshold;
            r.threshold = std::stoi(words[1]);
            ++i;
        } else if (words[0] == "halt") {
            // Parsing goes on past a halt, since its conditions may exempt an engine.
            r.kind = SltRecord::Kind::Halt;
            ++i;
        } else {
            fail("not a record of the format");
        }
        // By now i stands past the record and may equal lines.size(), so the message uses r.line
        // instead of calling fail.
        if (r.kind != SltRecord::Kind::HashThreshold && r.kind != SltRecord::Kind::Halt &&
            r.sql.empty())
            throw std::runtime_error("line " + std::to_string(r.line) + ": a record without SQL");
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<SltRecord> ReadSltScript(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSltScript(text.str());
}

}  // namespace sqlserver::testing
