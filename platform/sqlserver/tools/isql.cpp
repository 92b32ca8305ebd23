// isql: runs T-SQL against a server's data folder, from a script or typed at a terminal.
//
//   isql -S DATAFOLDER -U login [-P password] [-d database] [-i file | -Q "batch"]
//   isql -S DATAFOLDER --init [--password P]
//
// A script (a file, or standard input when neither -i nor -Q is given) is UTF-8 text whose
// batches are separated by GO lines; -Q runs its text as one batch. At a terminal, isql numbers
// the lines of the batch being typed ("1> ", "2> ", ...) and runs it at GO. Result sets, row
// counts and messages go to standard output, errors to standard error. The exit status is 2
// for a wrong command line, 1 when any batch failed, when the login failed or when the server
// could not be opened, 0 otherwise.

#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqlserver/server.h"

namespace {

namespace fs = std::filesystem;

// Below this, a password of the server's administrator is refused.
constexpr std::size_t MinimumPasswordLength = sqlserver::MinimumSaPasswordLength;

constexpr const char* Usage =
    "usage: isql -S DATAFOLDER -U login [-P password] [-d database] [-i file | -Q \"batch\"]\n"
    "       isql -S DATAFOLDER --init [--password P]\n"
    "       isql --help\n";

constexpr const char* Help =
    "\n"
    "Runs Transact-SQL batches against the database server kept in DATAFOLDER.\n"
    "\n"
    "  -S DATAFOLDER    the server's data folder\n"
    "  -U login         the login to connect with\n"
    "  -P password      its password (empty when not given)\n"
    "  -d database      the database to start in (else the login's default)\n"
    "  -i file          run the script in the file: batches separated by lines that hold GO\n"
    "  -Q \"batch\"       run the text as one batch\n"
    "  --init           create a new server in DATAFOLDER, with the login sa\n"
    "  --password P     the password of sa for --init (asked for when not given); at least 6\n"
    "                   characters\n"
    "  -h, --help       print this text\n"
    "\n"
    "Without -i or -Q the script is read from standard input. At a terminal each line of the\n"
    "batch being typed is numbered; GO runs the batch, RESET forgets it, EXIT or QUIT (or the\n"
    "end of input) ends isql without running an unfinished batch.\n"
    "\n"
    "Exit status: 0 when every batch succeeded, 1 when one failed or the server could not be\n"
    "reached, 2 for a wrong command line.\n";

struct Options {
    std::string dataFolder, login, password, database, inputFile;
    std::optional<std::string> query;
    bool init = false, help = false;
    std::optional<std::string> initPassword;
};

// What is wrong with a command line, for the operator.
struct UsageError {
    std::string what;
};

bool TakesValue(const std::string& arg) {
    return arg == "-S" || arg == "-U" || arg == "-P" || arg == "-d" || arg == "-i" || arg == "-Q" ||
           arg == "--password";
}

Options ParseArguments(int argc, char** argv) {
    Options options;
    bool loginGiven = false, passwordGiven = false, databaseGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            continue;
        }
        if (arg == "--init") {
            options.init = true;
            continue;
        }
        if (!TakesValue(arg)) {
            if (!arg.empty() && arg[0] == '-') throw UsageError{"unknown option '" + arg + "'"};
            throw UsageError{"unexpected argument '" + arg + "'"};
        }
        if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
        const std::string value = argv[++i];
        if (arg == "-S") {
            options.dataFolder = value;
        } else if (arg == "-U") {
            options.login = value;
            loginGiven = true;
        } else if (arg == "-P") {
            options.password = value;
            passwordGiven = true;
        } else if (arg == "-d") {
            options.database = value;
            databaseGiven = true;
        } else if (arg == "-i") {
            options.inputFile = value;
        } else if (arg == "-Q") {
            options.query = value;
        } else {
            options.initPassword = value;
        }
    }
    if (options.help) return options;
    if (options.dataFolder.empty()) throw UsageError{"-S DATAFOLDER is required"};
    if (options.init) {
        if (loginGiven || passwordGiven || databaseGiven || options.query ||
            !options.inputFile.empty())
            throw UsageError{"--init takes no -U, -P, -d, -i or -Q"};
        return options;
    }
    if (options.initPassword) throw UsageError{"--password is only for --init (use -P)"};
    if (!loginGiven || options.login.empty()) throw UsageError{"-U login is required"};
    if (options.query && !options.inputFile.empty())
        throw UsageError{"-i and -Q cannot be used together"};
    return options;
}

// An error raised outside a batch, in the form of the batch errors.
void WriteError(const sqlserver::Message& message) {
    sqlserver::BatchResult result;
    result.items.push_back({sqlserver::ResultItem::Kind::Message, {}, 0, message});
    std::string out, err;
    sqlserver::IsqlText(result, out, err);
    std::cout << out << std::flush;
    std::cerr << err << std::flush;
}

// The words of a batch outside comments, strings and quoted names, in upper case.
std::vector<std::string> Words(const std::string& sql) {
    std::vector<std::string> words;
    std::size_t i = 0;
    const std::size_t n = sql.size();
    auto skipQuoted = [&](char close) {
        for (++i; i < n; ++i)
            if (sql[i] == close) {
                if (i + 1 < n && sql[i + 1] == close) {
                    ++i;
                    continue;
                }
                break;
            }
        ++i;
    };
    while (i < n) {
        const char c = sql[i];
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            i = sql.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            int depth = 0;
            do {
                if (sql.compare(i, 2, "/*") == 0) {
                    ++depth;
                    i += 2;
                } else if (sql.compare(i, 2, "*/") == 0) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0 && i < n);
        } else if (c == '\'' || c == '"') {
            skipQuoted(c);
        } else if (c == '[') {
            skipQuoted(']');
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' ||
                   c == '#') {
            std::string word;
            while (i < n && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' ||
                             sql[i] == '@' || sql[i] == '#'))
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
            words.push_back(std::move(word));
        } else {
            ++i;
        }
    }
    return words;
}

// The session's NOCOUNT option as the batches sent set it. The server gives it to no client,
// so isql follows the SET NOCOUNT statements of its own batches (those that create a
// procedure or a trigger only store theirs).
class NoCountOption {
public:
    // Whether the row counts of the batch's result sets are left out: NOCOUNT was on before
    // it, or the batch turns it on.
    bool ForBatch(const std::string& batch) {
        const std::vector<std::string> words = Words(batch);
        if (!words.empty() && (words[0] == "CREATE" || words[0] == "ALTER")) return on_;
        const bool before = on_;
        bool turnedOn = false;
        for (std::size_t i = 0; i + 2 < words.size(); ++i)
            if (words[i] == "SET" && words[i + 1] == "NOCOUNT") {
                on_ = words[i + 2] == "ON";
                turnedOn = turnedOn || on_;
            }
        return before || turnedOn;
    }

private:
    bool on_ = false;
};

// Writes a batch's result as isql does; with NOCOUNT on, the count line that follows each
// result set is left out (IsqlText always writes it last for a result set).
bool WriteResult(const sqlserver::BatchResult& result, bool noCount) {
    for (const sqlserver::ResultItem& item : result.items) {
        sqlserver::BatchResult one;
        one.items.push_back(item);
        std::string out, err;
        sqlserver::IsqlText(one, out, err);
        if (noCount && item.kind == sqlserver::ResultItem::Kind::ResultSet) {
            const std::size_t lastLine = out.rfind('\n', out.size() - 2);
            out.erase(lastLine == std::string::npos ? 0 : lastLine + 1);
        }
        std::cout << out << std::flush;
        std::cerr << err << std::flush;
    }
    return !result.Failed();
}

std::optional<std::string> ReadScriptFile(const std::string& file) {
    std::error_code error;
    if (fs::is_directory(file, error)) {
        std::cerr << "isql: cannot read " << file << ": it is a folder, not a script file\n";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "isql: cannot read " << file << ": " << std::strerror(errno) << "\n";
        return std::nullopt;
    }
    std::string script;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        script.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    if (in.bad()) {
        std::cerr << "isql: cannot read " << file << ": read error\n";
        return std::nullopt;
    }
    return script;
}

// A line typed at the terminal with the echo off, asked for by the prompt. The echo goes off
// before the prompt shows, and without discarding what was typed already: an answer typed as
// soon as the prompt appears must neither show nor be lost.
std::string ReadSecretLine(const char* prompt) {
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::cout << prompt << std::flush;
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cout << "\n";
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int Init(const Options& options) {
    std::string password;
    if (options.initPassword) {
        password = *options.initPassword;
    } else {
        password = ReadSecretLine("Password for sa: ");
    }
    if (password.empty()) {
        std::cerr << "isql: the password of sa must not be empty\n";
        return 2;
    }
    if (password.size() < MinimumPasswordLength) {
        std::cerr << "isql: the password of sa must have at least " << MinimumPasswordLength
                  << " characters\n";
        return 2;
    }
    sqlserver::Server::Create(options.dataFolder, password);
    std::cout << "isql: created a server in " << options.dataFolder
              << " with the database master and the login sa\n";
    return 0;
}

// Batches typed at a terminal: numbered prompts, GO runs what was typed.
int Interactive(sqlserver::Session& session) {
    NoCountOption noCount;
    bool failed = false;
    std::string batch;
    int lineNumber = 1;
    for (;;) {
        std::cout << lineNumber << "> " << std::flush;
        std::string line;
        if (!std::getline(std::cin, line)) {
            std::cout << "\n";
            break;
        }
        std::string word;
        for (char c : line)
            if (!std::isspace(static_cast<unsigned char>(c)))
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word == "EXIT" || word == "QUIT") break;
        if (word == "RESET") {
            batch.clear();
            lineNumber = 1;
            continue;
        }
        if (word == "GO") {
            if (!batch.empty())
                failed = !WriteResult(session.Execute(batch), noCount.ForBatch(batch)) || failed;
            batch.clear();
            lineNumber = 1;
            continue;
        }
        batch += line;
        batch += '\n';
        ++lineNumber;
    }
    return failed ? 1 : 0;
}

int Run(const Options& options) {
    if (options.init) return Init(options);
    std::optional<std::string> script;
    const bool interactive = !options.query && options.inputFile.empty() && isatty(STDIN_FILENO);
    if (options.query) {
        script = *options.query;
    } else if (!options.inputFile.empty()) {
        script = ReadScriptFile(options.inputFile);
        if (!script) return 1;
    }
    auto server = sqlserver::Server::Open(options.dataFolder);
    auto session = server->Login(options.login, options.password, options.database);
    if (interactive) return Interactive(*session);
    if (!script)
        script.emplace(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    const std::vector<std::string> batches =
        options.query ? std::vector<std::string>{*script} : sqlserver::SplitBatches(*script);
    NoCountOption noCount;
    bool failed = false;
    for (const std::string& batch : batches)
        failed = !WriteResult(session->Execute(batch), noCount.ForBatch(batch)) || failed;
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "isql: " << e.what << "\n" << Usage << "(isql --help lists every option)\n";
        return 2;
    }
    if (options.help) {
        std::cout << Usage << Help;
        return 0;
    }
    try {
        return Run(options);
    } catch (const sqlserver::SqlError& e) {
        WriteError(e.Error());
    } catch (const std::exception& e) {
        std::cerr << "isql: " << e.what() << "\n";
    }
    return 1;
}
