// The employee-type window on a logged-in session with the scheme 1-2: codes checked against
// the scheme and their parents, the detail marks following the codes, the types in use kept
// from change.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "paydesk/codes/formjlzglx.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

// Seeds a small tree of employee types, opens the type window through the main menu and leaves
// each test to drive its boxes and buttons. Select moves the tree and Enter fills in and saves,
// while Types reads the stored rows and Texts the messages shown, so a test compares what the
// window said with what reached the table. The window must be in add or modify mode before Enter
// can save.
class EmployeeTypes : public PayDeskFixture {
protected:
    void SetUp() override {
        // Written before the window opens, so its first load already shows these rows. Type 2
        // carries the mark 0 because 201 lies below it. The row of company 001 is there to be
        // ignored: Types() reads gsdm ' ' only.
        Sql("update GZ_Ztcs set zglxfj='1-2'\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '1', '干部', '1')\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '2', '工人', '0')\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '201', '技工', '1')\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values ('001', '9', '他公司', '1')\n"
            // An employee of type 201 makes 201 and 2 used.
            "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) "
            "values (' ', '01', '普通工资类别', '01', '行政部', '201', '技工', 'A1', '甲', 'J')");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        app_->MainForm()->MenuItem("NRYLBSZ").Click();
        form_ = dynamic_cast<TFormJLZGLX*>(app_->MainForm()->FindMDIChild("职员类型设置"));
        ASSERT_NE(form_, nullptr);
        // Tests compare the whole message list with ElementsAre, so anything shown while logging
        // in or opening must not remain in it.
        dialogs_.ClearMessages();
    }
    void Select(const std::string& code) {
        vcl::TTreeNode* node = form_->DBTreeZYLXDY->FindNode(code);
        ASSERT_NE(node, nullptr) << code;
        form_->DBTreeZYLXDY->SetSelected(node);
    }
    // Gives each type as code|name|mark, where mark 1 is a detail type. The codes sort as text,
    // which puts 101 between 1 and 2.
    std::vector<std::string> Types() {
        return server_.Rows(
            "select rtrim(lxdm) + '|' + rtrim(lxmc) + '|' + lxmx from GZ_Zylx "
            "where gsdm=' ' order by lxdm");
    }
    // Overwrites both boxes, so nothing typed for a refused entry carries over to the next one.
    void Enter(const std::string& code, const std::string& name) {
        form_->EditLXDM->SetText(code);
        form_->EditLXMC->SetText(name);
        form_->SpeedItem("SpeedItemSave").Click();
    }

    TFormJLZGLX* form_ = nullptr;
};

TEST_F(EmployeeTypes, NewCodesFollowTheSchemeAndTheirParents) {
    EXPECT_EQ(form_->LabelScheme->Caption(), "职员类型代码分级：1-2");
    form_->SpeedItem("SpeedItemAdd").Click();
    struct Case {
        const char* code;
        const char* name;
        const char* message;  // nullptr: saved
    };
    // The scheme 1-2 allows one digit, or one plus two, so codes are 1 or 3 long and "10" fits
    // neither. Order matters, since the cases share one add session and a growing table: 301 is
    // refused because 3 is saved only by the last case. The quote in that last name must arrive in
    // the table unchanged.
    const Case cases[] = {
        {"", "空", "职员类型代码不能为空，请输入！"},
        {"1", "又一个", "职员类型代码重复，请重新输入！"},
        {"10", "两位", "职员类型代码不满足分级方案1-2，请重新输入！"},
        {"301", "无上级", "职员类型：301的上级代码不存在，请先增加其上级代码。"},
        {"101", " ", "类型名称不能为空！"},
        {"101", "工人", "类型名称重复，请重新输入！"},
        {"101", "科级干部", nullptr},
        {"3", "临时'工", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs_.ClearMessages();
        Enter(c.code, c.name);
        if (c.message) {
            EXPECT_THAT(Texts(), ElementsAre(c.message));
        } else {
            EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
            // Ready for the next type.
            EXPECT_EQ(form_->Mode(), TFormJLZGLX::mdAdd);
            EXPECT_EQ(form_->EditLXDM->Text(), "");
        }
    }
    // 1 has a type below it now; 101 is a detail type.
    EXPECT_THAT(Types(),
                ElementsAre("1|干部|0", "101|科级干部|1", "2|工人|0", "201|技工|1", "3|临时'工|1"));
    EXPECT_NE(form_->DBTreeZYLXDY->FindNode("101"), nullptr);
    form_->SpeedItem("SpeedItemCancel").Click();
    EXPECT_EQ(form_->Mode(), TFormJLZGLX::mdBrowse);
}

// A type an employee has, or one above it, shows "已使用": it is neither renamed nor
// deleted, and a used detail type takes no subordinate type.
TEST_F(EmployeeTypes, ATypeInUseIsKeptFromChange) {
    Select("201");
    EXPECT_TRUE(form_->THBevelSY->Visible());
    EXPECT_FALSE(form_->SpeedItem("SpeedItemDelete").Enabled());
    EXPECT_FALSE(form_->SpeedItem("SpeedItemModify").Enabled());
    Select("1");
    EXPECT_FALSE(form_->THBevelSY->Visible());
    EXPECT_TRUE(form_->SpeedItem("SpeedItemDelete").Enabled());

    // The employee of type 1 is inserted after the add mode has begun, so the refusal shows that
    // saving looks at the employees as they are then, not at the unused state seen when 1 was
    // selected.
    form_->SpeedItem("SpeedItemAdd").Click();
    Sql("insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) "
        "values (' ', '02', '临时工资', '01', '行政部', '1', '干部', 'A2', '乙', 'Y')");
    Enter("102", "新类型");
    EXPECT_THAT(Texts(), ElementsAre("代码:1已是已使用的明细代码，不能增加子代码。"));
    EXPECT_EQ(Types().size(), 3u);
}

TEST_F(EmployeeTypes, RenamingKeepsTheCodeAndDeletingTakesTheTypesBelowAndMarksTheParent) {
    // Written behind the open window, with 1 marked by hand as having a type below it. The tree
    // has to be reloaded before 101 can be selected.
    Sql("insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '101', '科级', '1')\n"
        "update GZ_Zylx set lxmx='0' where lxdm='1'");
    form_->SpeedItem("SpeedItemCancel").Click();  // reopen
    Select("101");
    form_->SpeedItem("SpeedItemModify").Click();
    EXPECT_EQ(form_->Mode(), TFormJLZGLX::mdModify);
    EXPECT_FALSE(form_->EditLXDM->Enabled());
    // Another type's name in other letters is refused.
    form_->EditLXMC->SetText("干部");
    form_->SpeedItem("SpeedItemSave").Click();
    EXPECT_THAT(Texts(), ElementsAre("类型名称重复，请重新输入！"));
    // The refusal leaves the window in modify mode, so a new name can be saved without pressing
    // Modify again.
    form_->EditLXMC->SetText("科级干部");
    form_->SpeedItem("SpeedItemSave").Click();
    EXPECT_EQ(form_->Mode(), TFormJLZGLX::mdBrowse);
    EXPECT_EQ(server_.Scalar("select lxmc from GZ_Zylx where lxdm='101'"), "科级干部");

    Select("101");
    dialogs_.ClearMessages();
    // The answer is set before the click, because the click itself asks the question.
    dialogs_.Answer(vcl::mrYes);
    form_->SpeedItem("SpeedItemDelete").Click();
    EXPECT_THAT(Texts(), ElementsAre("当前职工类型将被删除，确定继续吗？"));
    // The only child gone, 1 is a detail type again.
    EXPECT_THAT(Types(), ElementsAre("1|干部|1", "2|工人|0", "201|技工|1"));
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Zylx where gsdm='001'"), "1");
}

TEST_F(EmployeeTypes, AViewerOpensTheTypesWithoutTheirCommands) {
    // User 2 gets just the right to view the types, written before the clerk logs in.
    Sql("insert into GL_GnQx (UserID, GnID) select 2, GnID from GL_Gn where "
        "GnScript='(工资)职员类型_查阅'");
    // The window of the first session is closed before that session is reset. From here on form_
    // is out of use, and the test works with its own local form.
    form_->Close();
    ResetSession();
    app_ = std::make_unique<TPayDeskApp>();
    ScriptLogin(Clerk);
    ASSERT_TRUE(app_->Start());
    app_->MainForm()->MenuItem("NRYLBSZ").Click();
    auto* form = dynamic_cast<TFormJLZGLX*>(app_->MainForm()->FindMDIChild("职员类型设置"));
    ASSERT_NE(form, nullptr);
    for (const char* name : {"SpeedItemAdd", "SpeedItemDelete", "SpeedItemModify"})
        EXPECT_FALSE(form->SpeedItem(name).Enabled()) << name;
    EXPECT_TRUE(form->SpeedItem("SpeedItemPreview").Enabled());
    const std::string file = ::testing::TempDir() + "paydesk-employeetypes.png";
    vcl::GrabToPng(*form, file);
    std::printf("employee types: %s\n", file.c_str());
    EXPECT_EQ(form->DBTreeZYLXDY->Items().GetFirstNode()->Text(), "所有职员类型");
}

}  // namespace
}  // namespace paydesk::testing
