/*
 * Drives the shared desk windows (company list and chooser, password change, mail box) through a
 * running asset desk program and a live server. The fixture logs the administrator in and then
 * takes away the function rights, so a test grants by number what its command needs. Windows are
 * opened by opener name; a modal one blocks its opener, so the code that fills it in and the
 * answers to its questions are registered beforehand. Results are then read from the session, the
 * main form, the recorded messages or the database.
 */
#include <gtest/gtest.h>

#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "assetdeskfixture.h"

#include "common/company/formbjgs.h"
#include "common/company/formjlgs.h"
#include "common/company/formsetgs.h"
#include "common/controls/smaskedit.h"
#include "common/desk/deskhost.h"
#include "common/mail/formnew.h"
#include "common/mail/formquick.h"
#include "common/pickers/formtreeselectdm.h"
#include "common/pickers/formtreeselectrydw.h"
#include "common/system/formchgpassword.h"
#include "platform/base/passwordhash.h"
#include "platform/multitier/socketconnection.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/waitfor.h"

namespace assetdesk::testing {
namespace {

class DeskUnits : public AssetDeskFixture {
public:
    // The company row goes in before the login, so it is there when the program starts. Rights are
    // cleared only after the start, because the login fills the session. The messages are dropped
    // last, so that a test reading the newest one sees what its own command said.
    void SetUp() override {
        Sql("insert into PUBGSZL (gsdm, gsmc, syzt) values ('001', '总部', '0')");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        Session().FunctionRights.fill(false);
        dialogs_.ClearMessages();
    }
    // Compares the whole caption, so 0 shows that a command was refused before it made a window
    // and 1 that a second call did not open another.
    int Children(const std::string& caption) const {
        int count = 0;
        for (int i = 0; i < app_->MainForm()->MDIChildCount(); ++i)
            if (app_->MainForm()->MDIChildren(i)->Caption() == caption) ++count;
        return count;
    }
};

TEST_F(DeskUnits, TheCommandsReachTheSharedUnitsAndCheckTheirRights) {
    for (const char* opener : {"OpenCompanyList", "ShowSetCompany", "ShowChangePassword",
                               "ShowSysOptions", "RunUserProgram", "OpenMailBox"})
        EXPECT_TRUE(HasOpener(opener)) << opener;
    RunOpener("OpenCompanyList", "公司资料设置");
    EXPECT_EQ(dialogs_.Messages().back().Text, "对不起，您没有编辑和查阅公司资料的权限。");
    EXPECT_EQ(Children("公司资料设置"), 0);
    // Right 19 alone turns the refusal into an open window. The opener then runs twice and one
    // child is expected, so the second call has to come back to the window already there. The mail
    // box stays refused below, since its right is still off.
    Session().FunctionRights[19] = true;
    RunOpener("OpenCompanyList", "公司资料设置");
    RunOpener("OpenCompanyList", "公司资料设置");
    EXPECT_EQ(Children("公司资料设置"), 1);
    RunOpener("OpenMailBox", "邮件箱");
    EXPECT_EQ(dialogs_.Messages().back().Text, "对不起，您没有使用邮件箱的权限。");
}

TEST_F(DeskUnits, ChoosingACompanyReachesTheSession) {
    Session().FunctionRights[81] = true;
    // The handler runs while the chooser is modal inside RunOpener. It types the code of the
    // company that SetUp inserted and presses OK, which must end the dialog for the opener to
    // return.
    dialogs_.OnModal("FormSetGS", [](vcl::TCustomForm& form) {
        auto& chooser = static_cast<common::TFormSetGS&>(form);
        chooser.SMaskEditGsdm->SetText("001");
        chooser.BitBtnOk->Click();
    });
    dialogs_.Answer(vcl::mrYes);
    RunOpener("ShowSetCompany", "设定当前公司");
    EXPECT_EQ(Session().GszCompanyCode, "001");
    EXPECT_TRUE(app_->MainForm()->MenuItem("NKPAll").Enabled());
    EXPECT_EQ(app_->MainForm()->StatusMain->Panels()[4]->Text(), "总部");
}

// The picker buttons of the shared company windows open the program's pickers: the chooser's
// code the company tree, a person field of the edit window the employees, whose name it takes.
TEST_F(DeskUnits, TheCompanyWindowsPickThroughTheProgramsPickers) {
    // Codes under the set's company rule 2-3-2.
    Sql("insert into PUBGSZL (gsdm, gsmc, syzt) values ('01', '一公司', '0')\n"
        "insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('01', ' ', '财务部', '0')\n"
        "insert into PUBZYXX (zydm, gsdm, zyxm, bmdm, zylb, zw, syzt) "
        "values ('A01', ' ', '王小明', '01', '群众', '会计', '0')");
    // Right 18 opens the company list here, where the first test used 19; right 81 is the
    // chooser's.
    Session().FunctionRights[18] = true;
    Session().FunctionRights[81] = true;
    std::string picked;
    // This handler runs nested: the button click in the chooser's handler opens the tree while the
    // chooser is itself still modal.
    dialogs_.OnModal("FormTreeSelectDM", [](vcl::TCustomForm& form) {
        auto& picker = dynamic_cast<common::TFormTreeSelectDM&>(form);
        picker.EditInput->SetText("01");
        picker.BitBtnOK->Click();
    });
    dialogs_.OnModal("FormSetGS", [&picked](vcl::TCustomForm& form) {
        auto& chooser = static_cast<common::TFormSetGS&>(form);
        // Click returns once the tree has closed, so the code and the company name can be read on
        // the next line. The chooser is then cancelled, as only the pick matters here.
        chooser.SMaskEditGsdm->Button().Click();
        picked = chooser.SMaskEditGsdm->Text() + " " + chooser.LabelGsmc->Caption();
        chooser.SetModalResult(vcl::mrCancel);
    });
    RunOpener("ShowSetCompany", "设定当前公司");
    EXPECT_EQ(picked, "01 一公司");

    RunOpener("OpenCompanyList", "公司资料设置");
    common::TFormJLGS* list = nullptr;
    // The openers hand back no window, so the list is found among the MDI children by its type.
    for (int i = 0; i < app_->MainForm()->MDIChildCount(); ++i)
        if (auto* found = dynamic_cast<common::TFormJLGS*>(app_->MainForm()->MDIChildren(i)))
            list = found;
    ASSERT_NE(list, nullptr);
    dialogs_.OnModal("FormTreeSelectRYDW", [](vcl::TCustomForm& form) {
        auto& picker = dynamic_cast<common::TFormTreeSelectRYDW&>(form);
        picker.EditInput->SetText("A01");
        picker.BitBtnOK->Click();
    });
    dialogs_.OnModal("FormBJGS", [&picked](vcl::TCustomForm& form) {
        auto& edit = static_cast<common::TFormBJGS&>(form);
        // Edit gives the field by its component name in a general type; the cast gets at the
        // picker button and throws if the field is of another kind.
        auto& contact = dynamic_cast<common::TSMaskEdit&>(*edit.Edit("ComboEditCW"));
        contact.Button().Click();
        picked = contact.Text();
    });
    dialogs_.Answer(vcl::mrNo);  // the close asks to save the pick: no
    list->SpeedItemAdd->Click();
    EXPECT_EQ(picked, "王小明");
}

TEST_F(DeskUnits, APasswordChangedOverTheLinkHoldsOnTheServer) {
    dialogs_.OnModal("FormChgPassword", [](vcl::TCustomForm& form) {
        auto& change = static_cast<common::TFormChgPassword&>(form);
        change.MaskEditOldPassword->SetText(Admin.Password);
        change.MaskEditNewPassword->SetText("changed-1");
        change.MaskEditRePassword->SetText("changed-1");
        change.BitBtnOk->Click();
    });
    RunOpener("ShowChangePassword", "更改口令");
    // Read straight from the table, past the program, to show that the change reached the server.
    // The stored text is checked with VerifyOperatorPassword instead of being compared, and the
    // old password has to fail as well, so the new one replaced it.
    const std::string stored = Scalar("select password from GL_Czy where ID = 1");
    EXPECT_TRUE(base::VerifyOperatorPassword("changed-1", stored));
    EXPECT_FALSE(base::VerifyOperatorPassword(Admin.Password, stored));
}

TEST_F(DeskUnits, AMailNoticeTravelsOverTheServersLinkToTheReceiversMailBox) {
    Session().FunctionRights[86] = true;
    RunOpener("OpenMailBox", "邮件箱");
    ASSERT_EQ(Children(common::MailBoxCaption), 1);
    common::TFormQuick* box = nullptr;
    for (int i = 0; i < app_->MainForm()->MDIChildCount(); ++i)
        if (auto* found = dynamic_cast<common::TFormQuick*>(app_->MainForm()->MDIChildren(i)))
            box = found;
    ASSERT_NE(box, nullptr);
    // The box starts empty, so the single item awaited below can only be the clerk's mail.
    EXPECT_EQ(box->ListView1->Items().Count(), 0);

    // The clerk writes from a connection of his own, at another station.
    multitier::TSocketConnection clerk;
    clerk.SetServerName("Corvex.FAQuery");
    clerk.SetAddress("127.0.0.1");
    clerk.SetPort(Port());
    auto& server = dynamic_cast<multitier::TAppServerProxy&>(clerk.GetAppServer());
    // NewLogin picks the account set and comes first; CheckOperator then looks for the operator in
    // that set.
    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
    ASSERT_TRUE(server.CallMethod("CheckOperator", {Clerk.Name, Clerk.Password}).AsBoolean());
    // The compose window takes its sender, station and link from this host and not from the
    // administrator's session, so two operators can work in one process.
    common::TDeskHost host;
    host.Connection = &clerk;
    host.OperatorID = 2;
    host.OperatorName = Clerk.Name;
    host.Station = "CLERK-PC";
    auto* compose = new common::TFormNew(nullptr, host);
    compose->Show();
    compose->EditRec->SetText(Admin.Name);
    compose->EditTitle->SetText("月报");
    compose->RichEditNew->SetText("已完成");
    compose->ToolButtonSend->Click();
    vcl::Application->ProcessMessages();

    // The notice comes over the link at a time the test cannot know, so each try ticks the
    // receiver by hand and then counts the items, until one is there or the wait gives up.
    EXPECT_TRUE(testsupport::WaitFor([&] {
        box->MailRec1->Tick();
        return box->ListView1->Items().Count() == 1;
    }));
    EXPECT_EQ(Scalar("select rtrim(Sender) + '|' + rtrim(Receiver) + '|' + Station from GL_Mails"),
              std::string(Clerk.Name) + "|系统管理员|CLERK-PC");
}

}  // namespace
}  // namespace assetdesk::testing
