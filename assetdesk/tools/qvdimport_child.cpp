// An import of one table file in a process of its own, for the tests that end it half way
// (kill -9) and then look at the company's rows.
//
//   qvdimport_child <data folder> <port | -> <file>
//
// With a port it is a client of the application server on 127.0.0.1; with "-" it runs the
// server's module itself, so that ending it ends the server in the middle of the change. It
// says "ready" on standard error when the file has been checked and the change begins, and
// "done" when the change is committed.

#include <cstdio>
#include <memory>
#include <string>

#include "acctserver/faquery.h"
#include "acctserver/loginguard.h"
#include "acctserver/serversettings.h"
#include "assetdesk/exchange/transfer/qvdtransfer.h"
#include "platform/bde/session.h"
#include "platform/multitier/socketconnection.h"

namespace {

constexpr const char* SaPassword = "sa-secret";
constexpr const char* AdminPassword = "admin-secret";

class InProcess : public data::TCustomRemoteServer {
public:
    data::IAppServer& GetAppServer() override { return module_; }
    acctserver::TFAQuery module_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qvdimport_child <data folder> <port | -> <file>\n");
        return 2;
    }
    bde::TSession::SetLocalDataFolder(argv[1]);
    acctserver::SetServerSettings({".", "sa", SaPassword});
    acctserver::OperatorLoginGuard().SetSettings({});
    std::unique_ptr<data::TCustomRemoteServer> connection;
    const std::string port = argv[2];
    try {
        if (port == "-") {
            auto local = std::make_unique<InProcess>();
            local->module_.SetPeerAddress("127.0.0.1");
            if (!local->module_.NewLogin("zw0001") ||
                !local->module_.CheckOperator("系统管理员", AdminPassword))
                return 3;
            connection = std::move(local);
        } else {
            auto remote = std::make_unique<multitier::TSocketConnection>();
            remote->SetAddress("127.0.0.1");
            remote->SetPort(static_cast<std::uint16_t>(std::stoi(port)));
            remote->SetServerName("Corvex.FAQuery");
            remote->Open();
            if (!remote->AppServer().CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean() ||
                !remote->AppServer()
                     .CallMethod("CheckOperator", {"系统管理员", AdminPassword})
                     .AsBoolean())
                return 3;
            connection = std::move(remote);
        }
        assetdesk::exchange::TTransferSession session;
        session.Connection = connection.get();
        session.CompanyCode = " ";
        const auto file = assetdesk::exchange::CheckQvdTableFile(session, argv[3]);
        std::fprintf(stderr, "ready\n");
        std::fflush(stderr);
        assetdesk::exchange::ReplaceCompanyRows(session, file.Tables.front());
        std::fprintf(stderr, "done\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
