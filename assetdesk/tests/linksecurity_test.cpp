/*
 * Runs the client's login against a test server over the certificate, fixed-key and plain links,
 * and checks what the user is asked or told, whether the session is filled and what stays stored.
 * The fixture's constructor argument chooses the server's link, while the client takes its own
 * from the system options, so a test can make the two disagree. Each test prepares settings and
 * scripts the dialogs first, then Start() plays the script, and the recorded messages and
 * Session() are read afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "acctserver/listenersetup.h"
#include "common/session/linksecurity.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "assetdeskfixture.h"
#include "platform/multitier/tlscontext.h"
#include "platform/multitier/trustedservers.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::HasSubstr;

// Copies the matching messages in the order shown, so a result stays valid after ClearMessages().
std::vector<testsupport::ShownMessage> Confirmations(const testsupport::ScriptedDialogs& dialogs) {
    std::vector<testsupport::ShownMessage> asked;
    for (const auto& message : dialogs.Messages())
        if (message.Kind == vcl::mtConfirmation) asked.push_back(message);
    return asked;
}

// A login that is expected to fail: the dialog is cancelled, whatever it shows.
void ScriptGivenUpLogin(AssetDeskFixture& fixture) {
    // The script captures nothing, because it runs later, inside Start(), when this function has
    // returned.
    fixture.ScriptLogin([](TFormLogin& login) {
        login.ComboBoxCZY->SetText(Admin.Name);
        login.MaskEditPassword->SetText(Admin.Password);
        testsupport::Press(login.BitBtnOK);
        // Checked before the next line, which overwrites the result that OK left.
        EXPECT_NE(login.ModalResult(), vcl::mrOk);
        login.SetModalResult(vcl::mrCancel);
    });
}

class CertificateLink : public AssetDeskFixture {
public:
    CertificateLink() : AssetDeskFixture(ServerLink::Certificate) {}
    std::string Place() const { return "127.0.0.1:" + std::to_string(Port()); }
    // Read from the server's own certificate file, so the expected value does not come from the
    // client under test.
    std::string ServerFingerprint() const {
        return multitier::CertificateFileFingerprint(acctserver::ServerCertificateFile());
    }
    void StartAgain() {
        // Ended explicitly, since the assignment below would otherwise build the new program
        // before destroying the old one.
        app_.reset();
        ResetSession();
        // Leaves only the second run's questions to be counted; the trusted fingerprints are not
        // touched here.
        dialogs_.ClearMessages();
        app_ = std::make_unique<TAssetDeskApp>();
    }
};

// Nothing in RAved.ini names the link: the client's default is the certificate link.
TEST_F(CertificateLink, FirstLoginConfirmsTheFingerprintAndTheNextTrustsItSilently) {
    ASSERT_EQ(common::ConfiguredLinkSecurity(SysOptions()), common::lsCertificate);
    dialogs_.Answer(vcl::mrYes);
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    EXPECT_EQ(Session().GOperator.Name, Admin.Name);
    const auto asked = Confirmations(dialogs_);
    ASSERT_EQ(asked.size(), 1u) << "the session's connection trusts what the login trusted";
    EXPECT_THAT(asked[0].Text, HasSubstr("中间层(" + Place() + ")"));
    EXPECT_THAT(asked[0].Text, HasSubstr(ServerFingerprint()));
    EXPECT_EQ(multitier::TrustedFingerprint(Place()), ServerFingerprint());

    StartAgain();
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    EXPECT_TRUE(Confirmations(dialogs_).empty());
    EXPECT_EQ(Session().GOperator.Name, Admin.Name);
}

TEST_F(CertificateLink, ACertificateNotConfirmedIsNotTrusted) {
    dialogs_.Answer(vcl::mrNo);
    ScriptGivenUpLogin(*this);
    EXPECT_FALSE(app_->Start());
    // The script also presses OK, yet the count stays at one: after a No the question is not put
    // again in this run.
    EXPECT_EQ(Confirmations(dialogs_).size(), 1u);
    EXPECT_EQ(multitier::TrustedFingerprint(Place()), "");
    EXPECT_EQ(Session().GOperator.Name, "");
}

TEST_F(CertificateLink, AChangedCertificateIsRefusedNamingTheServer) {
    const std::string before =
        "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:"
        "CC:DD:EE:FF";
    // Stored before the login, so the server's place is already known, but with a fingerprint
    // other than its real one.
    multitier::TrustFingerprint(Place(), before);
    ScriptGivenUpLogin(*this);
    EXPECT_FALSE(app_->Start());
    // A mismatch is refused outright; the user gets no question that a Yes could wave through.
    EXPECT_TRUE(Confirmations(dialogs_).empty());
    ASSERT_FALSE(dialogs_.Messages().empty());
    EXPECT_EQ(dialogs_.Messages().front().Text,
              "中间层(" + Place() +
                  ")的证书与以前信任的证书不同，已拒绝连接。可能有人冒充中间层，"
                  "请与中间层的管理员联系。");
    // The refused certificate must not replace the stored fingerprint.
    EXPECT_EQ(multitier::TrustedFingerprint(Place()), before);
    EXPECT_EQ(Session().GOperator.Name, "");
}

class FixedKeyLink : public AssetDeskFixture {
public:
    FixedKeyLink() : AssetDeskFixture(ServerLink::FixedKey) {}
};

TEST_F(FixedKeyLink, TheSameKeyLogsInAndTheKeyIsNotKeptInClear) {
    // Must come before Start(), so the login finds the same key as the server's.
    common::SetLinkSecurity(SysOptions(), common::lsFixedKey, FixtureLinkKey);
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    EXPECT_EQ(Session().GOperator.Name, Admin.Name);
    EXPECT_TRUE(Confirmations(dialogs_).empty());
    std::ostringstream ini;
    ini << std::ifstream(SysIniFile()).rdbuf();
    // Also proves that the file was really read; an empty text would pass the next check by
    // itself.
    EXPECT_THAT(ini.str(), HasSubstr("LinkSecurity=FixedKey"));
    EXPECT_THAT(ini.str(), ::testing::Not(HasSubstr(FixtureLinkKey)));
}

TEST_F(FixedKeyLink, AnotherKeyOrAKeyThatCannotBeOpenedIsRefused) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::string message;
    };
    const std::string place = "127.0.0.1:" + std::to_string(Port());
    // A differing key is told like a server that cannot be reached, while an unusable stored key
    // is told as a fault of the settings.
    const Case cases[] = {
        {"another key", [] { common::SetLinkSecurity(SysOptions(), common::lsFixedKey, "another key"); },
         "无法连接到服务器 " + place +
             "，请确认中间层服务程序已启动。中间层不在这里时，请点击右上角按钮设置中间层位置。"},
        {"a key in clear",
         [] {
             // Writes a complete fixed-key setup first, so that only the form of the stored key is
             // wrong after the next line: the right key, but as plain text.
             common::SetLinkSecurity(SysOptions(), common::lsFixedKey, FixtureLinkKey);
             WriteSysIniString("OPTIONS", "LinkKey", FixtureLinkKey);
         },
         "RAved.ini 中没有可用的连接密钥，请重新设置与中间层相同的固定密钥。"},
        {"no key", [] { WriteSysIniString("OPTIONS", "LinkSecurity", "FixedKey"); },
         "RAved.ini 中没有可用的连接密钥，请重新设置与中间层相同的固定密钥。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        // Makes front() below the first message of this case, not of an earlier one.
        dialogs_.ClearMessages();
        ScriptGivenUpLogin(*this);
        app_ = std::make_unique<TAssetDeskApp>();
        EXPECT_FALSE(app_->Start());
        ASSERT_FALSE(dialogs_.Messages().empty());
        EXPECT_EQ(dialogs_.Messages().front().Text, c.message);
        EXPECT_EQ(Session().GOperator.Name, "");
        ResetSession();
    }
}

// The plain fixture's RAved.ini asks for a plain link, as every other test of the client uses.
TEST_F(AssetDeskFixture, APlainLinkReachesAPlainServer) {
    // Without this check the login could succeed over another link and the test would still pass.
    EXPECT_EQ(common::ConfiguredLinkSecurity(SysOptions()), common::lsPlain);
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    EXPECT_EQ(Session().GOperator.Name, Admin.Name);
}

}  // namespace
}  // namespace assetdesk::testing
