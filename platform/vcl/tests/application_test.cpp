/*
 * Exercises the application loop, forms, fonts, menus, printing and input by checking what event
 * handlers and recorded calls show. Several tests build a form on the stack, create controls owned
 * by it and attach lambdas that write to local variables. Input then comes either from the
 * Simulate and Click methods or from Qt events sent to a widget. Application, Screen and the
 * printer are shared between tests, so a test that changes the main form, the cursor or the
 * recording state sets it back at its end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/printer.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace {

using namespace vcl;

TEST(ApplicationRun, EndsWhenTheMainFormClosesAndFreesTheForms) {
    TCustomForm* oldMain = Application->MainForm();
    // CreateForm makes the new form the main form only when there is none yet, so the current one
    // is put aside here and restored at the end.
    Application->SetMainForm(nullptr);
    TForm* main = nullptr;
    Application->CreateForm(main);
    EXPECT_EQ(Application->MainForm(), main);
    std::vector<std::string> log;
    main->OnShow = [&](TObject*) { log.push_back("show"); };
    main->OnDestroy = [&](TObject*) { log.push_back("destroy"); };
    // The weak pointer tells whether the form still exists without touching it: after Run the
    // pointer main dangles and must not be used.
    std::weak_ptr<void> alive = main->Lifetime();
    // A zero timer fires only once the event loop turns, so Close happens inside Run and not
    // before it.
    QTimer::singleShot(0, [main] { main->Close(); });
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(log, (std::vector<std::string>{"show", "destroy"}));
    Application->SetMainForm(oldMain);
}

TEST(ScreenCursor, AnHourGlassShowsOverEveryWindowWhileSet) {
    Screen->SetCursor(crHourGlass);
    // ASSERT rather than EXPECT, because the next line dereferences the cursor.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crDefault);
    // Going back to the default removes the override altogether, so each widget's own cursor shows
    // again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_FALSE(Screen->Fonts().empty());
}

TEST(Fonts, ChildrenFollowTheirParentsFontUntilTheyHaveTheirOwn) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* a = new TEdit(&form);
    a->SetParent(panel);
    auto* b = new TEdit(&form);
    b->SetParent(panel);
    // Setting any property of the control's own font also ends its following of the parent, which
    // the next line checks.
    b->Font().SetSize(14);
    EXPECT_FALSE(b->ParentFont());
    form.Font().SetName("黑体");
    form.Font().SetSize(11);
    // The change passes from the form through the panel, which has no font of its own, down to the
    // edit.
    EXPECT_EQ(a->Font().Name(), "黑体");
    EXPECT_EQ(a->Font().Size(), 11);
    EXPECT_TRUE(a->ParentFont());
    EXPECT_EQ(b->Font().Size(), 14);
    // Following again takes over the parent's present font at once: the size goes from 14 to 11.
    b->SetParentFont(true);
    EXPECT_EQ(b->Font().Size(), 11);
}

TEST(Painting, AFormPaintsThroughOnPaintOnItsCanvas) {
    TForm form(nullptr);
    form.Show();
    int paints = 0;
    form.OnPaint = [&](TObject*) {
        ++paints;
        form.Canvas().Rectangle(1, 2, 30, 40);
    };
    // Recording has to be on before the grab, since the grab is what runs OnPaint and so the
    // Rectangle call read back below.
    form.Canvas().SetRecording(true);
    testsupport::TempFolder folder;
    GrabToPng(form, folder.Path() + "/paint.png");
    EXPECT_GT(paints, 0);
    ASSERT_FALSE(form.Canvas().Calls().empty());
    EXPECT_EQ(form.Canvas().Calls()[0].Describe(), "Rectangle(1,2,30,40)");
}

TEST(Shortcuts, TextsAndKeysConvertBothWays) {
    struct Case {
        const char* text;
        TShortCut shortCut;
    };
    // The texts are in the exact form that ShortCutToText produces, because each case is checked
    // in both directions. A shortcut is the key code with the modifier bits added by OR.
    for (const Case& c : {Case{"Ctrl+S", static_cast<TShortCut>(scCtrl | 'S')}, Case{"F5", VK_F5},
                          Case{"Shift+Del", static_cast<TShortCut>(scShift | VK_DELETE)},
                          Case{"Ctrl+Alt+F12", static_cast<TShortCut>(scCtrl | scAlt | VK_F12)},
                          Case{"Enter", VK_RETURN}}) {
        EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << c.text;
        EXPECT_EQ(ShortCutToText(c.shortCut), c.text);
    }
    // Parsing ignores case, and a text without a key or with an unknown one gives 0.
    EXPECT_EQ(TextToShortCut("ctrl+s"), ShortCut('S', {ssCtrl}));
    EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
    EXPECT_EQ(TextToShortCut("Banana"), 0);
    EXPECT_EQ(StripHotkey("文件(&F)"), "文件(F)");
    // A single ampersand is dropped, while a doubled one stands for one real ampersand.
    EXPECT_EQ(StripHotkey("R&&D"), "R&D");
}

TEST(MenuItems, RadioItemsAutoCheckAndTheListOfSubItems) {
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);
    auto* view = new TMenuItem(&form);
    menu->Items()->Add(view);
    std::vector<TMenuItem*> items;
    for (const char* caption : {"大图标", "小图标", "列表"}) {
        auto* item = new TMenuItem(&form);
        item->SetCaption(caption);
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
        view->Add(item);
        items.push_back(item);
    }
    items[0]->SetChecked(true);
    // The three items share group 1 under one parent, so checking the third unchecks the first.
    items[2]->SetChecked(true);
    EXPECT_FALSE(items[0]->Checked());
    EXPECT_TRUE(items[2]->Checked());

    auto* toggle = new TMenuItem(&form);
    toggle->SetAutoCheck(true);
    int clicks = 0;
    toggle->OnClick = [&](TObject*) { ++clicks; };
    view->Insert(0, toggle);
    EXPECT_EQ(view->Items(0), toggle);
    // The insertion at 0 moved the second radio item from index 1 to 2.
    EXPECT_EQ(items[1]->MenuIndex(), 2);
    toggle->Click();
    EXPECT_TRUE(toggle->Checked());
    EXPECT_EQ(clicks, 1);
    // Delete only takes the item out of the menu; the object lives on without a parent, which is
    // why the test can still read it and deletes it itself further down.
    view->Delete(0);
    EXPECT_EQ(view->Count(), 3);
    EXPECT_EQ(toggle->Parent(), nullptr);
    EXPECT_EQ(view->Find("列表"), items[2]);
    EXPECT_EQ(items[2]->GetParentMenu(), menu);
    EXPECT_THROW(view->Items(7), base::EListError);
    delete toggle;

    // A shortcut of a control's pop-up menu works from that control.
    auto* popup = new TPopupMenu(&form);
    auto* copy = new TMenuItem(&form);
    copy->SetShortCut(ShortCut('C', {ssCtrl}));
    int copies = 0;
    copy->OnClick = [&](TObject*) { ++copies; };
    popup->Items()->Add(copy);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetPopupMenu(popup);
    form.Show();
    edit->SimulateKeyDown('C', {ssCtrl});
    EXPECT_EQ(copies, 1);
    delete popup;
    EXPECT_EQ(edit->PopupMenu(), nullptr) << "the control lets go of a destroyed menu";
}

TEST(RichEdit, PrintsItsLinesOnThePrinterPageByPage) {
    TForm form(nullptr);
    auto* rich = new TRichEdit(&form);
    rich->SetParent(&form);
    rich->SetReadOnly(true);
    for (int i = 0; i < 200; ++i)
        rich->Lines().Add("第" + std::to_string(i + 1) + "行 折旧计算信息");
    TPrinter& printer = Printer();
    // Recording is switched on before Print so that the pages and their calls can be read back.
    printer.SetRecording(true);
    rich->Print("折旧计算信息");
    printer.SetRecording(false);
    const auto& pages = printer.Pages();
    ASSERT_GE(pages.size(), 2u) << "200 lines do not fit one page";
    EXPECT_EQ(pages[0].Calls[0].Text, "第1行 折旧计算信息");
    // Every line is one TextOut call, so the sum over all pages shows that page breaks neither
    // lose nor repeat lines; each comparison adds 0 or 1.
    std::size_t lines = 0;
    for (const auto& page : pages)
        for (const auto& call : page.Calls) lines += call.Name == "TextOut";
    EXPECT_EQ(lines, 200u);
    EXPECT_EQ(printer.Title(), "折旧计算信息");
}

}  // namespace

namespace {

using namespace vcl;

// Input as the window system delivers it goes the same way as simulated input.
TEST(WindowSystemInput, QtKeyAndTextEventsReachTheHandlers) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    auto* next = new TEdit(&form);
    next->SetParent(&form);
    form.Show();
    std::vector<int> pressed;
    edit->OnKeyPress = [&](TObject*, char& key) {
        // A plain char may be signed, in which case 0xD6 would arrive as -42; the cast keeps the
        // byte value.
        pressed.push_back(static_cast<unsigned char>(key));
        // The handler may replace the key or swallow it by setting 0: typing a, b, x therefore
        // leaves "Ab" in the edit, though all three were seen.
        if (key == 'a') key = 'A';
        if (key == 'x') key = 0;
    };
    for (auto [qtKey, text] :
         {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_B, "b"}, std::pair{Qt::Key_X, "x"}}) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(text));
        QApplication::sendEvent(edit->Widget(), &press);
    }
    EXPECT_EQ(edit->Text(), "Ab");
    QInputMethodEvent typed;
    typed.setCommitString(QString::fromUtf8("中"));
    QApplication::sendEvent(edit->Widget(), &typed);
    EXPECT_EQ(edit->Text(), "Ab中");
    // The committed character reaches OnKeyPress as its two GBK bytes, 0xD6 and 0xD0, one call
    // each, and still ends up in the text as one whole character.
    EXPECT_EQ(pressed, (std::vector<int>{'a', 'b', 'x', 0xD6, 0xD0}));

    std::vector<std::string> log;
    edit->OnExit = [&](TObject*) { log.push_back("exit"); };
    next->OnEnter = [&](TObject*) { log.push_back("enter"); };
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(edit->Widget(), &tab);
    EXPECT_EQ(form.ActiveControl(), next);
    // The old control's exit comes before the new control's enter.
    EXPECT_EQ(log, (std::vector<std::string>{"exit", "enter"}));
}

}  // namespace

namespace {

using namespace vcl;

TEST(WindowSystemInput, AMouseDragFromQtDropsOnTheControlUnderTheMouse) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* item = new TPanel(&form);
    item->SetParent(&form);
    item->SetBounds(0, 0, 50, 50);
    item->SetDragMode(dmAutomatic);
    auto* group = new TPanel(&form);
    group->SetParent(&form);
    group->SetBounds(200, 100, 150, 150);
    form.Show();
    TObject* dropped = nullptr;
    group->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) {
        accept = true;
    };
    group->OnDragDrop = [&](TObject*, TObject* source, int, int) { dropped = source; };
    // While a button is held, Qt delivers mouse events to the widget that was pressed, wherever
    // the pointer is. So the point is given relative to the control under the mouse but sent to
    // the dragged item in its own coordinates: (20,20) in the group, which lies at (200,100),
    // becomes (220,120) in the item at (0,0).
    auto send = [&](QEvent::Type type, TControl& over, QPoint local, Qt::MouseButtons buttons) {
        QPoint global = over.Widget()->mapToGlobal(local);
        QMouseEvent e(type, item->Widget()->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(item->Widget(), &e);
    };
    send(QEvent::MouseButtonPress, *item, {10, 10}, Qt::LeftButton);
    send(QEvent::MouseMove, *group, {20, 20}, Qt::LeftButton);
    EXPECT_TRUE(item->Dragging());
    // The buttons argument holds those still down after the event, hence none on release.
    send(QEvent::MouseButtonRelease, *group, {20, 20}, Qt::NoButton);
    EXPECT_EQ(dropped, item);
    EXPECT_FALSE(item->Dragging());
}

}  // namespace
