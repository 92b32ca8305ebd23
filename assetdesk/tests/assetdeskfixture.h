#pragma once

#include <chrono>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/shell/assetdeskapp.h"
#include "assetdesk/shell/formlogin.h"
#include "platform/multitier/remotedatamodule.h"
#include "platform/multitier/socketserver.h"
#include "testsupport/accountset/tempassetpayrollset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace assetdesk::testing {

// An operator of the fixture's account set.
struct Operator {
    const char* Name;
    const char* Password;
};
inline const Operator Admin{"系统管理员", testsupport::TempAccountSet::AdminPassword};
// Holds the card and report rights and the operation log, not operator management.
inline const Operator Clerk{"李会计", "clerk-secret"};

// How the fixture's server secures its link: plain, with a certificate made in the test's
// folder, or with the pre-shared key FixtureLinkKey.
enum class ServerLink { Plain, Certificate, FixedKey };
inline constexpr const char* FixtureLinkKey = "固定密钥-fixture-2110";

// The account set zw0001 with fixed assets and payroll (TempAssetPayrollSet) served by the
// application server on a free loopback port, with the business day 2001-03-15, a few
// parameters of FA_ZTCS set (see the source), the operator Clerk, only a few fixed-asset
// rights for the two operators, and RAved.ini
// pointing at the server. A plain server's RAved.ini asks for a plain link too; with the
// others the client keeps its own default until a test sets it.
class AssetDeskServer {
public:
    explicit AssetDeskServer(ServerLink link = ServerLink::Plain);
    ~AssetDeskServer();

    // Runs a batch in the account set as sa; raises when it reports an error.
    void Sql(const std::string& batch);
    // The same through the server's own engine: its sessions take a definition the batch
    // changes at their next statement, where a change made through another engine on the
    // folder reaches them only after a moment.
    void ServerSql(const std::string& batch);
    // The first value of the first row of a query, blanks around it removed.
    std::string Scalar(const std::string& query);
    // The rows of a query as isql shows them (values separated by tabs).
    std::vector<std::string> Rows(const std::string& query);
    std::uint16_t Port() const { return port_; }
    // Ends the server: its clients' connections break.
    void Stop() { listener_->Close(); }
    // Ends the server (when it runs) and starts it again on the same port, as an operator
    // restarting it.
    void Restart();
    // Serves again on the same port, closing connections not logged in after `timeout`.
    void SetLoginTimeout(std::chrono::milliseconds timeout);
    // The connections the server holds.
    int ConnectionCount() const { return listener_->ConnectionCount(); }

private:
    void OpenListener(std::uint16_t port);

    ServerLink link_;
    std::uint16_t port_ = 0;
    testsupport::TempAssetPayrollSet set_;
    multitier::TRemoteDataModuleRegistry registry_;
    std::unique_ptr<multitier::TSocketServer> listener_;
};

// The statements that give an operator one right by its name: the set's own function row,
// or a new one where the set has none of the name; and every right of the catalogue.
std::string FunctionRightGrant(int user, const std::string& name);
std::string EveryFunctionRight(int user);

// Answers the next login dialog in `dialogs` as AssetDeskFixture::ScriptLogin does (the
// benches' logins too).
void ScriptLogin(testsupport::ScriptedDialogs& dialogs, const Operator& who,
                 const std::string& day = "20010320");

// The server above and a client whose session starts empty in every test.
class AssetDeskFixture : public ::testing::Test {
public:
    explicit AssetDeskFixture(ServerLink link = ServerLink::Plain);
    ~AssetDeskFixture() override;

    void Sql(const std::string& batch) { server_.Sql(batch); }
    void ServerSql(const std::string& batch) { server_.ServerSql(batch); }
    std::string Scalar(const std::string& query) { return server_.Scalar(query); }
    std::vector<std::string> Rows(const std::string& query) { return server_.Rows(query); }

    // Answers the next login dialog: the first listed account set, the operator, password and
    // business day (yyyymmdd) typed, then OK; the dialog closes when its OK succeeds and is
    // cancelled when it does not.
    void ScriptLogin(const Operator& who, const std::string& day = "20010320");
    // The same with a check of the open dialog before OK and no cancel afterwards.
    void ScriptLogin(std::function<void(TFormLogin&)> action);
    // A fresh session and program, the operator logged in and the main window shown; the
    // messages of the start are forgotten.
    TMainForm& Login(const Operator& who);

    std::uint16_t Port() const { return server_.Port(); }
    // The texts of the message boxes shown so far, in order.
    std::vector<std::string> Texts() const;

protected:
    AssetDeskServer server_;
    testsupport::ScriptedDialogs dialogs_;
    std::unique_ptr<TAssetDeskApp> app_;
};

}  // namespace assetdesk::testing
