/*
 * Tests the options window of an account set: how it opens, what it locks, and where OK puts the
 * values. The parameters go to the tables FA_Ztcs and GL_Ztcs and from there into the running
 * session, while one client option goes to the INI file. The tests compare these places because a
 * failed write must leave tables and session as they were, yet keeps the client option. One
 * fixture sets the rights in the session and calls the opener; the other uses plain logins, where
 * the window comes up by itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assetdesk/codes/formmainoption.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "assetdeskfixture.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;
using testsupport::Press;

// The deletes make room for the inserted keys, so the batch also works on a set that already has
// them. It must run before the login, which fills the session from these tables, and its closing
// line break lets a test append further statements.
const char* VoucherTypes = R"(
delete GL_Pzlx where gsdm=' '
insert into GL_Pzlx (pzlxdm, gsdm, pzlxjc) values ('记', ' ', '记')
insert into GL_Pzlx (pzlxdm, gsdm, pzlxjc) values ('ZZ', ' ', '转账')
delete GL_Kmxx where gsdm=' ' and kmdm in ('1501', '1502', '9901')
insert into GL_Kmxx (gsdm, kmdm, kmmc, kmmx, syzt) values (' ', '1501', '固定资产', '1', '1')
insert into GL_Kmxx (gsdm, kmdm, kmmc, kmmx, syzt) values (' ', '1502', '累计折旧', '1', '1')
insert into GL_Kmxx (gsdm, kmdm, kmmc, kmmx, syzt) values (' ', '9901', '固定资产甲', '1', '1')
update FA_Ztcs set zjlDec=4
)";

class Options : public AssetDeskFixture {
public:
    void SetUp() override {
        Sql(VoucherTypes);
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        // Right 16 allows editing and right 17 viewing. They are set in the running session, so a
        // test can take one away without a new login.
        Session().FunctionRights.at(16) = true;
        Session().FunctionRights.at(17) = true;
        dialogs_.ClearMessages();
    }
    // Goes through the opener, so the right check runs on the way, and finds the window by its
    // caption among the main form's children.
    TFormMainOption& Open() {
        RunOpener("OpenAssetSetOptions", "账套参数");
        auto* form = dynamic_cast<TFormMainOption*>(app_->MainForm()->FindMDIChild("选项"));
        EXPECT_NE(form, nullptr);
        return *form;
    }
    // Joins the stored parameters into one string, with the padding of the columns and of str()
    // kept. In "1501|记  |记  | 4| 4|  5|10" the voucher type's code and name fill four bytes each,
    // 5 is the number of years, and the final 10 is jtzj 1 followed by jspz 0.
    std::string Parameters() {
        return Scalar(
            "select rtrim(gzkmdm)+'|'+pzlxdm+'|'+pzlxmc+'|'+str(zjlDec,2)+'|'+"
            "str(yzjldec,2)+'|'+str(scnx,3)+'|'+jtzj+jspz from FA_Ztcs");
    }
};

TEST_F(Options, OkStoresTheParametersThenTheSessionTakesThem) {
    EXPECT_EQ(Session().FiMonthRateDecimals, 4);  // filled from zjlDec at login
    TFormMainOption& form = Open();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(form.ComboBoxPZLXDM->Text(), "记");
    EXPECT_EQ(form.SpinEditDec->Value(), 4);  // below the bound, kept
    EXPECT_EQ(form.SpinEditydec->Value(), 4);
    EXPECT_TRUE(form.EditQYRQ->ReadOnly());
    EXPECT_TRUE(form.EditGZFJ->ReadOnly());
    // The key combination unlocks EditGZFJ only; the start date stays locked because the set
    // already has one.
    form.SimulateKeyDown('W', {vcl::ssCtrl, vcl::ssShift});
    EXPECT_FALSE(form.EditGZFJ->ReadOnly());
    EXPECT_TRUE(form.EditQYRQ->ReadOnly());

    // The apostrophe shows that the name reaches the database intact through the SQL text.
    form.EditKJZG->SetText("欧阳'主管");
    // No account 9999 exists. The refusal has to come before anything is written, and the window
    // stays open for the corrected entry below.
    form.EditGDKM->SetText("9999");
    Press(form.BitBtnOk);
    EXPECT_THAT(Texts(), ElementsAre("科目：9999不存在，请重新输入。"));
    EXPECT_EQ(Parameters(), "1501|记  |记  | 4| 4|  5|10");
    EXPECT_EQ(Session().FszFAAccount, "1501");

    form.EditGDKM->SetText("9901");
    form.ComboBoxPZLXMC->SimulateSelect(form.ComboBoxPZLXMC->Items().IndexOf("转账"));
    // The lists of codes and names move together: picking the name 转账 also selects the code ZZ.
    EXPECT_EQ(form.ComboBoxPZLXDM->ItemIndex(), form.ComboBoxPZLXMC->ItemIndex());
    form.EditDel->SetText("12");
    form.CheckBoxJSPZ->SetChecked(true);
    form.CheckBoxFBD->SetChecked(true);
    testsupport::KeepPicture(form, "fa-depts-option.png");
    form.PageControl->SetActivePageIndex(1);
    testsupport::KeepPicture(form, "fa-depts-option-other.png");
    form.PageControl->SetActivePageIndex(2);
    testsupport::KeepPicture(form, "fa-depts-option-info.png");
    Press(form.BitBtnOk);
    vcl::Application->ProcessMessages();
    // Compared with the first string, the account, the voucher type and the years have changed,
    // and the ticked jspz turns the final 10 into 11.
    EXPECT_EQ(Parameters(), "9901|ZZ  |转账| 4| 4| 12|11");
    EXPECT_EQ(Scalar("select cwzg from GL_Ztcs"), "欧阳'主管");
    EXPECT_EQ(Session().FszFAAccount, "9901");
    EXPECT_EQ(Session().FszVoucherTypeName, "转账");
    // The two-byte characters 欧, 阳 and 主 and the apostrophe make seven bytes. 管 would make nine,
    // so it is dropped whole, while the table keeps the full name.
    EXPECT_EQ(Session().GszSupervisor, "欧阳'主");  // eight bytes
    EXPECT_EQ(Session().FiDeleteAfterYears, 12);
    EXPECT_EQ(ReadSysIniString("OPTIONS", "zw0001.FblFBD", ""), "True");
    EXPECT_EQ(app_->MainForm()->FindMDIChild("选项"), nullptr);
}

TEST_F(Options, AFailedWriteLeavesTheSessionAndTheBooks) {
    // The stored 5 years satisfy the constraint and the 200 entered below do not, so the failure
    // comes from the database and not from a check in the window.
    Sql("alter table FA_Ztcs add constraint CK_FewYears check (scnx < 100)");
    TFormMainOption& form = Open();
    form.EditKJZG->SetText("新主管");
    form.EditDel->SetText("200");
    form.CheckBoxFBD->SetChecked(true);
    Press(form.BitBtnOk);
    EXPECT_THAT(Texts(), ElementsAre("保存账套参数数据时出错"));
    EXPECT_EQ(Parameters(), "1501|记  |记  | 4| 4|  5|10");
    // The supervisor is kept in another table than the years, so this shows that the failure of
    // one write leaves the other table unchanged too.
    EXPECT_NE(Scalar("select cwzg from GL_Ztcs"), "新主管");
    EXPECT_EQ(Session().FiDeleteAfterYears, 5);
    EXPECT_NE(Session().GszSupervisor, "新主管");
    EXPECT_TRUE(Session().FblFBD);  // a client option, kept in the INI file
    EXPECT_EQ(ReadSysIniString("OPTIONS", "zw0001.FblFBD", ""), "True");
}

TEST_F(Options, RightsAndTheStartDateRule) {
    // Right 17 is still there, so the window opens for viewing, with OK disabled.
    Session().FunctionRights.at(16) = false;
    TFormMainOption& viewer = Open();
    EXPECT_FALSE(viewer.BitBtnOk->Enabled());
    // Closed, so that the window found by the later Open is a new one.
    viewer.Close();
    vcl::Application->ProcessMessages();
    Session().FunctionRights.at(17) = false;
    RunOpener("OpenAssetSetOptions", "账套参数");
    EXPECT_THAT(Texts(), ElementsAre("对不起，您没有编辑和查阅账套参数的权限。"));

    dialogs_.ClearMessages();
    Session().FunctionRights.at(16) = true;
    // Without a start date its field can be edited, and neither Cancel nor OK lets the window go;
    // each gives the same message, hence two equal texts.
    Session().FszStartDate.clear();
    TFormMainOption& form = Open();
    EXPECT_FALSE(form.EditQYRQ->ReadOnly());
    Press(form.BitBtnCancel);
    Press(form.BitBtnOk);
    EXPECT_THAT(Texts(), ElementsAre("请设置账套启用日期及固定资产类别分级。",
                                     "请设置账套启用日期及固定资产类别分级。"));
    form.EditQYRQ->SetText("20010101");
    // With a date typed in, Cancel closes the window.
    Press(form.BitBtnCancel);
    vcl::Application->ProcessMessages();
    EXPECT_EQ(app_->MainForm()->FindMDIChild("选项"), nullptr);
}

// Books whose parameters nobody has confirmed yet (the row as the set's creation writes it,
// its depreciation flag null) open the options window at the login of an operator who may
// edit them; once OK has saved them, the next login opens nothing. A clerk without the right
// gets no window and no message.
class UnsetOptions : public AssetDeskFixture {};

TEST_F(UnsetOptions, AreAskedAtTheLoginUntilSaved) {
    Sql(std::string(VoucherTypes) + "update FA_Ztcs set jtzj=null\n" +
        FunctionRightGrant(1, "(固资)帐套参数_定义"));
    // The clerk comes first, while the flag is still null, so it is his missing right that keeps
    // the window away and not parameters already saved.
    Login(Clerk);
    EXPECT_EQ(app_->MainForm()->FindMDIChild("选项"), nullptr);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());

    TMainForm& main = Login(Admin);
    auto* form = dynamic_cast<TFormMainOption*>(main.FindMDIChild("选项"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->BitBtnOk->Enabled());
    // OK without any change is enough to write the flag, which the next login looks at.
    Press(form->BitBtnOk);
    vcl::Application->ProcessMessages();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Scalar("select count(*) from FA_Ztcs where jtzj is null"), "0");

    Login(Admin);
    EXPECT_EQ(app_->MainForm()->FindMDIChild("选项"), nullptr);
}

}  // namespace
}  // namespace assetdesk::testing
