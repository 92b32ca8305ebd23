/*
 * Checks that a listener built from the server's stored settings secures its link and limits its
 * load as they say. Each test writes its settings before it builds a listener, since
 * ConfigureListener applies them at that point. For the link tests a real client then connects
 * over loopback, logs in and reads a table, so one result covers handshake, login and query. The
 * last two tests open no port and only compare configured numbers.
 */
#include "acctserver/listenersetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "acctserver/faquery.h"
#include "acctserver/loginguard.h"
#include "acctserver/registration.h"
#include "platform/multitier/tlscontext.h"
#include "serverfixture.h"

namespace acctserver::testing {
namespace {

using multitier::TTlsContext;
using ::testing::HasSubstr;

class LinkSecurityTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        RegisterServerModules(registry_);
    }

    // A listener set up from the settings, on a free port.
    std::unique_ptr<multitier::TSocketServer> Listener() {
        auto listener = std::make_unique<multitier::TSocketServer>(registry_);
        ConfigureListener(*listener);
        // This has to follow ConfigureListener to override the configured port; with 0 the system
        // picks one, which Port() tells after Open.
        listener->SetPort(0);
        return listener;
    }

    // Whether an operator logs in over the link and reads the account set.
    bool LogsIn(multitier::TSocketServer& listener, std::shared_ptr<const TTlsContext> tls) {
        multitier::TSocketConnection connection;
        connection.SetAddress("127.0.0.1");
        connection.SetPort(listener.Port());
        connection.SetServerName(FAQueryProgId);
        connection.SetTls(std::move(tls));
        // Accepts whatever certificate it is asked about and keeps the fingerprint, so shown_
        // counts how often the client had to ask.
        connection.OnConfirmCertificate = [this](const std::string&, const std::string& print) {
            shown_.push_back(print);
            return true;
        };
        auto& server = connection.AppServer();
        // The order matters: the account set is chosen, then the operator checked, then the query
        // sent, and the first false answer stops the chain. A failed handshake throws instead of
        // returning false.
        return server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean() &&
               server.CallMethod("CheckOperator", {Zhang.Name, Zhang.Password}).AsBoolean() &&
               AnswerRows(server.AS_DataRequest("ProviderSelect",
                                                data::Variant("select lbdm from FA_LB"))) ==
                   std::vector<std::string>{"01", "02"};
    }

    multitier::TRemoteDataModuleRegistry registry_;
    std::vector<std::string> shown_;
};

TEST_F(LinkSecurityTest, TheRandomKeyChoicesRunTheLinkWithTheCertificateMadeOnTheFirstRun) {
    std::uint16_t port = 0;  // one server address, which the client trusts once
    for (const char* safeMode : {"", "0", "1", "x"}) {
        SCOPED_TRACE(safeMode);
        WriteServerSetting(SettingSafeMode, safeMode);
        auto listener = Listener();
        // The first round passes 0; later rounds reuse the port it was given. Each listener is
        // destroyed at the end of its round, which frees the port for the next.
        listener->SetPort(port);
        listener->Open();
        port = listener->Port();
        EXPECT_TRUE(LogsIn(*listener, TTlsContext::Client()));
    }
    // One certificate, made once, readable by the server's user alone.
    struct stat info {};
    ASSERT_EQ(stat(ServerCertificateFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Four logins, yet one fingerprint: a new certificate or a changed address would have made the
    // client ask again.
    EXPECT_EQ(shown_, std::vector<std::string>{
                          multitier::CertificateFileFingerprint(ServerCertificateFile())});

    // Read permission for group and others is enough for a refusal, which comes while the listener
    // is configured, before it opens.
    chmod(ServerCertificateFile().c_str(), 0644);
    try {
        Listener();
        ADD_FAILURE() << "a certificate others may read was used";
    } catch (const multitier::ESocketError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("chmod 600 " + ServerCertificateFile()));
    }
}

TEST_F(LinkSecurityTest, TheFixedKeyIsTheLinksKeyAndNoKeyListensOnLoopbackOnly) {
    // The leading 2 selects the mode and the rest of the text is the key.
    WriteServerSetting(SettingSafeMode, "2一把固定的钥匙");
    auto listener = Listener();
    listener->Open();
    EXPECT_TRUE(LogsIn(*listener, TTlsContext::PresharedKey(false, "一把固定的钥匙")));
    EXPECT_THROW(LogsIn(*listener, TTlsContext::PresharedKey(false, "another")),
                 multitier::ESocketError);
    listener->Close();

    WriteServerSetting(SettingSafeMode, "2");
    // Mode 2 with nothing after it has no key, so configuring already fails.
    EXPECT_THROW(Listener(), multitier::ESocketError);

    WriteServerSetting(SettingSafeMode, "3");
    listener = Listener();
    listener->Open();
    EXPECT_TRUE(LogsIn(*listener, nullptr));
    listener->Close();
    WriteServerSetting(SettingListenAddress, "0.0.0.0");
    listener = Listener();
    // Here configuring succeeds and only opening on a non-loopback address is refused.
    EXPECT_THROW(listener->Open(), multitier::ESocketError);
}

// The caps on connections come from the settings, each with its default when unset.
TEST_F(LinkSecurityTest, TheCapsOnConnectionsComeFromTheSettings) {
    auto defaults = Listener();
    EXPECT_EQ(defaults->MaxConnections(), 256);
    EXPECT_EQ(defaults->MaxConnectionsPerPeer(), 128);
    EXPECT_EQ(defaults->MaxAwaitingLogin(), 128);
    WriteServerSetting(SettingMaxConnections, "1000");
    WriteServerSetting(SettingMaxConnectionsPerPeer, "500");
    WriteServerSetting(SettingMaxAwaitingLogin, "300");
    auto raised = Listener();
    EXPECT_EQ(raised->MaxConnections(), 1000);
    EXPECT_EQ(raised->MaxConnectionsPerPeer(), 500);
    EXPECT_EQ(raised->MaxAwaitingLogin(), 300);
}

// The password checks at once are sized by the memory given them unless their number is set.
TEST_F(LinkSecurityTest, TheLoginChecksAtOnceComeFromTheirMemoryUnlessSetThemselves) {
    EXPECT_EQ(ConfiguredLoginGuardSettings().Slots, LoginCheckSlotsWithin(256));
    WriteServerSetting(SettingLoginCheckMemory, "64");
    // One hash works in 64 MiB, so 64 MiB holds one check.
    EXPECT_EQ(ConfiguredLoginGuardSettings().Slots, 1);
    WriteServerSetting(SettingLoginCheckSlots, "3");
    // The memory setting is still 64, so 3 shows that the explicit number wins.
    EXPECT_EQ(ConfiguredLoginGuardSettings().Slots, 3);
}

}  // namespace
}  // namespace acctserver::testing
