// Runs the cases of tests/conformance/*.sqltest. A file holds cases of the form
//
//   === what the case shows
//   script: batches separated by GO lines
//   --- expect
//   the isql text of every batch, joined
//
// Text before the first "===" line is the file's own commentary. Blank lines at the end of a
// script or of an expectation are not part of it. Each case runs in a new database of its own,
// created on a server that all cases of its file share, in a session logged in to that database;
// "${db}" in the script or the expectation stands for that database's name.
//
// conformance/known-failures.txt names the cases the engine does not answer right yet, one
// test name a line with the reason after a '#'. Such a case is skipped while it fails and fails
// once it passes, so that the list is kept true.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sqlserver/server.h"
#include "platform/sqlserver/tests/conformance/scratch_server.h"

namespace {

namespace fs = std::filesystem;
using sqlserver::testing::RunScript;
using sqlserver::testing::SaPassword;
using sqlserver::testing::ScratchServer;

fs::path ConformanceFolder() {
    return fs::path(TAVO_TESTS_DIR) / "conformance";
}

struct SqlCase {
    std::string file;  // the file's name without ".sqltest"
    int line = 0;      // of the "===" line
    std::string title;
    std::string script;
    std::string expected;
    std::string formatError;  // the case could not be read
    std::string testName;
};

// What GoogleTest shows of a case beside its name.
void PrintTo(const SqlCase& c, std::ostream* os) {
    *os << c.file << ".sqltest:" << c.line;
}

std::string StripTrailingBlankLines(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text.empty() ? text : text + "\n";
}

std::vector<SqlCase> ReadCases(const fs::path& path) {
    std::vector<SqlCase> cases;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int lineNo = 0;
    bool inExpect = false;
    auto finish = [&] {
        if (cases.empty()) return;
        SqlCase& c = cases.back();
        c.script = StripTrailingBlankLines(c.script);
        c.expected = StripTrailingBlankLines(c.expected);
        if (!inExpect) c.formatError = "the case has no \"--- expect\" line";
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("===", 0) == 0) {
            finish();
            SqlCase c;
            c.file = path.stem().string();
            c.line = lineNo;
            c.title = line.substr(line.find_first_not_of("= ") == std::string::npos
                                      ? line.size()
                                      : line.find_first_not_of("= "));
            cases.push_back(std::move(c));
            inExpect = false;
        } else if (cases.empty()) {
            continue;
        } else if (!inExpect && line == "--- expect") {
            inExpect = true;
        } else {
            (inExpect ? cases.back().expected : cases.back().script) += line + "\n";
        }
    }
    finish();
    return cases;
}

// A GoogleTest name from the file and the title: letters and digits, runs of anything else
// as one underscore.
std::string TestNameOf(const SqlCase& c) {
    std::string name;
    for (char ch : c.file + " " + c.title) {
        bool keep =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (keep)
            name += ch;
        else if (!name.empty() && name.back() != '_')
            name += '_';
        if (name.size() >= 80) break;
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

std::vector<SqlCase> AllCases() {
    std::vector<fs::path> files;
    if (fs::is_directory(ConformanceFolder()))
        for (const auto& entry : fs::directory_iterator(ConformanceFolder()))
            if (entry.path().extension() == ".sqltest") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<SqlCase> all;
    std::map<std::string, int> seen;
    for (const fs::path& file : files) {
        for (SqlCase& c : ReadCases(file)) {
            c.testName = TestNameOf(c);
            if (int n = seen[c.testName]++) c.testName += "_" + std::to_string(n + 1);
            all.push_back(std::move(c));
        }
    }
    return all;
}

// The known failures: test name to reason.
std::map<std::string, std::string> KnownFailures() {
    std::map<std::string, std::string> known;
    std::ifstream in(ConformanceFolder() / "known-failures.txt");
    for (std::string line; std::getline(in, line);) {
        std::string reason;
        if (std::size_t hash = line.find('#'); hash != std::string::npos) {
            reason = line.substr(hash + 1);
            line.erase(hash);
        }
        auto trim = [](std::string& s) {
            s.erase(0, s.find_first_not_of(" \t\r"));
            s.erase(s.find_last_not_of(" \t\r") + 1);
        };
        trim(line);
        trim(reason);
        if (!line.empty()) known[line] = reason;
    }
    return known;
}

// Shows a text line by line with its ends and tabs visible: padding is what many cases test.
std::string Visible(const std::string& line) {
    std::string shown;
    for (char ch : line) shown += ch == '\t' ? std::string("\\t") : std::string(1, ch);
    return shown + "|";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line diff (longest common subsequence): "  " both, "- " expected only, "+ " actual only.
std::string Diff(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = Lines(expected), b = Lines(actual);
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
    std::string out;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            out += "    " + Visible(a[i++]) + "\n";
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            out += "  + " + Visible(b[j++]) + "\n";
        } else {
            out += "  - " + Visible(a[i++]) + "\n";
        }
    }
    return out;
}

std::string Indented(const std::string& text) {
    std::string out;
    for (const std::string& line : Lines(text)) out += "    " + line + "\n";
    return out;
}

// The isql text of a script run in a new database `name` of `server`.
std::string RunInNewDatabase(sqlserver::Server& server, const std::string& name,
                             const std::string& script) {
    auto admin = server.Login("sa", SaPassword);
    const sqlserver::BatchResult created = admin->Execute("create database " + name);
    if (created.Failed())
        return "create database " + name + " failed:\n" + sqlserver::IsqlText(created);
    auto session = server.Login("sa", SaPassword, name);
    return RunScript(*session, script);
}

std::string WithDatabaseName(std::string text, const std::string& name) {
    const std::string placeholder = "${db}";
    for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;)
        text.replace(at, placeholder.size(), name);
    return text;
}

std::string Mismatch(const std::string& where, const std::string& script,
                     const std::string& expected, const std::string& actual) {
    return where + "\n  script:\n" + Indented(script) + "  expected (-) and actual (+) text:\n" +
           Diff(expected, actual);
}

void ExpectIsqlText(const std::string& where, const std::string& script,
                    const std::string& expected, const std::string& actual) {
    if (actual == expected) return;
    ADD_FAILURE() << Mismatch(where, script, expected, actual);
}

class ConformanceTest : public ::testing::TestWithParam<SqlCase> {
protected:
    static void TearDownTestSuite() { servers_.clear(); }

    // One server for each file, made when the file's first case runs.
    static sqlserver::Server& ServerFor(const std::string& file) {
        auto& slot = servers_[file];
        if (!slot) slot = std::make_unique<ScratchServer>();
        return *slot->server;
    }

    static int NextDatabase() { return ++databases_; }

private:
    static inline std::map<std::string, std::unique_ptr<ScratchServer>> servers_;
    static inline int databases_ = 0;
};

TEST_P(ConformanceTest, Case) {
    const SqlCase& c = GetParam();
    const std::string where = c.file + ".sqltest:" + std::to_string(c.line) + ": " + c.title;
    ASSERT_TRUE(c.formatError.empty()) << where << ": " << c.formatError;
    const std::string database = "case" + std::to_string(NextDatabase());
    const std::string script = WithDatabaseName(c.script, database);
    const std::string expected = WithDatabaseName(c.expected, database);
    const std::string actual = RunInNewDatabase(ServerFor(c.file), database, script);
    static const std::map<std::string, std::string> known = KnownFailures();
    auto listed = known.find(c.testName);
    if (listed == known.end()) return ExpectIsqlText(where, script, expected, actual);
    if (actual == expected)
        FAIL() << where
               << ": listed as a known failure but passes: remove it from known-failures.txt";
    GTEST_SKIP() << "known failure: " << listed->second << "\n"
                 << Mismatch(where, script, expected, actual);
}

INSTANTIATE_TEST_SUITE_P(Sql, ConformanceTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<SqlCase>& info) {
                             return info.param.testName;
                         });

TEST(ConformanceFiles, FolderHoldsCases) {
    ASSERT_TRUE(fs::is_directory(ConformanceFolder())) << ConformanceFolder();
    EXPECT_FALSE(AllCases().empty()) << "no case in " << ConformanceFolder();
}

// A name in known-failures.txt that is no case would never be checked.
TEST(ConformanceFiles, KnownFailuresNameCases) {
    std::map<std::string, bool> names;
    for (const SqlCase& c : AllCases()) names[c.testName] = true;
    for (const auto& [name, reason] : KnownFailures()) {
        EXPECT_TRUE(names.count(name)) << name << " in known-failures.txt is no case";
        EXPECT_FALSE(reason.empty()) << name << " in known-failures.txt gives no reason";
    }
}

// A UNION of many literal members, ordered by the first member's alias: the shape of the
// client's generated lists. Members come in a scrambled order so that the sort shows.
TEST(ConformanceGenerated, UnionOfTwoThousandLiteralSelectsOrderedByAlias) {
    constexpr int Members = 2000;
    std::string script;
    for (int i = 0; i < Members; ++i) {
        const int n = (i * 7919) % Members + 1;  // 7919 is prime to 2000: every n once
        const std::string text = "'r" + std::to_string(n) + "'";
        script += i == 0 ? "select " + std::to_string(n) + " as n, " + text + " as t\n"
                         : "union select " + std::to_string(n) + ", " + text + "\n";
    }
    script += "union select 1, 'r1'\n";  // a duplicate, removed by UNION
    script += "order by n\n";
    std::string expected = "n\tt\n";
    for (int n = 1; n <= Members; ++n)
        expected += std::to_string(n) + "\tr" + std::to_string(n) + "\n";
    expected += "(" + std::to_string(Members) + " rows affected)\n";

    ScratchServer scratch;
    const std::string actual = RunInNewDatabase(*scratch.server, "unions", script);
    ExpectIsqlText("generated UNION of 2000 members", script.substr(0, 200) + "...\n", expected,
                   actual);
}

}  // namespace
