/*
 * Runs the password dialog against a temporary server and looks at the three places a change
 * reaches: LoginValues, the server's sa login and the registry. The form is modal, so the typing
 * is queued with OnModal and carried out inside ShowModal. Change does this for the cases that
 * press the OK button, while the keyboard test builds its own form because it needs the modal
 * result.
 */
#include "setkeeper/formchgpassword.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/registry.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/savedlogin.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper {
namespace {

class ChgPasswordTest : public ::testing::Test {
protected:
    ChgPasswordTest() {
        LoginValues() = {".", "系统管理员", testsupport::TempAccountSet::SaPassword, "7.00", true};
    }
    void Change(const std::string& old, const std::string& fresh, const std::string& confirm) {
        // A new form for each attempt, so nothing typed in an earlier one remains in the fields.
        std::unique_ptr<TFormChgPassword, vcl::FreeDeleter> form(new TFormChgPassword(nullptr));
        dialogs_.OnModal(*form, [&] {
            form->EditOld->SetText(old);
            form->EditNew->SetText(fresh);
            form->EditConfirm->SetText(confirm);
            form->BitBtnOK->Click();
        });
        form->ShowModal();
    }
    testsupport::TempAccountSet set_;
    testsupport::ScriptedDialogs dialogs_;
};

TEST_F(ChgPasswordTest, EscapeLeavesThePasswordAndReturnInAFieldChangesIt) {
    struct Case {
        vcl::WORD key;
        vcl::TModalResult result;
        std::string holds;
    };
    // Escape has to come first: it leaves the old password valid, which the Return case then types
    // as the old one. After Return the password is by-key.
    for (const Case& c : {Case{vcl::VK_ESCAPE, vcl::mrCancel, testsupport::TempAccountSet::SaPassword},
                          Case{vcl::VK_RETURN, vcl::mrOk, "by-key"}}) {
        SCOPED_TRACE(c.key);
        std::unique_ptr<TFormChgPassword, vcl::FreeDeleter> form(new TFormChgPassword(nullptr));
        dialogs_.OnModal(*form, [&] {
            form->EditOld->SetText(testsupport::TempAccountSet::SaPassword);
            form->EditNew->SetText("by-key");
            form->EditConfirm->SetText("by-key");
            // The key is sent to a field and not to a button, so the form itself has to turn it
            // into OK or Cancel.
            form->EditConfirm->SetFocus();
            form->EditConfirm->SimulateKeyDown(c.key);
        });
        EXPECT_EQ(form->ShowModal(), c.result);
        EXPECT_EQ(LoginValues().password, c.holds);
    }
}

TEST_F(ChgPasswordTest, RefusesAWrongOldPasswordOrAConfirmationThatDiffers) {
    // New password and confirmation agree here, so the old password is the one thing wrong; the
    // second call turns this round.
    Change("not-it", "new-pw", "new-pw");
    EXPECT_EQ(dialogs_.Messages().back().Text, "原口令错误，请重新输入。");
    Change(testsupport::TempAccountSet::SaPassword, "new-pw", "other");
    EXPECT_EQ(dialogs_.Messages().back().Text, "新口令与确认口令不符，重新输入。");
    EXPECT_EQ(LoginValues().password, testsupport::TempAccountSet::SaPassword);
    // Logging in with the old password shows that the server was not changed either.
    EXPECT_NO_THROW(set_.Server().Login("sa", testsupport::TempAccountSet::SaPassword));
}

TEST_F(ChgPasswordTest, ChangesTheServerPasswordAndStoresItProtected) {
    Change(testsupport::TempAccountSet::SaPassword, "new-pw", "new-pw");
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "口令更改成功，请记住新口令，并在中间层设置新的数据库服务器连接。");
    EXPECT_EQ(LoginValues().password, "new-pw");
    EXPECT_NO_THROW(set_.Server().Login("sa", "new-pw"));
    base::TRegistry registry;
    registry.SetRootKey(base::HKEY_CURRENT_USER);
    // The second argument forbids creating the key, so the test fails if the dialog has not stored
    // anything.
    ASSERT_TRUE(registry.OpenKey("\\Quorrel", false));
    // The server login is stored, not the name 系统管理员 that LoginValues carries.
    EXPECT_EQ(registry.ReadString("DBLoginName"), "sa");
    std::string stored = registry.ReadString("DBLoginPassword");
    // The new password must not be readable in the stored text, yet unscrambling has to give it
    // back.
    EXPECT_EQ(stored.find("new-pw"), std::string::npos);
    EXPECT_EQ(UnscrambleStoredPassword(stored).value_or(""), "new-pw");
}

}  // namespace
}  // namespace setkeeper
