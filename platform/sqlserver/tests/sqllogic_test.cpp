// The engine against the scripts of a public SQL test corpus (../shared/sqllogictest/ beside the
// project, found when the build is configured): every record meant for this dialect runs in a
// new database of its file, in a session with the settings the corpus' runs of the dialect had,
// and must pass, save those that need a part of the dialect it does not have yet, which are
// counted apart by their reason. Each file prints "N of M records pass" with its counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/sqlserver/server.h"
#include "platform/sqlserver/tests/conformance/scratch_server.h"
#include "platform/sqlserver/tests/sqllogic_md5.h"
#include "platform/sqlserver/tests/sqllogic_runner.h"
#include "platform/sqlserver/tests/sqllogic_script.h"

namespace sqlserver::testing {
namespace {

namespace fs = std::filesystem;

fs::path CorpusFolder() {
    return fs::path(SQLLOGICTEST_DIR);
}

// Supplies the parameters of the corpus tests, so it runs while tests are being registered, before
// any test body. A missing folder therefore gives an empty list instead of an exception, and
// HoldsTheScripts reports it.
std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(CorpusFolder(), ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(CorpusFolder(), ec))
        if (entry.path().extension() == ".test") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the order of the tests the same
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The settings of the corpus' sessions on this dialect.
constexpr const char* kSessionSettings =
    "set ansi_nulls on set ansi_warnings on set ansi_padding on set ansi_null_dflt_on on";

// Logs in twice: once to create the database, then again to open a session inside it, where the
// settings are made. The name is pasted into the statement unquoted, so it must be a plain
// identifier. Callers declare the ScratchServer before the session, which makes the session go
// first on destruction.
std::unique_ptr<Session> CorpusSession(ScratchServer& scratch, const std::string& database) {
    auto admin = scratch.server->Login("sa", SaPassword);
    const BatchResult created = admin->Execute("create database " + database);
    if (created.Failed()) throw std::runtime_error(IsqlText(created));
    auto session = scratch.server->Login("sa", SaPassword, database);
    const BatchResult set = session->Execute(kSessionSettings);
    if (set.Failed()) throw std::runtime_error(IsqlText(set));
    return session;
}

// Runs a script given as text. Each call has a server of its own, so several scripts can create
// the same table t1.
SltTally RunScript(const std::string& name, const std::string& text) {
    ScratchServer scratch;
    auto session = CorpusSession(scratch, "slt");
    SltRunner runner(*session);
    return runner.Run(name, ParseSltScript(text));
}

// GoogleTest builds a new fixture object for each file, so the running totals have to be static to
// outlive one test. They are printed once, after the last file, and only if more than one ran, as
// a single file has already printed the same counts.
class SqlLogicCorpus : public ::testing::TestWithParam<fs::path> {
protected:
    static void TearDownTestSuite() {
        if (files_ > 1)
            std::cout << "corpus, " << files_ << " files: " << total_.Summary() << std::endl;
    }
    static inline SltTally total_;
    static inline int files_ = 0;
};

TEST_P(SqlLogicCorpus, File) {
    const fs::path& path = GetParam();
    // The path relative to the corpus tells apart scripts of the same file name in different
    // folders.
    const std::string name = fs::relative(path, CorpusFolder()).string();
    ScratchServer scratch;
    auto session = CorpusSession(scratch, "slt");
    SltRunner runner(*session);
    const SltTally tally = runner.Run(name, ReadSltScript(path));
    total_.Add(tally);
    ++files_;
    std::cout << name << ": " << tally.Summary() << std::endl;
    // At most 20 failures of a file are reported one by one, to bound the output; the printed
    // summary still covers the whole tally.
    for (std::size_t i = 0; i < tally.failures.size() && i < 20; ++i)
        ADD_FAILURE() << tally.failures[i];
    // Each eligible record must end in exactly one place: passed, failed or counted apart. In the
    // fixture script below that is 8 + 2 + 1 = 11. A record the runner lost or counted twice would
    // break the sum.
    EXPECT_EQ(tally.passed + static_cast<int>(tally.failures.size()) +
                  [&] {
                      int n = 0;
                      for (const auto& [reason, count] : tally.apart) n += count;
                      return n;
                  }(),
              tally.eligible);
}

// Test names may hold only letters, digits and underscores, so other characters become '_':
// a/b-1.test gives a_b_1_test. The names must also stay distinct, because GoogleTest refuses
// duplicates.
INSTANTIATE_TEST_SUITE_P(Scripts, SqlLogicCorpus, ::testing::ValuesIn(CorpusFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             std::string name;
                             // The cast matters for bytes above 127: isalnum is undefined for a
                             // negative char.
                             for (char c : fs::relative(info.param, CorpusFolder()).string())
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
// With an empty file list GoogleTest would add a failure of its own about the uninstantiated
// suite. This turns it off, leaving the report to the test below, which names the folder.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SqlLogicCorpus);

// Without the corpus nothing above runs: that is a failure, not a pass.
TEST(SqlLogicCorpusFolder, HoldsTheScripts) {
    // An ASSERT, since without the folder the file list is empty as well and the second check
    // would only repeat the failure.
    ASSERT_TRUE(fs::is_directory(CorpusFolder()))
        << "the test corpus is missing: no folder " << CorpusFolder()
        << " (it stands beside the project as ../shared/sqllogictest)";
    EXPECT_FALSE(CorpusFiles().empty()) << "no *.test script in " << CorpusFolder();
}

// The 80-digit text is longer than MD5's 64-byte block, so it covers input of more than one block.
// The last case has the form in which results are hashed, each value followed by a newline; its
// digest returns as an expected result in the script test below.
TEST(SqlLogicRunner, DigestsAreMd5) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"1\n2\n3\n", "c0710d6b4f15dfa88f600b0e6b624077"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Md5Hex(text), digest) << text;
}

TEST(SqlLogicRunner, PrintsValuesByColumnType) {
    const struct {
        Value value;
        char type;
        const char* printed;
    } cases[] = {
        {std::monostate{}, 'I', "NULL"},
        {std::monostate{}, 'T', "NULL"},
        {std::int64_t{-42}, 'I', "-42"},
        {2.75, 'I', "2"},
        {-2.75, 'I', "-2"},
        {std::int64_t{7}, 'R', "7.000"},
        {1.0 / 3, 'R', "0.333"},
        {std::string("12abc"), 'I', "12"},
        {std::string(""), 'T', "(empty)"},
        {std::string("a\tb"), 'T', "a@b"},
        {std::int64_t{15}, 'T', "15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SltRunner::Print(c.value, c.type), c.printed) << c.type << " " << c.printed;
}

// A small script shows each rule of the runner: what it runs and skips, how it sorts and hashes,
// and that a wrong answer fails.
TEST(SqlLogicRunner, RunsAScriptAsTheFormatSays) {
    const std::string script = R"(# a comment
statement ok
CREATE TABLE t1(a INTEGER NOT NULL, b VARCHAR(8) NULL)

statement ok
INSERT INTO t1 VALUES(3, 'c')

statement ok
INSERT INTO t1 VALUES(1, 'a')

statement ok
INSERT INTO t1 VALUES(2, NULL)

statement error
INSERT INTO nowhere VALUES(1)

query IT rowsort
SELECT a, b FROM t1
----
1
a
2
NULL
3
c

query I valuesort
SELECT a * 10 - 25 FROM t1
----
-15
-5
5

query IT nosort label-x
SELECT a, b FROM t1 ORDER BY a
----
6 values hashing to 6f4bf7b0a8a20eaa6a2e8a3e2e3b3e55

skipif mssql
query I nosort
SELECT no_such_thing

onlyif sqlite
statement ok
SELECT no_such_thing

query I nosort
SELECT a FROM t1 EXCEPT SELECT 1
----
2
3

query I nosort
SELECT count(*) FROM t1
----
4

hash-threshold 2

query I rowsort
SELECT a FROM t1
----
3 values hashing to c0710d6b4f15dfa88f600b0e6b624077

onlyif mssql
halt

statement ok
SELECT no_such_thing
)";
    const SltTally tally = RunScript("fixture", script);
    // Eleven statements and queries are meant for mssql and stand before the halt. The
    // hash-threshold and halt records are not counted, nor is the last statement, which would
    // otherwise make twelve.
    EXPECT_EQ(tally.eligible, 11);
    EXPECT_EQ(tally.passed, 8);
    // These are the query under skipif mssql and the statement under onlyif sqlite. Both select a
    // column that does not exist, so running either would show up as a failure.
    EXPECT_EQ(tally.forOthers, 2);
    // With eight passed and two failed, the one left is the EXCEPT query, counted apart instead of
    // failed.
    ASSERT_EQ(tally.apart.size(), 1u);
    EXPECT_EQ(tally.apart.begin()->second, 1);
    // The hash of the label's query is made up, and count(*) is 3: those two fail.
    ASSERT_EQ(tally.failures.size(), 2u);
    EXPECT_NE(tally.failures[0].find("fixture:34"), std::string::npos) << tally.failures[0];
    EXPECT_NE(tally.failures[1].find("fixture:53"), std::string::npos) << tally.failures[1];
    EXPECT_NE(tally.Summary().find("8 of 11 records pass"), std::string::npos)
        << tally.Summary();
}

// Each query matches its own expected value, 1 and then 1 + 1 = 2, so the single failure can come
// only from the shared label.
TEST(SqlLogicRunner, QueriesOfOneLabelMustAgree) {
    const std::string script = R"(statement ok
CREATE TABLE t1(a INTEGER)

statement ok
INSERT INTO t1 VALUES(1)

query I nosort label-1
SELECT a FROM t1
----
1

query I nosort label-1
SELECT a + 1 FROM t1
----
2
)";
    const SltTally tally = RunScript("labels", script);
    ASSERT_EQ(tally.failures.size(), 1u);
    EXPECT_NE(tally.failures[0].find("label-1"), std::string::npos) << tally.failures[0];
}

TEST(SqlLogicScript, ReadsConditionsAndRefusesUnknownLines) {
    // The first record has two conditions, one with a trailing comment, and SQL over two lines
    // whose leading space must survive. The blank line ends its expected values, so hash-threshold
    // starts a second record.
    const auto records = ParseSltScript(
        "skipif mysql # why\nonlyif mssql\nquery IRT valuesort lbl\nSELECT 1,\n 2.0, 'x'\n"
        "----\n1\n2.000\nx\n\nhash-threshold 8\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].skipIf, std::vector<std::string>{"mysql"});
    EXPECT_EQ(records[0].onlyIf, std::vector<std::string>{"mssql"});
    EXPECT_EQ(records[0].types, "IRT");
    EXPECT_EQ(records[0].sort, "valuesort");
    EXPECT_EQ(records[0].label, "lbl");
    EXPECT_EQ(records[0].sql, "SELECT 1,\n 2.0, 'x'");
    EXPECT_EQ(records[0].expected, (std::vector<std::string>{"1", "2.000", "x"}));
    EXPECT_TRUE(records[0].IsFor("mssql"));
    // No skipif names sqlite, but the onlyif for mssql shuts it out.
    EXPECT_FALSE(records[0].IsFor("sqlite"));
    EXPECT_EQ(records[1].threshold, 8);
    // The first text opens with no known record kind; the second has a valid query header except
    // for its sort mode.
    EXPECT_THROW(ParseSltScript("select 1\n"), std::runtime_error);
    EXPECT_THROW(ParseSltScript("query I shuffled\nSELECT 1\n"), std::runtime_error);
}

}  // namespace
}  // namespace sqlserver::testing
