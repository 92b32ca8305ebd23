/*
 * Follows function rights from their grant to their effect on the menu. The administrator works
 * the operator window: he makes a group, sets its rights, and adds an operator to it. That
 * operator then logs in, and his menu items are clicked to see which open a window and which
 * refuse. The order matters, because the operator is created inside the group and the rights are
 * checked in a session that starts after they were stored.
 */
#include <gtest/gtest.h>

#include <set>

#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "common/operators/formczygl.h"
#include "platform/base/strutils.h"

namespace assetdesk::testing {
namespace {

// The administrator makes a work group and an operator in the operator window of the client,
// gives the group two functions, and the new operator's commands follow those rights.
class OperatorRights : public AssetDeskFixture {
public:
    // The query pairs users 0 and 1 with the functions 1001 to 1087 and skips the pairs already
    // granted, so no grant is doubled.
    void SetUp() override {
        // The creation of the fixed-asset module grants its catalogue to the administrators.
        Sql("insert into GL_GnQx (UserID, GnID) select u.ID, g.GnID from GL_Gn g, GL_Czy u "
            "where u.ID in (0, 1) and g.GnID between 1001 and 1087 and not exists (select * "
            "from GL_GnQx q where q.UserID=u.ID and q.GnID=g.GnID)");
    }

    // What a command shows: its refusal, or the caption of the window it opened (closed again).
    std::string Seen(TMainForm& main, const std::string& item) {
        // A child window missing from this set after the click counts as opened by it. One left
        // open earlier would go unnoticed, hence the closing below.
        std::set<vcl::TCustomForm*> before;
        for (int i = 0; i < main.MDIChildCount(); ++i) before.insert(main.MDIChildren(i));
        dialogs_.ClearMessages();
        main.MenuItem(item).Click();
        vcl::Application->ProcessMessages();
        // The last message is the answer unless a new window is found, whose caption then replaces
        // it; an empty string means that neither appeared.
        std::string seen = dialogs_.Messages().empty() ? "" : dialogs_.Messages().back().Text;
        for (int i = 0; i < main.MDIChildCount(); ++i)
            if (vcl::TCustomForm* opened = main.MDIChildren(i); !before.count(opened)) {
                seen = "窗口 " + opened->Caption();
                opened->Close();
                vcl::Application->ProcessMessages();
                // Closing changes the list being walked, so the search ends with the first new
                // window.
                break;
            }
        return seen;
    }
};

TEST_F(OperatorRights, TheNewOperatorsCommandsFollowTheRightsOfHisGroup) {
    {
        TMainForm& main = Login(Admin);
        main.MenuItem("NCZYGL").Click();
        auto* form = dynamic_cast<common::TFormCZYGL*>(vcl::Screen->FindForm("FormCZYGL"));
        ASSERT_NE(form, nullptr);
        form->SelectNode(form->NodeOf("系统管理"));
        form->ChooseMenuItem(form->NAddGroup);
        form->EditGroupName->SetText("核算组");
        form->BitBtnOk->Click();
        ASSERT_NE(form->NodeOf("核算组"), nullptr);

        // No other node was selected since the group was made, so the rights page deals with the
        // new group.
        form->PageControlCZY->SimulateSelectTab(form->TabSheetGNQX->TabIndex());
        form->BitBtnGrant->Click();
        // Everything is forbidden first, so that the group ends up with just the two functions
        // double-clicked below.
        form->TreeViewGNQX->SetSelected(form->FunctionNode("所有功能"));
        form->SpeedButtonForbid->Click();
        for (const char* function : {"(固资)资产类别_查阅", "(固资)操作日志"}) {
            form->TreeViewGNQX->SimulateSelect(form->FunctionNode(function));
            form->TreeViewGNQX->SimulateDblClick();
        }
        form->BitBtnAgree->Click();

        form->PageControlCZY->SimulateSelectTab(form->TabSheetCZY->TabIndex());
        // The group is selected again before the operator is added, which places him in it and
        // gives him its rights.
        form->SelectNode(form->NodeOf("核算组"));
        form->BitBtnAdd->Click();
        form->EditName->SetText("王出纳");
        form->EditPassword->SetText("cashier-secret");
        form->EditRePassword->SetText("cashier-secret");
        form->BitBtnOk->Click();
        ASSERT_NE(form->NodeOf("王出纳"), nullptr);
        form->Close();
        vcl::Application->ProcessMessages();
        EXPECT_EQ(vcl::Screen->FindForm("FormCZYGL"), nullptr);
    }

    TMainForm& main = Login({"王出纳", "cashier-secret"});
    EXPECT_EQ(Session().GOperator.Name, "王出纳");
    struct Case {
        const char* item;
        const char* seen;
    };
    // The view right alone opens the categories, and the log right opens the log. The other three
    // items have no grant in the group, among them the operator window the administrator used
    // above.
    for (const Case& c : {Case{"Nlbsz", "窗口 固定资产类别设置"}, Case{"NCZRZ", "窗口 操作日志"},
                          Case{"NZJFS", "对不起，您没有编辑和查阅增减方式的权限。"},
                          Case{"NKPXM", "对不起，您没有编辑和查阅卡片项目的权限。"},
                          Case{"NCZYGL", "对不起，您没有编辑操作员的权限。"}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(Seen(main, c.item), c.seen);
    }
}

}  // namespace
}  // namespace assetdesk::testing
