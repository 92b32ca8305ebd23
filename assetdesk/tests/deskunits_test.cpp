#include <gtest/gtest.h>

#include "assetdesk/shell/mainform.h"
#include "assetdesk/shell/openers.h"
#include "assetdesk/shell/session.h"
#include "assetdeskfixture.h"
#include "common/company/formsetgs.h"
#include "common/system/formchgpassword.h"
#include "platform/base/passwordhash.h"

namespace assetdesk::testing {
namespace {

class DeskUnits : public AssetDeskFixture {
public:
    void SetUp() override {
        Sql("insert into PUBGSZL (gsdm, gsmc, syzt) values ('001', '总部', '0')");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        Session().FunctionRights.fill(false);
        dialogs_.ClearMessages();
    }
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
    Session().FunctionRights[19] = true;
    RunOpener("OpenCompanyList", "公司资料设置");
    RunOpener("OpenCompanyList", "公司资料设置");
    EXPECT_EQ(Children("公司资料设置"), 1);
    RunOpener("OpenMailBox", "邮件箱");
    EXPECT_EQ(dialogs_.Messages().back().Text, "对不起，您没有使用邮件箱的权限。");
}

TEST_F(DeskUnits, ChoosingACompanyReachesTheSession) {
    Session().FunctionRights[81] = true;
    dialogs_.OnModal("FormSetGS", [](vcl::TCustomForm& form) {
        auto& chooser = static_cast<common::TFormSetGS&>(form);
        chooser.SMaskEditGsdm->SetText("001");
        chooser.OkClick();
    });
    dialogs_.Answer(vcl::mrYes);
    RunOpener("ShowSetCompany", "设定当前公司");
    EXPECT_EQ(Session().GszCompanyCode, "001");
    EXPECT_TRUE(app_->MainForm()->MenuItem("NKPAll").Enabled());
    EXPECT_EQ(app_->MainForm()->StatusMain->Panels()[4]->Text(), "总部");
}

TEST_F(DeskUnits, APasswordChangedOverTheLinkHoldsOnTheServer) {
    dialogs_.OnModal("FormChgPassword", [](vcl::TCustomForm& form) {
        auto& change = static_cast<common::TFormChgPassword&>(form);
        change.MaskEditOldPassword->SetText(Admin.Password);
        change.MaskEditNewPassword->SetText("changed-1");
        change.MaskEditRePassword->SetText("changed-1");
        change.OkClick();
    });
    RunOpener("ShowChangePassword", "更改口令");
    const std::string stored = Scalar("select password from GL_Czy where ID = 1");
    EXPECT_TRUE(base::VerifyOperatorPassword("changed-1", stored));
    EXPECT_FALSE(base::VerifyOperatorPassword(Admin.Password, stored));
}

}  // namespace
}  // namespace assetdesk::testing
