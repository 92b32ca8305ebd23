/*
 * Exercises the controls one family at a time on a real, shown form: edits, lists, trees, buttons,
 * pages, bars, pickers, layout, drawing and dragging. A test makes its controls through the
 * fixture, hangs lambdas on their events that count or log, and then acts either as the program,
 * through setters, or as the user, through the Simulate methods and Click. Much of what is checked
 * is the difference between the two: which events a setter fires, and which only the user's action
 * does. Modal dialogs and beeps are caught by ScriptedDialogs, and drawing is checked through
 * grabs and recorded canvas calls.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QRadioButton>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/mask.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace {

using namespace vcl;
using Log = std::vector<std::string>;

// A shown form to put controls on.
class ControlsTest : public ::testing::Test {
protected:
    // The form is shown before a control is put on it, which the tests of focus, of Showing and of
    // grabbed pixels build on.
    ControlsTest() {
        form.SetBounds(0, 0, 500, 400);
        form.Show();
    }
    // The form becomes both owner and parent: as owner it deletes the control, so tests hold plain
    // pointers and do not delete them.
    template <typename C>
    C* Make() {
        auto* c = new C(&form);
        c->SetParent(&form);
        return c;
    }
    // As a fixture member the form outlives the locals of the test body, which the event handlers
    // capture by reference; a handler must therefore not fire while the form is being destroyed.
    TForm form{nullptr};
};

TEST_F(ControlsTest, SettingTextFiresOnChangeOnlyWhenTheTextChanges) {
    auto* edit = Make<TEdit>();
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetText("2001");
    edit->SetText("2001");
    EXPECT_EQ(changes, 1);
    // Typed text goes in at the end, after "2001", and counts as a second change.
    edit->SimulateTyping("9");
    EXPECT_EQ(edit->Text(), "20019");
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(edit->Modified());

    auto* memo = Make<TMemo>();
    memo->Lines().Add("第一行");
    memo->Lines().Add("second");
    EXPECT_EQ(memo->Lines().Count(), 2);
    // Lines are joined by CR LF with none after the last one, and SetText splits at the same
    // pairs.
    EXPECT_EQ(memo->Text(), "第一行\r\nsecond");
    memo->SetText("a\r\nb\r\nc");
    EXPECT_EQ(memo->Lines()[2], "c");
}

TEST_F(ControlsTest, MaxLengthCountsGbkBytesOfWhatIsTyped) {
    auto* edit = Make<TEdit>();
    // A Chinese character takes two bytes in GBK, so the two typed first fill the limit of four
    // and the "A" finds no room.
    edit->SetMaxLength(4);
    edit->SimulateTyping("资产A");
    EXPECT_EQ(edit->Text(), "资产") << "the third character would make five bytes";
    edit->SetText("固定资产卡片");
    EXPECT_EQ(edit->Text(), "固定资产卡片") << "the program's own text is not cut";
}

TEST_F(ControlsTest, ComboBoxFiresItsEventsForTheUsersChoicesOnly) {
    auto* combo = Make<TComboBox>();
    combo->Items().Add("人民币");
    combo->Items().Add("美元");
    Log log;
    combo->OnChange = [&](TObject*) { log.push_back("change " + combo->Text()); };
    combo->OnClick = [&](TObject*) { log.push_back("click"); };
    // Choosing an item or setting text from code stays silent, so the log is still empty after
    // both calls.
    combo->SetItemIndex(1);
    // The text matches no item, which leaves an editable combo box with the text but without an
    // index.
    combo->SetText("港币");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SimulateSelect(0);
    // OnClick comes before OnChange, and by the time OnChange runs Text already gives the new
    // choice.
    EXPECT_EQ(log, (Log{"click", "change 人民币"}));
    EXPECT_EQ(combo->ItemIndex(), 0);

    combo->SetStyle(csDropDownList);
    // In the list-only style setting text means looking up an item: "美元" selects index 1, and a
    // text not in the list clears the selection.
    combo->SetText("美元");
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->SetText("日元");
    EXPECT_EQ(combo->ItemIndex(), -1) << "a list-only combo box shows only its items";
    EXPECT_EQ(combo->Text(), "");
}

TEST_F(ControlsTest, CheckBoxesAndRadioButtons) {
    auto* box = Make<TCheckBox>();
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    // The click ticks the box and is counted once; unticking from code is the second count, and
    // repeating it changes nothing and adds none.
    box->Click();
    EXPECT_TRUE(box->Checked());
    box->SetChecked(false);
    box->SetChecked(false);
    EXPECT_EQ(clicks, 2) << "every change of Checked fires OnClick";

    auto* group = Make<TGroupBox>();
    auto* a = new TRadioButton(&form);
    auto* b = new TRadioButton(&form);
    // Both buttons need the same parent, since that is what makes them exclude each other.
    a->SetParent(group);
    b->SetParent(group);
    Log log;
    a->OnClick = [&](TObject*) { log.push_back("a"); };
    b->OnClick = [&](TObject*) { log.push_back("b"); };
    a->SetChecked(true);
    b->Click();
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    // Button "a" was switched off by the click on "b" without an entry of its own: only the button
    // that becomes checked fires OnClick.
    EXPECT_EQ(log, (Log{"a", "b"}));

    auto* radios = Make<TRadioGroup>();
    radios->Items().Add("按月");
    radios->Items().Add("按年");
    int groupClicks = 0;
    radios->OnClick = [&](TObject*) { ++groupClicks; };
    // Unlike a list box, a radio group fires OnClick for an index set from code too, so this call
    // and the user's choice make two.
    radios->SetItemIndex(1);
    radios->SimulateSelect(0);
    EXPECT_EQ(radios->ItemIndex(), 0);
    EXPECT_EQ(groupClicks, 2);
}

TEST_F(ControlsTest, ARadioGroupsButtonsStayInsideItsFrameBelowTheTitle) {
    auto* radios = Make<TRadioGroup>();
    radios->SetBounds(10, 10, 400, 160);
    radios->SetCaption(" 数据安全(&S) ");
    for (const char* option : {"随机会话密钥", "随机密钥", "固定密钥", "无密钥"})
        radios->Items().Add(option);
    QWidget* frame = radios->Widget();
    const QRect inside = frame->contentsRect();
    const QList<QRadioButton*> buttons = frame->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 4);
    // Starting from the top of the contents rectangle, which lies below the title, holds the first
    // button to the same rule as the later ones. The loop counts on findChildren giving the
    // buttons from top to bottom.
    int previousBottom = inside.top();
    for (QRadioButton* button : buttons) {
        EXPECT_GE(button->geometry().top(), previousBottom) << button->text().toStdString();
        EXPECT_LE(button->geometry().bottom(), inside.bottom()) << button->text().toStdString();
        // The group is 160 pixels high for four buttons, enough for each to have the height Qt
        // asks for.
        EXPECT_GE(button->height(), button->sizeHint().height()) << "not cut where there is room";
        previousBottom = button->geometry().bottom();
    }
}

TEST_F(ControlsTest, ADisabledControlLooksDisabledWhateverItsColours) {
    auto* edit = Make<TEdit>();
    auto* label = Make<TLabel>();
    // An explicit font colour must not carry over into the disabled state, where it would make the
    // label look enabled.
    label->Font().SetColor(clNavy);
    for (TControl* control : {static_cast<TControl*>(edit), static_cast<TControl*>(label)}) {
        control->SetEnabled(false);
        const QPalette palette = control->Widget()->palette();
        // The colours are compared between palette groups rather than with fixed values, so the
        // check holds under different desktop styles.
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::WindowText})
            EXPECT_NE(palette.color(QPalette::Disabled, role),
                      palette.color(QPalette::Active, role))
                << control->ClassName() << " role " << role;
    }
}

TEST_F(ControlsTest, ListBoxesSelectOneOrManyAndCheckListsTellOfTheirBoxes) {
    auto* list = Make<TListBox>();
    for (const char* s : {"甲", "乙", "丙", "丁"}) list->Items().Add(s);
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    // Setting the index from code selects silently; only the two simulated selections further down
    // are counted.
    list->SetItemIndex(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list->ItemIndex(), 2);
    list->SetMultiSelect(true);
    // A plain selection replaces the earlier one, so item 2 is dropped; the Ctrl selection then
    // adds item 3 beside item 0.
    list->SimulateSelect(0);
    list->SimulateSelect(3, {ssCtrl});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_TRUE(list->Selected(0));
    EXPECT_FALSE(list->Selected(2));
    EXPECT_TRUE(list->Selected(3));
    // The range runs from item 3, the last one clicked, back to item 1. Items 1, 2 and 3 are
    // selected and item 0 is dropped, which keeps the count at three.
    list->SimulateSelect(1, {ssShift});
    EXPECT_EQ(list->SelCount(), 3) << "Shift selects the range from the last item clicked";

    auto* checks = Make<TCheckListBox>();
    checks->Items().Add("部门");
    checks->Items().Add("类别");
    int ticks = 0;
    checks->OnClickCheck = [&](TObject*) { ++ticks; };
    // Ticking from code fires no OnClickCheck, while the user's toggle does.
    checks->SetChecked(0, true);
    EXPECT_EQ(ticks, 0);
    checks->SimulateToggle(1);
    EXPECT_TRUE(checks->Checked(1));
    EXPECT_EQ(ticks, 1);
    // With two items in the list, index 5 raises an error instead of reading as unticked.
    EXPECT_THROW(checks->Checked(5), base::EListError);
}

TEST_F(ControlsTest, BitBtnKindsGiveResultsCaptionsAndDefaults) {
    struct Case {
        TBitBtnKind kind;
        TModalResult result;
        std::string caption;
        bool isDefault, isCancel;
    };
    // Setting the kind fills in the modal result, the caption and the Default and Cancel flags
    // together. OK and Yes answer to Enter, Cancel and No to Esc, and Ignore and Close to neither.
    for (const Case& c :
         {Case{bkOK, mrOk, "OK", true, false}, Case{bkCancel, mrCancel, "Cancel", false, true},
          Case{bkYes, mrYes, "&Yes", true, false}, Case{bkNo, mrNo, "&No", false, true},
          Case{bkIgnore, mrIgnore, "&Ignore", false, false},
          Case{bkClose, mrNone, "&Close", false, false}}) {
        TBitBtn button(nullptr);
        button.SetKind(c.kind);
        EXPECT_EQ(button.ModalResult(), c.result) << c.caption;
        EXPECT_EQ(button.Caption(), c.caption);
        EXPECT_EQ(button.Default(), c.isDefault) << c.caption;
        EXPECT_EQ(button.Cancel(), c.isCancel) << c.caption;
    }

    testsupport::ScriptedDialogs dialogs;
    TForm dialog(nullptr);
    auto* ok = new TBitBtn(&dialog);
    ok->SetParent(&dialog);
    ok->SetKind(bkOK);
    // Changing the caption after the kind leaves the modal result alone, as the mrOk below shows.
    ok->SetCaption("确定(&O)");
    // The click has to be registered beforehand, because ShowModal returns only once the dialog
    // has a result.
    dialogs.OnModal(dialog, [&] { ok->Click(); });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
}

TEST_F(ControlsTest, SpeedButtonsOfAGroupStayDownOneAtATime) {
    auto* panel = Make<TPanel>();
    auto* a = new TSpeedButton(&form);
    auto* b = new TSpeedButton(&form);
    a->SetParent(panel);
    b->SetParent(panel);
    // A shared group index other than 0 makes the two buttons exclude each other and stay down
    // when clicked.
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    a->Click();
    EXPECT_TRUE(a->Down());
    b->Click();
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    // Clicking the button that is already down would release it, but a group without AllowAllUp
    // refuses to be left with none down.
    b->Click();
    EXPECT_TRUE(b->Down()) << "without AllowAllUp one button stays down";
    // The setting is given to both buttons so that the group agrees on it; the next click on "b"
    // then lets it up.
    b->SetAllowAllUp(true);
    a->SetAllowAllUp(true);
    b->Click();
    EXPECT_FALSE(b->Down());
}

TEST_F(ControlsTest, TreeNodesKeepTheirOrderLevelsAndTraversal) {
    auto* tree = Make<TTreeView>();
    TTreeNodes& nodes = tree->Items();
    TTreeNode* root = nodes.Add(nullptr, "固定资产");
    TTreeNode* b = nodes.AddChild(root, "房屋");
    // The new node goes before "房屋", and the Insert that follows puts "车辆" directly ahead of "房屋",
    // so the children end as 机器, 车辆, 房屋.
    TTreeNode* a = nodes.AddChildFirst(root, "机器");
    TTreeNode* c = nodes.Insert(b, "车辆");
    TTreeNode* leaf = nodes.AddChildObject(c, "轿车", &nodes);
    // Add takes a sibling, not a parent: the node joins the top level after root.
    TTreeNode* second = nodes.Add(root, "无形资产");
    EXPECT_EQ(nodes.Count(), 6);
    EXPECT_EQ(root->Count(), 3);
    EXPECT_EQ(root->Item(0), a);
    EXPECT_EQ(root->Item(1), c);
    EXPECT_EQ(root->Item(2), b);
    EXPECT_EQ(leaf->Level(), 2);
    EXPECT_EQ(leaf->Parent(), c);
    EXPECT_EQ(leaf->Data(), &nodes);
    std::vector<std::string> order;
    // GetNext walks a node, then its children, then its next sibling, so "轿车" comes right after
    // its parent "车辆" and before "房屋". AbsoluteIndex counts in this same order from 0, which gives
    // it 3.
    for (TTreeNode* n = nodes.GetFirstNode(); n; n = n->GetNext()) order.push_back(n->Text());
    EXPECT_EQ(order,
              (std::vector<std::string>{"固定资产", "机器", "车辆", "轿车", "房屋", "无形资产"}));
    EXPECT_EQ(nodes.Item(3), leaf);
    EXPECT_EQ(leaf->AbsoluteIndex(), 3);
    EXPECT_EQ(second->GetPrevSibling(), root);

    // Sorting by text puts Chinese in the order of its GBK codes (the pinyin order of the
    // common characters).
    root->AlphaSort();
    EXPECT_EQ(root->Item(0)->Text(), "车辆");
    EXPECT_EQ(root->Item(1)->Text(), "房屋");
    EXPECT_EQ(root->Item(2)->Text(), "机器");
    // Swapping the operands sorts downwards. In UTF-8 车 begins with E8, 机 with E6 9C and 房 with E6
    // 88, so 车 stays first but the other two change places.
    root->CustomSort([](TTreeNode* x, TTreeNode* y) { return y->Text().compare(x->Text()); });
    EXPECT_EQ(root->Item(0)->Text(), "车辆") << "descending by UTF-8 bytes";
    EXPECT_EQ(root->Item(2)->Text(), "房屋");

    // The deleted node takes its child "轿车" with it, so six nodes become four.
    c->Delete();
    EXPECT_EQ(nodes.Count(), 4);
    nodes.Clear();
    EXPECT_EQ(nodes.GetFirstNode(), nullptr);
}

TEST_F(ControlsTest, TreeSelectionAndExpansionAskTheirHandlersFirst) {
    auto* tree = Make<TTreeView>();
    TTreeNode* root = tree->Items().Add(nullptr, "部门");
    TTreeNode* child = tree->Items().AddChild(root, "财务部");
    Log log;
    bool allow = true;
    // The handler writes the test's current wish into ok; leaving ok false keeps the selection
    // where it was.
    tree->OnChanging = [&](TObject*, TTreeNode* n, bool& ok) {
        log.push_back("changing " + n->Text());
        ok = allow;
    };
    tree->OnChange = [&](TObject*, TTreeNode* n) {
        // The node is tested first because a change to no selection has no node to name.
        log.push_back("change " + (n ? n->Text() : ""));
    };
    tree->OnExpanding = [&](TObject*, TTreeNode* n, bool&) {
        log.push_back("expanding " + n->Text());
    };
    tree->OnExpanded = [&](TObject*, TTreeNode* n) { log.push_back("expanded " + n->Text()); };
    root->Expand(false);
    // Selecting a tree node from code asks OnChanging and fires OnChange just as the user does,
    // unlike an index set on a list box.
    child->SetSelected(true);
    allow = false;
    // The refused selection logs "changing 部门" with no "change" after it, and the child stays
    // selected.
    tree->SimulateSelect(root);
    EXPECT_EQ(tree->Selected(), child);
    EXPECT_TRUE(root->Expanded());
    EXPECT_EQ(log, (Log{"expanding 部门", "expanded 部门", "changing 财务部", "change 财务部",
                        "changing 部门"}));
    // Deleting root deletes the selected child below it, and the tree must not keep pointing at
    // it, even though allow is still false.
    root->Delete();
    EXPECT_EQ(tree->Selected(), nullptr);
}

TEST_F(ControlsTest, ListViewInReportStyleWithColumnsCheckBoxesAndMultiSelect) {
    auto* view = Make<TListView>();
    view->SetViewStyle(vsReport);
    view->SetCheckboxes(true);
    view->SetMultiSelect(true);
    view->Columns().Add()->SetCaption("代码");
    view->Columns().Add()->SetCaption("名称");
    for (auto [code, name] :
         {std::pair{"01", "房屋"}, std::pair{"02", "机器"}, std::pair{"03", "车辆"}}) {
        TListItem* item = view->Items().Add();
        item->SetCaption(code);
        // Subitems hold the columns after the first, so SubItems()[0] is the text under "名称"; the
        // first column is the caption itself.
        item->SubItems().Add(name);
    }
    EXPECT_EQ(view->Items()[1]->SubItems()[0], "机器");
    Log log;
    view->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        log.push_back(item->Caption() + (selected ? "+" : "-"));
    };
    view->SimulateSelect(0);
    view->SimulateSelect(2, {ssCtrl});
    // A plain selection first takes the selection from items 0 and 2, one event each, and then
    // gives it to item 1. That accounts for the last three entries of the log.
    view->SimulateSelect(1);
    EXPECT_EQ(log, (Log{"01+", "03+", "01-", "03-", "02+"}));
    EXPECT_EQ(view->Selected(), view->Items()[1]);
    EXPECT_EQ(view->SelCount(), 1);
    view->SimulateCheck(2);
    EXPECT_TRUE(view->Items()[2]->Checked());
    // The third argument lets the start of a caption match: "0" fits all three, and the search
    // from index 0 returns the first.
    EXPECT_EQ(view->FindCaption(0, "0", true, true, false), view->Items()[0]);
    // The deleted item was the selected one; the selection becomes empty rather than passing to a
    // neighbour.
    view->Items().Delete(1);
    EXPECT_EQ(view->Selected(), nullptr);
    EXPECT_EQ(view->Items().Count(), 2);
}

// A caption is edited in place only where the program hears of it, and becomes what the
// program's OnEdited makes of the typed text.
TEST_F(ControlsTest, ListViewCaptionsAreEditedInPlaceOnlyWhereTheProgramListens) {
    auto* view = Make<TListView>();
    view->SetViewStyle(vsReport);
    view->Columns().Add()->SetCaption("所在目录");
    view->Items().Add()->SetCaption("/数据/甲公司/");
    view->Items().Add()->SetCaption("/数据/乙公司/");
    EXPECT_FALSE(view->SimulateEditCaption(0, "/别处")) << "nobody listens";
    EXPECT_EQ(view->Items()[0]->Caption(), "/数据/甲公司/");

    Log log;
    // The handler gets the typed text by reference and may rewrite it, while the item still has
    // its old caption. Here "/备份/乙公司" gains its closing slash before it is stored.
    view->OnEdited = [&](TObject*, TListItem* item, std::string& text) {
        log.push_back(item->Caption() + ">" + text);
        // The test for empty has to come first, since back() on an empty string is undefined.
        if (text.empty() || text.back() != '/') text += '/';
    };
    EXPECT_TRUE(view->SimulateEditCaption(1, "/备份/乙公司"));
    EXPECT_EQ(view->Items()[1]->Caption(), "/备份/乙公司/");
    EXPECT_EQ(view->Items()[0]->Caption(), "/数据/甲公司/");
    EXPECT_EQ(log, (Log{"/数据/乙公司/>/备份/乙公司"}));

    // ReadOnly wins over the handler, which is still attached.
    view->SetReadOnly(true);
    EXPECT_FALSE(view->SimulateEditCaption(0, "/别处"));
    EXPECT_EQ(view->Items()[0]->Caption(), "/数据/甲公司/");
}

// 丄 is 81 41 in GBK and 乤 81 61: their codes differ only in a second byte that is an ASCII
// letter, which sorting and finding without case must leave as it is.
TEST_F(ControlsTest, ListViewSortsAndFindsChineseCaptionsByWholeCharacters) {
    auto* view = Make<TListView>();
    for (const char* caption : {"乤甲", "丄", "Abc"}) view->Items().Add()->SetCaption(caption);
    // "Abc" starts with byte 41 and so precedes both Chinese captions, which start with 81. If 41
    // were folded to 61 in the second byte, 丄 and 乤 would compare as equal there.
    view->AlphaSort();
    ASSERT_EQ(view->Items().Count(), 3);
    EXPECT_EQ(view->Items()[0]->Caption(), "Abc");
    EXPECT_EQ(view->Items()[1]->Caption(), "丄");
    EXPECT_EQ(view->Items()[2]->Caption(), "乤甲");

    // Item 1 comes first in the search, so a match by single bytes without case would stop at "丄"
    // instead of reaching "乤甲".
    EXPECT_EQ(view->FindCaption(0, "乤", true, true, false), view->Items()[2]);
    // Without partial matching "乤" must equal a whole caption, and neither "乤甲" nor "丄" does.
    EXPECT_EQ(view->FindCaption(0, "乤", false, true, false), nullptr);
    EXPECT_EQ(view->FindCaption(0, "丄", false, true, false), view->Items()[1]);
    EXPECT_EQ(view->FindCaption(0, "aBC", false, true, false), view->Items()[0]);
    EXPECT_EQ(view->FindCaption(0, "ab", true, true, false), view->Items()[0]);
}

TEST_F(ControlsTest, PageControlAsksBeforeTheUserChangesPages) {
    auto* pages = Make<TPageControl>();
    auto* first = new TTabSheet(&form);
    first->SetCaption("基本信息");
    // The first page put into an empty page control becomes the active one; adding the second does
    // not change that.
    first->SetPageControl(pages);
    auto* second = new TTabSheet(&form);
    second->SetCaption("附属设备");
    second->SetPageControl(pages);
    EXPECT_EQ(pages->ActivePage(), first);
    Log log;
    bool allow = false;
    pages->OnChanging = [&](TObject*, bool& ok) {
        log.push_back("changing");
        ok = allow;
    };
    pages->OnChange = [&](TObject*) { log.push_back("change"); };
    // The refused attempt leaves one "changing" in the log; the allowed one adds "changing" and
    // "change".
    pages->SimulateSelectTab(1);
    EXPECT_EQ(pages->ActivePage(), first);
    allow = true;
    pages->SimulateSelectTab(1);
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_TRUE(second->Visible());
    EXPECT_FALSE(first->Visible());
    pages->SetActivePage(first);
    EXPECT_EQ(log, (Log{"changing", "changing", "change"})) << "the program's change is silent";
    // Hiding the active page's tab hands activity to the other page. TabIndex counts visible tabs
    // only, so the second page moves from 1 to 0.
    first->SetTabVisible(false);
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_EQ(second->TabIndex(), 0);

    auto* tabs = Make<TTabSet>();
    tabs->Tabs().Add("一月");
    tabs->Tabs().Add("二月");
    // This handler also hears the index being asked for, so it can refuse just tab 1; the set then
    // stays on tab 0.
    tabs->OnChange = [](TObject*, int newTab, bool& ok) { ok = newTab != 1; };
    tabs->SetTabIndex(0);
    tabs->SimulateSelectTab(1);
    EXPECT_EQ(tabs->TabIndex(), 0);
}

TEST_F(ControlsTest, StatusBarDrawsAnOwnerDrawnPanelThroughItsHandler) {
    auto* bar = Make<TStatusBar>();
    bar->Panels().Add()->SetText("操作员：张三");
    bar->Panels().Items(0)->SetWidth(120);
    TStatusPanel* logo = bar->Panels().Add();
    logo->SetStyle(psOwnerDraw);
    EXPECT_EQ(bar->Top() + bar->Height(), form.ClientHeight()) << "aligned to the bottom";
    EXPECT_GE(bar->Height(), QFontMetrics(bar->Widget()->font()).height() + 6)
        << "a line of its font fits inside the panels' bevels";
    std::vector<TRect> drawn;
    bar->OnDrawPanel = [&](TStatusBar* sb, TStatusPanel* panel, const TRect& r) {
        // The first panel has plain text and draws itself, so the handler must be given the
        // owner-drawn panel and no other.
        EXPECT_EQ(panel, logo);
        sb->Canvas().TextOut(r.Left, r.Top, "TAVO");
        drawn.push_back(r);
    };
    // Recording is switched on before the grab, because the grab is what makes the bar paint and
    // call the handler.
    bar->Canvas().SetRecording(true);
    testsupport::TempFolder folder;
    GrabToPng(*bar, folder.Path() + "/status.png");
    ASSERT_FALSE(drawn.empty());
    // The first panel is 120 wide and the bevel takes 2 more, which gives 122. The last panel
    // reaches to the end of the bar, less 2 for its own bevel.
    EXPECT_EQ(drawn[0].Left, 122) << "inside the bevel of the panel after the first";
    EXPECT_EQ(drawn[0].Right, bar->Width() - 2);
    bool sawText = false;
    for (const TCanvasCall& call : bar->Canvas().Calls()) sawText |= call.Text == "TAVO";
    EXPECT_TRUE(sawText);
}

TEST_F(ControlsTest, SpinEditTakesDigitsAndKeepsItsRange) {
    testsupport::ScriptedDialogs dialogs;
    auto* spin = Make<TSpinEdit>();
    spin->SetMinValue(1900);
    spin->SetMaxValue(2099);
    // A value set from code is brought into the range, so 3000 becomes 2099, without an error.
    spin->SetValue(3000);
    EXPECT_EQ(spin->Value(), 2099);
    spin->SetText("");
    // The "a" and the "年" are each refused with a beep, leaving 2001. On the way the text passes
    // through 2, 20 and 200, all below the minimum, so the range cannot be enforced at each
    // keystroke.
    spin->SimulateTyping("20a0年1");
    EXPECT_EQ(spin->Text(), "2001");
    EXPECT_EQ(dialogs.Beeps(), 2);
    spin->SimulateKeyDown(VK_UP);
    EXPECT_EQ(spin->Value(), 2002);
    // Only two digits fit, and the resulting "12" stays in the text although it lies below the
    // minimum of 1900.
    spin->SetMaxLength(2);
    spin->SetText("");
    spin->SimulateTyping("123");
    EXPECT_EQ(spin->Text(), "12");
}

TEST(EditMask, TextIsPlacedIntoTheMask) {
    struct Case {
        const char* mask;
        const char* value;
        const char* shown;
    };
    // A mask has three parts split by semicolons: the places, whether the value contains the
    // literals, and the character shown for an empty place. With 0 in the middle "20010315" gets
    // its hyphens from the mask; with 1 it already brings them. The ">" turns letters to capitals,
    // and a backslash makes the next character a literal.
    for (const Case& c :
         {Case{"9999-99-99;1;_", "2001-03-15", "2001-03-15"},
          Case{"9999-99-99;0;_", "20010315", "2001-03-15"}, Case{"0000;1;_", "12", "12__"},
          Case{">LL-00;0; ", "ab12", "AB-12"}, Case{"(000)\\-0;1;*", "(123)-4", "(123)-4"}}) {
        EXPECT_EQ(FormatMaskText(c.mask, c.value), c.shown) << c.mask;
    }
    TEditMaskInfo info = ParseEditMask("!000;0;#");
    EXPECT_FALSE(info.SaveLiterals);
    EXPECT_EQ(info.Blank, '#');
    // The leading "!" is an instruction and not a place, so only the three zeros count.
    EXPECT_EQ(info.Places.size(), 3u);
}

TEST_F(ControlsTest, MaskEditRefusesToLoseTheFocusWithAnIncompleteText) {
    testsupport::ScriptedDialogs dialogs;
    auto* date = Make<TMaskEdit>();
    auto* other = Make<TEdit>();
    date->SetEditMask("0000-00-00;1;_");
    date->SetFocus();
    date->SimulateTyping("2001");
    // The typed digits fill the year only; the hyphens come from the mask and the open places show
    // the blank character.
    EXPECT_EQ(date->EditText(), "2001-__-__");
    // For a key press the error ends in a message box and the focus stays. The SetFocus call after
    // it throws instead and shows nothing, which is why only one message is found.
    date->SimulateKeyDown(VK_TAB);
    EXPECT_EQ(form.ActiveControl(), date);
    EXPECT_THROW(other->SetFocus(), EDBEditError)
        << "called from code, the error goes to the caller";
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Text, "输入的内容不完整或不合格式，请改正，或按Esc键放弃修改。");
    // Both refused moves left the text and the typing position alone, so these digits carry on at
    // the month, and the literals are skipped over.
    date->SimulateTyping("0315");
    EXPECT_EQ(date->Text(), "2001-03-15");
    date->SimulateKeyDown(VK_TAB);
    EXPECT_EQ(form.ActiveControl(), other);
}

TEST_F(ControlsTest, DatePickerKeepsWithinItsLimits) {
    auto* picker = Make<TDateTimePicker>();
    // Dates are counted in days with the time as a fraction, so adding 1 means the next day.
    const double jan1 = 36892, dec31 = 37256;  // 2001-01-01, 2001-12-31
    // The date is set before the limits and lies between them, so setting them leaves it valid.
    picker->SetDate(jan1 + 40);
    picker->SetMinDate(jan1);
    picker->SetMaxDate(dec31);
    EXPECT_THROW(picker->SetDate(dec31 + 1), EDateTimeError);
    try {
        picker->SetDate(jan1 - 1);
    } catch (const EDateTimeError& e) {
        EXPECT_EQ(e.Message(), "日期不能早于2001-01-01");
    }
    // A refused date raises an error and is not moved to the nearest limit; the earlier date
    // stands after both attempts.
    EXPECT_EQ(picker->Date(), jan1 + 40);
    int changes = 0;
    picker->OnChange = [&](TObject*) { ++changes; };
    // Only the user's pick fires OnChange, so the two changes of date give a count of one.
    picker->SetDate(jan1 + 1);
    picker->SimulatePick(jan1 + 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker->Date(), jan1 + 2);
}

TEST_F(ControlsTest, UpDownStepsItsAssociateAndTimersTick) {
    auto* edit = Make<TEdit>();
    auto* updown = Make<TUpDown>();
    updown->SetMax(1200);
    updown->SetIncrement(500);
    updown->SetAssociate(edit);
    updown->SetPosition(500);
    // One step takes 500 to 1000, which the edit shows with a thousands separator. The next would
    // reach 1500 and stops at the maximum of 1200.
    updown->ClickButton(btNext);
    EXPECT_EQ(edit->Text(), "1,000");
    updown->ClickButton(btNext);
    EXPECT_EQ(updown->Position(), 1200);

    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    // Tick fires the handler at once, so the test needs neither waiting nor an event loop.
    timer.Tick();
    EXPECT_EQ(ticks, 1);
}

TEST_F(ControlsTest, AlignedControlsShareTheClientAreaAndAnchorsFollowResizing) {
    auto* top = Make<TPanel>();
    top->SetHeight(30);
    top->SetAlign(alTop);
    auto* bottom = Make<TPanel>();
    bottom->SetHeight(20);
    bottom->SetAlign(alBottom);
    auto* left = Make<TPanel>();
    left->SetWidth(100);
    left->SetAlign(alLeft);
    auto* splitter = Make<TSplitter>();
    // Left decides the order among controls aligned to the same side, so 100 places the splitter
    // to the right of the left panel.
    splitter->SetLeft(100);
    splitter->SetAlign(alLeft);
    auto* client = Make<TPanel>();
    client->SetAlign(alClient);
    int ch = form.ClientHeight();
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 500, 30));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, ch - 20, 500, ch));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 100, ch - 20));
    // The left panel takes 100 and the splitter 3, so the client starts at 103 and keeps 397 of
    // the 500.
    EXPECT_EQ(client->Left(), 103);
    EXPECT_EQ(client->Width(), 397);
    // Dragging widens the left panel by 50; the splitter and the client panel move along, and the
    // client panel shrinks to 347.
    splitter->SimulateDrag(50);
    EXPECT_EQ(left->Width(), 150);
    EXPECT_EQ(client->Left(), 153);

    auto* button = new TButton(&form);
    button->SetParent(client);
    button->SetBounds(300, 10, 75, 25);
    // Anchored to the right and not to the left, the button keeps its distance from the right edge
    // and so moves instead of stretching.
    button->SetAnchors({akTop, akRight});
    // The client panel grows from 347 to 447 and the button moves by the same 100, from 300 to
    // 400.
    form.SetWidth(600);
    EXPECT_EQ(client->Width(), 447);
    EXPECT_EQ(button->Left(), 400) << "the client grew by 100 since the button was placed";
}

TEST_F(ControlsTest, ImagesLoadPictureFilesAndGrabsAreWritten) {
    testsupport::TempFolder folder;
    const std::string& dir = folder.Path();
    std::string png = dir + "/image.png";
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(png)));
    auto* image = Make<TImage>();
    image->SetBounds(0, 0, 80, 80);
    image->Picture().LoadFromFile(png);
    EXPECT_EQ(image->Picture().Width(), 40);
    // The 40 by 20 picture is first drawn at its own size in the top-left corner; Stretch fills
    // the 80 by 80 control, and Proportional then uses the smaller factor of 2, giving 80 by 40.
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 40, 20));
    image->SetStretch(true);
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 80, 80));
    image->SetProportional(true);
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 80, 40));

    auto* label = Make<TLabel>();
    label->SetCaption("固定资产卡片");
    // The label is moved below the image, so the pixel read at 10,10 belongs to the picture.
    label->SetTop(100);
    std::string grab = dir + "/form.png";
    GrabToPng(form, grab);
    QImage shot(QString::fromStdString(grab));
    EXPECT_EQ(shot.width(), form.Width());
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::red)) << "the image is drawn";
    EXPECT_THROW(GrabToPng(form, dir + "/no/such/folder/x.png"), base::EInOutError);
}

}  // namespace

namespace {

using namespace vcl;

TEST_F(ControlsTest, ToolBarLinesUpItsButtonsAndCheckButtonsOfAGroupAreExclusive) {
    auto* bar = Make<TToolBar>();
    bar->SetButtonWidth(40);
    std::vector<TToolButton*> buttons;
    for (TToolButtonStyle style : {tbsCheck, tbsCheck, tbsSeparator, tbsButton}) {
        auto* b = new TToolButton(&form);
        b->SetParent(bar);
        b->SetStyle(style);
        b->SetGrouped(true);
        buttons.push_back(b);
    }
    EXPECT_EQ(bar->ButtonCount(), 4);
    // Positions add up from the widths before them: two buttons of 40 put the separator at 80, and
    // its 8 pixels put the last button at 88.
    EXPECT_EQ(buttons[1]->Left(), 40);
    EXPECT_EQ(buttons[2]->Width(), 8) << "a separator is narrow";
    EXPECT_EQ(buttons[3]->Left(), 88);
    buttons[0]->Click();
    // Adjoining grouped check buttons exclude each other, so pressing the second releases the
    // first.
    buttons[1]->Click();
    EXPECT_FALSE(buttons[0]->Down());
    EXPECT_TRUE(buttons[1]->Down());

    auto* item = new TMenuItem(&form);
    item->SetCaption("打印(&P)");
    int prints = 0;
    item->OnClick = [&](TObject*) { ++prints; };
    buttons[3]->SetMenuItem(item);
    // A button with no caption of its own shows that of its menu item.
    EXPECT_EQ(buttons[3]->Caption(), "打印(&P)");
    buttons[3]->Click();
    EXPECT_EQ(prints, 1) << "a button without OnClick clicks its menu item";
}

TEST_F(ControlsTest, NotebookShowsOnePageAndTabControlAsksBeforeChanging) {
    auto* book = Make<TNotebook>();
    // Emptying the list first makes "附加" page 1 whatever pages a new notebook has.
    book->Pages().Clear();
    book->Pages().Add("基本");
    book->Pages().Add("附加");
    auto* onSecond = new TEdit(&form);
    onSecond->SetParent(book->Page(1));
    EXPECT_EQ(book->PageIndex(), 0);
    // The edit is a child of a page that is not in front, so it is not showing, although its own
    // Visible was not touched.
    EXPECT_FALSE(onSecond->Showing());
    int changes = 0;
    book->OnPageChanged = [&](TObject*) { ++changes; };
    // Turning the page from code fires OnPageChanged, unlike the tab control below, whose
    // SetTabIndex adds nothing to the log.
    book->SetActivePage("附加");
    EXPECT_EQ(book->PageIndex(), 1);
    EXPECT_TRUE(onSecond->Showing());
    EXPECT_EQ(changes, 1);

    auto* tabs = Make<TTabControl>();
    tabs->Tabs().Add("一季度");
    tabs->Tabs().Add("二季度");
    EXPECT_EQ(tabs->TabIndex(), 0);
    std::vector<std::string> log;
    // OnChanging runs while TabIndex still gives the old tab, OnChange once it gives the new one;
    // hence 0 and then 1.
    tabs->OnChanging = [&](TObject*, bool&) {
        log.push_back("changing " + std::to_string(tabs->TabIndex()));
    };
    tabs->OnChange = [&](TObject*) { log.push_back("change " + std::to_string(tabs->TabIndex())); };
    tabs->SimulateSelectTab(1);
    tabs->SetTabIndex(0);
    EXPECT_EQ(log, (std::vector<std::string>{"changing 0", "change 1"}));
}

TEST_F(ControlsTest, ProgressBarsImageListsShapesAndScrollBoxes) {
    auto* progress = Make<TProgressBar>();
    progress->SetMax(25);
    progress->SetPosition(40);
    EXPECT_EQ(progress->Position(), 25);
    progress->SetPosition(20);
    // The default step of 10 leads from 20 to 30. The range 0 to 25 has 26 positions, and 30 less
    // 26 is 4.
    progress->StepIt();
    EXPECT_EQ(progress->Position(), 4) << "stepping past the end starts again";

    TImageList images(nullptr);
    TBitmap strip(48, 16);
    // The strip is cut into images of the list's width of 16, so 48 pixels give three. The result
    // is the index of the first one added.
    EXPECT_EQ(images.AddMasked(strip, clDefault), 0);
    EXPECT_EQ(images.Count(), 3) << "a strip three images wide";
    TBitmap one;
    images.GetBitmap(2, one);
    EXPECT_EQ(one.Width(), 16);
    // Valid indexes are 0 to 2, so 3 is already out of range.
    EXPECT_THROW(images.Delete(3), base::EListError);

    auto* shape = Make<TShape>();
    shape->SetBounds(0, 0, 40, 20);
    shape->SetShape(stCircle);
    shape->Brush().SetColor(clRed);
    shape->Canvas().SetRecording(true);
    testsupport::TempFolder folder;
    GrabToPng(*shape, folder.Path() + "/shape.png");
    ASSERT_FALSE(shape->Canvas().Calls().empty());
    const TCanvasCall& call = shape->Canvas().Calls().back();
    // The circle's diameter is the shorter side, 20, and half of the 20 pixels left over in the
    // width puts its left edge at 10.
    EXPECT_EQ(call.Describe(), "Ellipse(10,0,30,20)") << "a circle in the middle of the shape";
    EXPECT_EQ(call.BrushColor, clRed);

    auto* box = Make<TScrollBox>();
    box->SetBounds(0, 0, 100, 100);
    auto* far = new TEdit(&form);
    far->SetParent(box);
    far->SetBounds(50, 400, 60, 20);
    EXPECT_LT(box->ClientHeight(), 100);
    // The edit starts at 400 and is 20 high, so the inner widget grows to 420 while the box itself
    // stays at 100.
    EXPECT_EQ(box->ClientWidget()->height(), 420)
        << "the scrolled area reaches the farthest control";
}

}  // namespace

namespace {

using namespace vcl;

TEST_F(ControlsTest, ScrollBarsLetOnScrollHaveItsSayAndWheelsReachTheirHandlers) {
    auto* bar = Make<TScrollBar>();
    bar->SetKind(sbVertical);
    bar->SetParams(0, 0, 50);
    bar->SetLargeChange(10);
    std::vector<std::string> log;
    // The position is passed by reference before it is applied, so the handler can cap it at 40.
    bar->OnScroll = [&](TObject*, TScrollCode code, int& pos) {
        log.push_back(std::to_string(code) + ":" + std::to_string(pos));
        if (pos > 40) pos = 40;
    };
    bar->OnChange = [&](TObject*) { log.push_back("change " + std::to_string(bar->Position())); };
    // A page down moves by LargeChange from 0 to 10. Going to the bottom proposes 50, which
    // OnScroll lowers to 40 before OnChange hears of it.
    bar->SimulateScroll(scPageDown);
    bar->SimulateScroll(scBottom);
    // A position set from code skips OnScroll, so the cap does not apply and 45 stands; only
    // OnChange fires.
    bar->SetPosition(45);
    EXPECT_EQ(log,
              (std::vector<std::string>{"3:10", "change 10", "7:50", "change 40", "change 45"}));
    // A minimum above the maximum is refused with an error and not swapped.
    EXPECT_THROW(bar->SetParams(0, 10, 5), base::EInvalidOperation);

    auto* panel = Make<TPanel>();
    int delta = 0;
    panel->OnMouseWheel = [&](TObject*, TShiftState, int wheelDelta, TPoint, bool& handled) {
        delta += wheelDelta;
        // Setting handled marks the wheel movement as dealt with by this panel.
        handled = true;
    };
    panel->SimulateMouseWheel(-120);
    EXPECT_EQ(delta, -120);
}

}  // namespace

namespace {

using namespace vcl;

TEST_F(ControlsTest, ADraggedPanelMovesIntoAGroupThatTakesIt) {
    auto* group = Make<TPanel>();
    group->SetName("PanelGroup");
    group->SetBounds(200, 0, 200, 200);
    auto* item = Make<TPanel>();
    item->SetDragMode(dmAutomatic);
    auto* other = Make<TEdit>();
    std::vector<std::string> log;
    group->OnDragOver = [&](TObject*, TObject* source, int x, int y, TDragState state,
                            bool& accept) {
        log.push_back("over " + std::to_string(state) + " " + std::to_string(x) + "," +
                      std::to_string(y));
        // The decision rests on the run-time type of the source: a panel is accepted, an edit is
        // not.
        accept = dynamic_cast<TPanel*>(source) != nullptr;
    };
    group->OnDragDrop = [&](TObject* sender, TObject* source, int x, int y) {
        auto* panel = static_cast<TPanel*>(source);
        // The drop itself moves nothing; this handler gives the panel its new parent and then uses
        // the drop point as its position there.
        panel->SetParent(static_cast<TPanel*>(sender));
        panel->SetBounds(x, y, panel->Width(), panel->Height());
        log.push_back("drop");
    };
    // OnEndDrag runs on the dragged control after the drop, with a null target when the drag was
    // refused.
    item->OnEndDrag = [&](TObject*, TObject* target, int, int) {
        log.push_back(std::string("end ") +
                      (target ? static_cast<TComponent*>(target)->Name() : "none"));
    };
    item->SimulateDragDrop(*group, 10, 20);
    EXPECT_EQ(item->Parent(), group);
    EXPECT_EQ(item->Left(), 10);
    EXPECT_FALSE(item->Dragging());
    // The handler is copied, so both sources report the end of their drags to the same log.
    other->OnEndDrag = item->OnEndDrag;
    other->SimulateDragDrop(*group, 5, 5);
    EXPECT_EQ(other->Parent(), &form) << "the group refuses an edit";
    // The refused edit logs "over" and "end none" with no "drop" between, which shows that
    // OnDragDrop is skipped when accept is false.
    EXPECT_EQ(log, (std::vector<std::string>{"over 0 10,20", "drop", "end PanelGroup", "over 0 5,5",
                                             "end none"}));
}

}  // namespace
