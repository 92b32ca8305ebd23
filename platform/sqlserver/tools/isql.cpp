// isql: runs T-SQL scripts against a server's data folder.
//
//   isql -S DATAFOLDER -U login -P password [-d database] [-i file | -Q "batch"]
//   isql -S DATAFOLDER --init --password P
//
// A script (a file, or standard input when neither -i nor -Q is given) is UTF-8 text whose
// batches are separated by GO lines; -Q runs its text as one batch. Result sets, row counts and
// messages go to standard output, errors to standard error. The exit status is 1 when any batch
// failed, when the login failed or when the server could not be opened.

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqlserver/server.h"

namespace {

struct Options {
    std::string dataFolder, login, password, database, inputFile;
    std::optional<std::string> query;
    bool init = false;
    std::optional<std::string> initPassword;
};

constexpr const char* Usage =
    "usage: isql -S DATAFOLDER -U login -P password [-d database] [-i file | -Q \"batch\"]\n"
    "       isql -S DATAFOLDER --init --password P\n";

std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--init") {
            options.init = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (arg == "-S")
            options.dataFolder = value;
        else if (arg == "-U")
            options.login = value;
        else if (arg == "-P")
            options.password = value;
        else if (arg == "-d")
            options.database = value;
        else if (arg == "-i")
            options.inputFile = value;
        else if (arg == "-Q")
            options.query = value;
        else if (arg == "--password")
            options.initPassword = value;
        else
            return std::nullopt;
    }
    if (options.dataFolder.empty()) return std::nullopt;
    if (options.init) {
        if (!options.initPassword || !options.login.empty() || options.query ||
            !options.inputFile.empty())
            return std::nullopt;
    } else if (options.login.empty() || options.initPassword ||
               (options.query && !options.inputFile.empty())) {
        return std::nullopt;
    }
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

std::optional<std::vector<std::string>> ReadBatches(const Options& options) {
    if (options.query) return std::vector<std::string>{*options.query};
    std::string script;
    if (options.inputFile.empty()) {
        script.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(options.inputFile, std::ios::binary);
        if (!in) {
            std::cerr << "isql: cannot read " << options.inputFile << "\n";
            return std::nullopt;
        }
        script.assign(std::istreambuf_iterator<char>(in), {});
    }
    return sqlserver::SplitBatches(script);
}

int Run(const Options& options) {
    if (options.init) {
        sqlserver::Server::Create(options.dataFolder, *options.initPassword);
        return 0;
    }
    auto batches = ReadBatches(options);
    if (!batches) return 1;
    auto server = sqlserver::Server::Open(options.dataFolder);
    auto session = server->Login(options.login, options.password, options.database);
    bool failed = false;
    for (const std::string& batch : *batches) {
        const sqlserver::BatchResult result = session->Execute(batch);
        std::string out, err;
        sqlserver::IsqlText(result, out, err);
        std::cout << out << std::flush;
        std::cerr << err << std::flush;
        failed = failed || result.Failed();
    }
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseArguments(argc, argv);
    if (!options) {
        std::cerr << Usage;
        return 2;
    }
    try {
        return Run(*options);
    } catch (const sqlserver::SqlError& e) {
        WriteError(e.Error());
    } catch (const std::exception& e) {
        std::cerr << "isql: " << e.what() << "\n";
    }
    return 1;
}
