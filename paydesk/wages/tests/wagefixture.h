#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acctserver/rmgzserver5.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/data/clientdataset.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace paydesk::wages::testing {

// The payroll server module in this process as the client's connection, logged in to the
// fixture's account set as its administrator.
class PayrollConnection : public data::TCustomRemoteServer {
public:
    PayrollConnection();
    data::IAppServer& GetAppServer() override { return module_; }

private:
    acctserver::TRMGZServer5 module_;
};

// An account set with payroll, the payroll connection and the wage routines' channel over it.
class WageSetTest : public testsupport::TempAssetPayrollSetTest {
protected:
    WageSetTest();

    // Opens the payroll connection; a test that changes the tables' columns does so first, as
    // the server module reads the catalogue when it connects.
    void Connect();

    // The rows of a category's pay run of 2001 over the editor's provider, ordered by employee.
    std::unique_ptr<data::TClientDataSet> OpenRun(const std::string& lbdm, int run);

    std::unique_ptr<PayrollConnection> connection_;
    std::unique_ptr<TProviderPayrollDatabase> db_;
};

}  // namespace paydesk::wages::testing
