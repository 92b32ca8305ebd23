#include "testsupport/accountset/tempaccountset.h"

#include <stdlib.h>

#include <sstream>
#include <stdexcept>

#include "platform/base/datetime.h"
#include "platform/bde/session.h"
#include "setkeeper/accountsets/accountsetcreation.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// The account set every fixture copies, made on first use and removed with the program.
class Template {
public:
    static const fs::path& Folder() {
        static Template instance;
        return instance.folder_;
    }

private:
    Template() {
        std::string pattern = (fs::temp_directory_path() / "tavo-accountset-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        folder_ = fs::path(pattern) / "sql";
        auto server = sqlserver::Server::Create(folder_, TempAccountSet::SaPassword);
        setkeeper::CreationResult result = setkeeper::CreateAccountSet(
            *server, SampleAccountSet("0001", "测试账套", "测试单位"), SampleCreationOptions());
        if (!result.ok) throw std::runtime_error("the fixture's account set: " + result.message);
    }
    ~Template() {
        std::error_code ignored;
        fs::remove_all(folder_.parent_path(), ignored);
    }

    fs::path folder_;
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
        fs::copy_file(entry.path(), dataFolder_ / entry.path().filename());
    server_ = sqlserver::Server::Open(dataFolder_);
    bde::TSession::SetLocalDataFolder(dataFolder_);
}

TempAccountSet::~TempAccountSet() {
    bde::TSession::SetLocalDataFolder({});
}

std::unique_ptr<sqlserver::Session> TempAccountSet::Session(const std::string& database) {
    return server_->Login("sa", SaPassword, database);
}

std::string TempAccountSetTest::Ok(std::string_view batch) {
    sqlserver::BatchResult result = session_->Execute(batch);
    std::string text = sqlserver::IsqlText(result);
    EXPECT_FALSE(result.Failed()) << batch << "\n" << text;
    return text;
}

std::string TempAccountSetTest::Run(std::string_view batch) {
    return sqlserver::IsqlText(session_->Execute(batch));
}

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
