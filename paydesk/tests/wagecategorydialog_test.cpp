// The category dialog from its three menu commands: a category created with its defaults and
// the switch page shown, deletions refused while in use, the switch checked against the
// category's close date, and the summary flags written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "paydesk/codes/formgzlbdy.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/datetime.h"
#include "platform/vcl/application.h"
#include "platform/vcl/statusbar.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

// Opens one dialog through three menu commands and checks what each leaves behind in the messages,
// the tables and the session. SetUp starts the program as the administrator, with the session in
// category 01 and a second category 02 beside it. Run registers the action before it clicks the
// menu item, so the action works inside the open dialog, and the checks after Run see the state
// once it has closed. Pick chooses a category by its code in whichever list it is given.
class CategoryDialog : public PayDeskFixture {
protected:
    void SetUp() override {
        ScriptLogin(Admin);
        // A failed start ends the test here. The messages are cleared next, so the exact lists
        // expected below hold only what the test itself caused.
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        dialogs_.ClearMessages();
    }
    void Run(const char* menuItem, std::function<void(TFormGZLBDY&)> action) {
        dialogs_.OnModal("FormGZLBDY", [action](vcl::TCustomForm& f) {
            action(dynamic_cast<TFormGZLBDY&>(f));
        });
        app_->MainForm()->MenuItem(menuItem).Click();
    }
    void Pick(vcl::TListView& list, const std::string& code) {
        for (int i = 0; i < list.Items().Count(); ++i)
            if (list.Items()[i]->Caption() == code) {
                // Selecting the row is followed by a click, after which the dialog shows the
                // category's name in EditLBMC. A code that is not in the list leaves the selection
                // as it was, without an error.
                list.Items()[i]->SetSelected(true);
                list.Click();
            }
    }
};

TEST_F(CategoryDialog, ANewCategoryComesWithItsDefaultsAndTheSwitchPage) {
    Run("NGZLBDY", [this](TFormGZLBDY& d) {
        EXPECT_EQ(d.Caption(), "新建工资类别");
        EXPECT_EQ(d.Notebook1->ActivePage(), "DYGZLB");
        EXPECT_FALSE(d.EditLBMC->Enabled());
        d.ButtonAdd->Click();
        // Each name is refused for its own reason, in the order of the messages expected below:
        // blank, reserved, already used by category 02. The dialog stays open after each refusal.
        for (const char* name : {" ", "汇总工资类别", "临时工资"}) {
            d.EditLBMC->SetText(name);
            d.ButtonOK->Click();
        }
        // The quote in the name shows that it reaches the table as data and does not end an SQL
        // string early.
        d.EditLBMC->SetText("退休'人员");
        d.SpinEditCS->SetValue(3);
        d.ButtonOK->Click();
        EXPECT_EQ(d.Notebook1->ActivePage(), "BJGZLB");
        EXPECT_EQ(d.Caption(), "切换工资类别");
        EXPECT_NE(d.ComboBoxLBMC->Items().IndexOf("退休'人员"), -1);
        d.Close();
    });
    EXPECT_THAT(Texts(), ElementsAre("工资类别名称不能为空，请输入。",
                                     "您不能输入系统预定义项:汇总工资类别，请重新输入。",
                                     "工资类别名称重复，请重新输入！"));
    EXPECT_EQ(Scalar("select lbmc from GZ_Gzlb where lbdm = '03'"), "退休'人员");
    EXPECT_EQ(Scalar("select count(*) from GZ_Ysgzx where lbdm = '03'"), "37");
    EXPECT_EQ(Scalar("select jzcs from GZ_Month where lbdm = '03'"), "3");
    EXPECT_EQ(Scalar("select count(*) from GZ_Ftlx where lbdm = '03'"), "4");
    // Its items are those the set's creation gave the first category, the totals' formulas
    // and their order among them.
    auto items = [this](const char* lbdm) {
        return server_.Rows(std::string("select gzdm, rtrim(name), rtrim(FieldName), FieldType, "
                                        "jcx, sdsx, rtrim(gs), jssx from GZ_Ysgzx where lbdm = '") +
                            lbdm + "' order by gzdm");
    };
    // The query leaves lbdm out of its columns, so the rows of the two categories can be equal as
    // they stand.
    EXPECT_EQ(items("03"), items("01"));
    // The order matters: 实发合计 reads the results of the other two totals, so it must be calculated
    // last.
    EXPECT_THAT(server_.Rows("select rtrim(name) + '|' + rtrim(gs) from GZ_Ysgzx where lbdm = "
                             "'03' and jssx > 0 order by jssx"),
                ElementsAre("应发合计|[基本工资]+[岗位工资]+[工龄工资]+[福利费]+[副食补贴]+[交补]+"
                            "[奖金]+[岗位津贴]+[洗理费]+[加班费]+[生活补助]",
                            "扣款合计|[事假扣款]+[病假扣款]+[个人所得税]",
                            "实发合计|[应发合计]-[扣款合计]"));
}

TEST_F(CategoryDialog, DeletionIsRefusedWhileTheCategoryIsInUse) {
    // The row's lbmc differs from the category's real name, so only a check by lbdm finds that 02
    // is in use.
    Sql("insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) values "
        "(' ', '02', '改名的临时', '01', '行政部', '1', '干部', 'T1', '甲', 'J')");
    Run("NGZLBDY", [this](TFormGZLBDY& d) {
        Pick(*d.ListViewGZLB, "01");
        dialogs_.Answer(vcl::mrYes);
        d.ButtonDelete->Click();  // the session's category
        Pick(*d.ListViewGZLB, "02");
        EXPECT_EQ(d.EditLBMC->Text(), "临时工资");
        dialogs_.Answer(vcl::mrYes);
        d.ButtonDelete->Click();  // an employee of it, whatever name his row carries
        d.Close();
    });
    // The confirmations are collected too, so each refused deletion leaves two texts: the
    // question, then the refusal.
    EXPECT_THAT(Texts(), ElementsAre("您确定要删除工资类别:普通工资类别 吗？",
                                     "正在使用的工资类别，您不能删除。",
                                     "您确定要删除工资类别:临时工资 吗？",
                                     "正在使用的工资类别，您不能删除。"));
    // With its only employee gone nothing uses 02, and the same steps now delete the category
    // together with its GZ_Month rows.
    Sql("delete GZ_Zyxx where zydm = 'T1'");
    dialogs_.ClearMessages();
    Run("NGZLBDY", [this](TFormGZLBDY& d) {
        Pick(*d.ListViewGZLB, "02");
        dialogs_.Answer(vcl::mrYes);
        d.ButtonDelete->Click();
        EXPECT_EQ(d.ListViewGZLB->Items().Count(), 1);
        d.Close();
    });
    EXPECT_EQ(Scalar("select count(*) from GZ_Gzlb where lbdm = '02'"), "0");
    EXPECT_EQ(Scalar("select count(*) from GZ_Month where lbdm = '02'"), "0");
}

TEST_F(CategoryDialog, TheSwitchNeedsADateAfterTheClose) {
    Run("NGZLBQH", [](TFormGZLBDY& d) {
        EXPECT_EQ(d.Notebook1->ActivePage(), "BJGZLB");
        EXPECT_EQ(d.ComboBoxLBMC->Text(), "普通工资类别");
        d.ComboBoxLBMC->SimulateSelect(d.ComboBoxLBMC->Items().IndexOf("临时工资"));
        // This is the close date itself, and the date must be later, so the first switch is
        // refused and the dialog stays open. 20010210 passes, and that switch closes the dialog.
        d.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010101"));
        d.ButtonSwitch->Click();
        d.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010210"));
        d.ButtonSwitch->Click();
    });
    EXPECT_THAT(Texts(), ElementsAre("您选择的业务日期应大于结账日期(20010101)，请重新选择。"));
    // A reference to the live session, so the checks after the second switch read the new values
    // through it.
    const TPaySession& s = Session();
    EXPECT_EQ(s.gvLBDM, "02");
    EXPECT_EQ(s.gvYWRQ, "20010210");
    EXPECT_EQ(s.gvJZCS, 1);
    EXPECT_FALSE(s.gvKSBZ);
    EXPECT_EQ(app_->MainForm()->StatusMain->Panels()[5]->Text(), "发放次数:1;工资类别:临时工资");

    // The summary category keeps the date and the run.
    Run("NGZLBQH", [](TFormGZLBDY& d) {
        // Entry 0 is the summary category, which has no code of its own: gvLBDM becomes empty
        // while the date stays.
        d.ComboBoxLBMC->SimulateSelect(0);
        d.ButtonSwitch->Click();
    });
    EXPECT_EQ(s.gvLBDM, "");
    EXPECT_EQ(s.gvLBMC, "汇总工资类别");
    EXPECT_EQ(s.gvYWRQ, "20010210");
}

// Category 02 closed on the day its run was opened: the switch opens the higher run of that
// date.
TEST_F(CategoryDialog, TheSwitchTakesTheHigherRunOfTheCloseDate) {
    // Copies run 1 of category 02 as run 2 with the same jzdate, so the date alone no longer tells
    // the two apart and the switch must choose.
    Sql("insert into GZ_Month (gsdm,lbdm,jzdate,jzcs,jzbz,klbz,ykl,klsz,yhdf,ksbz,pzbz) "
        "select gsdm,lbdm,jzdate,2,jzbz,klbz,ykl,klsz,yhdf,ksbz,pzbz from GZ_Month "
        "where lbdm='02' and jzcs=1");
    Run("NGZLBQH", [](TFormGZLBDY& d) {
        d.ComboBoxLBMC->SimulateSelect(d.ComboBoxLBMC->Items().IndexOf("临时工资"));
        d.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010210"));
        d.ButtonSwitch->Click();
    });
    EXPECT_EQ(Session().gvJZCS, 2);
    EXPECT_EQ(app_->MainForm()->StatusMain->Panels()[5]->Text(), "发放次数:2;工资类别:临时工资");
}

TEST_F(CategoryDialog, TheSummaryFlagsAreWritten) {
    Run("NUserDefineHZGZ", [this](TFormGZLBDY& d) {
        EXPECT_EQ(d.ListViewSelected->Items().Count(), 2);
        Pick(*d.ListViewSelected, "02");
        // The first move takes out the picked 02 alone; the one with true as its second argument
        // takes out all that is left, so OK finds an empty list. RadioDefault then brings both
        // categories back.
        d.MoveSummary(false, false);
        EXPECT_TRUE(d.SummaryChanged());
        d.MoveSummary(false, true);
        d.ButtonSummaryOK->Click();  // nothing chosen: refused
        d.RadioDefault->Click();
        EXPECT_EQ(d.ListViewSelected->Items().Count(), 2);
        d.RadioCustom->Click();
        // Only 01 is taken out this time, so OK is accepted and the flags become 0 for 01 and 1
        // for 02.
        Pick(*d.ListViewSelected, "01");
        d.MoveSummary(false, false);
        d.ButtonSummaryOK->Click();
    });
    EXPECT_THAT(Texts(), ElementsAre("汇总工资类别不能为空!"));
    EXPECT_EQ(Scalar("select hzbz from GZ_Gzlb where lbdm = '01'"), "0");
    EXPECT_EQ(Scalar("select hzbz from GZ_Gzlb where lbdm = '02'"), "1");
}

}  // namespace
}  // namespace paydesk::testing
