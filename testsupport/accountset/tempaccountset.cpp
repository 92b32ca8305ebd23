/*
 * Builds a general-ledger account set once, keeps it in a cache folder and gives every fixture its
 * own copy. Template finds the finished set on disk or creates it under a scratch name and renames
 * it into place. A fixture copies those files, opens a server on the copy and points bde's
 * process-wide local folder there until it is destroyed. The test helpers run batches on a session
 * and cut the isql text down to rows or one value.
 */
#include "testsupport/accountset/tempaccountset.h"

#include <stdlib.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "platform/base/datetime.h"
#include "platform/bde/session.h"
#include "setkeeper/accountsets/accountsetcreation.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// Pads with zeros to 16 digits, so 255 gives 00000000000000ff, and never yields a dot, which the
// cache names rely on.
std::string Hex(std::size_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%016zx", value);
    return text;
}

// What the template is made of besides the scripts compiled into the program: the preset
// files, by name, size and time.
std::string PresetStamp() {
    std::string stamp;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(PresetFolder(), ec))
        stamp += entry.path().filename().string() + ":" + std::to_string(entry.file_size(ec)) +
                 ":" + std::to_string(entry.last_write_time(ec).time_since_epoch().count()) + ";";
    return stamp;
}

// The account set every fixture copies. CTest runs each test in a process of its own, so the
// set is made once per build of the test program and of the preset files, and kept in the build
// folder under a name of the program and that build (so nothing outlives the build outside it);
// the first process to finish it puts it in place, and it replaces what an older build of the
// same program left there.
class Template {
public:
    static const fs::path& Folder() {
        // Initialised on the first call, so Make runs once per process; if it throws, the next
        // call tries again.
        static const fs::path folder = Make();
        return folder;
    }

private:
    static void Create(const fs::path& folder) {
        auto server = sqlserver::Server::Create(folder, TempAccountSet::SaPassword);
        setkeeper::CreationResult result = setkeeper::CreateAccountSet(
            *server, SampleAccountSet("0001", "测试账套", "测试单位"), SampleCreationOptions());
        if (!result.ok) throw std::runtime_error("the fixture's account set: " + result.message);
    }

    static fs::path Make() {
        std::error_code ec;
        fs::path program = fs::read_symlink("/proc/self/exe", ec);
        // Relinking the program or changing a preset file changes this text and with it the folder
        // name, so the set is made afresh.
        std::string build =
            std::to_string(fs::file_size(program, ec)) + ":" +
            std::to_string(fs::last_write_time(program, ec).time_since_epoch().count()) + ";" +
            PresetStamp();
        fs::path root = TAVO_ACCOUNTSET_CACHE;
        fs::create_directories(root, ec);
        // The path goes into the prefix and the build into the rest, so the sweep below finds this
        // program's older sets and passes over other programs' sets.
        std::string prefix =
            "tavo-accountset-" + Hex(std::hash<std::string>{}(program.string())) + "-";
        fs::path kept = root / (prefix + Hex(std::hash<std::string>{}(build)));
        // A folder gets this name only by the rename below, after creation succeeded, so one that
        // is there holds a finished set.
        if (fs::exists(kept / "sql")) return kept / "sql";

        // The scratch folder lies beside its final place, so the rename needs no copying; the dot
        // marks it as unfinished.
        std::string pattern = (kept.string() + ".XXXXXX");
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        try {
            Create(fs::path(pattern) / "sql");
        } catch (...) {
            fs::remove_all(pattern, ec);
            throw;
        }
        // Renaming onto a folder that already has files fails, so the first finished set stays and
        // a later process drops its own.
        fs::rename(pattern, kept, ec);
        if (ec) {  // another process was first
            fs::remove_all(pattern, ec);
            if (!fs::exists(kept / "sql")) throw std::runtime_error("cannot keep " + kept.string());
            return kept / "sql";
        }
        for (const auto& entry : fs::directory_iterator(root, ec)) {
            std::string name = entry.path().filename().string();
            // A name with a dot is a scratch folder that another process may still be filling, so
            // it is left alone.
            if (name.rfind(prefix, 0) == 0 && name.find('.') == std::string::npos &&
                entry.path() != kept)
                fs::remove_all(entry.path(), ec);
        }
        return kept / "sql";
    }
};

}  // namespace

std::string PresetFolder() {
    return TAVO_ACCOUNTSET_PRESETS;
}

setkeeper::NewAccountSet SampleAccountSet(const std::string& number, const std::string& name,
                                          const std::string& unitName) {
    setkeeper::NewAccountSet set;
    set.number = number;
    set.name = name;
    set.unitCode = number;
    set.unitName = unitName;
    set.supervisor = "张会计";
    set.yearStart = base::EncodeDate(2001, 1, 1);
    set.firstYear = 2001;
    set.adminPassword = TempAccountSet::AdminPassword;
    return set;
}

setkeeper::CreationOptions SampleCreationOptions() {
    setkeeper::CreationOptions options;
    options.password = TempAccountSet::SaPassword;
    options.presetFolder = PresetFolder();
    return options;
}

std::vector<std::string> Rows(sqlserver::Session& session, std::string_view query) {
    std::istringstream text(sqlserver::IsqlText(session.Execute(query)));
    std::vector<std::string> rows;
    std::string line;
    bool header = true;
    while (std::getline(text, line)) {
        // A count line ends a result set, so the line after it is the next header and is dropped:
        // the lines a, 1, 2, (2 rows affected), b, 3 yield 1, 2 and 3.
        if (line.rfind("(", 0) == 0 && line.find(" rows affected)") != std::string::npos) {
            header = true;
        } else if (header) {
            header = false;
        } else {
            rows.push_back(line);
        }
    }
    return rows;
}

TempAccountSet::TempAccountSet() : dataFolder_(fs::path(folder_.Path()) / "sql") {
    fs::create_directories(dataFolder_);
    for (const auto& entry : fs::directory_iterator(Template::Folder()))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dataFolder_ / entry.path().filename());
    server_ = sqlserver::Server::Open(dataFolder_);
    bde::TSession::SetLocalDataFolder(dataFolder_);
}

TempAccountSet::~TempAccountSet() {
    // This runs before the members are destroyed, so bde lets go of the folder while the server
    // and files still exist.
    bde::TSession::SetLocalDataFolder({});
}

std::unique_ptr<sqlserver::Session> TempAccountSet::Session(const std::string& database) {
    return server_->Login("sa", SaPassword, database);
}

std::string TempAccountSetTest::Ok(std::string_view batch) {
    sqlserver::BatchResult result = session_->Execute(batch);
    std::string text = sqlserver::IsqlText(result);
    // The failure is not fatal: it is recorded with the batch and its output, and the test goes
    // on.
    EXPECT_FALSE(result.Failed()) << batch << "\n" << text;
    return text;
}

std::string TempAccountSetTest::Run(std::string_view batch) {
    return sqlserver::IsqlText(session_->Execute(batch));
}

// Takes the first result set that has rows, drops its header line and cuts at the first tab or
// line end, so a row of 12 and 5 gives 12. Without rows it records a failure and returns an empty
// text.
std::string TempAccountSetTest::Scalar(std::string_view query) {
    sqlserver::BatchResult result = session_->Execute(query);
    for (const auto& item : result.items) {
        if (item.kind != sqlserver::ResultItem::Kind::ResultSet || item.resultSet.rows.empty())
            continue;
        std::string text = sqlserver::IsqlText(sqlserver::BatchResult{{item}});
        std::string row = text.substr(text.find('\n') + 1);
        return row.substr(0, row.find_first_of("\t\n"));
    }
    ADD_FAILURE() << "no rows: " << query << "\n" << sqlserver::IsqlText(result);
    return "";
}

}  // namespace testsupport
