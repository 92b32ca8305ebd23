// The unattended login of the command line: its switches, the password from standard input,
// and a failure that stops it before any later step.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "paydesk/session/paysession.h"
#include "paydesk/session/sysini.h"
#include "paydesk/shell/formlogin.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/datetime.h"
#include "platform/base/registry.h"

namespace paydesk::testing {
namespace {

TEST(LoginSwitches, ValuesRunToTheNextDashAndAPasswordSwitchIsNoticed) {
    struct Case {
        std::vector<std::string> arguments;
        const char* number;
        const char* name;
        const char* user;
        const char* date;
        bool password;
    };
    // The second case also shows that a lower-case -i counts as -I. In the third, the ten digits
    // after -D are cut to the eight of 20010320, -S and -E leave the four text fields empty, and
    // -P is noticed through the flag while its value is not returned in any checked field.
    const Case cases[] = {
        {{"-I0001", "-N测试账套", "-U系统管理员", "-D20010320"},
         "0001",
         "测试账套",
         "系统管理员",
         "20010320",
         false},
        // Joined without separators: a value holding "-" is cut there.
        {{"-Nab-c", "-i7"}, "7", "ab", "", "", false},
        {{"-D2001032099", "-S", "-E", "-Psecret"}, "", "", "", "20010320", true},
        {{}, "", "", "", "", false},
    };
    for (const Case& c : cases) {
        const TLoginSwitches s = ParseLoginSwitches(c.arguments);
        EXPECT_EQ(s.Number, c.number);
        EXPECT_EQ(s.Name, c.name);
        EXPECT_EQ(s.Operator, c.user);
        EXPECT_EQ(s.Date, c.date);
        EXPECT_EQ(s.PasswordGiven, c.password);
    }
}

class CommandLineLogin : public PayDeskFixture {
protected:
    // The base fixture is built before this body runs, so server_ already has its port, and the
    // address is in the registry before a test calls Start.
    CommandLineLogin() {
        base::TRegistry registry;
        registry.SetRootKey(base::HKEY_CURRENT_USER);
        registry.OpenKey("\\SOFTWARE\\TAVO\\LOGIN", true);
        registry.WriteString("SrvHost", "127.0.0.1:" + std::to_string(server_.Port()));
    }
    std::vector<std::string> Switches(const std::string& user, const std::string& day) {
        return {"-I0001", "-N测试账套", "-U" + user, "-D" + day};
    }
};

TEST_F(CommandLineLogin, ThePasswordComesFromStandardInputAndTheCategoryIs01) {
    int asked = 0;
    SetPasswordReader([&asked] {
        ++asked;
        return std::string(Admin.Password);
    });
    // The stored option names another category, so the 01 and 普通工资类别 expected below cannot have
    // been taken from it.
    WriteSysIniString("OPTIONS", "GblGZLB", "临时工资");
    ASSERT_TRUE(app_->Start(Switches(Admin.Name, "20010322"))) << ::testing::PrintToString(Texts());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Session().gvZTMC, "测试账套");
    EXPECT_EQ(Session().gvYWRQ, "20010322");
    EXPECT_EQ(Session().gvLBDM, "01");
    EXPECT_EQ(Session().gvLBMC, "普通工资类别");
    EXPECT_TRUE(dialogs_.Messages().empty()) << ::testing::PrintToString(Texts());
}

// Any failure ends the unattended login before a later step: the dialog is offered instead,
// and giving it up ends the program with no session.
TEST_F(CommandLineLogin, AFailureStopsItAndOffersTheDialog) {
    struct Case {
        const char* what;
        std::vector<std::string> extra;
        const char* password;
        const char* day;
        const char* message;
    };
    const Case cases[] = {
        {"wrong password", {}, "guess", "20010322", "密码错误,请重新输入密码!"},
        {"password on the command line",
         {"-P" + std::string(Admin.Password)},
         Admin.Password,
         "20010322",
         "口令不能写在命令行上(-P)，请从标准输入提供口令。"},
        {"day before the open run",
         {},
         Admin.Password,
         "20010215",
         "业务日期必须在20010301至20011231之间，请重新确认业务日期。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string password = c.password;
        int asked = 0;
        SetPasswordReader([password, &asked] {
            ++asked;
            return password;
        });
        bool dialogShown = false;
        ScriptLogin([&dialogShown](TFormLogin& login) {
            dialogShown = true;
            login.BitBtnCancel->Click();
        });
        dialogs_.ClearMessages();
        // Session and application are made anew for each case, so the empty names checked at the
        // end cannot be hidden or caused by the case before.
        ResetSession();
        app_ = std::make_unique<TPayDeskApp>();
        std::vector<std::string> arguments = Switches(Admin.Name, c.day);
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        EXPECT_FALSE(app_->Start(arguments));
        EXPECT_TRUE(dialogShown);
        ASSERT_FALSE(dialogs_.Messages().empty());
        EXPECT_EQ(dialogs_.Messages().front().Text, c.message);
        // The case with -P is refused without asking for the password; the other two ask once,
        // even the one that fails on its date.
        EXPECT_EQ(asked, c.extra.empty() ? 1 : 0);
        EXPECT_EQ(Session().gvZTMC, "");
        EXPECT_EQ(Session().gvCZY.Name, "");
    }
}

}  // namespace
}  // namespace paydesk::testing
