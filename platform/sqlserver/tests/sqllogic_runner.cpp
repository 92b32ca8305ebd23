/*
 * Runs parsed script records against a SQL session and tallies what became of them. Run filters
 * the records by engine, applies the control records itself, sets aside those that need a lacking
 * feature, and hands the rest to Check. Check executes the SQL, then puts a query's rows through
 * Values, Print and HashLine to get text it can compare with the expected lines. The hash
 * threshold and the label hashes are members of the runner, so they carry over from record to
 * record and from one Run to the next.
 */
#include "platform/sqlserver/tests/sqllogic_runner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "platform/sqlserver/tests/sqllogic_md5.h"

namespace sqlserver::testing {
namespace {

// The parts of the dialect the records may need and this one does not have, with the word
// that shows a record needs it.
struct LackedFeature {
    const char* reason;
    const char* word;
};
// Words must be in upper case, since HasWord raises only the SQL. Each reason is also the key
// under which SltTally counts the records apart.
constexpr LackedFeature kLacked[] = {
    {"EXCEPT (a later version of the dialect)", "EXCEPT"},
    {"INTERSECT (a later version of the dialect)", "INTERSECT"},
};

// Finds the word in any letter case, but only where no letter, digit or underscore touches it: "a
// except b" matches EXCEPT, while "exceptions" and "no_except" do not.
bool HasWord(const std::string& sql, const std::string& word) {
    std::string upper = sql;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // A rejected hit does not end the search, as a later one may stand alone.
    for (std::size_t at = upper.find(word); at != std::string::npos;
         at = upper.find(word, at + 1)) {
        bool before = at > 0 && isName(upper[at - 1]);
        bool after = at + word.size() < upper.size() && isName(upper[at + word.size()]);
        if (!before && !after) return true;
    }
    return false;
}

// Indents lines for a failure message and cuts long lists: of 20 lines it shows the first 12, then
// "... (20 lines)", which is the full count and not the number left out.
std::string Lines(const std::vector<std::string>& lines, std::size_t most = 12) {
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < most; ++i) text += "      " + lines[i] + "\n";
    if (lines.size() > most) text += "      ... (" + std::to_string(lines.size()) + " lines)\n";
    return text;
}

const std::regex kHashLine(R"(^(\d+) values hashing to ([0-9a-f]{32})$)");

}  // namespace

void SltTally::Add(const SltTally& other) {
    eligible += other.eligible;
    passed += other.passed;
    forOthers += other.forOthers;
    // A reason not yet in this tally starts from zero.
    for (const auto& [reason, n] : other.apart) apart[reason] += n;
    failures.insert(failures.end(), other.failures.begin(), other.failures.end());
}

// Eligible records are the passed, the failed and those counted apart, so 10 eligible with 7
// passed and 2 apart leave 1 failure.
std::string SltTally::Summary() const {
    std::string text = std::to_string(passed) + " of " + std::to_string(eligible) +
                       " records pass";
    int aside = 0;
    for (const auto& [reason, n] : apart) aside += n;
    text += "; " + std::to_string(aside) + " counted apart";
    for (const auto& [reason, n] : apart) text += ", " + std::to_string(n) + " need " + reason;
    text += "; " + std::to_string(failures.size()) + " fail; " + std::to_string(forOthers) +
            " are meant for other engines";
    return text;
}

// NULL is settled before the type, so it prints alike in each column.
std::string SltRunner::Print(const Value& value, char type) {
    if (std::holds_alternative<std::monostate>(value)) return "NULL";
    char buffer[64];
    if (type == 'I') {
        if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
        // The cast drops the fraction without rounding: 2.9 prints as 2 and -2.9 as -2.
        if (const auto* d = std::get_if<double>(&value))
            return std::to_string(static_cast<std::int64_t>(*d));
        // Text gives its leading number: "12abc" prints as 12 and "abc" as 0.
        if (const auto* s = std::get_if<std::string>(&value))
            return std::to_string(std::strtoll(s->c_str(), nullptr, 10));
        return "0";
    }
    if (type == 'R') {
        double d = 0;
        if (const auto* i = std::get_if<std::int64_t>(&value)) d = static_cast<double>(*i);
        if (const auto* r = std::get_if<double>(&value)) d = *r;
        if (const auto* s = std::get_if<std::string>(&value)) d = std::strtod(s->c_str(), nullptr);
        std::snprintf(buffer, sizeof buffer, "%.3f", d);
        return buffer;
    }
    std::string text;
    if (const auto* i = std::get_if<std::int64_t>(&value)) text = std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) {
        std::snprintf(buffer, sizeof buffer, "%.15g", *d);
        text = buffer;
    }
    if (const auto* s = std::get_if<std::string>(&value)) text = *s;
    if (const auto* b = std::get_if<std::vector<unsigned char>>(&value))
        text.assign(b->begin(), b->end());
    // Tested before the replacement below, so an empty string still shows as a value of its own.
    if (text.empty()) return "(empty)";
    // Works byte by byte, so a two-byte UTF-8 character becomes "@@". Bytes above 127 are caught
    // whether char is signed (below ' ') or unsigned (above '~').
    for (char& c : text)
        if (c < ' ' || c > '~') c = '@';
    return text;
}

std::vector<std::string> SltRunner::Values(const ResultSet& rows, const SltRecord& query) {
    std::vector<std::vector<std::string>> printed;
    for (const auto& row : rows.rows) {
        std::vector<std::string> values;
        for (std::size_t c = 0; c < row.size(); ++c)
            values.push_back(Print(row[c], c < query.types.size() ? query.types[c] : 'T'));
        printed.push_back(std::move(values));
    }
    // Rows sort as printed text, column by column and with their values kept together, so "10"
    // comes before "9". This has to happen before the rows are flattened.
    if (query.sort == "rowsort") std::sort(printed.begin(), printed.end());
    std::vector<std::string> values;
    for (auto& row : printed)
        for (auto& v : row) values.push_back(std::move(v));
    // Here the values sort on their own, regardless of row. Any other mode keeps the order the
    // server gave.
    if (query.sort == "valuesort") std::sort(values.begin(), values.end());
    return values;
}

std::string SltRunner::HashLine(const std::vector<std::string>& values) {
    std::string all;
    for (const std::string& v : values) all += v + "\n";
    return std::to_string(values.size()) + " values hashing to " + Md5Hex(all);
}

// The first match in table order wins, so a record lacking both features is counted once, under
// EXCEPT.
std::string SltRunner::LackedPart(const SltRecord& record) {
    for (const LackedFeature& f : kLacked)
        if (HasWord(record.sql, f.word)) return f.reason;
    return "";
}

// Executes the record whatever its kind, so its effects on the session remain for later records
// even when the check fails.
std::string SltRunner::Check(const SltRecord& record) {
    const BatchResult result = session_.Execute(record.sql);
    if (record.kind == SltRecord::Kind::StatementOk)
        return result.Failed() ? "the statement failed:\n" + IsqlText(result) : "";
    if (record.kind == SltRecord::Kind::StatementError)
        return result.Failed() ? "" : "the statement ran where it should fail";
    if (result.Failed()) return "the query failed:\n" + IsqlText(result);
    const ResultSet* rows = result.FirstResultSet();
    if (!rows) return "the query gave no result set";
    // Checked before printing, so that every column has its own type letter in Values.
    if (rows->columns.size() != record.types.size())
        return "the query gave " + std::to_string(rows->columns.size()) + " columns for types " +
               record.types;
    const std::vector<std::string> values = Values(*rows, record);
    const std::string hash = HashLine(values);
    std::vector<std::string> actual = values;
    // Only more values than the threshold are hashed: at 8, eight values are listed and nine
    // become one hash line. Zero turns this off.
    if (threshold_ > 0 && static_cast<int>(values.size()) > threshold_) actual = {hash};
    // A script may hash by a threshold it does not state: the one it was made with.
    if (record.expected.size() == 1 && std::regex_match(record.expected[0], kHashLine))
        actual = {hash};
    if (actual != record.expected)
        return "expected:\n" + Lines(record.expected) + "    actual:\n" + Lines(actual);
    // Labelled queries must agree with each other as well as with their expected lines. The hash
    // is compared even when the values were listed, and emplace keeps the first one stored. A
    // query that failed above never sets it.
    if (!record.label.empty()) {
        auto [at, first] = labels_.emplace(record.label, hash);
        if (!first && at->second != hash)
            return "the values differ from the first query of label " + record.label;
    }
    return "";
}

SltTally SltRunner::Run(const std::string& script, const std::vector<SltRecord>& records) {
    SltTally tally;
    for (const SltRecord& record : records) {
        // Comes first so that a halt or threshold meant for another engine has no effect here;
        // those two are not counted either.
        if (!record.IsFor(Engine)) {
            if (record.kind != SltRecord::Kind::HashThreshold &&
                record.kind != SltRecord::Kind::Halt)
                ++tally.forOthers;
            continue;
        }
        if (record.kind == SltRecord::Kind::Halt) break;
        if (record.kind == SltRecord::Kind::HashThreshold) {
            threshold_ = record.threshold;
            continue;
        }
        ++tally.eligible;
        // Set aside without being executed, so such a record neither passes nor fails.
        if (std::string lacked = LackedPart(record); !lacked.empty()) {
            ++tally.apart[lacked];
            continue;
        }
        // A failure is noted and the run goes on with the next record.
        std::string why = Check(record);
        if (why.empty())
            ++tally.passed;
        else
            tally.failures.push_back(script + ":" + std::to_string(record.line) + ": " + why +
                                     "\n    " + record.sql + "\n");
    }
    return tally;
}

}  // namespace sqlserver::testing
