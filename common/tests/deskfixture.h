#pragma once

#include <memory>
#include <string>

#include "acctserver/faquery.h"
#include "common/desk/deskhost.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace common {

// One client's connection: the fixed-asset module of the server in this process, its
// operator logged in, its peer this machine (as the socket server would set it).
class InProcessClient : public data::TCustomRemoteServer {
public:
    InProcessClient(const std::string& name, const std::string& password);
    data::IAppServer& GetAppServer() override { return module_; }
    acctserver::TFAQuery& Module() { return module_; }
    bool LoggedIn() const { return loggedIn_; }

private:
    acctserver::TFAQuery module_;
    bool loggedIn_ = false;
};

// A fresh account set with two operators, 系统管理员 (1) and 张三 (2, ClerkPassword), and the
// desk's host of the first on its own connection; every right granted unless a test says.
class DeskTest : public testsupport::TempAccountSetTest {
protected:
    static constexpr const char* ClerkName = "张三";
    static constexpr const char* ClerkPassword = "clerk-secret";

    DeskTest();
    ~DeskTest() override;

    // A host of an operator on a connection, at a station of its own.
    TDeskHost HostFor(InProcessClient& client, int id, const std::string& name,
                      const std::string& station);

    testsupport::ScriptedDialogs dialogs_;
    InProcessClient admin_;
    TDeskHost host_;
};

}  // namespace common
