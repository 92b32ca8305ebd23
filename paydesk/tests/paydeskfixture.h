#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "paydesk/shell/formlogin.h"
#include "paydesk/shell/paydeskapp.h"
#include "platform/multitier/remotedatamodule.h"
#include "platform/multitier/socketserver.h"
#include "testsupport/accountset/tempassetpayrollset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace paydesk::testing {

struct Operator {
    const char* Name;
    const char* Password;
};
inline const Operator Admin{"系统管理员", testsupport::TempAccountSet::AdminPassword};
// Holds few payroll rights: the wage items to view, the wage data to edit, the operation log.
inline const Operator Clerk{"王出纳", "clerk-secret"};

// The account set zw0001 with payroll (TempAssetPayrollSet) served by the application server
// on a free loopback port over a plain link, with the operator Clerk, a second wage category
// "02" 临时工资, the pay run 2 of category 01 open since the close of 2001-02-28, and GZsys.ini
// pointing at the server.
class PayDeskServer {
public:
    PayDeskServer();
    ~PayDeskServer();

    // Runs a batch in a database as sa; raises when it reports an error.
    void Sql(const std::string& batch, const std::string& database = "zw0001");
    // The same through the server's own engine: its sessions take a definition the batch
    // changes at their next statement, where a change made through another engine on the
    // folder reaches them only after a moment.
    void ServerSql(const std::string& batch);
    // The first value of the first row of a query, blanks around it removed.
    std::string Scalar(const std::string& query, const std::string& database = "zw0001");
    std::vector<std::string> Rows(const std::string& query, const std::string& database = "zw0001");
    std::uint16_t Port() const { return listener_->Port(); }
    testsupport::TempAssetPayrollSet& Set() { return set_; }
    void Stop() { listener_->Close(); }
    // Opens the listener again on its port with the time a connection may take to log an
    // operator in.
    void SetLoginTimeout(std::chrono::milliseconds timeout);
    // The connections the server holds.
    int ConnectionCount() const { return listener_->ConnectionCount(); }

private:
    testsupport::TempAssetPayrollSet set_;
    multitier::TRemoteDataModuleRegistry registry_;
    std::unique_ptr<multitier::TSocketServer> listener_;
};

// The server above and a client whose session starts empty in every test.
class PayDeskFixture : public ::testing::Test {
public:
    PayDeskFixture();
    ~PayDeskFixture() override;

    void Sql(const std::string& batch) { server_.Sql(batch); }
    void ServerSql(const std::string& batch) { server_.ServerSql(batch); }
    std::string Scalar(const std::string& query) { return server_.Scalar(query); }

    // Answers the next login dialog: the first listed set, the operator and password typed,
    // the business day set, OK pressed until the dialog closes or a try changes nothing (then
    // it is cancelled).
    void ScriptLogin(const Operator& who, const std::string& day = "20010320");
    void ScriptLogin(std::function<void(TFormLogin&)> action);
    // A fresh session and program, the operator logged in and the main window shown; the
    // messages of the start are forgotten.
    TMainForm& Login(const Operator& who);
    // The texts of the message boxes shown so far.
    std::vector<std::string> Texts() const;

protected:
    PayDeskServer server_;
    testsupport::ScriptedDialogs dialogs_;
    std::unique_ptr<TPayDeskApp> app_;
};

// Types the operator, password and day into the dialog and presses OK twice at most: the
// first OK checks the operator and offers the categories and open days.
void TypeLogin(TFormLogin& login, const Operator& who, const std::string& day);

}  // namespace paydesk::testing
