// acctserver as an operator starts it: a program on the offscreen display (nobody to answer a
// window), its settings in the registry store and its databases in a data folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "acctserver/bgmidserver.h"
#include "acctserver/faquery.h"
#include "acctserver/listenersetup.h"
#include "acctserver/serversettings.h"
#include "platform/base/paths.h"
#include "platform/data/packet.h"
#include "platform/multitier/socket.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/tlscontext.h"
#include "serverfixture.h"
#include "testsupport/childprocess.h"

namespace acctserver::testing {
namespace {

using ::testing::HasSubstr;

// The programs the tests start inherit this from the environment of the test process, so TearDown
// has to put the caller's value back.
constexpr const char* DataFolderVariable = "TAVO_SQL_DATA";

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ServerProgramTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        if (const char* value = std::getenv(DataFolderVariable)) savedDataFolder_ = value;
        SetDataFolder(TempPath() + "/sqldata");
    }
    // Restoring tells two states apart: a variable that was set, even to an empty text, is set
    // again, and one that did not exist is removed.
    void TearDown() override {
        if (savedDataFolder_)
            setenv(DataFolderVariable, savedDataFolder_->c_str(), 1);
        else
            unsetenv(DataFolderVariable);
        ServerFixture::TearDown();
    }

    static void SetDataFolder(const std::string& folder) {
        setenv(DataFolderVariable, folder.c_str(), 1);
    }
    // A fresh registry store, as on a first start.
    static void ForgetSettings() { std::filesystem::remove(base::paths::RegistryFile()); }
    // Writes settings the server can start with. The cases past a first start build on these and
    // then change the one point they test, so the message they get belongs to that point.
    static void Configure(std::uint16_t port, const std::string& password = SaPassword) {
        WriteServerSetting(SettingLornLogined, "1");
        WriteServerSetting(SettingServerName, ".");
        WriteServerSetting(SettingUserName, "sa");
        WriteServerSetting(SettingPassword, password);
        WriteServerSetting(SettingPort, std::to_string(port));
    }
    // Port 0 lets the system pick an unused port. The listening socket is a temporary that ends
    // with the return statement, so nothing here still holds the port when the caller gets its
    // number.
    static std::uint16_t FreePort() {
        return multitier::TSocket::Listen("127.0.0.1", 0).LocalPort();
    }

    // The list is taken by value, so putting the program path in front leaves the caller's list
    // alone. The call returns with the program's exit status, so a server meant to keep running
    // needs ChildProcess instead.
    testsupport::ProgramOutcome Server(std::vector<std::string> args = {}) {
        args.insert(args.begin(), ACCTSERVER_PROGRAM);
        return testsupport::RunProgram(args, TempPath());
    }

private:
    std::optional<std::string> savedDataFolder_;
};

// Each case starts from an empty registry store and a good data folder, lets arrange set up its
// problem, and runs the program to its end. The exit status, the message and the error file are
// then checked.
TEST_F(ServerProgramTest, WithoutAnyoneToAnswerAProblemEndsTheServerWithItsMessage) {
    // Held open for the case of a port in use.
    multitier::TSocket taken = multitier::TSocket::Listen("127.0.0.1", 0);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> args;
        std::vector<std::string> told;
    };
    // Texts with a port or TempPath() are built here, once, while the arrange functions run later
    // in the loop. Those that capture by reference rely on the taken socket outliving the loop.
    const Case cases[] = {
        {"first start", [] {}, {}, {"请首先对中间层服务程序进行配置。", "ServerName", "UserName"}},
        {"first start without a window",
         [] {},
         {"--no-window"},
         {"请首先对中间层服务程序进行配置。"}},
        {"port in use",
         [&] { Configure(taken.LocalPort()); },
         {},
         {"端口 " + std::to_string(taken.LocalPort()), "已被另一个程序占用"}},
        {"no data folder",
         [&] {
             Configure(FreePort());
             SetDataFolder(TempPath() + "/nowhere");
         },
         {},
         {"数据文件夹“" + TempPath() + "/nowhere”不存在", "isql -S"}},
        {"no server in the data folder",
         [&] {
             Configure(FreePort());
             std::filesystem::create_directory(TempPath() + "/empty");
             SetDataFolder(TempPath() + "/empty");
         },
         {},
         {"中没有数据库服务器"}},
        {"data file not readable",
         [&] {
             Configure(FreePort());
             // Makes master.db a directory: the name is found, yet it cannot be read as a file.
             // Taking away read permission would not stop a test run as root.
             std::filesystem::create_directories(TempPath() + "/broken/master.db");
             SetDataFolder(TempPath() + "/broken");
         },
         {},
         {"/broken/master.db”不能读取"}},
        {"login refused", [&] { Configure(FreePort(), "guess"); }, {}, {"“sa”登录失败"}},
        {"plain link on a network address",
         [&] {
             Configure(FreePort());
             WriteServerSetting(SettingSafeMode, "3");
             WriteServerSetting(SettingListenAddress, "0.0.0.0");
         },
         {},
         {"0.0.0.0", "“无密钥”时连接不加密", "127.0.0.1"}},
        {"fixed key missing",
         [&] {
             Configure(FreePort());
             WriteServerSetting(SettingSafeMode, "2");
         },
         {},
         {"“固定密钥”，但没有设置密钥"}},
        {"bad port",
         [] {
             Configure(FreePort());
             // Replaces the good port just written. A parser that stopped at the first wrong
             // character would read 21, a valid port, so this case needs the whole text checked.
             WriteServerSetting(SettingPort, "21x0");
         },
         {},
         {"端口“21x0”不是 1 到 65535 之间的整数。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetSettings();
        SetDataFolder(TempPath() + "/sqldata");
        c.arrange();
        // Removed so that the check at the end of the loop sees text from this run. A file that
        // does not exist is no error here.
        std::filesystem::remove(base::paths::ErrorFile());
        const testsupport::ProgramOutcome run = Server(c.args);
        EXPECT_EQ(run.status, 1) << run.err;
        for (const std::string& text : c.told) EXPECT_THAT(run.err, HasSubstr(text));
        // The C++ runtime prints these words when an exception escapes from the program; the
        // message must come from the server's own handling instead.
        EXPECT_THAT(run.err, ::testing::Not(HasSubstr("terminate called")));
        EXPECT_FALSE(ReadAll(base::paths::ErrorFile()).empty()) << "the error file has it too";
    }
}

TEST_F(ServerProgramTest, AConfiguredServerServesAClientOverTheEncryptedLink) {
    const std::uint16_t port = FreePort();
    Configure(port);
    WriteServerSetting(SettingSafeMode, "1");
    // Unlike Server(), this leaves the program running while the test goes on.
    testsupport::ChildProcess server({ACCTSERVER_PROGRAM}, TempPath());
    // Connecting before the server listens would fail, so the test waits for the line that names
    // its address and port.
    ASSERT_TRUE(server.WaitForError("listening on 127.0.0.1:" + std::to_string(port),
                                    std::chrono::seconds(20)))
        << server.Err();

    multitier::TSocketConnection plain;
    plain.SetAddress("127.0.0.1");
    plain.SetPort(port);
    plain.SetServerName(FAQueryProgId);
    EXPECT_THROW(plain.Open(), multitier::ESocketError) << "the server speaks TLS only";

    multitier::TSocketConnection connection;
    connection.SetAddress("127.0.0.1");
    connection.SetPort(port);
    connection.SetServerName(FAQueryProgId);
    connection.SetTls(multitier::TTlsContext::Client());
    std::vector<std::string> shown;
    connection.OnConfirmCertificate = [&shown](const std::string&, const std::string& print) {
        // Records each fingerprint it is asked about and accepts it; the one-element list compared
        // below proves that the question came exactly once.
        shown.push_back(print);
        return true;
    };
    connection.Open();
    // The certificate the server made on its first run, shown once for the operator to trust.
    EXPECT_EQ(shown, std::vector<std::string>{
                         multitier::CertificateFileFingerprint(ServerCertificateFile())});
    auto& modules = connection.AppServer();
    ASSERT_TRUE(modules.CallMethod("NewLogin", {"", "TavoSys", "", ""}).AsBoolean());
    std::vector<data::Variant> none;
    EXPECT_EQ(data::VariantToPacket(modules.CallMethod("GetAccountSets", none)).Rows.size(), 2u);
    connection.Close();

    // The program serves the analysis module without the report library, which this system
    // never has; its methods wait for an operator's login as every module's do.
    multitier::TSocketConnection analysis;
    analysis.SetAddress("127.0.0.1");
    analysis.SetPort(port);
    analysis.SetServerName(BGMIDServerProgId);
    analysis.SetTls(multitier::TTlsContext::Client());
    // Accepts without looking, as the fingerprint was compared on the first connection.
    analysis.OnConfirmCertificate = [](const std::string&, const std::string&) { return true; };
    analysis.Open();
    auto& budget = analysis.AppServer();
    ASSERT_TRUE(budget.CallMethod("NewLogin", {"", "TavoSys", "", ""}).AsBoolean());
    std::vector<data::Variant> request{data::Variant(std::string("FXLX=YS"))};
    // The login has just succeeded, so a missing login is not the cause; the failure on the server
    // reaches the client as ERemoteError.
    EXPECT_THROW(budget.CallMethod("CWFX", request), multitier::ERemoteError);
    analysis.Close();
    EXPECT_EQ(server.Terminate(), 0) << "SIGTERM ends the server cleanly";
}

TEST_F(ServerProgramTest, HelpAndOptionsItDoesNotKnow) {
    const testsupport::ProgramOutcome help = Server({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--no-window", "/REGSERVER", "/UNREGSERVER", "/AUTOMATION", "/EMBEDDING", "--help"})
        EXPECT_THAT(help.out, HasSubstr(option));
    // Status 2 marks a bad command line, where status 1 marks a server that could not start. The
    // complaint goes to the error output and standard output stays empty.
    const testsupport::ProgramOutcome unknown = Server({"--port", "3000"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, HasSubstr("unknown option '--port'"));
    EXPECT_EQ(unknown.out, "");
}

}  // namespace
}  // namespace acctserver::testing
