/*
 * Brings up the payroll server inside the test process and gives wage tests a channel to it.
 * Building the fixture only sets the local data folder; Connect then logs in and puts the database
 * channel on that connection. OpenRun reads through the same connection, so Connect has to come
 * first.
 */
#include "wagefixture.h"

#include "acctserver/serversettings.h"
#include "platform/bde/session.h"

namespace paydesk::wages::testing {

PayrollConnection::PayrollConnection() {
    acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
    // A failed login is recorded and the constructor goes on, because the fatal ASSERT macros
    // cannot be used in one.
    EXPECT_TRUE(module_.NewLogin(testsupport::TempAccountSet::Database));
    EXPECT_TRUE(module_.CheckOperator("系统管理员", testsupport::TempAccountSet::AdminPassword));
}

WageSetTest::WageSetTest() { bde::TSession::SetLocalDataFolder(modules_.DataFolder()); }

void WageSetTest::Connect() {
    connection_ = std::make_unique<PayrollConnection>();
    db_ = std::make_unique<TProviderPayrollDatabase>(*connection_);
}

std::unique_ptr<data::TClientDataSet> WageSetTest::OpenRun(const std::string& lbdm, int run) {
    auto rows = std::make_unique<data::TClientDataSet>();
    rows->SetRemoteServer(connection_.get());
    rows->SetProviderName("DataSetProviderGZBJ");
    rows->SetCommandText("select * from GZ_GZ where gsdm = '' and lbdm = '" + lbdm +
                         "' and ffnd = '2001' and ffcs = " + std::to_string(run) +
                         " order by gsdm, bmdm, zydm, ffcs");
    rows->Open();
    return rows;
}

}  // namespace paydesk::wages::testing
