// A script of a user's steps, as the suite's end-to-end runs give one to a program.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"
#include "platform/vcl/uiscript.h"
#include "testsupport/tempfolder.h"

namespace vcl {
namespace {

// The first script mixes a comment line, indentation, a blank line and a carriage return, and the
// counts show that none of them becomes a step. The second gives one step of each shape, to show
// how its words are split between Target and Text.
TEST(UiScript, ReadsItsBlocksAndNamesTheLineOfAStepItCannotRead) {
    const auto blocks = ParseUiScript(
        "# a login\n"
        "form FormLogin\n"
        "  set EditName 张 三\r\n"
        "  click ButtonOK\n"
        "\n"
        "idle\n"
        "  answer yes\n"
        "  grab /tmp/x.png\n"
        "  quit\n");
    // The size is asserted rather than expected, because the lines below index into the vector and
    // must not run past its end.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].Kind, TUiBlockKind::Modal);
    EXPECT_EQ(blocks[0].Form, "FormLogin");
    ASSERT_EQ(blocks[0].Steps.size(), 2u);
    EXPECT_EQ(blocks[0].Steps[0].Target, "EditName");
    // Text is the rest of the line after the target: the space inside the name stays, while the
    // carriage return that ends this line in the script is dropped.
    EXPECT_EQ(blocks[0].Steps[0].Text, "张 三");
    EXPECT_EQ(blocks[1].Kind, TUiBlockKind::Idle);
    EXPECT_EQ(blocks[1].Steps.size(), 3u);

    const auto window = ParseUiScript("window Form_KPinput\n"
                                      "  key Ctrl+S EditName\n"
                                      "  key F2\n"
                                      "  cell Grid 1 2 一 二\n"
                                      "  menu 功能/卡片/卡片增加\n"
                                      "  click Image2 Ctrl\n"
                                      "  click Grid 8 1\n"
                                      "  click @确 定\n");
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0].Kind, TUiBlockKind::Window);
    EXPECT_EQ(window[0].Form, "Form_KPinput");
    ASSERT_EQ(window[0].Steps.size(), 7u);
    // A click names its control first; a caption target takes the whole line.
    EXPECT_EQ(window[0].Steps[4].Target, "Image2");
    EXPECT_EQ(window[0].Steps[4].Text, "Ctrl");
    EXPECT_EQ(window[0].Steps[5].Target, "Grid");
    EXPECT_EQ(window[0].Steps[5].Text, "8 1");
    EXPECT_EQ(window[0].Steps[6].Target, "@确 定");
    EXPECT_EQ(window[0].Steps[6].Text, "");
    // A key step puts the chord in Target and the control in Text, the reverse of "set", which
    // names its control first.
    EXPECT_EQ(window[0].Steps[0].Target, "Ctrl+S");
    EXPECT_EQ(window[0].Steps[0].Text, "EditName");
    EXPECT_EQ(window[0].Steps[1].Text, "") << "the focused control's key";
    EXPECT_EQ(window[0].Steps[2].Target, "Grid");
    // Only the grid's name is split off here. Column, row and value stay together in Text, so that
    // the value itself may hold a space, as "一 二" does.
    EXPECT_EQ(window[0].Steps[2].Text, "1 2 一 二");
    EXPECT_EQ(window[0].Steps[3].Target, "功能/卡片/卡片增加");

    const std::pair<const char*, const char*> wrong[] = {
        {"click ButtonOK\n", "line 1 of the script: a step before any form, idle or window line"},
        {"form\n", "line 1 of the script: form without a name"},
        {"window\n", "line 1 of the script: window without a name"},
        {"idle\n\npress F1\n", "line 3 of the script: unknown step \"press\""},
        {"idle\nclick\n", "line 2 of the script: click without its object"},
        {"idle\nselect ComboBoxBM\n", "line 2 of the script: select without its text"},
        {"idle\ncell Grid\n", "line 2 of the script: cell without its text"},
        {"idle\ntype\n", "line 2 of the script: type without its object"},
    };
    for (const auto& [text, told] : wrong) {
        SCOPED_TRACE(text);
        try {
            ParseUiScript(text);
            // A script that is read without an exception would otherwise pass unnoticed.
            // ADD_FAILURE does not leave the loop, so the remaining scripts are still tried.
            ADD_FAILURE() << "read";
        } catch (const base::EConvertError& e) {
            EXPECT_EQ(e.Message(), told);
        }
    }
}

// The steps run inside ShowModal, so the form must carry the name the script's "form" line gives,
// and its controls the names the steps use, before it is shown.
TEST(UiScript, FillsAModalFormAndAnswersItsMessagesWhereNobodySits) {
    testsupport::TempFolder folder;
    const std::string file = folder.Path() + "/steps.txt";
    // "answer no" stands before the click because the message opens inside the click's handler, so
    // its answer has to be known by then. The temporary stream closes at the end of this
    // statement, which leaves the file complete before InstallUiScript is given its path.
    std::ofstream(file) << "form FormAsk\n"
                           "  set EditName 李会计\n"
                           "  answer no\n"
                           "  click ButtonOK\n";
    // Application outlives this test, so its responders are kept here and put back at the end.
    // Otherwise this script could go on answering the forms and messages of later tests.
    const auto savedModal = Application->ModalResponder;
    const auto savedMessage = Application->MessageResponder;
    InstallUiScript(file);

    TForm form(nullptr);
    form.SetName("FormAsk");
    auto* edit = new TEdit(&form);
    edit->SetName("EditName");
    edit->SetParent(&form);
    auto* ok = new TButton(&form);
    ok->SetName("ButtonOK");
    ok->SetParent(&form);
    TModalResult asked = mrNone;
    ok->OnClick = [&](TObject*) {
        // The handler runs while the form is still modal, so the message is nested in it: "answer
        // no" becomes mrNo here, and only then does the form get its own result.
        asked = MessageDlg("存盘吗？", mtConfirmation, mbYesNo, 0);
        form.SetModalResult(mrOk);
    };
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(edit->Text(), "李会计");
    EXPECT_EQ(asked, mrNo);
    // The block served its one showing: the next is cancelled.
    EXPECT_EQ(form.ShowModal(), mrCancel);

    // Only EXPECT checks come before this, and these do not leave the test when they fail, so the
    // responders are put back after a failed check as well.
    Application->ModalResponder = savedModal;
    Application->MessageResponder = savedMessage;
}

// A file dialog takes the name the script's next "file" step gives, "cancel" cancels one, and
// with no step left, or for a dialog that chooses no file, the dialog is cancelled: nobody is
// there to answer it.
TEST(UiScript, AnswersFileDialogsWithItsFileStepsAndCancelsTheRest) {
    testsupport::TempFolder folder;
    const std::string file = folder.Path() + "/steps.txt";
    // Both "file" steps precede the click, since the dialogs open within its handler. The +
    // operators bind tighter than <<, so the whole script is joined into one string before it is
    // written.
    std::ofstream(file) << "form FormPrint\n"
                           "  file " + folder.Path() + "/slips.pdf\n"
                           "  file cancel\n"
                           "  click ButtonPrint\n";
    const auto savedModal = Application->ModalResponder;
    const auto savedMessage = Application->MessageResponder;
    const auto savedDialog = Application->DialogResponder;
    // The responder is cleared first, so that one left from earlier cannot answer the dialogs
    // below in the script's place.
    Application->DialogResponder = nullptr;
    InstallUiScript(file);

    TForm form(nullptr);
    form.SetName("FormPrint");
    auto* print = new TButton(&form);
    print->SetName("ButtonPrint");
    print->SetParent(&form);
    std::vector<std::string> chosen;
    print->OnClick = [&](TObject*) {
        // Three dialogs meet two "file" steps: the first takes the path, the second is given
        // "cancel" and the third finds no step left. With the font dialog after them the list
        // becomes the path and three "-".
        for (int i = 0; i < 3; ++i) {
            TSaveDialog save(nullptr);
            save.SetTitle("打印到PDF文件");
            chosen.push_back(save.Execute() ? save.FileName() : "-");
        }
        TFontDialog font(nullptr);
        chosen.push_back(font.Execute() ? "font" : "-");
        form.SetModalResult(mrOk);
    };
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(chosen, (std::vector<std::string>{folder.Path() + "/slips.pdf", "-", "-", "-"}));

    Application->ModalResponder = savedModal;
    Application->MessageResponder = savedMessage;
    Application->DialogResponder = savedDialog;
}

// "select" on tabbed pages clicks the tab of the caption, access key or not: the choice asks
// OnChanging and fires OnChange as a user's click does; a caption no tab has ends the run.
TEST(UiScript, PicksATabAndARadioGroupsItemByTheirCaptions) {
    testsupport::TempFolder folder;
    const std::string file = folder.Path() + "/steps.txt";
    std::ofstream(file) << "form FormTabs\n"
                           "  select Pages 文件格式设置\n"
                           "  select Kind 汇总账套\n"
                           "  click ButtonOK\n";
    const auto savedModal = Application->ModalResponder;
    const auto savedMessage = Application->MessageResponder;
    InstallUiScript(file);

    TForm form(nullptr);
    form.SetName("FormTabs");
    auto* pages = new TPageControl(&form);
    pages->SetName("Pages");
    pages->SetParent(&form);
    // The second caption carries the access key "(&F)", which the script's "文件格式设置" leaves out, so
    // the match has to look past it. The page has index 1, the value checked below.
    for (const char* caption : {"文件类型设置", "文件格式设置(&F)"}) {
        auto* page = new TTabSheet(&form);
        page->SetPageControl(pages);
        page->SetCaption(caption);
    }
    int changes = 0;
    // The handler is attached after the pages are in place, so the count holds the script's choice
    // alone and not what building the control may fire.
    pages->OnChange = [&](TObject*) { ++changes; };
    auto* kind = new TRadioGroup(&form);
    kind->SetName("Kind");
    kind->SetParent(&form);
    kind->Items().Add("基础账套");
    kind->Items().Add("汇总账套");
    // The first item is chosen before OnClick is set. The script then has a real change to make,
    // from 0 to 1, and it is the only click counted.
    kind->SetItemIndex(0);
    int clicks = 0;
    kind->OnClick = [&](TObject*) { ++clicks; };
    auto* ok = new TButton(&form);
    ok->SetName("ButtonOK");
    ok->SetParent(&form);
    ok->OnClick = [&](TObject*) { form.SetModalResult(mrOk); };
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(kind->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);

    Application->ModalResponder = savedModal;
    Application->MessageResponder = savedMessage;
}

// A main window whose menu opens an MDI child with the controls a user fills in; the script
// waits for the child, then types, presses, picks and fills as the user would.
TEST(UiScript, DrivesAnMdiChildThroughTheMenuKeysListsTreesAndGridCells) {
    testsupport::TempFolder folder;
    const std::string file = folder.Path() + "/steps.txt";
    // The idle block opens the child, and the window block's steps work inside it. "type" and the
    // bare "key Enter" go to the control focused before them, here EditName, while "key F2
    // EditCode" names its own. In "select ." the dot stands for the focused control, here
    // PickerStart. "quit" ends Application->Run, without which the test would not go on.
    std::ofstream(file) << "idle\n"
                           "  menu 功能/卡片/卡片增加\n"
                           "window FormCard\n"
                           "  focus EditName\n"
                           "  type 车床A\n"
                           "  key Enter\n"
                           "  key F2 EditCode\n"
                           "  select ComboKind 机器\n"
                           "  select TreeDept 02\n"
                           "  select ListSets 0002\n"
                           "  cell Grid 1 2 1,200.00\n"
                           "  focus PickerStart\n"
                           "  select . 20010115\n"
                           "  click @保存\n"
                           "  click SpeedAudit\n"
                           "  click Grid 2 1\n"
                           "  click PanelSwitch Ctrl+Shift\n"
                           "  quit\n";
    const auto savedModal = Application->ModalResponder;
    const auto savedMessage = Application->MessageResponder;
    TCustomForm* oldMain = Application->MainForm();
    // With no main form set, the form created next can take that place, as the first one does in
    // VCL. The old one is kept above and set again at the end.
    Application->SetMainForm(nullptr);
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetFormStyle(fsMDIForm);
    auto* menu = new TMainMenu(main);
    main->SetMenu(menu);
    // The main form owns each item, while the parent only lists it in its menu. The new item is
    // returned so that the next level can be added to it.
    auto item = [&](TMenuItem* parent, const std::string& caption) {
        auto* added = new TMenuItem(main);
        added->SetCaption(caption);
        parent->Add(added);
        return added;
    };
    // The captions hold access keys such as "(&C)", but the script's path "功能/卡片/卡片增加" does not,
    // so each level is matched without them.
    TMenuItem* functions = item(menu->Items(), "功能(&C)");
    TMenuItem* cards = item(functions, "卡片(&E)");
    // This neighbour also begins with "卡片" and has no handler, so picking it by mistake would
    // leave the child unopened.
    item(cards, "卡片项目设置(&X)");
    TMenuItem* add = item(cards, "卡片增加(&Z)");

    std::vector<std::string> log;
    // The child is made only when the menu item is clicked, so it does not exist yet while the
    // script is in its idle block.
    add->OnClick = [&](TObject*) {
        auto* child = new TForm(main);
        child->SetName("FormCard");
        child->SetFormStyle(fsMDIChild);
        auto* name = new TEdit(child);
        name->SetName("EditName");
        name->SetParent(child);
        // The child's controls are captured by value because these pointers are locals of the menu
        // handler, which has returned by the time the script types. The log belongs to the test
        // and outlives Run, so a reference to it is enough.
        name->OnKeyDown = [&, name](TObject*, WORD& key, TShiftState) {
            if (key == VK_RETURN) log.push_back("Enter in " + name->Text());
        };
        auto* code = new TEdit(child);
        code->SetName("EditCode");
        code->SetParent(child);
        code->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
            if (key == VK_F2) log.push_back("F2 in the code");
        };
        auto* kind = new TComboBox(child);
        kind->SetName("ComboKind");
        kind->SetParent(child);
        kind->Items().Add("房屋");
        kind->Items().Add("机器");
        kind->OnChange = [&, kind](TObject*) { log.push_back("kind " + kind->Text()); };
        auto* tree = new TTreeView(child);
        tree->SetName("TreeDept");
        tree->SetParent(child);
        tree->Items().Add(nullptr, "01 行政部");
        tree->Items().Add(nullptr, "02 生产部");
        // The script selects "02" and the node reads "02 生产部", so the code at the start of the
        // text is enough to find it.
        tree->OnClick = [&, tree](TObject*) { log.push_back("dept " + tree->Selected()->Text()); };
        auto* sets = new TListView(child);
        sets->SetName("ListSets");
        sets->SetParent(child);
        for (const char* number : {"0001", "0002"}) sets->Items().Add()->SetCaption(number);
        // The event reports items that lose the selection as well as those that gain it. Without
        // the test of selected, a change could log an extra entry.
        sets->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
            if (selected) log.push_back("set " + item->Caption());
        };
        auto* grid = new TStringGrid(child);
        grid->SetName("Grid");
        grid->SetParent(child);
        // goEditing is added to the options the grid already has, so that its cells can be typed
        // into.
        TGridOptions options = grid->Options();
        grid->SetOptions(options << goEditing);
        auto* start = new TDateTimePicker(child);
        start->SetName("PickerStart");
        start->SetParent(child);
        start->OnChange = [&, start](TObject*) {
            log.push_back("started " + base::DateToYmd(start->Date()));
        };
        auto* save = new TButton(child);
        save->SetParent(child);
        save->SetCaption("保存");
        // The cell is read when the button is clicked, so "saved 1,200.00" shows that the typed
        // value had reached column 1, row 2 of the grid before the save.
        save->OnClick = [&, grid](TObject*) { log.push_back("saved " + grid->Cells(1, 2)); };
        // The pixel position is turned back into a cell. This fires for the "cell" step too, which
        // clicks the cell it fills, so the log holds "cell 1,2" from that step and "cell 2,1" from
        // "click Grid 2 1".
        grid->OnMouseUp = [&, grid](TObject*, TMouseButton, TShiftState, int x, int y) {
            const TGridCoord cell = grid->MouseCoord(x, y);
            log.push_back("cell " + std::to_string(cell.X) + "," + std::to_string(cell.Y));
        };
        // A switch that only a click with Ctrl held down turns.
        auto* panel = new TPanel(child);
        panel->SetName("PanelSwitch");
        panel->SetParent(child);
        panel->SetBounds(300, 200, 40, 40);
        // The names are appended in a fixed order, Ctrl before Shift, so the entry does not depend
        // on how the script writes the keys.
        panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState shift, int, int) {
            log.push_back(std::string("switch") + (shift.Contains(ssCtrl) ? " Ctrl" : "") +
                          (shift.Contains(ssShift) ? " Shift" : ""));
        };
        auto* bar = new TSpeedBar(child);
        bar->SetParent(child);
        bar->AddButton("File", "SpeedAudit", "审核", [&](TObject*) { log.push_back("audited"); });
        // Showing comes last, so that the controls named by the window block exist once the child
        // appears.
        child->Show();
    };
    InstallUiScript(file);
    Application->Run();
    EXPECT_EQ(log, (std::vector<std::string>{"Enter in 车床A", "F2 in the code", "kind 机器",
                                             "dept 02 生产部", "set 0002", "cell 1,2",
                                             "started 20010115", "saved 1,200.00", "audited",
                                             "cell 2,1", "switch Ctrl Shift"}));
    Application->ModalResponder = savedModal;
    Application->MessageResponder = savedMessage;
    Application->SetMainForm(oldMain);
}

// A click of the script is a user's: a button that is off, stands on a panel that is off or is
// hidden, and a menu item that is off or under one that is, end the run with the step named,
// rather than run what no user could reach.
void ClickOnAFormWhere(const std::string& target, const std::function<void(TButton&, TPanel&, TMenuItem&)>& change) {
    testsupport::TempFolder folder;
    const std::string file = folder.Path() + "/steps.txt";
    std::ofstream(file) << "form FormAsk\n  click " << target << "\n";
    InstallUiScript(file);
    TForm form(nullptr);
    form.SetName("FormAsk");
    auto* panel = new TPanel(&form);
    panel->SetName("PanelBox");
    panel->SetParent(&form);
    auto* ok = new TButton(&form);
    ok->SetName("ButtonOK");
    // The button stands on the panel and not on the form itself, so a case can switch off or hide
    // the panel while the button's own properties stay on.
    ok->SetParent(panel);
    ok->SetModalResult(mrOk);
    auto* menu = new TPopupMenu(&form);
    auto* group = new TMenuItem(&form);
    group->SetName("MenuGroup");
    group->SetCaption("汇总");
    menu->Items()->Add(group);
    auto* sum = new TMenuItem(&form);
    sum->SetName("MenuSum");
    sum->SetCaption("合计");
    group->Add(sum);
    // The change is made once everything is built and before the form is shown, as the script's
    // click comes during ShowModal.
    change(*ok, *panel, *sum);
    form.ShowModal();
    std::exit(0);
}

TEST(UiScriptDeathTest, AClickReachesOnlyWhatAUserCouldClick) {
    // The threadsafe style starts the test program anew for each death test instead of going on in
    // a plain fork, which would carry over the state of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A case holds the name to click, the change that puts it out of reach and the reason the
    // message must end with.
    struct TCase {
        const char* target;
        std::function<void(TButton&, TPanel&, TMenuItem&)> change;
        const char* why;
    };
    const TCase cases[] = {
        {"ButtonOK", [](TButton& b, TPanel&, TMenuItem&) { b.SetEnabled(false); }, "it is off"},
        {"ButtonOK", [](TButton&, TPanel& p, TMenuItem&) { p.SetEnabled(false); }, "it stands on PanelBox, which is off"},
        {"ButtonOK", [](TButton& b, TPanel&, TMenuItem&) { b.SetVisible(false); }, "it is not shown"},
        {"ButtonOK", [](TButton&, TPanel& p, TMenuItem&) { p.SetVisible(false); }, "it is not shown"},
        {"MenuSum", [](TButton&, TPanel&, TMenuItem& m) { m.SetVisible(false); }, "it is not shown"},
        {"MenuSum", [](TButton&, TPanel&, TMenuItem& m) { m.Parent()->SetEnabled(false); },
         "it is under MenuGroup, which is off"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.why);
        // The last argument is a pattern searched for in the child's error output, here for
        // instance "cannot click ButtonOK: it is off". Exit code 3 tells the script's refusal from
        // the normal end with 0.
        EXPECT_EXIT(ClickOnAFormWhere(c.target, c.change), ::testing::ExitedWithCode(3),
                    std::string("cannot click ") + c.target + ": " + c.why);
    }
    // The same steps on what is offered click it.
    EXPECT_EXIT(ClickOnAFormWhere("ButtonOK", [](TButton&, TPanel&, TMenuItem&) {}), ::testing::ExitedWithCode(0), "");
    // An empty pattern matches whatever was written, so only the exit code decides here.
    EXPECT_EXIT(ClickOnAFormWhere("MenuSum", [](TButton&, TPanel&, TMenuItem&) {}), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vcl
