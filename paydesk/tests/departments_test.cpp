// The departments-and-employees window on a logged-in session with the scheme 2-2: departments
// added under the scheme and their parents, renamed with their payroll rows, deleted only when
// nothing holds them, the pay of a department stopped in the current category only, employees
// deleted and moved in a batch, staff copied within the company, the open run brought into line
// at closing, and a failure inside each multi-statement write leaving the tables as before.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/formpfilter.h"
#include "common/controls/smaskedit.h"
#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/session/datamodulepubvexo.h"
#include "common/tests/filterdialogscript.h"
#include "paydesk/codes/formcpdd.h"
#include "paydesk/codes/formjlbm.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

// Tests work on the department window of a logged-in session, over a small set of departments,
// employees and run rows. Select and the menu commands drive the window; Departments_ and Run read
// the tables directly, and Counts reads the labels, so a test can compare what is shown with what
// was stored.
class Departments : public PayDeskFixture {
protected:
    void SetUp() override {
        // Under 2-2 a code has two digits, or four with the first two naming the parent: 0101
        // belongs to 01. Code 01 also exists for company 001, so a statement that forgets the
        // company would touch the wrong row.
        std::string sql =
            "update GL_Ztcs set bmbmfa='2-2'\n"
            "insert into PubBmxx (bmdm, gsdm, bmmc, syzt) values ('01', ' ', '行政部', '0')\n"
            "insert into PubBmxx (bmdm, gsdm, bmmc, syzt) values ('0101', ' ', '行政一科', '0')\n"
            "insert into PubBmxx (bmdm, gsdm, bmmc, syzt) values ('02', ' ', '生产部', '0')\n"
            // 03 is used by the fixed-asset books.
            "insert into PubBmxx (bmdm, gsdm, bmmc, syzt) values ('03', ' ', '设备部', '1')\n"
            "insert into PubBmxx (bmdm, gsdm, bmmc, syzt) values ('01', '001', '他公司', '0')\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '1', '在编', '1')\n";
        // A1 in both categories, A2 stopped, A3 in the sub-department, A4 another company's.
        const char* employees[][5] = {{" ", "01", "A1", "01", "否"},
                                      {" ", "02", "A1", "01", "否"},
                                      {" ", "01", "A2", "01", "是"},
                                      {" ", "01", "A3", "0101", "否"},
                                      {"001", "01", "A4", "01", "否"}};
        // The columns are company, category, employee, department and stop mark. The department
        // name is the same for the five rows, even for A3 in 0101, and the rename test counts on
        // that.
        for (const auto& e : employees)
            sql += std::string("insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, "
                               "zydm, zyxm, zjm, gztf) values ('") +
                   e[0] + "', '" + e[1] + "', 'x', '" + e[3] + "', '行政部', '1', '在编', '" +
                   e[2] + "', '甲', 'J', '" + e[4] + "')\n";
        // The open run (2001/2) of category 01 holds A1 and A3.
        for (const char* employee : {"A1", "A3"})
            sql += std::string("insert into GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, "
                               "lxmc, zydm, zyxm, ffDate, ffcs) values (' ', '2001', '01', 'x', "
                               "'01', '行政部', '1', '在编', '") +
                   employee + "', '甲', '20010320', 2)\n";
        // The rows go in before login and before the window opens, so the window loads them on its
        // first display.
        Sql(sql);
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        Open();
        dialogs_.ClearMessages();
    }
    // Kept apart from SetUp because a test opens the window a second time and compares the two
    // pointers.
    void Open() {
        app_->MainForm()->MenuItem("NJLBM").Click();
        form_ = dynamic_cast<TFormJLBM*>(app_->MainForm()->FindMDIChild("部门设置"));
        ASSERT_NE(form_, nullptr);
    }
    // An empty code stands for the root, which is the tree's first node.
    void Select(const std::string& code) {
        vcl::TTreeNode* node =
            code.empty() ? form_->DBTreeBMXX->Items().GetFirstNode() : form_->DBTreeBMXX->FindNode(code);
        ASSERT_NE(node, nullptr) << code;
        form_->DBTreeBMXX->SetSelected(node);
    }
    // The underscore is needed: a method named exactly like the class would be read as a
    // constructor. Only the company with the blank code is listed, and rtrim drops the padding so
    // that the rows compare as plain text.
    std::vector<std::string> Departments_() {
        return server_.Rows("select rtrim(bmdm) + '|' + rtrim(bmmc) + '|' + syzt from PubBmxx "
                            "where gsdm=' ' order by bmdm");
    }
    // The order is stopped, total, paid. In the seeded data 1/3/2 means A2 stopped, three
    // employees, and A1 and A3 paid.
    std::string Counts() {
        return form_->LabelTFRS->Caption() + "/" + form_->LabelBMRS->Caption() + "/" +
               form_->LabelFFRS->Caption();
    }
    // Reads run 2 of 2001 for category 01 only, by employee code, so the expected lists do not
    // depend on insertion order.
    std::vector<std::string> Run() {
        return server_.Rows("select rtrim(zydm) + '|' + rtrim(bmmc) from GZ_Gz where ffnd='2001' "
                            "and ffcs=2 and lbdm='01' order by zydm");
    }

    TFormJLBM* form_ = nullptr;
};

TEST_F(Departments, NewDepartmentsFollowTheSchemeAndTheirParents) {
    EXPECT_EQ(form_->LabelBMFJ->Caption(), "部门分级：2-2");
    EXPECT_FALSE(form_->MenuItem("NModifyDept").Enabled());
    form_->MenuItem("NAddDept").Click();
    EXPECT_EQ(form_->Mode(), TFormJLBM::mdAdd);
    // While a department is being added the tree is locked, so the selection cannot move away
    // under the edit.
    EXPECT_FALSE(form_->DBTreeBMXX->Enabled());
    struct Case {
        const char* code;
        const char* name;
        const char* message;  // nullptr: saved
    };
    // The window stays in add mode from one case to the next. 012 has three digits and fits
    // neither level; 0901 has a valid length but no parent 09; 02 is already there. The last case
    // is saved, and the quote in its name must reach the table unchanged.
    const Case cases[] = {
        {"012", "三位", "部门代码不满足分级方案：2-2，请重新输入。"},
        {"0901", "无上级", "部门0901的上级部门不存在，请先增加其上级部门。"},
        {"", "无代码", "部门代码不能为空，请重新输入。"},
        {"04", " ", "部门名称不能为空，请重新输入。"},
        {"02", "重复", "部门代码已经存在，请重新输入。"},
        {"0102", "行政'二科", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case compares the complete list of messages, so those of the case before must be
        // gone.
        dialogs_.ClearMessages();
        form_->EditBMDM->SetText(c.code);
        form_->EditBMMC->SetText(c.name);
        form_->BitBtnOk->Click();
        if (c.message)
            EXPECT_THAT(Texts(), ElementsAre(c.message));
        else
            EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    }
    EXPECT_EQ(form_->Mode(), TFormJLBM::mdAdd);  // the next add has begun
    EXPECT_EQ(form_->EditBMDM->Text(), "");
    // Saving goes straight on to another new department, so Cancel is what ends adding.
    form_->BitBtnCancel->Click();
    EXPECT_EQ(form_->Mode(), TFormJLBM::mdNone);
    // Of the six codes tried only 0102 was added; the refused ones left no row.
    EXPECT_THAT(Departments_(), ElementsAre("01|行政部|0", "0101|行政一科|0", "0102|行政'二科|0",
                                            "02|生产部|0", "03|设备部|1"));
    EXPECT_NE(form_->DBTreeBMXX->FindNode("0102"), nullptr);
}

TEST_F(Departments, TheCountsAndTheListFollowTheSelectedDepartment) {
    Select("");
    // A1's second record, in category 02, and A4 of the other company are not counted.
    EXPECT_EQ(Counts(), "1/3/2");  // the current category 01: A1, A2 (stopped), A3
    // Unlike the counts, the list spans the categories: A1 appears twice, once for 01 and once for
    // 02, and A3 makes three. A2 is hidden because he is stopped.
    EXPECT_EQ(form_->ClientDataSetGZZYXX.RecordCount(), 3);  // stopped ones hidden, company only
    Select("0101");
    EXPECT_EQ(Counts(), "0/1/1");
    EXPECT_EQ(form_->ClientDataSetGZZYXX.RecordCount(), 1);
    Select("01");
    // A department includes those below it: A3 sits in 0101 and is counted under 01 too.
    EXPECT_EQ(Counts(), "1/3/2");
    EXPECT_EQ(form_->EditBMMC->Text(), "行政部");
    EXPECT_TRUE(form_->MenuItem("NModifyDept").Enabled());
    Select("03");
    // 03 was seeded with status 1, and the bevel marks it as in use.
    EXPECT_TRUE(form_->THBevelSY->Visible());
    EXPECT_EQ(form_->ClientDataSetGZZYXX.RecordCount(), 0);
    // With no employee in the list there is nothing to modify, so the command is off.
    EXPECT_FALSE(form_->MenuItem("NModifyZY").Enabled());
    form_->CheckBoxShowTF->Click();
    // The list is loaded again after the box is ticked, and A2 then makes four.
    form_->SpeedItem("SpeedItemRefresh").Click();
    Select("");
    EXPECT_EQ(form_->ClientDataSetGZZYXX.RecordCount(), 4);
}

TEST_F(Departments, ARenameFollowsIntoThePayrollRowsInOneTransaction) {
    Select("01");
    form_->MenuItem("NModifyDept").Click();
    // The code cannot be edited during a change; the box may be either disabled or read-only for
    // this to pass.
    EXPECT_FALSE(form_->EditBMDM->Enabled() && !form_->EditBMDM->ReadOnly());
    form_->EditDHHM->SetText("8888");
    form_->BitBtnOk->Click();
    EXPECT_EQ(server_.Scalar("select tel from PubBmxx where bmdm='01' and gsdm=' '"), "8888");
    // Saving a new telephone number alone must leave the department name in the five employee rows
    // as it was.
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Zyxx where bmmc='行政部'"), "5");

    // Refused by a constraint on the wage table, nothing of the rename stays.
    Sql("alter table GZ_Gz add constraint ck_refuse check (bmmc <> '坏名')");
    Select("01");
    form_->MenuItem("NModifyDept").Click();
    form_->EditBMMC->SetText("坏名");
    form_->BitBtnOk->Click();
    EXPECT_THAT(Texts(), ElementsAre("存盘失败，请重试。"));
    EXPECT_EQ(server_.Scalar("select rtrim(bmmc) from PubBmxx where bmdm='01' and gsdm=' '"),
              "行政部");
    // The employee rows must be back to the old name as well, which shows that both tables share
    // one transaction with the wage table.
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Zyxx where bmmc='坏名'"), "0");
    // Ends the refused edit, and the log is cleared so that the next rename can be checked for
    // silence.
    form_->BitBtnCancel->Click();
    dialogs_.ClearMessages();

    Select("01");
    form_->MenuItem("NModifyDept").Click();
    form_->EditBMMC->SetText("综合部");
    form_->BitBtnOk->Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    // Three rows carry department 01 in this company: A1 in category 01, A1 in category 02, and
    // A2. A3 belongs to 0101 and is not counted.
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Zyxx where gsdm=' ' and bmdm='01' and "
                             "bmmc='综合部'"),
              "3");
    // Both run rows were seeded under department 01, A3's included, so both take the new name.
    EXPECT_THAT(Run(), ElementsAre("A1|综合部", "A3|综合部"));
    // The other company's department of the same code keeps its name.
    EXPECT_EQ(server_.Scalar("select rtrim(bmmc) from GZ_Zyxx where gsdm='001'"), "行政部");
}

TEST_F(Departments, ADepartmentIsDeletedOnlyWhenNothingHoldsIt) {
    // A staff record alone does not hold a department. S1 is placed in 02 to show that he is
    // deleted along with it.
    Sql("insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw) values ('S1', ' ', '乙', '02', "
        "' ', ' ')");
    struct Case {
        const char* code;
        const char* refusal;  // nullptr: deleted
    };
    const Case cases[] = {
        {"01", "指定部门中有已经使用或被冻结的职员，不能被删除。"},  // employee records
        {"03", "指定部门中有已经使用或被冻结的职员，不能被删除。"},  // used by the asset books
        {"02", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs_.ClearMessages();
        Select(c.code);
        // One answer is queued per case, because each deletion asks before it goes on.
        dialogs_.Answer(vcl::mrYes);
        form_->MenuItem("NDeleteDept").Click();
        if (c.refusal) {
            // Only the last message is compared, since the question comes before the refusal.
            EXPECT_EQ(Texts().back(), c.refusal);
            EXPECT_NE(form_->DBTreeBMXX->FindNode(c.code), nullptr);
        } else {
            EXPECT_THAT(Texts(), ElementsAre("当前部门将被删除，确定继续吗？"));
            EXPECT_EQ(form_->DBTreeBMXX->FindNode(c.code), nullptr);
        }
    }
    EXPECT_THAT(Departments_(), ElementsAre("01|行政部|0", "0101|行政一科|0", "03|设备部|1"));
    // S1 was the only staff record and went with department 02.
    EXPECT_EQ(server_.Scalar("select count(*) from PubZyxx"), "0");
    // A subtree asks the stronger question.
    Select("01");
    dialogs_.ClearMessages();
    // Answering No ends the command at the question: the refusal that 01 gets after Yes does not
    // appear.
    dialogs_.Answer(vcl::mrNo);
    form_->MenuItem("NDeleteDept").Click();
    EXPECT_THAT(Texts(), ElementsAre("当前部门及其所有下级部门将被彻底删除，确定继续吗？"));
}

TEST_F(Departments, AFailedDeleteKeepsTheDepartmentAndItsStaff) {
    // The foreign key from StaffCard makes the server refuse to delete S1. The deletion of
    // department 02 then has to be undone as a whole.
    Sql("insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw) values ('S1', ' ', '乙', '02', "
        "' ', ' ')\n"
        "create table StaffCard (zydm char(6) not null, gsdm char(12) not null, "
        "foreign key (zydm, gsdm) references PubZyxx (zydm, gsdm))\n"
        "insert into StaffCard values ('S1', ' ')");
    Select("02");
    dialogs_.Answer(vcl::mrYes);
    form_->MenuItem("NDeleteDept").Click();
    EXPECT_EQ(Texts().back(), "存盘失败，请稍候重试。");
    // The department and its staff record must both survive; losing just one would mean that the
    // deletion had been committed in parts.
    EXPECT_EQ(server_.Scalar("select count(*) from PubBmxx where bmdm='02'"), "1");
    EXPECT_EQ(server_.Scalar("select count(*) from PubZyxx"), "1");
}

// The department's stop mark touches the current category only; the open run follows.
TEST_F(Departments, StoppingADepartmentsPayTouchesTheCurrentCategoryOnly) {
    Select("01");
    form_->MenuItem("NModifyDept").Click();
    EXPECT_TRUE(form_->CheckBoxGZTF->Visible());
    // A2 is stopped already, yet the box is clear: one paid employee in the department is enough
    // for that.
    EXPECT_FALSE(form_->CheckBoxGZTF->Checked());  // A1 is paid
    form_->CheckBoxGZTF->Click();
    form_->BitBtnOk->Click();
    // Of the four rows only A1 in category 01 changes. A2 was stopped before, A3 is in the
    // sub-department, and A1's record in category 02 keeps its pay.
    EXPECT_THAT(server_.Rows("select lbdm + rtrim(zydm) + gztf from GZ_Zyxx where gsdm=' ' "
                             "order by lbdm, zydm"),
                ElementsAre("01A1是", "01A2是", "01A3否", "02A1否"));
    // A1's row leaves the open run as soon as he is stopped, and A3's stays.
    EXPECT_THAT(Run(), ElementsAre("A3|行政部"));

    Select("01");
    form_->MenuItem("NModifyDept").Click();
    EXPECT_TRUE(form_->CheckBoxGZTF->Checked());
    form_->CheckBoxGZTF->Click();
    form_->BitBtnOk->Click();
    // Lifting the mark brings A1 back and also gives A2 a row, which he did not have in the seeded
    // run.
    EXPECT_THAT(Run(), ElementsAre("A1|行政部", "A2|行政部", "A3|行政部"));
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Zyxx where gztf='是'"), "0");

    // The tree's command on the root: every employee of the current category.
    Select("");
    // From the root the command reaches A3 in 0101 as well, which the mark on department 01 did
    // not.
    form_->MenuItem("PStopPay").Click();
    EXPECT_THAT(server_.Rows("select lbdm + rtrim(zydm) + gztf from GZ_Zyxx where gsdm=' ' "
                             "order by lbdm, zydm"),
                ElementsAre("01A1是", "01A2是", "01A3是", "02A1否"));
    // With the three employees of category 01 stopped, none is left to pay.
    EXPECT_EQ(Counts(), "3/3/0");
}

TEST_F(Departments, EmployeesAreDeletedAndMovedAndTheRunFollowsAtClosing) {
    // The list for 0101 holds only A3, so the delete command can only mean him.
    Select("0101");
    dialogs_.Answer(vcl::mrYes);
    form_->MenuItem("NDeleteZY").Click();
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Zyxx where zydm='A3'"), "0");
    EXPECT_THAT(Run(), ElementsAre("A1|行政部"));

    // The batch transfer opens from the list and the window reloads after it.
    Select("");
    // The flag proves that the dialog really opened. Without it a missing dialog would skip the
    // steps inside the handler unnoticed.
    bool shown = false;
    // The handler is registered before the menu click because the modal dialog runs inside that
    // click. For the same reason it may use the local flag by reference.
    dialogs_.OnModal("Formcpdd", [&](vcl::TCustomForm& form) {
        shown = true;
        auto& dialog = dynamic_cast<TFormcpdd&>(form);
        dialog.SMaskEditBMDM->SetText("02");
        data::TClientDataSet& list = dialog.ClientDataSetGZZYXX;
        // Selecting works on the current row, so the loop moves through the data set and marks a
        // row when it gets there. A1 has two records, and the category is compared too so that
        // only the one in 02 moves.
        for (list.First(); !list.Eof(); list.Next())
            if (common::FieldText(list, "zydm") == "A1" && common::FieldText(list, "lbdm") == "02")
                dialog.THDBGridZYXX->SelectedRows().SetCurrentRowSelected(true);
        dialog.Button1->Click();
        dialog.Close();
    });
    // The dialog is shown, scripted and closed before this call returns, so the table can be
    // checked right after it.
    form_->MenuItem("PBatch").Click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(server_.Scalar("select rtrim(bmdm) from GZ_Zyxx where zydm='A1' and lbdm='02'"),
              "02");

    // Closing: A2 (stopped) gets no row while stopped ones are hidden; a new employee does.
    Sql("insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) values "
        "(' ', '01', 'x', '02', '生产部', '1', '在编', 'A5', '丙', 'B')\n"
        "insert into GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, ffcs) "
        "values (' ', '2001', '01', 'x', '01', '1', '在编', 'GONE', '丁', '20010320', 2)");
    form_->Close();
    // Lets messages queued by the closing run before the tables are read.
    vcl::Application->ProcessMessages();
    // A5 gains a row because he is an employee of the category without one, and GONE loses his
    // because no employee record stands behind it.
    EXPECT_THAT(Run(), ElementsAre("A1|行政部", "A5|生产部"));
}

TEST_F(Departments, StaffIsCopiedWithinTheCompanyAndNeverCut) {
    // S1 belongs to this company and S9 to another, so only S1 may be copied in. LONGCODE9 has
    // nine characters, while a staff code holds six.
    Sql("insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw, sfzh) values ('S1', ' ', '乙', "
        "'02', ' ', ' ', '110101199001011234')\n"
        "insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw) values ('S9', '001', '他', '01', "
        "' ', ' ')\n"
        "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) values "
        "(' ', '01', 'x', '01', '行政部', '1', '在编', 'LONGCODE9', '长', 'C')");
    dialogs_.Answer(vcl::mrYes);
    form_->MenuItem("NCopyIn").Click();
    EXPECT_EQ(Texts().back(), "更新完毕！");
    // S1 arrives in the current category 01 with the name of his department 02 and his identity
    // number filled in. The pattern would also catch S9 if he had been copied.
    EXPECT_THAT(server_.Rows("select rtrim(zydm) + '|' + lbdm + '|' + rtrim(bmmc) + '|' + "
                             "rtrim(sfzh) from GZ_Zyxx where zydm like 'S%' order by gsdm"),
                ElementsAre("S1|01|生产部|110101199001011234"));
    // The answer is queued anew, because copying out asks its own question.
    dialogs_.Answer(vcl::mrYes);
    form_->MenuItem("NCopyOut").Click();
    // A1 and A2, A3 of this company; the long code is not cut to fit, the other company's A4
    // and S9 stay where they are.
    EXPECT_THAT(server_.Rows("select rtrim(gsdm) + '|' + rtrim(zydm) from PubZyxx order by "
                             "gsdm, zydm"),
                ElementsAre("|A1", "|A2", "|A3", "|S1", "001|S9"));
}

TEST_F(Departments, TheListIsFilteredAndRestored) {
    Select("");
    EXPECT_EQ(form_->THDBGridZYXX->Columns().Count(), 22);
    EXPECT_EQ(form_->THDBGridZYXX->Columns().Items(21)->Title().Caption(), "身份证号码");
    // The filter dialog opens inside the click below, so its answers are scripted first. Only A3
    // has department 0101.
    common::testing::AnswerFilterWithLike(dialogs_, "部门代码", "0101");
    form_->SpeedItem("SpeedItemFilter").Click();
    EXPECT_EQ(form_->ClientDataSetGZZYXX.RecordCount(), 1);
    form_->SpeedItem("SpeedItemRestore").Click();
    // Restoring brings back the same three rows as before the filter, with the stopped A2 still
    // hidden.
    EXPECT_EQ(form_->ClientDataSetGZZYXX.RecordCount(), 3);
}

// The department print list counts the company's own staff under each department.
TEST_F(Departments, ThePrintListCountsTheCompanysStaff) {
    // S1 exists in both companies under different names, so looking up the head of department by
    // code alone could bring the wrong person. Status 2 is set on 01 to get the frozen wording in
    // one row.
    Sql("insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw) values ('S1', ' ', '乙', '0101', "
        "' ', ' ')\n"
        "insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw) values ('S1', '001', '他', '01', "
        "' ', ' ')\n"
        "update PubBmxx set fzrdm='S1', syzt='2' where bmdm='01' and gsdm=' '");
    ASSERT_TRUE(form_->LoadDepartmentPrintList());
    std::vector<std::string> rows;
    data::TClientDataSet& list = form_->ClientDataSetPrintBM;
    for (list.First(); !list.Eof(); list.Next())
        rows.push_back(common::FieldText(list, "BMDM") + "|" + common::FieldText(list, "FZR") +
                       "|" + common::FieldText(list, "SYZT") + "|" +
                       common::FieldText(list, "CC"));
    // 01 counts one person: S1, who works in 0101 below it. The other company's S1 sits directly
    // in 01 and would make it two. Status 1 on 03 prints as normal, just like 0; only 2 prints as
    // frozen.
    EXPECT_THAT(rows, ElementsAre("01|乙|已冻结|1", "0101||正常|1", "02||正常|0", "03||正常|0"));
    EXPECT_EQ(form_->DBGridPrintBM->Columns().Count(), 6);
}

TEST_F(Departments, TheWindowIsPictured) {
    Select("01");
    // A fixed size keeps the number of drawn pixels comparable between runs.
    form_->SetBounds(0, 0, 820, 560);
    const testsupport::Picture picture = testsupport::GrabPicture(*form_, "paydesk-departments.png");
    // A rough lower bound that tells a drawn window from an empty one; it does not compare the
    // picture with a stored one.
    EXPECT_GT(picture.InkedPixels(), 5000);
    // A second opening brings the first forward.
    TFormJLBM* first = form_;
    Open();
    // The same pointer shows that the second command reused the open window instead of creating
    // another.
    EXPECT_EQ(form_, first);
}

}  // namespace
}  // namespace paydesk::testing
