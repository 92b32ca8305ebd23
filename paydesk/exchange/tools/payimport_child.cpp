// An import of one payroll table file in a process of its own that runs the payroll server
// module itself, for the test that ends it half way (kill -9) and then looks at the company's
// rows.
//
//   payimport_child <data folder> <file>
//
// It says "ready" on standard error when the file has been checked and the change begins, and
// "done" when the change is committed.

#include <cstdio>
#include <string>

#include "acctserver/rmgzserver5.h"
#include "acctserver/serversettings.h"
#include "paydesk/exchange/payrollexchange.h"
#include "platform/bde/session.h"
#include "testsupport/accountset/tempaccountset.h"

namespace {

class InProcess : public data::TCustomRemoteServer {
public:
    data::IAppServer& GetAppServer() override { return module_; }
    acctserver::TRMGZServer5 module_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: payimport_child <data folder> <file>\n");
        return 2;
    }
    bde::TSession::SetLocalDataFolder(argv[1]);
    acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
    InProcess connection;
    if (!connection.module_.NewLogin(testsupport::TempAccountSet::Database) ||
        !connection.module_.CheckOperator("系统管理员", testsupport::TempAccountSet::AdminPassword))
        return 3;
    paydesk::wages::TProviderPayrollDatabase db(connection, "ProviderStaticGart", "ProviderDynamicGart");
    paydesk::exchange::TPayExchangeSession session{&db, &connection, " ", "测试账套", "001", "2001",
                                                   "1", "2-2", "01", {}};
    try {
        const auto file = paydesk::exchange::CheckPayTableFile(session, argv[2]);
        std::fprintf(stderr, "ready\n");
        std::fflush(stderr);
        paydesk::exchange::ImportPayTableFile(session, file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 4;
    }
    std::fprintf(stderr, "done\n");
    return 0;
}
