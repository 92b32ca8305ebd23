#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acctserver/faquery.h"
#include "acctserver/rmgzserver5.h"
#include "common/pickers/pickerscope.h"
#include "common/session/datamodulepubvexo.h"
#include "testsupport/accountset/tempassetpayrollset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace common::testing {

// A module of the server in this process as a client's connection, logged in to the fixture's
// account set as its administrator.
template <class Module>
class InProcessServer : public data::TCustomRemoteServer {
public:
    InProcessServer();
    data::IAppServer& GetAppServer() override { return module_; }

private:
    Module module_;
};

// The account set with fixed assets and payroll, a few departments, companies and auxiliary
// items of two companies, the shared data module on the fixed-asset server module and a
// payroll connection; GLParams() hold the set's rules, company ' ', period 2001-03.
class PickerTest : public testsupport::TempAssetPayrollSetTest {
protected:
    PickerTest();
    ~PickerTest() override;

    // The scope of the payroll client: its server module, wage category 01.
    TPickerScope PayrollScope();
    std::vector<std::string> Texts() const;

    std::unique_ptr<InProcessServer<acctserver::TFAQuery>> server_;
    std::unique_ptr<TDataModuleDataPubVexo> pub_;
    std::unique_ptr<InProcessServer<acctserver::TRMGZServer5>> payroll_;
    // The payroll client's two shared data sets, both on its module's ProviderStaticPUB.
    data::TClientDataSet payrollPub_;
    data::TClientDataSet payrollTree_;
    TPickerScope scope_;
    testsupport::ScriptedDialogs dialogs_;
};

}  // namespace common::testing
