#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sqlserver/server.h"
#include "platform/sqlserver/tests/sqllogic_script.h"

namespace sqlserver::testing {

// What a run of a script's records gave.
struct SltTally {
    int eligible = 0;                   // records meant for this dialect
    int passed = 0;
    int forOthers = 0;                  // records meant for other engines only
    std::map<std::string, int> apart;   // eligible records not run: the missing part of the dialect
    std::vector<std::string> failures;  // where and why, one a failing record

    void Add(const SltTally& other);
    // "N of M records pass", then the records counted apart by reason, the failures and the
    // records left to other engines.
    std::string Summary() const;
};

// Runs the records of a script meant for this dialect on one session, in order, and compares
// each result as the format says: a statement runs or fails as it expects; a query's values
// print by their column types (I, R, T), are sorted by its sort mode and compared with the
// expected lines, or as "N values hashing to <md5>" over the lines of its values.
class SltRunner {
public:
    static constexpr const char* Engine = "mssql";

    explicit SltRunner(Session& session) : session_(session) {}
    SltTally Run(const std::string& script, const std::vector<SltRecord>& records);

    // A value as the format prints it for a column of the type ('I', 'R' or 'T').
    static std::string Print(const Value& value, char type);
    // A query's values printed, one a line, in the order of its sort mode.
    static std::vector<std::string> Values(const ResultSet& rows, const SltRecord& query);
    // "N values hashing to <md5>": the digest of the values, each followed by a line end.
    static std::string HashLine(const std::vector<std::string>& values);
    // The part of the dialect the record needs and this one lacks; "" when none.
    static std::string LackedPart(const SltRecord& record);

private:
    // Why the record fails; "" when it passes.
    std::string Check(const SltRecord& record);

    Session& session_;
    int threshold_ = 0;
    std::map<std::string, std::string> labels_;  // label to the hash of its first values
};

}  // namespace sqlserver::testing
