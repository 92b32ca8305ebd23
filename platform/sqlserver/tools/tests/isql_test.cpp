// isql as an operator runs it: a program on a data folder, a script of GO-separated batches,
// results on standard output, errors on standard error, the exit status telling whether every
// batch succeeded.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::string out, err;
    int status = -1;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class IsqlTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "isqltest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        data_ = scratch_ / "data";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }

    Outcome Isql(std::vector<std::string> args) {
        args.insert(args.begin(), ISQL_PROGRAM);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path out = scratch_ / "stdout", err = scratch_ / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        Outcome outcome;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return outcome;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        outcome.out = ReadFile(out);
        outcome.err = ReadFile(err);
        return outcome;
    }

    void Init() {
        const Outcome init = Isql({"-S", data_.string(), "--init", "--password", "secret"});
        ASSERT_EQ(init.status, 0) << init.err;
        ASSERT_EQ(init.out, "");
        ASSERT_EQ(init.err, "");
    }

    fs::path Script(const std::string& text) {
        const fs::path path = scratch_ / "script.sql";
        WriteFile(path, text);
        return path;
    }

    fs::path scratch_, data_;
};

TEST_F(IsqlTest, RunsAScriptBatchByBatchWithErrorsOnStandardError) {
    Init();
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
    EXPECT_EQ(r.err, "Msg 18456, Level 14, State 1, Line 1\nLogin failed for user 'sa'.\n");
    EXPECT_EQ(r.status, 1);
    const Outcome check =
        Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-Q",
              "select count(*) n from master..sysdatabases where name = 'never'"});
    EXPECT_EQ(check.out, "n\n0\n(1 rows affected)\n");
}

TEST_F(IsqlTest, InitRefusesAFolderThatHoldsAServer) {
    Init();
    const Outcome again = Isql({"-S", data_.string(), "--init", "--password", "other"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err, "");
    // The first server and its password are untouched.
    EXPECT_EQ(Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-Q", "select 1 a"}).out,
              "a\n1\n(1 rows affected)\n");
}

TEST_F(IsqlTest, WrongCommandLinesShowTheUsage) {
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"-S", data_.string()},
        {"-S", data_.string(), "-U", "sa", "-P", "x", "-i", "f.sql", "-Q", "select 1"},
        {"-S", data_.string(), "--init"},
        {"-S", data_.string(), "-U", "sa", "-X", "y"},
    };
    for (const auto& args : wrong) {
        const Outcome r = Isql(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.err.rfind("usage: isql", 0), 0u) << r.err;
    }
}

TEST_F(IsqlTest, MissingScriptFileIsAnError) {
    Init();
    const Outcome r = Isql({"-S", data_.string(), "-U", "sa", "-P", "secret", "-i",
                            (scratch_ / "absent.sql").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("absent.sql"), std::string::npos) << r.err;
}

}  // namespace
