// A login through the real server: the session it fills, the status bar, a re-login to another
// set that changes every value, the close with its sign-off, tidy-up and options.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/paths.h"
#include "common/controls/gridlayout.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/sysini.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/datetime.h"
#include "setkeeper/accountsets/accountsetcreation.h"
#include "setkeeper/accountsets/paysetcreation.h"
#include "testsupport/vcl/press.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

class PaySession : public PayDeskFixture {};

TEST_F(PaySession, TheLoginFillsTheSessionAndTheStatusBar) {
    WriteSysIniString("OPTIONS", "GblSound", "True");
    WriteSysIniString("OPTIONS", "GblAutoSaveDesk", "true");
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    TMainForm& main = *app_->MainForm();
    main.Show();

    const TPaySession& s = Session();
    EXPECT_EQ(s.gvZTMC, "测试账套");
    EXPECT_EQ(s.gvDbName, "zw0001");
    EXPECT_EQ(s.gvYWRQ, "20010320");
    EXPECT_EQ(s.gvQYRQ, "20010101");
    EXPECT_EQ(s.gvFFND, "2001");
    EXPECT_EQ(s.gvKJQJ, "200103");
    EXPECT_EQ(s.gvQJS, 12);
    EXPECT_EQ(s.gvCZY.ID, 1);
    EXPECT_EQ(s.gvCZY.Name, "系统管理员");
    EXPECT_EQ(s.gvLBDM, "01");
    EXPECT_EQ(s.gvLBMC, "普通工资类别");
    EXPECT_EQ(s.gvGSDM, " ");
    // The latest month row of category 01: the close of February opened run 2.
    EXPECT_EQ(s.gvJZCS, 2);
    EXPECT_TRUE(s.gvYHDF);
    EXPECT_TRUE(s.gvKSBZ);
    EXPECT_TRUE(s.gvKLBZ);
    EXPECT_THAT(s.gvKLSZ, ElementsAre(false, true, false, false));
    EXPECT_EQ(s.gvLXFJ, "1-1-1");
    EXPECT_EQ(s.gvPZLXDM, "ZZ");
    EXPECT_EQ(s.gvBMDMName, "部门代码");
    EXPECT_EQ(s.gvBMMCName, "部门名称");
    ASSERT_EQ(s.gvStdItemNames.size(), 37u);
    EXPECT_EQ(s.gvStdItemNames.front(), "部门代码");
    EXPECT_EQ(s.gvStdItemNames.back(), "预算科目名称");
    EXPECT_FALSE(s.gvJTZT);
    EXPECT_EQ(s.gvHSDWMC, "测试单位");
    EXPECT_TRUE(s.Right(28));
    EXPECT_FALSE(s.Right(67));
    EXPECT_FALSE(s.GblSound);  // the sound options never survive a login
    EXPECT_TRUE(s.GblAutoSaveDesk);
    EXPECT_EQ(std::filesystem::path(common::GszGridLayoutFile).filename(), "zw0001Fmt.ini");
    // In the program's own data folder, never beside the program.
    EXPECT_EQ(common::GszGridLayoutFile.rfind(base::paths::DataFolder(), 0), 0u) << common::GszGridLayoutFile;

    EXPECT_EQ(main.Caption(), MainCaption);
    EXPECT_EQ(main.StatusMain->Panels()[1]->Text(), "20010320");
    EXPECT_EQ(main.StatusMain->Panels()[2]->Text(), "200103");
    EXPECT_EQ(main.StatusMain->Panels()[3]->Text(), "系统管理员");
    EXPECT_EQ(main.StatusMain->Panels()[4]->Text(), s.CompanyName);
    EXPECT_EQ(main.StatusMain->Panels()[5]->Text(), "发放次数:2;工资类别:普通工资类别");
    // The login schedules no change of the set's tables.
    EXPECT_EQ(Scalar("select count(*) from PubPzly where pzlydm='GZ'"), "1");
}

// A run closed on the day it was opened leaves two month rows of one date: the open run is the
// higher of the two, as the close itself reckons it.
TEST_F(PaySession, ARunClosedOnItsOwnDayLeavesTheNextRunOpen) {
    Sql("insert into GZ_Month (gsdm,lbdm,jzdate,jzcs,jzbz,klbz,ykl,klsz,yhdf,ksbz,pzbz) "
        "select gsdm,lbdm,jzdate,3,jzbz,klbz,ykl,klsz,yhdf,ksbz,pzbz from GZ_Month "
        "where lbdm='01' and jzcs=2");
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Session().gvJZCS, 3);
    EXPECT_EQ(app_->MainForm()->StatusMain->Panels()[5]->Text(), "发放次数:3;工资类别:普通工资类别");
}

// The day a category opens: the day after its last close, up to the end of that day's year;
// a day outside is moved there and waits for another OK.
TEST_F(PaySession, TheCategoryChosenLimitsTheBusinessDay) {
    ScriptLogin([](TFormLogin& login) {
        login.ComboBoxCZY->SetItemIndex(login.ComboBoxCZY->Items().IndexOf(Admin.Name));
        login.MaskEditPassword->SetText(Admin.Password);
        login.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010115"));
        testsupport::Press(login.BitBtnOK);
        EXPECT_NE(login.ModalResult(), vcl::mrOk);
        EXPECT_EQ(login.ComboBoxGZLB->Text(), "普通工资类别");
        EXPECT_EQ(base::DateToYmd(login.DateTimePickerYWRQ->Date()), "20010301");
        EXPECT_EQ(base::DateToYmd(login.DateTimePickerYWRQ->MinDate()), "20010301");
        EXPECT_EQ(base::DateToYmd(login.DateTimePickerYWRQ->MaxDate()), "20011231");
        // Category 02 has only its start row: its start day is open.
        login.ComboBoxGZLB->SimulateSelect(1);
        EXPECT_EQ(base::DateToYmd(login.DateTimePickerYWRQ->Date()), "20010101");
        EXPECT_EQ(base::DateToYmd(login.DateTimePickerYWRQ->MaxDate()), "20011231");
        testsupport::Press(login.BitBtnOK);
        EXPECT_EQ(login.ModalResult(), vcl::mrOk);
    });
    ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Texts().front(), "业务日期必须在20010301至20011231之间，请重新确认业务日期。");
    EXPECT_EQ(Session().gvLBDM, "02");
    EXPECT_EQ(Session().gvYWRQ, "20010101");
    EXPECT_EQ(Session().gvJZCS, 1);
    EXPECT_FALSE(Session().gvKLBZ);
}

// A second set with payroll, and other values everywhere: the re-login of 重新注册 to it
// leaves nothing of the first.
TEST_F(PaySession, AReloginToAnotherSetChangesEverySessionValue) {
    setkeeper::NewAccountSet second = testsupport::SampleAccountSet("0002", "第二账套", "第二单位");
    second.yearStart = base::EncodeDate(2002, 1, 1);
    second.firstYear = 2002;
    ASSERT_TRUE(setkeeper::CreateAccountSet(server_.Set().Server(), second,
                                            testsupport::SampleCreationOptions())
                    .ok);
    {
        auto session = server_.Set().Session("zw0002");
        setkeeper::NewPayrollSet payroll;
        payroll.setNumber = "0002";
        payroll.startDate = "200202";
        payroll.today = "20020201";
        payroll.employeeTypeScheme = "2-2";
        ASSERT_TRUE(setkeeper::CreatePayrollSet(*session, payroll).ok);
    }
    server_.Sql(
        "update GL_Ztcs set ztlb='G', cwzg='钱主管', bwbdm='USD', bmbmfa='3-3'\n"
        "update GZ_Ztcs set pzlxdm='记', pzlxmc='记账'\n"
        "update GZ_Ysgzx set Name='科室代码' where FieldName='bmdm'\n"
        "update GZ_Month set klsz='F', jzcs=0, ksbz='0', yhdf='0'",
        "zw0002");
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    TMainForm& main = *app_->MainForm();
    const TPaySession first = Session();

    ScriptLogin([](TFormLogin& login) {
        login.ComboBoxZT->SimulateSelect(1);
        TypeLogin(login, Admin, "20020215");
    });
    main.MenuItem("N16").Click();
    const TPaySession& s = Session();
    EXPECT_EQ(s.gvZTMC, "第二账套");
    EXPECT_EQ(s.gvDbName, "zw0002");
    EXPECT_EQ(s.gvYWRQ, "20020215");
    EXPECT_EQ(s.gvQYRQ, "20020201");  // six characters get the first day
    EXPECT_EQ(s.gvFFND, "2002");
    EXPECT_EQ(s.gvKJQJ, "200202");
    EXPECT_EQ(s.gvCWZG, "钱主管");
    EXPECT_TRUE(s.gvJTZT);
    EXPECT_EQ(s.gvBWBDM, "USD");
    EXPECT_EQ(s.gvBMBMFA, "3-3");
    EXPECT_EQ(s.gvLXFJ, "2-2");
    EXPECT_EQ(s.gvPZLXDM, "记");
    EXPECT_EQ(s.gvJZCS, 1);  // a run of 0 is run 1
    EXPECT_FALSE(s.gvKSBZ);
    EXPECT_FALSE(s.gvYHDF);
    EXPECT_FALSE(s.gvKLBZ);
    EXPECT_THAT(s.gvKLSZ, ElementsAre(false, false, false, true));
    EXPECT_EQ(s.gvBMDMName, "科室代码");
    EXPECT_EQ(s.gvStdItemNames.front(), "科室代码");
    EXPECT_EQ(s.gvHSDWMC, "第二单位");
    // Every value of the set differs from the first login's.
    EXPECT_NE(first.gvZTMC, s.gvZTMC);
    EXPECT_NE(first.gvJZCS, s.gvJZCS);
    EXPECT_NE(first.gvKLSZ, s.gvKLSZ);
    EXPECT_NE(first.gvPZLXDM, s.gvPZLXDM);
    EXPECT_EQ(main.StatusMain->Panels()[5]->Text(), "发放次数:1;工资类别:普通工资类别");
    EXPECT_EQ(main.StatusMain->Panels()[1]->Text(), "20020215");
    // In a group set the basic data wait for a company.
    EXPECT_FALSE(main.MenuItem("NGZXMDY").Visible());
}

// Closing asks first; with Yes the sign-off, the removal of the stopped employees' rows of the
// open run (only of this company, category and run) and the options follow.
TEST_F(PaySession, ClosingRemovesOnlyTheOwnStoppedRowsOfTheOpenRun) {
    Sql("insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gztf) "
        "values (' ', '01', '普通工资类别', '01', '行政部', '1', '在编', 'A1', '甲', 'J', '是')\n"
        "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gztf) "
        "values (' ', '01', '普通工资类别', '01', '行政部', '1', '在编', 'A2', '乙', 'Y', '否')\n"
        "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gztf) "
        "values (' ', '02', '临时工资', '01', '行政部', '1', '在编', 'A2', '乙', 'Y', '是')\n"
        "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gztf) "
        "values ('001', '01', '普通工资类别', '01', '行政部', '1', '在编', 'A2', '乙', 'Y', '是')");
    const char* rows[][3] = {
        {" ", "01", "A1"}, {" ", "01", "A2"}, {" ", "02", "A2"}, {"001", "01", "A2"}};
    for (const char* run : {"1", "2"})
        for (const auto& row : rows)
            Sql(std::string("insert into GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, "
                            "zyxm, ffDate, ffcs) values ('") +
                row[0] + "', '2001', '" + row[1] + "', 'x', '01', '1', '在编', '" + row[2] +
                "', 'x', '20010320', " + run + ")");
    WriteSysIniString("OPTIONS", "GblSound", "True");
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    TMainForm& main = *app_->MainForm();
    main.Show();

    dialogs_.Answer(vcl::mrNo);
    main.Close();
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(Scalar("select count(*) from GZ_Gz"), "8");

    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrYes);
    main.Close();
    EXPECT_EQ(Texts().front(), "\r\n您确定退出工资系统吗?       \r\n");
    // Only A1 of company " ", category 01, run 2 was stopped there.
    EXPECT_EQ(Scalar("select count(*) from GZ_Gz"), "7");
    EXPECT_EQ(Scalar("select count(*) from GZ_Gz where zydm='A1' and ffcs=2 and gsdm=' '"), "0");
    EXPECT_EQ(ReadSysIniString("OPTIONS", "GblGZLB", ""), "普通工资类别");
    EXPECT_EQ(ReadSysIniString("OPTIONS", "GblSound", ""), "False");
}

// Cancel at the first login ends the program: no question, no sign-off, no tidy-up.
TEST_F(PaySession, GivingUpTheFirstLoginEndsTheProgramQuietly) {
    ScriptLogin([](TFormLogin& login) { login.BitBtnCancel->Click(); });
    EXPECT_FALSE(app_->Start());
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Session().gvZTMC, "");
    app_->MainForm()->Close();
    EXPECT_TRUE(Texts().empty());
}

// Cancel after 重新注册 keeps the running session.
TEST_F(PaySession, CancellingAReloginKeepsTheSession) {
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    ScriptLogin([](TFormLogin& login) { login.BitBtnCancel->Click(); });
    app_->MainForm()->MenuItem("N16").Click();
    EXPECT_EQ(Session().gvZTMC, "测试账套");
    EXPECT_EQ(Session().gvCZY.Name, "系统管理员");
}

}  // namespace
}  // namespace paydesk::testing
