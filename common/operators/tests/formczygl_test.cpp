/*
 * Works the operator window through its controls, as a user would, and checks the tree, the
 * messages and the rows behind them. The fixture grants a few functions to group 0; a new group
 * starts with its parent's grants and an operator with his group's, so the tests can follow a
 * grant from the top down to a member. Adding, granting and moving each open an editing mode,
 * which a refusal leaves open and a successful confirmation ends by storing the change. Logins
 * through a separate client prove that passwords really took effect.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/operators/formczygl.h"
#include "deskfixture.h"
#include "testsupport/vcl/pictures.h"

namespace common {
namespace {

// The operator window of the fixed-asset client, opened by the administrator (ID 1, group 0)
// on a fresh account set with the fixture's clerk 张三 (ID 2, group 0).
class OperatorWindow : public DeskTest {
protected:
    // A few functions of the fixed-asset catalogue, which its module adds to the set, each
    // granted to the administrators' group as the module's creation grants them.
    OperatorWindow() {
        // The last insert takes its numbers from GL_Gn, so the six functions added above reach
        // group 0 without being listed again.
        Ok("insert into GL_Gn values (1001, '(固资)卡片项目_定义')\n"
           "insert into GL_Gn values (1002, '(固资)卡片项目_查阅')\n"
           "insert into GL_Gn values (1005, '(固资)资产类别_定义')\n"
           "insert into GL_Gn values (1006, '(固资)资产类别_查阅')\n"
           "insert into GL_Gn values (1023, '(固资)卡片登记簿_删除')\n"
           "insert into GL_Gn values (1058, '(固资)操作日志')\n"
           "insert into GL_GnQx (UserID, GnID) select 0, GnID from GL_Gn where GnID > 1000");
    }

    std::unique_ptr<TFormCZYGL> Open() {
        auto form = std::make_unique<TFormCZYGL>(nullptr, host_);
        form->Show();
        return form;
    }

    // Empty when no dialog has come up, so a missing message fails the comparison instead of
    // reading the back of an empty list.
    std::string LastMessage() const {
        return dialogs_.Messages().empty() ? "" : dialogs_.Messages().back().Text;
    }

    // The fixed-asset functions a user holds.
    std::string Grants(const std::string& name) {
        // The range keeps functions of other modules out of the comparison. The join goes through
        // the operator's row, so a deleted name gives an empty text even if grants were left
        // behind; a test of deletion must also count by UserID.
        std::string text;
        for (const std::string& row :
             Rows("select q.GnID from GL_GnQx q join GL_Czy c on c.ID=q.UserID where c.name=" +
                  base::QuotedStr(name) + " and q.GnID between 1000 and 1499 order by q.GnID"))
            text += std::string(base::Trim(row)) + " ";
        return text;
    }

    // Adds a group under 系统管理 from the pop-up menu.
    void AddGroup(TFormCZYGL& form, const std::string& name) {
        // The selected node becomes the parent of the new group, so the selection has to come
        // before the menu command.
        form.SelectNode(form.NodeOf("系统管理"));
        form.ChooseMenuItem(form.NAddGroup);
        form.EditGroupName->SetText(name);
        form.BitBtnOk->Click();
    }

    // Takes the password twice so that a test can make the two differ. It does not check the
    // outcome: after a refusal the window is still in its adding mode, and the caller has to
    // cancel it.
    void AddOperator(TFormCZYGL& form, const std::string& group, const std::string& name,
                     const std::string& password, const std::string& again) {
        form.SelectNode(form.NodeOf(group));
        form.BitBtnAdd->Click();
        form.EditName->SetText(name);
        form.EditPassword->SetText(password);
        form.EditRePassword->SetText(again);
        form.BitBtnOk->Click();
    }
};

TEST_F(OperatorWindow, AGroupGetsItsRightsAndHandsThemToANewOperator) {
    auto form = Open();
    ASSERT_NE(form->NodeOf("系统管理员"), nullptr);
    EXPECT_EQ(form->NodeOf("系统管理员")->Parent(), form->NodeOf("系统管理"));
    // Both pages are hidden for this client; the first of them appears when the host is a payroll
    // client.
    EXPECT_FALSE(form->TabSheetSJQX->TabVisible());
    EXPECT_FALSE(form->TabSheetSHQX->TabVisible());
    testsupport::KeepPicture(*form, "operators_tree.png");

    AddGroup(*form, "会计组");
    vcl::TTreeNode* group = form->NodeOf("会计组");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Parent(), form->NodeOf("系统管理"));
    // The new group is left selected, so the function rights page below works on it without
    // another selection.
    EXPECT_EQ(form->TreeViewCZY->Selected(), group);

    // Only what the group is to do: the categories' view and the operation log.
    form->PageControlCZY->SimulateSelectTab(form->TabSheetGNQX->TabIndex());
    form->BitBtnGrant->Click();
    ASSERT_TRUE(form->BitBtnAgree->Visible());
    // Allowed before anything is touched, because the group was created with the grants of its
    // parent.
    EXPECT_EQ(form->FunctionState("(固资)卡片项目"), TFunctionState::Allow);
    // Forbidding a category takes all its functions at once, here 1001 and 1002.
    form->TreeViewGNQX->SetSelected(form->FunctionNode("(固资)卡片项目"));
    form->SpeedButtonForbid->Click();
    // A double click switches a single function: 1005, allowed until now, becomes forbidden.
    form->TreeViewGNQX->SimulateSelect(form->FunctionNode("(固资)资产类别_定义"));
    form->TreeViewGNQX->SimulateDblClick();
    // The parent group lacks the other functions of the branch: nothing changes.
    form->TreeViewGNQX->SetSelected(form->FunctionNode("(固资)基础资料"));
    form->SpeedButtonAllow->Click();
    // Of this category 1005 is now forbidden and 1006 still allowed, so it is Partial, and the
    // root above it as well. The other category lost both of its functions and is plainly Forbid.
    EXPECT_EQ(form->FunctionState("(固资)资产类别"), TFunctionState::Partial);
    EXPECT_EQ(form->FunctionState("(固资)卡片项目"), TFunctionState::Forbid);
    EXPECT_EQ(form->FunctionState("所有功能"), TFunctionState::Partial);
    testsupport::KeepPicture(*form, "operators_function_rights.png");
    form->BitBtnAgree->Click();
    // 卡片登记簿_删除 is no leaf of the tree: the grant it came with stays.
    EXPECT_EQ(Grants("会计组"), "1006 1023 1058 ");

    form->PageControlCZY->SimulateSelectTab(form->TabSheetCZY->TabIndex());
    AddOperator(*form, "会计组", "王五", "wang-secret", "wang-secret");
    ASSERT_NE(form->NodeOf("王五"), nullptr);
    EXPECT_EQ(form->NodeOf("王五")->Parent(), form->NodeOf("会计组"));
    EXPECT_EQ(Grants("王五"), Grants("会计组"));
    // A real login shows that the stored password is the one typed in.
    EXPECT_TRUE(InProcessClient("王五", "wang-secret").LoggedIn());

    // Agreeing again hands the change to the member.
    form->SelectNode(form->NodeOf("会计组"));
    form->PageControlCZY->SimulateSelectTab(form->TabSheetGNQX->TabIndex());
    form->BitBtnGrant->Click();
    // Takes 1058 away from the group; agreeing then has to take it from 王五 too, who received it
    // when he was added.
    form->TreeViewGNQX->SimulateSelect(form->FunctionNode("(固资)操作日志"));
    form->TreeViewGNQX->SimulateDblClick();
    form->BitBtnAgree->Click();
    EXPECT_EQ(Grants("王五"), "1006 1023 ");
    EXPECT_EQ(Grants("张三"), "");  // no other node of the tree
}

TEST_F(OperatorWindow, ANewOperatorIsRefusedUntilHisFieldsAreRight) {
    auto form = Open();
    AddGroup(*form, "会计组");
    struct Case {
        const char* name;
        const char* password;
        const char* again;
        const char* message;
    };
    // Each case breaks one rule and keeps the others: a name of blanks, a password of blanks, a
    // repeat that differs only in case, the name of an operator and the name of a group. Operators
    // and groups thus share one set of names.
    for (const Case& c :
         {Case{" ", "p", "p", "请输入操作员名称。"}, Case{"王五", "  ", "  ", "请输入操作员密码。"},
          Case{"王五", "p", "P", "确认口令与口令不一样,请重新输入。"},
          Case{"张三", "p", "p", "该名称已存在，请重新输入。"},
          Case{"会计组", "p", "p", "该名称已存在，请重新输入。"}}) {
        SCOPED_TRACE(c.message);
        AddOperator(*form, "会计组", c.name, c.password, c.again);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_TRUE(form->BitBtnOk->Visible());  // the mode stays
        // Leaves the adding mode, so the next case starts from a fresh one.
        form->BitBtnCancel->Click();
    }
    // The three rows of the fresh set and 会计组: no refused case left a row behind.
    EXPECT_EQ(Scalar("select count(*) from GL_Czy"), "4");
}

TEST_F(OperatorWindow, APasswordChangedHereRefusesTheOldOne) {
    auto form = Open();
    form->SelectNode(form->NodeOf("张三"));
    EXPECT_TRUE(form->EditPassword->Enabled());
    form->EditPassword->SetText("new-secret");
    form->EditRePassword->SetText("new-secret");
    // Typing into the fields is enough to bring up the OK button; no command was chosen first.
    ASSERT_TRUE(form->BitBtnOk->Visible());
    form->BitBtnOk->Click();
    EXPECT_FALSE(InProcessClient(ClerkName, ClerkPassword).LoggedIn());
    EXPECT_TRUE(InProcessClient(ClerkName, "new-secret").LoggedIn());
    // Searches for the typed text itself, which must not appear in the stored column.
    EXPECT_EQ(Scalar("select count(*) from GL_Czy where password like '%new-secret%'"), "0");
}

TEST_F(OperatorWindow, TheBuiltInRowsAndTheSignedInOperatorAreProtected) {
    auto form = Open();
    struct Case {
        const char* node;
        vcl::TButton* TFormCZYGL::*button;
        const char* message;
    };
    form->PageControlCZY->SimulateSelectTab(form->TabSheetGNQX->TabIndex());
    for (const Case& c :
         {Case{"系统管理员",
               reinterpret_cast<vcl::TButton * TFormCZYGL::*>(&TFormCZYGL::BitBtnGrant),
               "您只能对操作组设置功能权限，操作员功能权限与其所在工作组的功能权限一致。"},
          Case{"系统管理", reinterpret_cast<vcl::TButton * TFormCZYGL::*>(&TFormCZYGL::BitBtnGrant),
               "对不起，您不能修改系统管理员的权限。"}}) {
        SCOPED_TRACE(c.node);
        form->SelectNode(form->NodeOf(c.node));
        (form.get()->*c.button)->Click();
        EXPECT_EQ(LastMessage(), c.message);
        // The agree button stays hidden, which shows that the refusal came before the rights could
        // be edited.
        EXPECT_FALSE(form->BitBtnAgree->Visible());
    }
    form->PageControlCZY->SimulateSelectTab(form->TabSheetCZY->TabIndex());
    form->SelectNode(form->NodeOf("系统管理员"));
    EXPECT_FALSE(form->BitBtnDelete->Enabled());
    form->ChooseMenuItem(form->NDeleteOperator);
    EXPECT_FALSE(form->NDeleteOperator->Enabled());
    form->SelectNode(form->NodeOf("系统管理"));
    form->ChooseMenuItem(form->NDeleteGroup);
    EXPECT_FALSE(form->NDeleteGroup->Enabled());

    // The signed-in operator may not delete himself, even while his row is not marked in use;
    // the pop-up menu's delete refuses him.
    InProcessClient clerk(ClerkName, ClerkPassword);
    // Logging in did not mark the row, so the refusal below must come from his being the signed-in
    // operator and not from the mark.
    ASSERT_EQ(Scalar("select syzt from GL_Czy where ID=2"), "0");
    {
        // The inner scope closes this window before the row is changed; the next window is built
        // after the update and so starts from the marked row.
        TFormCZYGL self(nullptr, HostFor(clerk, 2, ClerkName, "STATION-B"));
        self.SelectNode(self.NodeOf(ClerkName));
        // Drops the messages of the earlier steps, so that the one checked next belongs to this
        // delete.
        dialogs_.ClearMessages();
        self.ChooseMenuItem(self.NDeleteOperator);
        EXPECT_EQ(LastMessage(), "操作员代码张三已经使用，不能被删除。");
        EXPECT_EQ(Scalar("select count(*) from GL_Czy where ID=2"), "1");
    }
    // Marked in use, he is refused as any operator in use is.
    Ok("update GL_Czy set syzt='1' where ID=2");
    TFormCZYGL own(nullptr, HostFor(clerk, 2, ClerkName, "STATION-B"));
    own.SelectNode(own.NodeOf(ClerkName));
    EXPECT_FALSE(own.BitBtnDelete->Enabled());
    own.ChooseMenuItem(own.NDeleteOperator);
    EXPECT_EQ(LastMessage(), "操作员代码张三已经使用，不能被删除。");
    EXPECT_EQ(Scalar("select count(*) from GL_Czy"), "3");
}

TEST_F(OperatorWindow, DeletingAnOperatorTakesHisRightsAndFreesAnEmptyGroup) {
    auto form = Open();
    AddGroup(*form, "会计组");
    AddOperator(*form, "会计组", "王五", "p", "p");
    // The first member marks the group as in use.
    EXPECT_EQ(Scalar("select syzt from GL_Czy where name='会计组'"), "1");
    form->SelectNode(form->NodeOf("王五"));
    // The confirmation is asked inside the click, so its answer must be waiting.
    dialogs_.Answer(vcl::mrOk);
    form->BitBtnDelete->Click();
    EXPECT_EQ(LastMessage(), "指定操作员王五将被删除，确定继续吗？");
    EXPECT_EQ(form->NodeOf("王五"), nullptr);
    EXPECT_EQ(Grants("王五"), "");
    // 会计组 took number 3 and 王五 4. Counting by number finds grants that Grants could no longer see
    // once his row is gone.
    EXPECT_EQ(Scalar("select count(*) from GL_GnQx where UserID=4"), "0");
    // 王五 was the only member, so the group's mark is cleared with him.
    EXPECT_EQ(Scalar("select syzt from GL_Czy where name='会计组'"), "0");

    // A group without members goes; one with members stays.
    AddOperator(*form, "会计组", "赵六", "p", "p");
    form->SelectNode(form->NodeOf("会计组"));
    form->ChooseMenuItem(form->NDeleteGroup);
    EXPECT_EQ(LastMessage(), "当前工作组包含有下级工作组或操作员，不能被删除。");
    EXPECT_NE(form->NodeOf("会计组"), nullptr);
}

TEST_F(OperatorWindow, AnOperatorMovesToAnotherGroupAndTakesItsRights) {
    auto form = Open();
    AddGroup(*form, "会计组");
    form->PageControlCZY->SimulateSelectTab(form->TabSheetGNQX->TabIndex());
    form->BitBtnGrant->Click();
    form->TreeViewGNQX->SetSelected(form->FunctionNode("(固资)卡片项目"));
    // Makes the group's rights differ from those of 系统管理, so that the rights 张三 ends with can be
    // told apart from the parent's.
    form->SpeedButtonForbid->Click();
    form->BitBtnAgree->Click();
    form->PageControlCZY->SimulateSelectTab(form->TabSheetCZY->TabIndex());

    form->SelectNode(form->NodeOf(ClerkName));
    form->ChooseMenuItem(form->NChangeGroup);
    // Refused in turn are an empty name, the group he is already in, the name of an operator and
    // an unknown name. The mode survives each refusal, so the next name is typed into the same
    // edit.
    for (const auto& [group, message] : std::vector<std::pair<std::string, std::string>>{
             {"", "请输入工作组名称。"},
             {"系统管理", "工作组名称不能重复，请重新输入。"},
             {"系统管理员", "指定工作组：系统管理员并不存在，请重新输入。"},
             {"无此组", "无此组工作组不存在，请重新输入。"}}) {
        SCOPED_TRACE(group);
        form->EditGroupName->SetText(group);
        form->BitBtnOk->Click();
        EXPECT_EQ(LastMessage(), message);
    }
    form->EditGroupName->SetText("会计组");
    form->BitBtnOk->Click();
    EXPECT_EQ(form->NodeOf(ClerkName)->Parent(), form->NodeOf("会计组"));
    // Compares the stored numbers, since the tree alone would not show that the move reached the
    // database.
    EXPECT_EQ(Scalar("select groupID from GL_Czy where ID=2"),
              Scalar("select ID from GL_Czy where name='会计组'"));
    EXPECT_EQ(Grants(ClerkName), Grants("会计组"));
    // What 会计组 kept after losing 1001 and 1002; spelled out so that two empty lists could not pass
    // as equal.
    EXPECT_EQ(Grants(ClerkName), "1005 1006 1023 1058 ");
}

TEST_F(OperatorWindow, ClosingWithAPendingEditAsks) {
    auto form = Open();
    form->SelectNode(form->NodeOf("张三"));
    form->EditPassword->SetText("x");
    // Cancelling the question must stop the close: the window stays and the typed password can
    // still be saved.
    dialogs_.Answer(vcl::mrCancel);
    form->Close();
    EXPECT_EQ(LastMessage(), "当前数据信息已被修改，确定存盘吗？");
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(form->BitBtnOk->Visible());
}

}  // namespace
}  // namespace common
