// 自定义账表 from the main window: the designer of the company's reports over the report login
// kept sealed in RAved.ini, for an operator holding the right.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "assetdesk/shell/assetdeskapp.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/sysoptions.h"
#include "assetdesk/tests/assetdeskfixture.h"
#include "common/print/userreports/formzdyzb.h"
#include "common/print/userreports/reportlogin.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

namespace assetdesk::testing {
namespace {

class UserReportsCommand : public AssetDeskFixture {
public:
    // The login has to exist before the grants name it. The one row in Reports belongs to the
    // blank company and gives the designer's tree its single entry. The same name and password
    // then go into the ini file, from which the command takes its report login.
    void SetUp() override {
        Sql("exec sp_addlogin 'zdy', 'zdy-secret', 'zw0001'\n"
            "insert Reports values ('FA', ' ', 1, '原值表', '原值表', null)");
        Sql(common::ReportLoginGrants("zdy", {"FA_KP", "FA_Gdlb"}));
        common::WriteReportLogin(SysIniFile(), {"zdy", "zdy-secret"});
    }
    // Takes the operator as a parameter, so one test can enter with the right and another without
    // it. Startup messages are cleared before the form is returned.
    TMainForm& Login(const Operator& who) {
        ScriptLogin(who);
        EXPECT_TRUE(app_->Start());
        TMainForm& main = *app_->MainForm();
        main.Show();
        dialogs_.ClearMessages();
        return main;
    }
    static void Click(TMainForm& main, const char* item) {
        dynamic_cast<vcl::TMenuItem*>(main.FindComponent(item))->Click();
    }
    // Null when the designer is not open, which the refusal test relies on.
    static common::TFormZdyzb* Designer() {
        return dynamic_cast<common::TFormZdyzb*>(vcl::Screen->FindForm("FormZdyzb"));
    }
};

TEST_F(UserReportsCommand, OpensTheDesignerOfTheCompanysReportsOverTheReportLogin) {
    TMainForm& main = Login(Admin);
    Click(main, "NZDYZB");
    common::TFormZdyzb* designer = Designer();
    ASSERT_NE(designer, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    // Asserted before the edit box is read, since its text comes from the one report in the tree.
    ASSERT_EQ(designer->TreeViewTables->Items().Count(), 1);
    EXPECT_EQ(designer->EditBm->Text(), "原值表");
    Click(main, "NZDYZB");
    EXPECT_EQ(Designer(), designer) << "one designer";
    std::ifstream file(SysIniFile());
    std::stringstream text;
    text << file.rdbuf();
    // Searches the whole ini file for the plain password, which must not be found there.
    EXPECT_EQ(text.str().find("zdy-secret"), std::string::npos) << "the password is sealed";
    // The designer is modeless and still open, so the test frees it itself.
    vcl::Free(designer);
}

TEST_F(UserReportsCommand, AnOperatorWithoutTheRightIsRefused) {
    TMainForm& main = Login(Clerk);
    Click(main, "NZDYZB");
    EXPECT_EQ(Designer(), nullptr);
    // The exact list shows that the refusal is the one thing said, with no later error from a
    // half-opened designer.
    EXPECT_EQ(Texts(), std::vector<std::string>{"对不起，你没有操作自定义帐表的权限。"});
}

}  // namespace
}  // namespace assetdesk::testing
