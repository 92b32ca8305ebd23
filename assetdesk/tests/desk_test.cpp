/*
 * Runs the desk window inside the whole application and checks its layout, looks, drag and drop
 * and what survives a login. Login builds a new application and returns its desk; a test then
 * clicks category buttons, whose names begin with GradPan, and looks at the group panels they
 * open. Account set data and options are changed before Login, so that the desk starts with them.
 * The tests of the kept layout close the main window, call Login again and compare the second desk
 * with what was done to the first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "assetdesk/shell/formdesk.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "assetdeskfixture.h"

namespace assetdesk::testing {
namespace {

// Adds to the fixture a login that can be repeated within one test and a reader for the visible
// order of a group.
class Desk : public AssetDeskFixture {
public:
    // A second call replaces app_ and with it the former main window, so references to the earlier
    // desk or its panels must not be used afterwards.
    TFormDesk& Login(const Operator& who = Admin) {
        ResetSession();
        app_ = std::make_unique<TAssetDeskApp>();
        ScriptLogin(who);
        // EXPECT is used because the fatal ASSERT forms need a function returning void.
        EXPECT_TRUE(app_->Start());
        TMainForm& main = *app_->MainForm();
        main.SetWindowState(vcl::wsNormal);
        // A fixed size keeps the layout independent of the screen.
        main.SetBounds(0, 0, 1000, 640);
        main.Show();
        vcl::Application->ProcessMessages();
        dialogs_.ClearMessages();
        return *main.Desk();
    }
    // The captions of the visible shortcuts of a group, from the top.
    static std::vector<std::string> Shown(TFormDesk& desk, const std::string& group) {
        std::vector<std::pair<int, std::string>> placed;
        common::TGradPan& panel = desk.Panel(group);
        for (int i = 0; i < panel.ControlCount(); ++i)
            if (panel.Controls(i)->Visible())
                placed.emplace_back(panel.Controls(i)->Top(), panel.Controls(i)->Caption());
        // The order of Controls need not be the order on screen, so the pairs are sorted by Top;
        // equal tops fall back to the caption.
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> captions;
        for (const auto& [top, caption] : placed) captions.push_back(caption);
        return captions;
    }
};

// The main window with its desk and the 卡片 group open: the file's place is printed.
TEST_F(Desk, MainWindowWithTheDeskPicture) {
    TFormDesk& desk = Login();
    desk.SetBounds(0, 0, 720, 480);
    desk.Panel("GradPanKP").Click();
    vcl::Application->ProcessMessages();
    // The picture is meant for looking at; no check compares it, and only the caption and the
    // shortcut count decide the test.
    const std::string file = ::testing::TempDir() + "assetdesk-desk.png";
    vcl::GrabToPng(*app_->MainForm(), file);
    std::printf("main window with the desk: %s\n", file.c_str());
    EXPECT_EQ(desk.Caption(), "我的桌面");
    EXPECT_EQ(desk.Shortcuts().size(), 24u);
}

TEST_F(Desk, ACategoryButtonOpensItsGroupBelowItAndClosesTheOthers) {
    TFormDesk& desk = Login();
    common::TGradPan& cards = desk.Panel("PanelKP");
    desk.Panel("GradPanKP").Click();
    EXPECT_TRUE(cards.Visible());
    EXPECT_EQ(cards.Left(), 79);
    EXPECT_EQ(cards.Top(), 70);
    // Eight shortcuts 24 apart from 4: the last ends at 4 + 7 * 24 + 23, and 10 more.
    EXPECT_EQ(cards.Height(), 4 + 7 * 24 + 23 + 10);
    // Left margin, shortcut width and right margin add up to 151.
    EXPECT_EQ(cards.Width(), 4 + 137 + 10);
    // The same button closes its group again, so the group must be reopened before the next step
    // can show another button closing it.
    desk.Panel("GradPanKP").Click();
    EXPECT_FALSE(cards.Visible());

    desk.Panel("GradPanKP").Click();
    desk.Panel("GradPanZB").Click();
    EXPECT_FALSE(cards.Visible());
    common::TGradPan& reports = desk.Panel("PanelZB");
    EXPECT_TRUE(reports.Visible());
    EXPECT_EQ(reports.Left(), 239);
    // The width follows the group's own shortcuts: 150 wide here, which makes 164 against 151 for
    // the cards.
    EXPECT_EQ(reports.Width(), 4 + 150 + 10);
    EXPECT_THAT(
        Shown(desk, "PanelZB"),
        ::testing::ElementsAre(" 固定资产总账", " 固定资产业务明细账", " 固定资产分类明细账"));
}

TEST_F(Desk, AdministrativeAccountingOffersNoDepreciationShortcuts) {
    Sql("update FA_ZTCS set lxbh='0'");
    TFormDesk& desk = Login();
    // The group has not been opened; Shown reads each shortcut's own Visible flag, which does not
    // depend on the panel being visible.
    EXPECT_THAT(Shown(desk, "PanelJZ"), ::testing::ElementsAre(" 月末结账", " 凭证箱"));
    EXPECT_THAT(Shown(desk, "PanelJCZL"),
                ::testing::ElementsAre("部门设置", "资产类别设置", "增减方式设置", "使用状况设置"));
}

// A group account set hides the single company's shortcuts and three of the category buttons.
TEST_F(Desk, AGroupSetHidesTheSingleCompanyWork) {
    Sql("update GL_ZTCS set ztlb='G'");
    TFormDesk& desk = Login();
    EXPECT_FALSE(desk.Panel("GradPanJC").Visible());
    EXPECT_FALSE(desk.Panel("GradPanKP").Visible());
    EXPECT_FALSE(desk.Panel("GradPanZB").Visible());
    // The 结账 button stays because its group still has the two shortcuts checked below.
    EXPECT_TRUE(desk.Panel("GradPanJZ").Visible());
    EXPECT_THAT(Shown(desk, "PanelJZ"), ::testing::ElementsAre(" 月末结账", " 凭证箱"));
}

// A shortcut dragged from 卡片 into 账表 sits there after the next login when the desk is kept;
// the 3-D look and the unchecked 结账 button come back with it, the 卡片 button's does not.
TEST_F(Desk, ARearrangedDeskComesBackAtTheNextLogin) {
    // Without this option the closing desk writes nothing, as WithoutTheOptionNothingIsKept shows.
    WriteSysIniString("OPTIONS", "zw0001.GblAutoSaveDesk", "True");
    TFormDesk& desk = Login();
    // The storage is kept by operator name; erasing it stops an earlier run's layout from taking
    // part.
    desk.PointStorageAt(Admin.Name);
    desk.Storage->EraseSections();

    desk.NTdsj->Click();
    // Drag mode and lock exclude each other, and in drag mode the shortcuts start dragging by
    // themselves.
    EXPECT_EQ(desk.State(), TFormDesk::dsDrag);
    EXPECT_TRUE(desk.NTdsj->Checked());
    EXPECT_FALSE(desk.NLock->Checked());
    common::TGradPan& addition = desk.Panel("GradPan13");
    EXPECT_EQ(addition.DragMode(), vcl::dmAutomatic);
    // Opens the target group before anything is dropped on it.
    desk.Panel("GradPanZB").Click();
    // The point pressed, 5,5 within the shortcut, is the grip that is later subtracted from the
    // drop point.
    addition.SimulateMouseDown(vcl::mbLeft, {vcl::ssLeft}, 5, 5);
    addition.SimulateDragDrop(desk.Panel("PanelZB"), 20, 60);
    addition.SimulateMouseUp(vcl::mbLeft, {}, 5, 5);
    EXPECT_EQ(addition.Parent(), &desk.Panel("PanelZB"));
    // The hint follows the parent: it names the panel that now holds the shortcut, here and for
    // PanelBack below.
    EXPECT_EQ(addition.Hint(), "PanelZB");
    // Re-stacked below the three ledgers, one pixel apart.
    EXPECT_THAT(Shown(desk, "PanelZB"),
                ::testing::ElementsAre(" 固定资产总账", " 固定资产业务明细账",
                                       " 固定资产分类明细账", "卡片增加"));
    // Three ledgers stand above, so the top is 4 + 72 = 76; the drop point 20, 60 decides the
    // group but not the place within it.
    EXPECT_EQ(addition.Top(), 4 + 3 * 24);
    EXPECT_EQ(addition.Left(), 4);

    // One shortcut onto the desk itself.
    common::TGradPan& register_ = desk.Panel("GradPan25");
    register_.SimulateMouseDown(vcl::mbLeft, {vcl::ssLeft}, 5, 5);
    // On the desk itself nothing is stacked, so the drop point counts.
    register_.SimulateDragDrop(*desk.PanelBack, 400, 300);
    register_.SimulateMouseUp(vcl::mbLeft, {}, 5, 5);
    EXPECT_EQ(register_.Parent(), desk.PanelBack);
    EXPECT_EQ(register_.Hint(), "PanelBack");

    desk.N3D->Click();
    desk.NJZ->Click();
    desk.NKP->Click();
    EXPECT_FALSE(desk.Panel("GradPanKP").Visible());
    // Closing the main window asks a question, and the reply must be queued first.
    dialogs_.Answer(vcl::mrYes);
    app_->MainForm()->Close();

    TFormDesk& again = Login();
    EXPECT_EQ(again.Panel("GradPan13").Parent(), &again.Panel("PanelZB"));
    EXPECT_EQ(again.Panel("GradPan25").Parent(), again.PanelBack);
    // Dropped at 400 with the grip at 5, the shortcut has its left edge at 395.
    EXPECT_EQ(again.Panel("GradPan25").Left(), 400 - 5);
    EXPECT_TRUE(again.N3D->Checked());
    // This shortcut was not touched above; its raised edge comes from the restored 3-D setting.
    EXPECT_EQ(again.Panel("GradPan1").BevelOuter(), vcl::bvRaised);
    EXPECT_FALSE(again.NJZ->Checked());
    EXPECT_FALSE(again.Panel("GradPanJZ").Visible());
    EXPECT_TRUE(again.NKP->Checked());
    EXPECT_TRUE(again.Panel("GradPanKP").Visible());
    // Removes the kept layout so that it cannot reach a later test for the same operator.
    again.Storage->EraseSections();
}

TEST_F(Desk, WithoutTheOptionNothingIsKept) {
    TFormDesk& desk = Login();
    desk.PointStorageAt(Admin.Name);
    desk.Storage->EraseSections();
    desk.N3D->Click();
    dialogs_.Answer(vcl::mrYes);
    app_->MainForm()->Close();
    TFormDesk& again = Login();
    EXPECT_FALSE(again.N3D->Checked());
    again.PointStorageAt(Admin.Name);
    // Getting the default back proves that the entry was not written at all, rather than written
    // and ignored at login.
    EXPECT_EQ(again.Storage->ReadString("N3D.Checked", "<none>"), "<none>");
}

TEST_F(Desk, TheEffectsAndTheDefaultLookActOnTheShortcutsOnly) {
    TFormDesk& desk = Login();
    common::TGradPan& shortcut = desk.Panel("GradPan4");
    // The gradient is on at the start, so this click turns it off; the group panel keeps bdLeft
    // while its shortcuts change.
    desk.NGrad->Click();
    EXPECT_FALSE(desk.NGrad->Checked());
    EXPECT_EQ(shortcut.BackGroundEffect(), common::bdHorzOut);
    EXPECT_EQ(desk.Panel("PanelJZ").BackGroundEffect(), common::bdLeft);
    EXPECT_EQ(desk.Panel("GradPanJZ").BackGroundEffect(), common::bdHorzOut);

    // With 立体效果 a pressed shortcut sinks by two pixels and comes back as it was.
    desk.N3D->Click();
    EXPECT_EQ(shortcut.BevelOuter(), vcl::bvRaised);
    shortcut.SimulateMouseDown(vcl::mbLeft, {vcl::ssLeft}, 3, 3);
    // The width goes from 137 to 135, and the release must restore both the size and the raised
    // edge.
    EXPECT_EQ(shortcut.Width(), 135);
    EXPECT_EQ(shortcut.BevelOuter(), vcl::bvNone);
    shortcut.SimulateMouseUp(vcl::mbLeft, {}, 3, 3);
    EXPECT_EQ(shortcut.Width(), 137);
    EXPECT_EQ(shortcut.Height(), 23);
    EXPECT_EQ(shortcut.BevelOuter(), vcl::bvRaised);

    // The default look brings its own size, 121 by 26, rather than the 137 by 23 the shortcuts had
    // after login; the category button is not resized to match.
    desk.NDefault->Click();
    EXPECT_TRUE(desk.NGrad->Checked());
    EXPECT_FALSE(desk.N3D->Checked());
    EXPECT_EQ(shortcut.Width(), 121);
    EXPECT_EQ(shortcut.Height(), 26);
    EXPECT_EQ(shortcut.BevelOuter(), vcl::bvNone);
    EXPECT_EQ(shortcut.BackGroundEffect(), common::bdLeft);
    EXPECT_EQ(desk.Panel("GradPanJZ").Width(), 82);

    // Unlocking frees shortcuts and group panels but not the background that holds them.
    desk.NUnlock->Click();
    EXPECT_TRUE(shortcut.Moveable());
    EXPECT_TRUE(desk.Panel("PanelJZ").Moveable());
    EXPECT_FALSE(desk.PanelBack->Moveable());
    desk.NLock->Click();
    EXPECT_FALSE(shortcut.Moveable());
    // Locking also ends automatic dragging, so a shortcut can be neither moved nor dropped
    // elsewhere.
    EXPECT_EQ(shortcut.DragMode(), vcl::dmManual);
}

// Closing the desk puts it aside; 功能窗 brings it back.
TEST_F(Desk, ClosingOnlyMinimisesAndTheToolButtonBringsItBack) {
    TFormDesk& desk = Login();
    desk.Close();
    // A form freed on closing goes away through a posted message, so the queue is emptied before
    // the desk is looked for.
    vcl::Application->ProcessMessages();
    // Fatal, because the lines below use the reference and need the desk to be still there.
    ASSERT_EQ(app_->MainForm()->Desk(), &desk);
    EXPECT_EQ(desk.WindowState(), vcl::wsMinimized);
    app_->MainForm()->SpeedItem("SpeedItemMainWin").Click();
    EXPECT_EQ(desk.WindowState(), vcl::wsNormal);
    EXPECT_TRUE(desk.Visible());
    // "后退" with only the desk open shows the desk again.
    desk.Close();
    app_->MainForm()->SpeedItem("SpeedItemBack").Click();
    EXPECT_EQ(desk.WindowState(), vcl::wsNormal);
}

// A re-login closes the windows of the session before, but not the desk.
TEST_F(Desk, AReLoginKeepsTheDesk) {
    TFormDesk& desk = Login();
    TMainForm& main = *app_->MainForm();
    // Opens a second window beside the desk, which gives the re-login something to close.
    main.MenuItem("N45").Click();
    ASSERT_EQ(main.MDIChildCount(), 2);
    // The login is scripted before the click because the menu command asks for it at once.
    ScriptLogin(Clerk);
    main.MenuItem("NReLogin").Click();
    vcl::Application->ProcessMessages();
    // Confirms that the operator really changed; otherwise the window count would say nothing
    // about a re-login.
    EXPECT_EQ(Session().GOperator.Name, Clerk.Name);
    // Fatal, since the next line reads the child at index 0.
    ASSERT_EQ(main.MDIChildCount(), 1);
    EXPECT_EQ(main.MDIChildren(0), &desk);
}

}  // namespace
}  // namespace assetdesk::testing
