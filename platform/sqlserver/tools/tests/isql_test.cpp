// isql as an operator runs it: a program on a data folder, a script of GO-separated batches,
// results on standard output, errors on standard error, the exit status telling whether every
// batch succeeded.

#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testsupport/childprocess.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testsupport::ProgramOutcome;

// Binary mode writes the text byte for byte, and the temporary stream closes at the end of the
// statement, so the file is complete before a child process opens it.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test its own scratch folder, so tests share neither a server nor a script. A test
// that needs a server calls Init first; those about refused command lines or passwords leave it
// out, to check that nothing appears at data_.
class IsqlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X's in place, which is why it gets a
        // writable buffer and scratch_ is taken from the pattern only afterwards.
        std::string pattern = (fs::temp_directory_path() / "isqltest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        // Only a path at this point: the folder must not exist until isql --init makes it.
        data_ = scratch_ / "data";
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed cleanup cannot fail the
        // test.
        fs::remove_all(scratch_, ignored);
    }

    testsupport::ProgramOutcome Isql(std::vector<std::string> args) {
        args.insert(args.begin(), ISQL_PROGRAM);
        return testsupport::RunProgram(args, scratch_.string());
    }

    // Returns void because the ASSERT macros leave the function with a plain return. "secret" has
    // exactly six characters, the shortest password that isql accepts.
    void Init() {
        const Outcome init = Isql({"-S", data_.string(), "--init", "--password", "secret"});
        ASSERT_EQ(init.status, 0) << init.err;
        ASSERT_EQ(init.out, "isql: created a server in " + data_.string() +
                                " with the database master and the login sa\n");
        ASSERT_EQ(init.err, "");
    }

    // The name is fixed, so a second call in the same test replaces the script of the first; run
    // one before writing the next.
    fs::path Script(const std::string& text) {
        const fs::path path = scratch_ / "script.sql";
        WriteFile(path, text);
        return path;
    }

    fs::path scratch_, data_;
};

TEST_F(IsqlTest, RunsAScriptBatchByBatchWithErrorsOnStandardError) {
    Init();
    // Three batches: the second separator is in lower case with spaces around it, and the last
    // batch ends at the end of the file without a GO.
    const fs::path script = Script(
        "create table t (n int, s varchar(10) null)\n"
        "insert t values (1, 'one')\n"
        "insert t values (2, NULL)\n"
        "GO\n"
        "select n, s from t order by n\n"
        "  go  \n"
        "print 'half way'\n"
        "select * from nosuch\n"
        "GO\n"
        "select count(*) c from t\n");
    const Outcome r = Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-i", script});
    // CREATE TABLE reports nothing and each INSERT reports one row. "half way" stays because PRINT
    // ran before the failing SELECT, and the count of 2 shows that the batch after the failed one
    // still ran.
    EXPECT_EQ(r.out,
              "(1 rows affected)\n"
              "(1 rows affected)\n"
              "n\ts\n"
              "1\tone\n"
              "2\tNULL\n"
              "(2 rows affected)\n"
              "half way\n"
              "c\n"
              "2\n"
              "(1 rows affected)\n");
    EXPECT_EQ(r.err, "Msg 208, Level 16, State 1, Line 2\nInvalid object name 'nosuch'.\n");
    // One failed batch decides the status, even though the last batch succeeded.
    EXPECT_EQ(r.status, 1);
}

TEST_F(IsqlTest, ExitsWithZeroWhenEveryBatchSucceeds) {
    Init();
    const fs::path script = Script(
        "create table 工资 (姓名 char(8), 金额 numeric(8,2))\n"
        "GO\n"
        "insert 工资 values ('张三', 12.5)\n"
        "select 姓名, 金额, datalength(姓名) n from 工资\n");
    const Outcome r = Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-i", script});
    // char(8) is padded by bytes, not characters: the two Chinese characters count as two bytes
    // each, so four spaces follow and datalength gives 8. The numeric(8,2) column shows 12.5 with
    // both decimals.
    EXPECT_EQ(r.out,
              "(1 rows affected)\n"
              "姓名\t金额\tn\n"
              "张三    \t12.50\t8\n"
              "(1 rows affected)\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST_F(IsqlTest, QueryRunsAsOneBatchInTheGivenDatabase) {
    Init();
    ASSERT_EQ(
        Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-Q", "create database zw0001"})
            .status,
        0);
    const Outcome r = Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-d", "zw0001", "-Q",
                            "select db_name() as db\ndeclare @i int\nset @i = 1/0"});
    EXPECT_EQ(r.out, "db\nzw0001\n(1 rows affected)\n");
    EXPECT_EQ(r.err, "Msg 8134, Level 16, State 1, Line 3\nDivide by zero error encountered.\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(IsqlTest, FailedLoginIsAnErrorAndRunsNothing) {
    Init();
    const Outcome r =
        Isql({"-S", data_.string(), "-U", "sa", "-P", "wrong", "-Q", "create database never"});
    EXPECT_EQ(r.out, "");
    // The text has the form of a batch error, without the "isql: " prefix, because main passes an
    // SqlError to WriteError.
    EXPECT_EQ(r.err, "Msg 18456, Level 14, State 1, Line 1\nLogin failed for user 'sa'.\n");
    EXPECT_EQ(r.status, 1);
    // A second run with the right password looks in the system table, since an empty output alone
    // would not prove that the CREATE DATABASE never ran.
    const Outcome check =
        Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-Q",
              "select count(*) n from master..sysdatabases where name = 'never'"});
    EXPECT_EQ(check.out, "n\n0\n(1 rows affected)\n");
}

TEST_F(IsqlTest, InitRefusesAFolderThatHoldsAServer) {
    Init();
    // The new password is long enough to pass isql's own checks, which would end with 2; status 1
    // shows that the refusal comes from creating the server.
    const Outcome again = Isql({"-S", data_.string(), "--init", "--password", "other-pw"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err, "");
    // The first server and its password are untouched.
    EXPECT_EQ(Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-Q", "select 1 a"}).out,
              "a\n1\n(1 rows affected)\n");
}

TEST_F(IsqlTest, AWrongCommandLineIsNamedWithTheUsage) {
    const std::string folder = data_.string();
    struct Case {
        std::vector<std::string> args;
        std::string what;
    };
    // Each entry breaks one rule of ParseArguments. A missing value or an unknown option is found
    // while the arguments are being read, before the checks on required and conflicting options.
    const Case cases[] = {
        {{}, "-S DATAFOLDER is required"},
        {{"-S", folder}, "-U login is required"},
        {{"-S", folder, "-U"}, "-U needs a value"},
        {{"-S", folder, "-U", "sa", "-Q"}, "-Q needs a value"},
        {{"-S", folder, "-U", "sa", "-P", "x", "-i", "f.sql", "-Q", "select 1"},
         "-i and -Q cannot be used together"},
        {{"-S", folder, "-U", "sa", "-X", "y"}, "unknown option '-X'"},
        {{"-S", folder, "-U", "sa", "--frob"}, "unknown option '--frob'"},
        {{"-S", folder, "-U", "sa", "select 1"}, "unexpected argument 'select 1'"},
        {{"-S", folder, "--init", "-U", "sa"}, "--init takes no -U, -P, -d, -i or -Q"},
        {{"-S", folder, "-U", "sa", "--password", "secret"}, "--password is only for --init"},
    };
    for (const Case& c : cases) {
        const Outcome r = Isql(c.args);
        EXPECT_EQ(r.status, 2) << c.what;
        // rfind with position 0 matches only at the start, so an entry may give just the beginning
        // of a message, as the one for --password does.
        EXPECT_EQ(r.err.rfind("isql: " + c.what, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("\nusage: isql"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Holds because the command line is checked before any server is opened or created.
    EXPECT_FALSE(fs::exists(data_)) << "nothing was created";
}

TEST_F(IsqlTest, HelpListsEveryOption) {
    for (const char* flag : {"--help", "-h"}) {
        // No -S is needed: ParseArguments returns as soon as it has read all arguments and seen
        // the help flag, before it checks for required options.
        const Outcome r = Isql({flag});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        for (const char* option :
             {"-S DATAFOLDER", "-U login", "-P password", "-d database", "-i file", "-Q \"batch\"",
              "--init", "--password P", "--help", "GO", "Exit status"})
            EXPECT_NE(r.out.find(option), std::string::npos) << flag << " " << option;
    }
}

TEST_F(IsqlTest, InitRefusesAnEmptyOrShortPassword) {
    struct Case {
        std::vector<std::string> args;
        std::string told;
    };
    // The empty password has a message of its own, tested before the length; "abc12" is one
    // character below the minimum.
    const Case cases[] = {
        {{"--password", ""}, "isql: the password of sa must not be empty\n"},
        {{}, "isql: the password of sa must not be empty\n"},  // nothing to read at the prompt
        {{"--password", "abc12"}, "isql: the password of sa must have at least 6 characters\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-S", data_.string(), "--init"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Standard output is not compared, because the case without --password writes the prompt
        // there.
        const Outcome r = Isql(args);
        EXPECT_EQ(r.status, 2) << c.told;
        EXPECT_EQ(r.err, c.told);
        // Both password checks come before Server::Create, so a refusal leaves no folder behind.
        EXPECT_FALSE(fs::exists(data_)) << c.told;
    }
}

TEST_F(IsqlTest, AScriptThatIsAFolderIsNamedAsOne) {
    Init();
    fs::create_directory(scratch_ / "scripts");
    // isql tests for a folder explicitly, because on Linux opening one for reading can succeed and
    // only the read fails, which would give a less helpful message.
    const Outcome folder = Isql(
        {"-S", data_.string(), "-U", "sa", "-P", "secret", "-i", (scratch_ / "scripts").string()});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, "isql: cannot read " + (scratch_ / "scripts").string() +
                              ": it is a folder, not a script file\n");
}

TEST_F(IsqlTest, MissingScriptFileIsAnError) {
    Init();
    const Outcome r = Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-i",
                            (scratch_ / "absent.sql").string()});
    EXPECT_EQ(r.status, 1);
    // Only the file name is checked; the reason after it is the system's own error text.
    EXPECT_NE(r.err.find("absent.sql"), std::string::npos) << r.err;
}

TEST_F(IsqlTest, NoCountLeavesOutTheRowCounts) {
    Init();
    struct Case {
        const char* script;
        const char* out;
    };
    // In order: the option set in the same batch, kept across GO, switched off again, merely
    // mentioned in a comment and a string, and set inside a procedure body. Every script runs in a
    // new isql, so NOCOUNT starts off each time.
    const Case cases[] = {
        {"set nocount on\nselect 1 a\n", "a\n1\n"},
        {"set nocount on\nGO\ncreate table t (n int)\ninsert t values (1)\nselect n from t\n",
         "n\n1\n"},
        {"set nocount on\nGO\nset nocount off\nGO\nselect 2 b\n", "b\n2\n(1 rows affected)\n"},
        {"-- set nocount on\nselect 'set nocount on' c\n",
         "c\nset nocount on\n(1 rows affected)\n"},
        {"create procedure p as set nocount on select 3 d\nGO\nselect 4 e\n",
         "e\n4\n(1 rows affected)\n"},  // a procedure's SET is its own
    };
    for (const Case& c : cases) {
        const Outcome r =
            Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-i", Script(c.script)});
        EXPECT_EQ(r.out, c.out) << c.script;
        EXPECT_EQ(r.err, "") << c.script;
        // The cases share one server, so the objects a script made are dropped before the next
        // case.
        Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-Q",
              "if object_id('t') is not null drop table t\n"
              "if object_id('p') is not null drop procedure p"});
    }
}

// isql at a terminal: what an operator types, line by line, and what the terminal shows.
class IsqlTerminalTest : public IsqlTest {
protected:
    // Runs isql on a pseudo-terminal, types the lines and returns the screen (line ends as
    // LF) and the exit status.
    std::pair<std::string, int> Typed(std::vector<std::string> args, const std::string& input) {
        args.insert(args.begin(), ISQL_PROGRAM);
        // The pointers lead into the strings of args, which must not change until execv has run.
        // The list is built before the fork and ends with the null pointer that execv requires.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int terminal = -1;
        // The child gets the pseudo-terminal as standard input, output and error. isatty is
        // therefore true in isql, which chooses the interactive mode, and errors land on the same
        // screen as results.
        const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (pid == 0) {
            execv(argv[0], argv.data());
            // _exit skips the exit handlers and stream buffers copied from the test process, which
            // must not run or be flushed twice.
            _exit(127);
        }
        if (pid < 0) {
            // ASSERT macros cannot be used in a function that returns a value.
            ADD_FAILURE() << "no pseudo-terminal";
            return {};
        }
        std::string screen;
        // Each line is typed once the program waits for it: after a prompt or a password
        // question.
        std::size_t typed = 0, seen = 0;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            // On Linux the read fails with an error, rather than returning 0, once the child has
            // closed its side; both mean that isql has ended.
            if (n <= 0) break;
            screen.append(buffer, static_cast<std::size_t>(n));
            while (typed < input.size()) {
                // npos is the largest value, so min picks whichever mark was found, or the earlier
                // of two. While input remains, neither the echoed lines nor the results may
                // contain "> " or ": ", or the next line would be sent too early.
                const std::size_t prompt =
                    std::min(screen.find("> ", seen), screen.find(": ", seen));
                if (prompt == std::string::npos) break;
                seen = prompt + 2;
                // Every line of the input, the last included, must end in LF, since the position
                // after it is where the next line starts.
                const std::size_t end = input.find('\n', typed);
                const std::string line = input.substr(typed, end - typed + 1);
                typed = end + 1;
                if (write(terminal, line.data(), line.size()) < 0) break;
            }
        }
        // Closing comes before the wait, so that an isql still at the terminal is hung up instead
        // of being waited for.
        close(terminal);
        int status = 0;
        waitpid(pid, &status, 0);
        std::string lf;
        // The terminal turns each LF that isql writes into CR LF; dropping the CR lets the cases
        // be written with plain line ends.
        for (char c : screen)
            if (c != '\r') lf += c;
        return {lf, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }
};

TEST_F(IsqlTerminalTest, TypedBatchesRunAtGoBehindNumberedPrompts) {
    Init();
    struct Case {
        const char* typed;
        const char* screen;
        int status;
    };
    // The screens include the typed lines, because the terminal echoes them. The prompt number
    // grows with each line and returns to 1 after GO or RESET. In the last case EXIT drops the
    // pending "select 6 f" unrun, and the status stays 1 from the earlier failed batch.
    const Case cases[] = {
        {"select 1 a\ngo\nexit\n", "1> select 1 a\n2> go\na\n1\n(1 rows affected)\n1> exit\n", 0},
        {"select\n2 b\nGO\nquit\n", "1> select\n2> 2 b\n3> GO\nb\n2\n(1 rows affected)\n1> quit\n",
         0},
        {"set nocount on\ngo\nselect 3 c\ngo\nexit\n",
         "1> set nocount on\n2> go\n1> select 3 c\n2> go\nc\n3\n1> exit\n", 0},
        {"select 4\nreset\nselect 5 e\ngo\nexit\n",
         "1> select 4\n2> reset\n1> select 5 e\n2> go\ne\n5\n(1 rows affected)\n1> exit\n", 0},
        {"select * from nosuch\ngo\nselect 6 f\nexit\n",
         "1> select * from nosuch\n2> go\nMsg 208, Level 16, State 1, Line 1\n"
         "Invalid object name 'nosuch'.\n1> select 6 f\n2> exit\n",
         1},
    };
    for (const Case& c : cases) {
        const auto [screen, status] =
            Typed({"-S", data_.string(), "-U", "sa", "-P", "secret"}, c.typed);
        EXPECT_EQ(screen, c.screen) << c.typed;
        EXPECT_EQ(status, c.status) << c.typed;
    }
}

TEST_F(IsqlTerminalTest, InitAsksForThePasswordWithoutShowingIt) {
    const auto [screen, status] = Typed({"-S", data_.string(), "--init"}, "s3cret-pw\n");
    EXPECT_EQ(status, 0) << screen;
    // With the echo off, the Enter key does not show either; the line break after the prompt is
    // the one ReadSecretLine writes itself.
    EXPECT_EQ(screen, "Password for sa: \nisql: created a server in " + data_.string() +
                          " with the database master and the login sa\n");
    // Logging in with the same text proves that the hidden line was read whole, without its line
    // end.
    EXPECT_EQ(Isql({"-S", data_.string(), "-U", "sa", "-P", "s3cret-pw", "-Q", "select 1 a"}).out,
              "a\n1\n(1 rows affected)\n");
}

}  // namespace
