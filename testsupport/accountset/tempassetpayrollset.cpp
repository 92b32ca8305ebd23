/*
 * Adds fixed assets and payroll to a copy of the general-ledger set and gives every fixture its
 * own copy of the outcome. Template does the slow creation on first use, working through an sa
 * session on a server that closes when its constructor ends. Fixtures later copy the files it left
 * and open servers of their own on them.
 */
#include "testsupport/accountset/tempassetpayrollset.h"

#include <stdlib.h>

#include <stdexcept>

#include "setkeeper/accountsets/fasetcreation.h"
#include "setkeeper/accountsets/paysetcreation.h"

namespace fs = std::filesystem;

namespace testsupport {

void CopyFiles(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    // Subfolders are skipped, and a file already in the target makes copy_file throw, so the
    // target should hold none of the same names.
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
}

namespace {

// The account set every fixture copies: a copy of TempAccountSet's with the modules added,
// made on first use and removed with the program.
class Template {
public:
    static const fs::path& Folder() {
        // A local static is destroyed at normal program exit, which is when the temporary folder
        // is removed.
        static Template instance;
        return instance.folder_;
    }

private:
    Template() {
        std::string pattern = (fs::temp_directory_path() / "tavo-modules-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        folder_ = fs::path(pattern) / "sql";
        {
            // Leaving the block destroys the ledger set, which also resets bde's local folder,
            // before the server below opens on the copied files.
            TempAccountSet generalLedger;
            CopyFiles(generalLedger.DataFolder(), folder_);
        }
        auto server = sqlserver::Server::Open(folder_);
        auto session = server->Login("sa", TempAccountSet::SaPassword, TempAccountSet::Database);
        setkeeper::NewFixedAssetSet assets;
        assets.startDate = TempAssetPayrollSet::StartDate;
        setkeeper::ModuleCreationResult result = setkeeper::CreateFixedAssetSet(*session, assets);
        if (!result.ok) throw std::runtime_error("the fixture's fixed assets: " + result.message);
        setkeeper::NewPayrollSet payroll;
        payroll.setNumber = "0001";
        payroll.startDate = TempAssetPayrollSet::StartDate;
        payroll.today = TempAssetPayrollSet::StartDate;
        // Payroll goes into the same database through the same session, after the fixed assets
        // have succeeded.
        result = setkeeper::CreatePayrollSet(*session, payroll);
        if (!result.ok) throw std::runtime_error("the fixture's payroll: " + result.message);
    }
    ~Template() {
        std::error_code ignored;
        fs::remove_all(folder_.parent_path(), ignored);
    }

    fs::path folder_;
};

}  // namespace

TempAssetPayrollSet::TempAssetPayrollSet() : dataFolder_(fs::path(folder_.Path()) / "sql") {
    CopyFiles(Template::Folder(), dataFolder_);
    // Opened only after the copy, since the server works on the files in dataFolder_.
    server_ = sqlserver::Server::Open(dataFolder_);
}

TempAssetPayrollSet::~TempAssetPayrollSet() = default;

std::unique_ptr<sqlserver::Session> TempAssetPayrollSet::Session(const std::string& database) {
    return server_->Login("sa", TempAccountSet::SaPassword, database);
}

}  // namespace testsupport
