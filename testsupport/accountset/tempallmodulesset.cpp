/*
 * Extends the asset and payroll set with the funds, cashier and fiscal-indicator modules and gives
 * every fixture a copy of the result. The first fixture makes Template build the extended set in a
 * temporary folder, which stays for the rest of the process. Each fixture then copies those files
 * and opens its own server on them, so changes do not reach the template.
 */
#include "testsupport/accountset/tempallmodulesset.h"

#include <stdlib.h>

#include <stdexcept>

#include "setkeeper/accountsets/cmsetcreation.h"
#include "setkeeper/accountsets/zbsetcreation.h"
#include "setkeeper/accountsets/zjsetcreation.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

void Created(const setkeeper::ModuleCreationResult& result, const char* module) {
    // Throwing here stops the template's construction, so no fixture gets a set that lacks a
    // module.
    if (!result.ok)
        throw std::runtime_error(std::string("the fixture's ") + module + ": " + result.message);
}

class Template {
public:
    static const fs::path& Folder() {
        static Template instance;
        return instance.folder_;
    }

private:
    Template() {
        std::string pattern = (fs::temp_directory_path() / "tavo-allmodules-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        folder_ = fs::path(pattern) / "sql";
        {
            // The block destroys the source set and its server once the files are copied, before a
            // server opens on the copy.
            TempAssetPayrollSet assetsAndPayroll;
            CopyFiles(assetsAndPayroll.DataFolder(), folder_);
        }
        auto server = sqlserver::Server::Open(folder_);
        auto session = server->Login("sa", TempAccountSet::SaPassword, TempAccountSet::Database);
        Created(setkeeper::CreateFundsSet(*session, {"20260101"}, TAVO_ACCOUNTSET_PRESETS),
                "funds");
        Created(
            setkeeper::CreateCashierSet(*session, {TempAccountSet::Database, 2026, 1, "20260115"}),
            "cashier");
        setkeeper::NewFiscalIndicatorSet fiscal;
        fiscal.setNumber = "0001";
        fiscal.startDate = "20260101";
        Created(setkeeper::CreateFiscalIndicatorSet(*session, fiscal, TAVO_ACCOUNTSET_MODULE_FILES),
                "fiscal indicators");
    }
    ~Template() {
        // The data lies in the sql subfolder, so the parent is removed to take the mkdtemp folder
        // too; the error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(folder_.parent_path(), ignored);
    }

    fs::path folder_;
};

}  // namespace

TempAllModulesSet::TempAllModulesSet() : dataFolder_(fs::path(folder_.Path()) / "sql") {
    CopyFiles(Template::Folder(), dataFolder_);
    server_ = sqlserver::Server::Open(dataFolder_);
}

TempAllModulesSet::~TempAllModulesSet() = default;

std::unique_ptr<sqlserver::Session> TempAllModulesSet::Session(const std::string& database) {
    return server_->Login("sa", TempAccountSet::SaPassword, database);
}

}  // namespace testsupport
