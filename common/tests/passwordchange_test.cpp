/*
 * Checks the change of an operator's password through the dialog and directly at the server
 * module. The dialog works over a client that is already logged in. Whether a change took hold is
 * judged by fresh logins with the old and the new password, not by what the form reports.
 */
#include <gtest/gtest.h>

#include "common/system/formchgpassword.h"
#include "deskfixture.h"
#include "testsupport/vcl/press.h"

namespace common {
namespace {

class PasswordChange : public DeskTest {};

TEST_F(PasswordChange, TheNewPasswordHoldsAtTheNextLoginAndTheOldOneIsRefused) {
    InProcessClient clerk(ClerkName, ClerkPassword);
    ASSERT_TRUE(clerk.LoggedIn());
    TFormChgPassword form(nullptr, HostFor(clerk, 2, ClerkName, "STATION-B"));
    EXPECT_FALSE(form.BitBtnOk->Enabled());
    // Both mistakes are made at once, a wrong old password and a confirmation that differs only in
    // the case of its last letter. The message about the confirmation comes first; the old
    // password is refused only when the two new entries agree.
    form.MaskEditOldPassword->SetText("wrong");
    form.MaskEditNewPassword->SetText("new-secret");
    form.MaskEditRePassword->SetText("new-secreT");
    EXPECT_TRUE(form.BitBtnOk->Enabled());
    testsupport::Press(form.BitBtnOk);
    EXPECT_EQ(dialogs_.Messages().back().Text, "确认口令与指定新口令不符，请重新输入。");
    form.MaskEditRePassword->SetText("new-secret");
    testsupport::Press(form.BitBtnOk);
    EXPECT_EQ(dialogs_.Messages().back().Text, "原口令输入错误，请重新输入。");
    EXPECT_EQ(form.ModalResult(), vcl::mrNone);
    EXPECT_TRUE(InProcessClient(ClerkName, ClerkPassword).LoggedIn());  // nothing written

    form.MaskEditOldPassword->SetText(ClerkPassword);
    testsupport::Press(form.BitBtnOk);
    EXPECT_EQ(form.ModalResult(), vcl::mrOk);
    EXPECT_FALSE(InProcessClient(ClerkName, ClerkPassword).LoggedIn());
    EXPECT_TRUE(InProcessClient(ClerkName, "new-secret").LoggedIn());
    // The other operator keeps his password; no password is stored in clear.
    EXPECT_TRUE(
        InProcessClient("系统管理员", testsupport::TempAccountSet::AdminPassword).LoggedIn());
    // The wildcards on both sides would also find the password inside a longer stored value.
    EXPECT_EQ(Scalar("select count(*) from GL_Czy where password like '%new-secret%'"), "0");
}

TEST_F(PasswordChange, ReturnInAFieldChangesThePasswordAndEscapeLeavesItAlone) {
    struct Case {
        vcl::WORD key;
        vcl::TModalResult result;
        const char* holds;  // the password that logs in afterwards
    };
    // Escape has to come first. It leaves ClerkPassword in force, which the second round needs to
    // log in; after the Return case that password no longer works.
    for (const Case& c : {Case{vcl::VK_ESCAPE, vcl::mrCancel, ClerkPassword},
                          Case{vcl::VK_RETURN, vcl::mrOk, "by-key"}}) {
        SCOPED_TRACE(c.key);
        InProcessClient clerk(ClerkName, ClerkPassword);
        ASSERT_TRUE(clerk.LoggedIn());
        TFormChgPassword form(nullptr, HostFor(clerk, 2, ClerkName, "STATION-B"));
        dialogs_.OnModal(form, [&] {
            form.MaskEditOldPassword->SetText(ClerkPassword);
            form.MaskEditNewPassword->SetText("by-key");
            form.MaskEditRePassword->SetText("by-key");
            // The key is sent to the last field, not to a button, so the form has to handle it
            // from there.
            form.MaskEditRePassword->SetFocus();
            form.MaskEditRePassword->SimulateKeyDown(c.key);
        });
        EXPECT_EQ(form.ShowModal(), c.result);
        EXPECT_TRUE(InProcessClient(ClerkName, c.holds).LoggedIn());
    }
}

TEST_F(PasswordChange, TheAdministratorsShortNameChangesHisRow) {
    TDeskHost host = host_;
    // The host's name lacks the last character of the stored operator name 系统管理员. The change must
    // still reach that row, which the login with the full name shows.
    host.OperatorName = "系统管理";
    TFormChgPassword form(nullptr, host);
    form.MaskEditOldPassword->SetText(testsupport::TempAccountSet::AdminPassword);
    form.MaskEditNewPassword->SetText("admin-2");
    form.MaskEditRePassword->SetText("admin-2");
    testsupport::Press(form.BitBtnOk);
    EXPECT_EQ(form.ModalResult(), vcl::mrOk);
    EXPECT_TRUE(InProcessClient("系统管理员", "admin-2").LoggedIn());
}

TEST_F(PasswordChange, TheServerRefusesAChangeBeforeALogin) {
    // The module is opened on the account set, but no operator logs in to it. The old password
    // passed below is the right one, so a wrong password can't be what causes the refusal.
    acctserver::TFAQuery module;
    ASSERT_TRUE(module.NewLogin(testsupport::TempAccountSet::Database));
    std::vector<data::Variant> args = {data::Variant(ClerkName), data::Variant(ClerkPassword),
                                       data::Variant("x")};
    EXPECT_THROW(module.CallMethod("ChangeOperatorPassword", args), base::EDatabaseError);
    EXPECT_TRUE(InProcessClient(ClerkName, ClerkPassword).LoggedIn());
}

}  // namespace
}  // namespace common
