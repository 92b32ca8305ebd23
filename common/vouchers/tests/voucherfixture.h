#pragma once

#include <memory>
#include <string>

#include "acctserver/faquery.h"
#include "common/session/datamodulepubvexo.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace common::testing {

// The fixed-asset module of the server in this process, logged in as an operator.
class InProcessServer : public data::TCustomRemoteServer {
public:
    InProcessServer(const std::string& name, const std::string& password);
    data::IAppServer& GetAppServer() override { return module_; }
    acctserver::TFAQuery& Module() { return module_; }

private:
    acctserver::TFAQuery module_;
};

// A fresh account set (12 periods of 2001) with a few accounts, departments and employees of
// its own, reached through the shared data module of an in-process server; the general-ledger
// parameters loaded for the business date 2001-03-15 and the fixed-asset voucher profile of
// operator 1 (系统管理员) with the edit right.
class VoucherTest : public testsupport::TempAccountSetTest {
protected:
    VoucherTest();
    ~VoucherTest() override;

    // A voucher header of the company " " and source FA.
    void StoreHeader(const std::string& period, const std::string& number,
                     const std::string& date, int state = 1, int preparer = 1);
    // A line of a stored voucher.
    void StoreLine(const std::string& period, const std::string& number, int flh,
                   const std::string& summary, const std::string& account, bool debit,
                   double amount);

    testsupport::ScriptedDialogs dialogs_;
    std::unique_ptr<InProcessServer> server_;
    std::unique_ptr<TDataModuleDataPubVexo> pub_;
};

}  // namespace common::testing
