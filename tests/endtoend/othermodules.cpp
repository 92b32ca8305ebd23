// The modules of the suite's other clients: setkeeper makes one set with every module through
// its wizards, acctserver serves it, and a client of the wire of the test's own (those clients
// are not part of this suite) logs in to each module and asks one of its providers, and the
// budget module one analysis formula; every answer is held against the tables read with isql.

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "acctserver/bgmidserver.h"
#include "acctserver/faquery.h"
#include "acctserver/rmcmdata.h"
#include "acctserver/rmgzserver5.h"
#include "acctserver/serverwldw.h"
#include "acctserver/serverzj.h"
#include "acctserver/sqlserverpub.h"
#include "acctserver/zbserver.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/data/packet.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/tlscontext.h"
#include "tests/endtoend/scenario.h"

namespace endtoend {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* Admin = "系统管理员";

class EveryModule : public BothCycles {
protected:
    // A link to a module of the server, the administrator logged in to set 0001 with
    // `password`.
    std::unique_ptr<multitier::TSocketConnection> Client(const char* progId,
                                                         const std::string& password,
                                                         bool expectLogin = true) {
        auto connection = std::make_unique<multitier::TSocketConnection>();
        connection->SetAddress("127.0.0.1");
        connection->SetPort(static_cast<std::uint16_t>(std::stoi(programs_.Port())));
        connection->SetServerName(progId);
        connection->SetTls(multitier::TTlsContext::Client());
        connection->OnConfirmCertificate = [](const std::string&, const std::string&) {
            return true;
        };
        // The trust in the server's certificate goes to a registry of the test's own, and only
        // for the opening: the programs' settings are the user's.
        ::setenv(base::paths::RegistryFileVariable, (programs_.Folder() + "/registry.ini").c_str(), 1);
        connection->Open();
        ::unsetenv(base::paths::RegistryFileVariable);
        auto& server = connection->AppServer();
        EXPECT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean()) << progId << "\n" << server_->Err();
        EXPECT_EQ(server.CallMethod("CheckOperator", {Admin, password}).AsBoolean(), expectLogin)
            << progId << "\n" << server_->Err();
        return connection;
    }

    // The rows of a data request's answer, the values of a row separated by tabs as isql
    // prints them.
    static std::vector<std::string> Answer(const data::Variant& answer) {
        std::vector<std::string> rows;
        for (const auto& row : data::VariantToPacket(answer).Rows) {
            std::string line;
            for (std::size_t i = 0; i < row.Values.size(); ++i)
                line += (i ? "\t" : "") + base::Trimmed(row.Values[i].AsString());
            rows.push_back(line);
        }
        return rows;
    }
};

// One provider of each module and the tables of its own that the set's creation made, asked
// by name; the ledger's own accounts and the correspondent units' registry row by their rows.
struct ModuleCase {
    const char* progId;
    const char* provider;
    const char* query;
};
const ModuleCase ModuleCases[] = {
    {acctserver::SqlServerPubProgId, "DataSetProviderSelect",
     "select rtrim(kmdm), rtrim(kmmc) from GL_Kmxx order by kmdm"},
    {acctserver::RMCMDataProgId, "DataSetProviderPubStatic",
     "select name from sysobjects where xtype = 'U' and name like 'CM%' order by name"},
    {acctserver::ServerZJProgId, "ProviderPub",
     "select name from sysobjects where xtype = 'U' and name like 'ZJ%' order by name"},
    {acctserver::ZBServerProgId, "DataSetProviderPubStatic",
     "select name from sysobjects where xtype = 'U' and name like 'ZB%' order by name"},
    {acctserver::ServerWldwProgId, "DataSetProviderwldw",
     "select rtrim(zth), rtrim(ztmc) from TavoSys..TavoGL order by zth"},
    {acctserver::FAQueryProgId, "ProviderSelect",
     "select name from sysobjects where xtype = 'U' and name like 'FA%' order by name"},
    {acctserver::RMGZServer5ProgId, "ProviderStaticGart",
     "select name from sysobjects where xtype = 'U' and name like 'GZ%' order by name"},
};

TEST_F(EveryModule, ASetWithEveryModuleIsServedToEachModulesClient) {
    std::string wizards;
    for (const testsupport::ModuleWizard& w : testsupport::ModuleWizards)
        wizards += testsupport::ModuleWizardSteps(w);
    MakeBooks(wizards);
    ASSERT_FALSE(HasFatalFailure());
    for (const ModuleCase& c : ModuleCases) {
        SCOPED_TRACE(c.progId);
        EXPECT_FALSE(Rows("zw0001", c.query).empty()) << "the creation made the module's tables";
    }

    ServeTheBooks();
    ASSERT_FALSE(HasFatalFailure());

    for (const ModuleCase& c : ModuleCases) {
        SCOPED_TRACE(c.progId);
        auto client = Client(c.progId, AdminPassword);
        EXPECT_EQ(Answer(client->AppServer().AS_DataRequest(c.provider, c.query)),
                  Rows("zw0001", c.query));
        auto stranger = Client(c.progId, "wrong", false);
        EXPECT_ANY_THROW(stranger->AppServer().AS_DataRequest(c.provider, c.query))
            << "no operator, no answer";
    }

    // The budget module's three preset factors and one more over the new set's year: no
    // account has moved yet, so the presets come to nothing and the cash account's debit adds
    // nothing to the constant.
    const std::string year = Scalar("zw0001", "select substring(rq, 1, 4) from FA_rq");
    Sa("zw0001",
       "insert into BG_YSXX (Gsdm, Ysxc, Ysbh, Ysmc, Ysly, Formula) "
       "values ('_', 4, 4, '因素', '1', 'KM(''JF'',''101'')*2+12.5')");
    auto budget = Client(acctserver::BGMIDServerProgId, AdminPassword);
    const std::string request = "GSDM=_\r\nFXLX=YS\r\nFXFS=DUIB\r\nDBND=0\r\nFXND1=" + year +
                                "\r\nDATA=0\r\nQJLX=M\r\nFXQJ1=1\r\nFAH=1";
    EXPECT_EQ(budget->AppServer().CallMethod("CWFX", {request}).AsString(), "1=0;\r\n2=0;\r\n3=0;\r\n4=12.5;");
    EXPECT_THAT(Rows("zw0001", "select rtrim(Ysmc), rtrim(Formula) from BG_YSXX where Ysbh = 4"),
                ::testing::ElementsAre("因素\tKM('JF','101')*2+12.5"))
        << "the analysis leaves its factors as they were";
    EXPECT_THAT(server_->Err(), Not(HasSubstr("script:")));
}

}  // namespace
}  // namespace endtoend
