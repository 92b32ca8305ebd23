#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The records of a test script in the public corpus' format: statements that must run or fail,
// queries with their result types, sort mode and expected values (or the hash of them), and the
// conditions that say which engines a record is meant for.
namespace sqlserver::testing {

struct SltRecord {
    enum class Kind { StatementOk, StatementError, Query, HashThreshold, Halt };
    Kind kind = Kind::StatementOk;
    int line = 0;                      // of the record's first line, conditions included
    std::vector<std::string> skipIf;   // "skipif <engine>": not for these engines
    std::vector<std::string> onlyIf;   // "onlyif <engine>": for these engines only
    std::string sql;                   // the lines of the statement or query, joined by "\n"
    std::string types;                 // a query's column types: I integer, R real, T text
    std::string sort = "nosort";       // nosort, rowsort or valuesort
    std::string label;                 // queries of one label must give the same values
    std::vector<std::string> expected; // the lines after "----"
    int threshold = 0;                 // hash-threshold: hash a result of more values than this

    // Whether the record is meant for the engine: no skipif names it, and every onlyif does.
    bool IsFor(const std::string& engine) const;
};

// The records of a script; a line the format does not know raises std::runtime_error naming
// the line.
std::vector<SltRecord> ReadSltScript(const std::filesystem::path& path);
std::vector<SltRecord> ParseSltScript(const std::string& text);

}  // namespace sqlserver::testing
