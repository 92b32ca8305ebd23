// What the client says when its server is not there, was stopped or restarted, or has no
// database settings yet: the user's words, never the link layer's, and a login that recovers
// by itself once the server is back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acctserver/serversettings.h"
#include "assetdesk/session/session.h"
#include "assetdeskfixture.h"
#include "common/formserverselect.h"
#include "common/session/linkfailure.h"
#include "platform/base/datetime.h"
#include "platform/multitier/socket.h"
#include "platform/multitier/socketconnection.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::HasSubstr;

class LinkFailures : public AssetDeskFixture {
public:
    LinkFailures() : AssetDeskFixture(ServerLink::Certificate) {
        // Trust questions are answered yes; every other box with its default.
        dialogs_.AnswerWith([](const vcl::TDialogMessage& message) {
            return message.Kind == vcl::mtConfirmation ? vcl::mrYes : message.DefaultResult;
        });
    }
    std::string Place() const { return "127.0.0.1:" + std::to_string(Port()); }
    // No text of the link layer reached a box.
    void ExpectNoLinkLayerText() const {
        for (const std::string& text : Texts()) {
            EXPECT_THAT(text, ::testing::Not(HasSubstr("Connection lost"))) << text;
            EXPECT_THAT(text, ::testing::Not(HasSubstr("Request refused"))) << text;
            EXPECT_THAT(text, ::testing::Not(HasSubstr("Cannot connect"))) << text;
        }
    }
};

// The location dialog's test goes over the link the settings choose: a server on the
// certificate link (the default) answers it at once.
TEST_F(LinkFailures, TheLocationTestUsesTheConfiguredLink) {
    ScriptLogin([&](TFormLogin& login) {
        dialogs_.OnModal("FormServerSelect", [&](vcl::TCustomForm& form) {
            auto& select = dynamic_cast<common::TFormServerSelect&>(form);
            select.EditAddress->SetText(Place());
            select.ButtonConnect->Click();
            select.SetModalResult(vcl::mrCancel);
        });
        testsupport::Press(login.SpeedButtonSetup);
        login.SetModalResult(vcl::mrCancel);
    });
    EXPECT_FALSE(app_->Start());
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts().back(), "已经正常连接。");
}

TEST_F(LinkFailures, AServerStoppedOrRestartedUnderTheLoginDialog) {
    struct Case {
        const char* what;
        bool restart;
        bool loggedIn;
        std::string told;  // the last message, "" for none after the trust question
    };
    const Case cases[] = {
        {"stopped", false, false, common::ServerUnreachableText(Place())},
        {"restarted", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Restart();  // running again after the case before
        ResetSession();
        dialogs_.ClearMessages();
        ScriptLogin([&](TFormLogin& login) {
            ASSERT_EQ(login.ComboBoxZTHMC->ItemIndex(), 0);
            if (c.restart)
                server_.Restart();
            else
                server_.Stop();
            login.ComboBoxCZY->SetText(Admin.Name);
            login.MaskEditPassword->SetText(Admin.Password);
            login.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010320"));
            testsupport::Press(login.BitBtnOK);
            if (login.ModalResult() != vcl::mrOk) login.SetModalResult(vcl::mrCancel);
        });
        app_ = std::make_unique<TAssetDeskApp>();
        EXPECT_EQ(app_->Start(), c.loggedIn);
        if (!c.told.empty()) {
            ASSERT_FALSE(Texts().empty());
            EXPECT_EQ(Texts().back(), c.told);
        }
        if (c.loggedIn) {
            EXPECT_EQ(Session().GOperator.Name, Admin.Name);
            for (const std::string& text : Texts()) EXPECT_THAT(text, ::testing::Not(HasSubstr("密码错误")));
        }
        ExpectNoLinkLayerText();
    }
}

TEST_F(LinkFailures, AnUnconfiguredServerIsNamedAsSuch) {
    acctserver::SetServerSettings({});
    ScriptLogin([](TFormLogin& login) { login.SetModalResult(vcl::mrCancel); });
    EXPECT_FALSE(app_->Start());
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts().back(), common::ServerNotConfiguredText);
}

// Once logged in, a request over a link that broke is told in the user's words.
TEST_F(LinkFailures, ALinkBrokenAfterTheLoginIsToldInChinese) {
    const struct {
        const char* what;
        std::function<std::exception_ptr()> failure;
        std::string told;
    } cases[] = {
        {"socket broke",
         [] { return std::make_exception_ptr(multitier::ESocketError("Connection lost while receiving")); },
         common::LinkLostText},
        {"server restarted",
         [] {
             return std::make_exception_ptr(multitier::ERemoteError(
                 "Request refused before login: FA_Query", "ELoginRequired", 0));
         },
         common::LinkLostText},
        {"server silent",
         [] {
             return std::make_exception_ptr(
                 multitier::ESocketTimeout("No whole message within the time allowed"));
         },
         common::ServerSilentText("127.0.0.1:9")},
        {"nobody listens",
         [] {
             return std::make_exception_ptr(
                 multitier::ESocketError("Cannot connect to 127.0.0.1:9: Connection refused"));
         },
         common::ServerUnreachableText("127.0.0.1:9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            std::rethrow_exception(c.failure());
        } catch (const std::exception& e) {
            EXPECT_TRUE(common::IsLinkFailure(e));
            EXPECT_EQ(common::FailureText(e, "127.0.0.1:9"), c.told);
        }
    }
    const base::EDatabaseError other("Table not found");
    EXPECT_FALSE(common::IsLinkFailure(other));
    EXPECT_EQ(common::FailureText(other, "x"), "Table not found");
}

}  // namespace
}  // namespace assetdesk::testing
