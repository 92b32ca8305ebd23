/*
 * Runs a server module and its client in one process for the desk tests. Each client owns its
 * module and logs in while it is constructed; the fixture adds the clerk's row and a host for the
 * administrator. GLParams() and DeskHost() are shared by the process, so the constructor sets both
 * and the destructor empties the host.
 */
#include "deskfixture.h"

#include "acctserver/loginguard.h"
#include "acctserver/serversettings.h"
#include "common/session/glparams.h"
#include "platform/base/passwordhash.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// The server's settings must be set before the first module logs in.
bool PrepareServer() {
    acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
    acctserver::OperatorLoginGuard().SetSettings({});
    return true;
}

}  // namespace

InProcessClient::InProcessClient(const std::string& name, const std::string& password) {
    PrepareServer();
    module_.SetPeerAddress("127.0.0.1");
    // The operator is checked only once the account set is open; a failure of either just leaves
    // LoggedIn() false.
    loggedIn_ = module_.NewLogin(testsupport::TempAccountSet::Database) &&
                module_.CheckOperator(name, password);
}

// module_ is built before the body of InProcessClient runs, so the comma expression prepares the
// server even earlier.
DeskTest::DeskTest()
    : admin_((PrepareServer(), "系统管理员"), testsupport::TempAccountSet::AdminPassword) {
    GLParams() = TGLParams();
    Ok("insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) values (2, " +
       base::QuotedStr(ClerkName) + ", '', " +
       base::QuotedStr(base::HashOperatorPassword(ClerkPassword)) + ", '1', 0, '0', ' ')");
    host_ = HostFor(admin_, 1, "系统管理员", "STATION-A");
    DeskHost() = host_;
}

DeskTest::~DeskTest() {
    DeskHost() = TDeskHost();
}

TDeskHost DeskTest::HostFor(InProcessClient& client, int id, const std::string& name,
                            const std::string& station) {
    TDeskHost host;
    host.Connection = &client;
    host.OperatorID = id;
    host.OperatorName = name;
    host.Station = station;
    host.BusinessDate = "20010315";
    host.CompanyCodeRule = "3-3-2";
    host.UnitName = "测试单位";
    host.HasRight = [](int) { return true; };
    return host;
}

}  // namespace common
