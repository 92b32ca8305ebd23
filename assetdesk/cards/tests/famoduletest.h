#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acctserver/faquery.h"
#include "acctserver/serversettings.h"
#include "platform/base/passwordhash.h"
#include "platform/bde/session.h"
#include "platform/bde/sqltext.h"
#include "platform/sqlserver/server.h"
#include "testsupport/accountset/tempassetpayrollset.h"
#include "testsupport/tempfolder.h"

namespace assetdesk::testing {

// The fixed-asset module of the application server in this process over a copy of the account
// set with fixed assets, reached through its providers as the client reaches it over its
// connection. OpenAccountSet makes the copy and adds the operator 司马欧阳明 (password "pass",
// every function right); the test fills the set; LogIn logs the module in as that operator and
// opens the link.
class FaModuleTest : public testsupport::TempFolderTest {
protected:
    struct InProcess : data::TCustomRemoteServer {
        explicit InProcess(data::IAppServer& module) : module(module) {}
        data::IAppServer& GetAppServer() override { return module; }
        data::IAppServer& module;
    };

    void OpenAccountSet() {
        set_ = std::make_unique<testsupport::TempAssetPayrollSet>();
        bde::TSession::SetLocalDataFolder(set_->DataFolder().string());
        acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
        Sql("insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) "
            "values (2, '司马欧阳明', '', " +
            bde::QuotedStr(base::HashOperatorPassword("pass")) + ", '1', 0, '0', ' ')\n"
            // He holds every function, as the administrator does.
            "insert into GL_GnQx (UserID, GnID) select 2, GnID from GL_GnQx where UserID = 1");
    }
    void LogIn() {
        module_ = std::make_unique<acctserver::TFAQuery>();
        ASSERT_TRUE(module_->NewLogin(testsupport::TempAccountSet::Database));
        ASSERT_TRUE(module_->CheckOperator("司马欧阳明", "pass"));
        remote_ = std::make_unique<InProcess>(*module_);
    }
    void TearDown() override {
        remote_.reset();
        module_.reset();
        set_.reset();
    }

    // Runs a batch in the set's database as sa.
    void Sql(const std::string& batch) {
        auto sa = set_->Session();
        sqlserver::BatchResult r = sa->Execute(batch);
        ASSERT_FALSE(r.Failed()) << batch << "\n" << sqlserver::IsqlText(r);
    }

    std::unique_ptr<testsupport::TempAssetPayrollSet> set_;
    std::unique_ptr<acctserver::TFAQuery> module_;
    std::unique_ptr<InProcess> remote_;
};

}  // namespace assetdesk::testing
