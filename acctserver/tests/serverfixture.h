#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "acctserver/database.h"
#include "acctserver/faquery.h"
#include "acctserver/module.h"
#include "acctserver/serversettings.h"
#include "platform/multitier/remotedatamodule.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"
#include "platform/sqlserver/server.h"
#include "testsupport/tempfolder.h"

namespace acctserver::testing {

inline constexpr const char* SaPassword = "sa-secret";

// An operator of the account sets the fixture creates.
struct Operator {
    const char* Name;
    const char* Password;
};
inline constexpr Operator Zhang{"张三", "zs-pass"};
inline constexpr Operator Wang{"Wang", "wang-pass"};

// A database server in a temporary data folder with the system database TavoSys (its registry
// TavoGL listing two account sets) and the account sets zw0001 and zw0002, each with the
// operator table GL_CZY (a work group, the operators Zhang and Wang with hashed passwords) and
// a small table FA_LB whose rows tell the two sets apart. The server's settings point at it.
class ServerFixture : public testsupport::TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a batch in a database as sa; the test fails when the batch reports an error.
    sqlserver::BatchResult Sql(const std::string& database, const std::string& batch);
    // The rows of a select, each row's values as texts joined by "|".
    std::vector<std::string> Rows(const std::string& database, const std::string& select);
    // The first error the engine reports for a batch run in a session of its own.
    std::string EngineError(const std::string& database, const std::string& batch);

    // A module instance connected to an account set with an operator logged in.
    template <class Module = TFAQuery>
    std::unique_ptr<Module> LoggedIn(const std::string& database, Operator who = Zhang) {
        auto module = std::make_unique<Module>();
        EXPECT_TRUE(module->NewLogin(database));
        EXPECT_TRUE(module->CheckOperator(who.Name, who.Password));
        return module;
    }

    std::unique_ptr<sqlserver::Server> server_;
};

// The fixture's server with the server's modules listening on a loopback port; the lines the
// listener logs are kept.
class LoopbackFixture : public ServerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A connection to a module of the listener, opened.
    std::unique_ptr<multitier::TSocketConnection> Connect(const char* progId);

    multitier::TRemoteDataModuleRegistry registry_;
    std::unique_ptr<multitier::TSocketServer> listener_;
    std::mutex logLock_;
    std::vector<std::string> log_;
};

// The text of a batch's first error, "" when it reports none.
std::string FirstError(const sqlserver::BatchResult& result);
// The rows of a packet, as Rows() gives them.
std::vector<std::string> PacketRows(const data::DataPacket& packet);
// A data request's answer read as a packet.
std::vector<std::string> AnswerRows(const data::Variant& answer);

}  // namespace acctserver::testing
