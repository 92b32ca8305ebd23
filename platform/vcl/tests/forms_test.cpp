/*
 * Drives forms, controls, menus and message boxes with simulated keys and clicks, and checks the
 * events, focus and results that follow. Forms given a log append a line for each event, and tests
 * compare the whole vector, so a missing, extra or misplaced event fails. A ScriptedDialogs object
 * plays the user: it has to exist before a box or modal form opens, and a script registered with
 * OnModal runs while ShowModal is still in progress. Application and Screen are shared by the
 * tests, so a main form or exception handler set by one test is put back before it ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace {

using namespace vcl;

// A small dialog in the shape the suite's forms have: components built in the constructor,
// handlers with their names, OnCreate fired at the end.
class TFormLog : public TForm {
public:
    // With a null log none of the logging handlers is set, which leaves the events free for a
    // test's own handlers. A log that is given has to outlive the form, because OnDestroy still
    // writes to it.
    explicit TFormLog(TComponent* owner, std::vector<std::string>* log = nullptr)
        : TForm(owner), log_(log) {
        SetName("FormLog");
        SetCaption("日志");
        EditA = new TEdit(this);
        EditA->SetName("EditA");
        EditA->SetParent(this);
        EditB = new TEdit(this);
        EditB->SetName("EditB");
        EditB->SetParent(this);
        EditB->SetTop(30);
        ButtonOk = new TButton(this);
        ButtonOk->SetName("ButtonOk");
        ButtonOk->SetCaption("确定");
        ButtonOk->SetParent(this);
        // The default button answers Return and the cancel button Escape, even when the key goes
        // to an edit. Their modal results, mrOk and mrCancel, are what ShowModal then returns.
        ButtonOk->SetDefault(true);
        ButtonOk->SetModalResult(mrOk);
        ButtonCancel = new TButton(this);
        ButtonCancel->SetName("ButtonCancel");
        ButtonCancel->SetCaption("取消");
        ButtonCancel->SetParent(this);
        ButtonCancel->SetCancel(true);
        ButtonCancel->SetModalResult(mrCancel);
        if (log_) {
            OnCreate = [this](TObject*) { Log("OnCreate"); };
            OnShow = [this](TObject*) { Log("OnShow"); };
            OnActivate = [this](TObject*) { Log("OnActivate"); };
            OnDeactivate = [this](TObject*) { Log("OnDeactivate"); };
            OnHide = [this](TObject*) { Log("OnHide"); };
            // The answer is read from AllowClose at each query, so a test can refuse one Close and
            // allow the next on the same form. CloseAction works the same way for OnClose.
            OnCloseQuery = [this](TObject*, bool& canClose) {
                Log("OnCloseQuery");
                canClose = AllowClose;
            };
            OnClose = [this](TObject*, TCloseAction& action) {
                Log("OnClose");
                action = CloseAction;
            };
            OnDestroy = [this](TObject*) { Log("OnDestroy"); };
            for (TWinControl* c :
                 {static_cast<TWinControl*>(EditA), static_cast<TWinControl*>(EditB)}) {
                // One handler serves both edits and takes the name from the sender. The buttons
                // get no such handlers, so focus moving to or from a button logs only the edit's
                // side.
                c->OnEnter = [this](TObject* s) {
                    Log("Enter " + static_cast<TComponent*>(s)->Name());
                };
                c->OnExit = [this](TObject* s) {
                    Log("Exit " + static_cast<TComponent*>(s)->Name());
                };
            }
        }
        // This has to come last: OnCreate is fired from here, and a handler assigned after the
        // call would miss it.
        DoCreate();
    }
    TEdit* EditA;
    TEdit* EditB;
    TButton* ButtonOk;
    TButton* ButtonCancel;
    bool AllowClose = true;
    TCloseAction CloseAction = caHide;

private:
    // The pointer is used without a check, which holds because the only callers are handlers set
    // when the log is not null.
    void Log(const std::string& s) { log_->push_back(s); }
    std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;

TEST(FormEvents, CreateShowActivateCloseComeInTheClassLibrarysOrder) {
    Log log;
    {
        // The log is declared outside this block so that it is still there when the form is freed
        // at the closing brace and OnDestroy is logged.
        std::unique_ptr<TFormLog, FreeDeleter> held(new TFormLog(nullptr, &log));
        TFormLog& form = *held;
        EXPECT_EQ(log, (Log{"OnCreate"}));
        form.Show();
        // Showing the form also activates it and puts the focus on the first control in tab order,
        // here EditA, in that order.
        EXPECT_EQ(log, (Log{"OnCreate", "OnShow", "OnActivate", "Enter EditA"}));
        EXPECT_TRUE(form.Visible());
        EXPECT_EQ(Screen->ActiveForm(), &form);
        log.clear();

        form.AllowClose = false;
        form.Close();
        // A refused query ends the close at once: neither OnClose nor OnHide follows.
        EXPECT_EQ(log, (Log{"OnCloseQuery"}));
        EXPECT_TRUE(form.Visible());
        log.clear();

        form.AllowClose = true;
        form.Close();
        EXPECT_EQ(log, (Log{"OnCloseQuery", "OnClose", "OnHide", "OnDeactivate"}));
        EXPECT_FALSE(form.Visible());
        log.clear();

        // Here the query allows the close but OnClose answers caNone, so it is the action and not
        // the query that keeps the form open.
        form.CloseAction = caNone;
        form.Show();
        log.clear();
        form.Close();
        EXPECT_TRUE(form.Visible()) << "caNone keeps the form open";
        log.clear();
    }
    // The log was cleared just before the form was freed, so its first entry shows that
    // destruction starts with OnDestroy and not with another close query.
    EXPECT_EQ(log.front(), "OnDestroy");
}

// A form whose OnDestroy handler uses what its own class holds.
class TFormWhole : public TForm {
public:
    TFormWhole(TComponent* owner, Log* seen) : TForm(owner), seen_(seen) {
        OnDestroy = [this](TObject* sender) {
            // Once the destructor of TFormWhole has finished, the object counts as a plain TForm
            // and the cast gives null. Logging "whole" therefore proves that the handler ran
            // earlier, while what_ still existed.
            seen_->push_back(dynamic_cast<TFormWhole*>(sender) ? what_ : "no longer whole");
        };
    }

private:
    Log* seen_;
    std::string what_ = "whole";
};

// The four entries stand for four ways to free a form: Free, the deleter of a smart pointer, the
// destruction of its owner, and Release.
TEST(FormEvents, OnDestroyRunsWhileTheFormIsWholeHoweverItIsFreed) {
    Log seen;
    Free(new TFormWhole(nullptr, &seen));
    { std::unique_ptr<TFormWhole, FreeDeleter> held(new TFormWhole(nullptr, &seen)); }
    {
        TComponent owner(nullptr);
        new TFormWhole(&owner, &seen);
    }
    (new TFormWhole(nullptr, &seen))->Release();
    // Messages are processed so that any freeing that Release puts off has happened before the log
    // is compared.
    Application->ProcessMessages();
    EXPECT_EQ(seen, (Log{"whole", "whole", "whole", "whole"}));
}

TEST(FormEvents, ShowModalReturnsTheResultOfTheButtonThatClosedIt) {
    testsupport::ScriptedDialogs dialogs;
    Log log;
    std::unique_ptr<TFormLog, FreeDeleter> held(new TFormLog(nullptr, &log));
    TFormLog& form = *held;
    // The script has to be registered first, because ShowModal does not return until the form is
    // closed. The first click is refused and sets the result back to mrNone; the second one closes
    // the form.
    dialogs.OnModal(form, [&] {
        EXPECT_TRUE(form.Modal());
        EXPECT_TRUE(form.Visible());
        form.AllowClose = false;
        form.ButtonOk->Click();
        EXPECT_EQ(form.ModalResult(), mrNone) << "a refused close query resets the result";
        form.AllowClose = true;
        form.ButtonOk->Click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Modal());
    // OnCloseQuery appears twice, once for the refused click and once for the accepted one. Only
    // the second is followed by OnClose.
    EXPECT_EQ(log, (Log{"OnCreate", "OnShow", "OnActivate", "Enter EditA", "OnCloseQuery",
                        "OnCloseQuery", "OnClose", "OnHide", "OnDeactivate"}));
}

TEST(FormEvents, ReturnPressesTheDefaultButtonAndEscapeTheCancelButton) {
    testsupport::ScriptedDialogs dialogs;
    TFormLog form(nullptr);
    // The keys are sent to an edit and not to a button, so the form itself has to find the button
    // they belong to.
    dialogs.OnModal(form, [&] { form.EditA->SimulateKeyDown(VK_ESCAPE); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    dialogs.OnModal(form, [&] { form.EditB->SimulateKeyDown(VK_RETURN); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    // Return on a focused button presses that button, not the default one.
    dialogs.OnModal(form, [&] {
        // The focus is moved to the cancel button first. Return would otherwise give mrOk from the
        // default button, so mrCancel shows that the focused button has priority.
        form.ButtonCancel->SetFocus();
        form.ButtonCancel->SimulateKeyDown(VK_RETURN);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(FormEvents, ModalScriptThatLeavesTheFormOpenClosesItAsTheCloseBoxWould) {
    testsupport::ScriptedDialogs dialogs;
    TFormLog form(nullptr);
    dialogs.OnModal(form, [&] { form.EditA->SetText("x"); });
    // The script ends without choosing a button, yet ShowModal returns with mrCancel instead of
    // waiting for an answer.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.Visible());
}

TEST(FormEvents, ModalFormOpenedFromAHandlerClosesWhenItsButtonIsClicked) {
    testsupport::ScriptedDialogs dialogs;
    TFormLog owner(nullptr);
    owner.Show();
    TFormLog dialog(nullptr);
    TModalResult result = mrNone;
    owner.ButtonOk->OnClick = [&](TObject*) { result = dialog.ShowModal(); };
    // Without a modal result of its own, the click on the owner's button does nothing but run the
    // handler that opens the dialog.
    owner.ButtonOk->SetModalResult(mrNone);
    dialogs.OnModal(dialog, [&] { dialog.ButtonOk->Click(); });
    owner.ButtonOk->Click();
    EXPECT_EQ(result, mrOk);
    // When the dialog closes, the form that was active before it becomes the active one again.
    EXPECT_EQ(Screen->ActiveForm(), &owner);
}

// A form freed while a modal form is up is not made active again when the modal form closes:
// the screen lists it no more, and the next modal form comes up over the forms that are left.
TEST(FormEvents, AFormFreedWhileAModalFormIsUpIsNotMadeActiveAfterIt) {
    testsupport::ScriptedDialogs dialogs;
    auto* owner = new TFormLog(nullptr);
    owner->Show();
    ASSERT_EQ(Screen->ActiveForm(), owner);
    // The address is kept as a plain pointer for comparison only. After the form is freed nothing
    // may be reached through it.
    const void* gone = owner;
    TFormLog dialog(nullptr);
    dialogs.OnModal(dialog, [&] {
        // The form is freed while ShowModal is still running, after it was the active form and
        // before the dialog would hand activation back to it.
        Free(owner);
        dialog.ButtonOk->Click();
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_NE(static_cast<const void*>(Screen->ActiveForm()), gone);
    for (int i = 0; i < Screen->FormCount(); ++i)
        EXPECT_NE(static_cast<const void*>(Screen->Forms(i)), gone);
    // A second modal form shows that the freed one leaves nothing behind that the next ShowModal
    // would trip over.
    TFormLog next(nullptr);
    dialogs.OnModal(next, [&] { next.ButtonOk->Click(); });
    EXPECT_EQ(next.ShowModal(), mrOk);
}

TEST(Keyboard, KeyPreviewSeesTheKeyFirstAndAZeroKeySwallowsIt) {
    TFormLog form(nullptr);
    form.Show();
    Log log;
    form.SetKeyPreview(true);
    form.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        log.push_back("form " + std::to_string(key));
        // The key is passed by reference, so setting it to 0 tells the caller that it has been
        // used up and the edit's handler is not called.
        if (key == VK_F2) key = 0;
    };
    form.EditA->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        log.push_back("edit " + std::to_string(key));
    };
    form.EditA->SimulateKeyDown(VK_F3);
    form.EditA->SimulateKeyDown(VK_F2);
    // F3 has the code 114 and passes through the form to the edit, so it is logged twice. F2 has
    // the code 113 and is stopped by the form, so it is logged once.
    EXPECT_EQ(log, (Log{"form 114", "edit 114", "form 113"}));

    // Without KeyPreview the form does not see it.
    log.clear();
    form.SetKeyPreview(false);
    form.EditA->SimulateKeyDown(VK_F2);
    EXPECT_EQ(log, (Log{"edit 113"}));
}

TEST(Keyboard, KeyPressCanChangeOrDropTheTypedCharacter) {
    TFormLog form(nullptr);
    form.Show();
    // The handler sees one character at a time and can rewrite it in place. For "ab-1" the letters
    // become A and B, the hyphen is set to 0 and dropped, and the digit passes unchanged, which
    // gives "AB1".
    form.EditA->OnKeyPress = [](TObject*, char& key) {
        if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
        if (key == '-') key = 0;
    };
    form.EditA->SimulateTyping("ab-1");
    EXPECT_EQ(form.EditA->Text(), "AB1");
    form.EditA->SimulateKeyDown(VK_BACK);
    EXPECT_EQ(form.EditA->Text(), "AB");
}

TEST(Keyboard, AChineseCharacterArrivesAsItsTwoGbkBytes) {
    TFormLog form(nullptr);
    form.Show();
    std::vector<int> bytes;
    form.EditA->OnKeyPress = [&](TObject*, char& key) {
        // Plain char may be signed, and 0xD6 would then be stored as -42. The cast keeps the value
        // in the range 0 to 255.
        bytes.push_back(static_cast<unsigned char>(key));
    };
    form.EditA->SimulateTyping("中a");
    // One Chinese character calls the handler twice, lead byte first, and a Latin letter calls it
    // once. The edit still receives the whole character.
    EXPECT_EQ(bytes, (std::vector<int>{0xD6, 0xD0, 'a'}));
    EXPECT_EQ(form.EditA->Text(), "中a");

    // A handler that drops the trail byte keeps the character out.
    form.EditB->OnKeyPress = [](TObject*, char& key) {
        if (static_cast<unsigned char>(key) == 0xD0) key = 0;
    };
    // The GBK bytes of the first character are D6 D0 and those of the second are CE C4. Only the
    // first contains D0, so it is lost as a whole while the second is kept.
    form.EditB->SimulateTyping("中文");
    EXPECT_EQ(form.EditB->Text(), "文");
}

TEST(Focus, TabAndEnterMoveTheFocusInTabOrderWithExitBeforeEnter) {
    Log log;
    std::unique_ptr<TFormLog, FreeDeleter> held(new TFormLog(nullptr, &log));
    TFormLog& form = *held;
    // With a default button, Return in an edit would press it. Switching it off leaves the key to
    // the form's own handler further down.
    form.ButtonOk->SetDefault(false);
    form.EditA->SetTabOrder(1);  // EditB, EditA, ButtonOk, ButtonCancel
    form.Show();
    EXPECT_EQ(form.ActiveControl(), form.EditB);
    log.clear();
    form.EditB->SimulateKeyDown(VK_TAB);
    EXPECT_EQ(form.ActiveControl(), form.EditA);
    form.EditA->SimulateKeyDown(VK_TAB, {ssShift});
    EXPECT_EQ(form.ActiveControl(), form.EditB);
    // Each move logs the exit of the old control before the entry of the new one, for Tab as well
    // as for Shift+Tab.
    EXPECT_EQ(log, (Log{"Exit EditB", "Enter EditA", "Exit EditA", "Enter EditB"}));

    // The design's forms move on with Enter from a KeyPress handler of the form.
    form.SetKeyPreview(true);
    form.OnKeyPress = [&](TObject*, char& key) {
        if (key == '\r') {
            // The Return is used up here, so it is not passed on to the edit as a typed character
            // after the focus has moved.
            key = 0;
            // The search starts at the active control and goes forward through the tab stops:
            // first from EditB to EditA, then from EditA to ButtonOk.
            form.SelectNext(form.ActiveControl(), true, true);
        }
    };
    form.EditB->SimulateKeyDown(VK_RETURN);
    EXPECT_EQ(form.ActiveControl(), form.EditA);
    form.EditA->SimulateKeyDown(VK_RETURN);
    EXPECT_EQ(form.ActiveControl(), form.ButtonOk);
    EXPECT_TRUE(form.ButtonOk->Focused());
}

TEST(Focus, AnExceptionInOnExitKeepsTheFocusAndIsShown) {
    testsupport::ScriptedDialogs dialogs;
    TFormLog form(nullptr);
    form.Show();
    // The exception leaves the handler in the middle of the focus change. The change is given up,
    // and the error is shown once instead of reaching the caller of SimulateKeyDown.
    form.EditA->OnExit = [](TObject*) { throw base::Exception("年份不对"); };
    form.EditA->SimulateKeyDown(VK_TAB);
    EXPECT_EQ(form.ActiveControl(), form.EditA);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Kind, mtError);
    EXPECT_EQ(dialogs.Messages()[0].Text, "年份不对");
}

// The usual check of an entry: OnExit refuses it by putting the focus back on the box.
TEST(Focus, AnOnExitThatFocusesItsOwnControlKeepsTheFocusThere) {
    Log log;
    std::unique_ptr<TFormLog, FreeDeleter> held(new TFormLog(nullptr, &log));
    TFormLog& form = *held;
    form.Show();
    form.EditA->SetFocus();
    bool refuse = true;
    // This replaces the logging exit handler of the form class, so it writes the same line itself.
    // The flag lets one handler refuse the first Tab and allow the second.
    form.EditA->OnExit = [&](TObject*) {
        log.push_back("Exit EditA");
        if (refuse) form.EditA->SetFocus();
    };
    log.clear();
    form.EditA->SimulateKeyDown(VK_TAB);
    EXPECT_EQ(form.ActiveControl(), form.EditA);
    // Focusing a control that is still the active one raises neither a second exit nor a new
    // entry, so a single line is all that may be logged.
    EXPECT_EQ(log, (Log{"Exit EditA"})) << "the next control is not entered";
    refuse = false;
    form.EditA->SimulateKeyDown(VK_TAB);
    EXPECT_NE(form.ActiveControl(), form.EditA);
}

// A field whose editor hides itself when left (as a card's fields do): the window system
// hands its own focus on to the next widget meanwhile, and that must not take the focus the
// program is giving to another control.
TEST(Focus, AControlThatHidesItselfWhenLeftHandsTheFocusWhereTheProgramSends) {
    Log log;
    std::unique_ptr<TFormLog, FreeDeleter> held(new TFormLog(nullptr, &log));
    TFormLog& form = *held;
    form.Show();
    // The window the user works in is the active one, where the window system moves its focus.
    form.Widget()->activateWindow();
    // Activation by the window system may arrive as an event, so events are processed before the
    // focus is set and checked.
    QApplication::processEvents();
    form.EditA->SetFocus();
    // The test makes sense only if the widget really holds the window system's focus. Otherwise
    // hiding it would move nothing and the checks below would prove little.
    ASSERT_TRUE(form.EditA->Widget()->hasFocus());
    // Hiding happens inside the focus change, between leaving EditA and entering ButtonCancel,
    // which is when the window system picks a next widget by itself.
    form.EditA->OnExit = [&](TObject*) { form.EditA->Hide(); };
    form.ButtonCancel->SetFocus();
    EXPECT_EQ(form.ActiveControl(), form.ButtonCancel);
    EXPECT_TRUE(form.ButtonCancel->Focused());
}

TEST(Focus, DisabledOrHiddenControlsCannotTakeTheFocus) {
    TFormLog form(nullptr);
    form.Show();
    form.EditB->SetEnabled(false);
    // An explicit request for the focus fails with an exception, while Tab, which only searches
    // for the next candidate, passes over the disabled control.
    EXPECT_THROW(form.EditB->SetFocus(), base::EInvalidOperation);
    form.EditA->SimulateKeyDown(VK_TAB);
    EXPECT_EQ(form.ActiveControl(), form.ButtonOk) << "Tab skips the disabled edit";
}

TEST(Menus, AShortcutFiresItsItemFromAnEditOfTheForm) {
    TFormLog form(nullptr);
    // The menu and its items are owned by the form. That is why FindComponent finds "NSave" below
    // although it sits inside another item, and why nothing is deleted here.
    auto* menu = new TMainMenu(&form);
    auto* file = new TMenuItem(&form);
    file->SetCaption("文件(&F)");
    auto* save = new TMenuItem(&form);
    save->SetName("NSave");
    save->SetCaption("保存(&S)");
    save->SetShortCut(TextToShortCut("Ctrl+S"));
    menu->Items()->Add(file);
    file->Add(save);
    form.SetMenu(menu);
    form.Show();
    int clicks = 0;
    static_cast<TMenuItem*>(form.FindComponent("NSave"))->OnClick = [&](TObject*) { ++clicks; };
    Log keys;
    // The edit's own key handler shows whether the key got past the shortcut: nothing is recorded
    // while the item is enabled.
    form.EditA->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        keys.push_back(std::to_string(key));
    };
    form.EditA->SimulateKeyDown('S', {ssCtrl});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(keys.empty()) << "a shortcut does not reach the edit";
    EXPECT_EQ(form.EditA->Text(), "");

    save->SetEnabled(false);
    form.EditA->SimulateKeyDown('S', {ssCtrl});
    EXPECT_EQ(clicks, 1) << "a disabled item takes no shortcut";
    // With the item disabled, the same key goes on to the edit and is recorded there once.
    EXPECT_EQ(keys.size(), 1u);
}

TEST(Messages, TheResponderAnswersAndRecordsEveryKindOfBox) {
    testsupport::ScriptedDialogs dialogs;
    Application->SetTitle("固定资产");
    // A queued answer is used up by the next box, so each one is set just before the call it is
    // meant for.
    dialogs.Answer(mrNo);
    EXPECT_EQ(MessageDlg("删除吗？", mtConfirmation, mbYesNoCancel), mrNo);
    dialogs.Answer(mrCancel);
    EXPECT_EQ(Application->MessageBox("确定退出？", "提示", MB_OKCANCEL | MB_ICONQUESTION),
              IDCANCEL);
    // Without a queued answer the default button answers: the second with MB_DEFBUTTON2.
    EXPECT_EQ(Application->MessageBox("覆盖？", "提示", MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING),
              IDNO);
    ShowMessage("完成");
    dialogs.AnswerInput("2001");
    std::string year = "2000";
    // The queued text replaces the starting value through the reference. The InputBox after it has
    // no queued text and returns the value it was given, "1999".
    EXPECT_TRUE(InputQuery("年份", "请输入年份", year));
    EXPECT_EQ(year, "2001");
    EXPECT_EQ(InputBox("年份", "请输入年份", "1999"), "1999");
    MessageBeep(MB_ICONWARNING);

    const auto& m = dialogs.Messages();
    // Six boxes are recorded in the order they were opened: one MessageDlg, two MessageBox calls,
    // ShowMessage, InputQuery and InputBox. The beep is not among them and has its own count.
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].Kind, mtConfirmation);
    EXPECT_EQ(m[0].Caption, "确认");
    EXPECT_EQ(m[0].Text, "删除吗？");
    EXPECT_EQ(m[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(m[1].Source, msMessageBox);
    // MessageBox takes its kind from the icon flag: the question icon is recorded as
    // mtConfirmation and the warning icon as mtWarning.
    EXPECT_EQ(m[1].Kind, mtConfirmation);
    EXPECT_EQ(m[1].Caption, "提示");
    EXPECT_EQ(m[1].Buttons, mbOKCancel);
    EXPECT_EQ(m[2].Kind, mtWarning);
    // The record holds the answer as mrNo, while the same call returned IDNO to its caller.
    EXPECT_EQ(m[2].Answer, mrNo);
    EXPECT_EQ(m[3].Source, msShowMessage);
    // ShowMessage has no caption argument, so the application title set at the start of the test
    // appears.
    EXPECT_EQ(m[3].Caption, "固定资产");
    EXPECT_EQ(m[3].Text, "完成");
    EXPECT_EQ(m[4].Source, msInputQuery);
    EXPECT_EQ(m[5].Answer, mrOk);
    EXPECT_EQ(dialogs.Beeps(), 1);
}

TEST(Exceptions, AnExceptionOfAHandlerReachesTheApplication) {
    testsupport::ScriptedDialogs dialogs;
    TFormLog form(nullptr);
    form.Show();
    form.ButtonOk->SetModalResult(mrNone);
    form.ButtonOk->OnClick = [](TObject*) {
        throw base::EConvertError("'x' is not a valid integer value");
    };
    form.ButtonOk->Click();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    // The text shown ends with a period that the thrown message does not have.
    EXPECT_EQ(dialogs.Messages()[0].Text, "'x' is not a valid integer value.");

    // EAbort is silent; OnException takes over the showing.
    form.ButtonOk->OnClick = [](TObject*) { base::Abort(); };
    form.ButtonOk->Click();
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    std::string seen;
    TObject* sender = nullptr;
    Application->OnException = [&](TObject* s, const base::Exception& e) {
        seen = e.Message();
        sender = s;
    };
    // This exception is not of the library's own type, yet OnException receives it as a
    // base::Exception carrying the same text, with the clicked button as sender.
    form.ButtonOk->OnClick = [](TObject*) { throw std::runtime_error("boom"); };
    form.ButtonOk->Click();
    // The handler captures local variables by reference and Application outlives them, so it has
    // to be removed before the test returns.
    Application->OnException = nullptr;
    EXPECT_EQ(seen, "boom");
    EXPECT_EQ(sender, form.ButtonOk);

    // A Click called from a handler lets the exception pass to that handler.
    bool caught = false;
    form.ButtonCancel->SetModalResult(mrNone);
    form.ButtonCancel->OnClick = [&](TObject*) {
        try {
            // ButtonOk still has the handler that throws. Because this click comes from inside
            // another handler, the exception arrives here with its original type and can be caught
            // as a runtime_error.
            form.ButtonOk->Click();
        } catch (const std::runtime_error&) {
            caught = true;
        }
    };
    form.ButtonCancel->Click();
    EXPECT_TRUE(caught);
}

TEST(Help, HelpRequestsAreRecordedWithTheirContext) {
    TFormLog form(nullptr);
    form.Show();
    Application->SetHelpFile("assetdesk.hlp");
    // Help requests pile up in the shared Application, so the test compares with the count taken
    // here and not with a fixed number.
    std::size_t before = Application->HelpRequests().size();
    // The context is set on the form while F1 is pressed in an edit that was given none, so the
    // request has to take it from the form.
    form.SetHelpContext(10060);
    form.EditA->SimulateKeyDown(VK_F1);
    ASSERT_EQ(Application->HelpRequests().size(), before + 1);
    EXPECT_EQ(Application->HelpRequests().back().Data, 10060);
    EXPECT_EQ(Application->HelpRequests().back().HelpFile, "assetdesk.hlp");
}

}  // namespace

namespace {

using namespace vcl;

// The frame of the MDI tests. Its two menu items have the group indexes 0 and 9, which leaves room
// between them for the items of the active child.
class TFrame : public TForm {
public:
    explicit TFrame(TComponent* owner) : TForm(owner) {
        SetName("MainForm");
        SetFormStyle(fsMDIForm);
        Menu1 = new TMainMenu(this);
        auto* file = new TMenuItem(this);
        file->SetCaption("文件(&F)");
        file->SetGroupIndex(0);
        auto* window = new TMenuItem(this);
        window->SetCaption("窗口(&W)");
        window->SetGroupIndex(9);
        Menu1->Items()->Add(file);
        Menu1->Items()->Add(window);
        SetMenu(Menu1);
        SetWindowMenu(window);
    }
    TMainMenu* Menu1;
};

// A child window with a menu of its own, whose item has group index 5. Constructing one needs a
// main form that can act as its frame.
class TChild : public TForm {
public:
    TChild(TComponent* owner, const std::string& name, const std::string& caption) : TForm(owner) {
        SetName(name);
        SetCaption(caption);
        SetFormStyle(fsMDIChild);
        Menu1 = new TMainMenu(this);
        auto* run = new TMenuItem(this);
        run->SetCaption("执行(&R)");
        run->SetGroupIndex(5);
        auto* go = new TMenuItem(this);
        go->SetName("NGo");
        // The shortcut belongs to an item in the child's menu, so it can show that keys pressed in
        // the child reach its own commands after the menus are merged.
        go->SetShortCut(ShortCut(VK_F5, {}));
        run->Add(go);
        Menu1->Items()->Add(run);
        SetMenu(Menu1);
        // Closing with caFree destroys the child instead of hiding it, so a pointer to it must not
        // be used after Close and the message processing that follows.
        OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
        Edit1 = new TEdit(this);
        Edit1->SetParent(this);
        DoCreate();
    }
    TMainMenu* Menu1;
    TEdit* Edit1;
};

// The shell's opener: brings an open child to the front instead of creating it twice.
TChild* OpenChild(TFrame& frame, const std::string& name, const std::string& caption) {
    // The name decides whether a child is already open. The cast below holds because every child
    // in these tests is a TChild.
    if (auto* open = frame.FindMDIChild(name)) {
        open->BringToFront();
        return static_cast<TChild*>(open);
    }
    // The new child is owned by Application and not by the frame; its place in the frame comes
    // from its form style.
    return new TChild(Application, name, caption);
}

TEST(Mdi, ChildrenAreFoundByNameOrCaptionBroughtToFrontAndFreedOnClose) {
    auto* frame = new TFrame(Application);
    // The earlier main form is kept and put back at the end, because the setting is shared with
    // the tests that run later.
    TCustomForm* oldMain = Application->MainForm();
    Application->SetMainForm(frame);
    frame->Show();

    TChild* cards = OpenChild(*frame, "FormKP", "卡片管理");
    TChild* vouchers = OpenChild(*frame, "FormPZ", "凭证");
    EXPECT_EQ(frame->MDIChildCount(), 2);
    EXPECT_EQ(frame->ActiveMDIChild(), vouchers);
    EXPECT_EQ(frame->FindMDIChild("卡片管理"), cards);
    EXPECT_EQ(Screen->FindForm("FormPZ"), vouchers);

    EXPECT_EQ(OpenChild(*frame, "FormKP", "卡片管理"), cards);
    EXPECT_EQ(frame->MDIChildCount(), 2) << "not created twice";
    // Asking for the open child again also makes it the active one, although the other was opened
    // later.
    EXPECT_EQ(frame->ActiveMDIChild(), cards);
    frame->Next();
    EXPECT_EQ(frame->ActiveMDIChild(), vouchers);
    frame->Previous();
    EXPECT_EQ(frame->ActiveMDIChild(), cards);

    // The active child's menu is merged into the frame's, and its shortcut works from the
    // child's controls.
    auto shown = frame->Menu1->ShownItems();
    // The merge orders items by group index: 0 for the frame's file item, 5 for the child's item
    // and 9 for the window item. The child's item is therefore at position 1.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1]->Caption(), "执行(&R)");
    int runs = 0;
    static_cast<TMenuItem*>(cards->FindComponent("NGo"))->OnClick = [&](TObject*) { ++runs; };
    cards->Edit1->SimulateKeyDown(VK_F5);
    EXPECT_EQ(runs, 1);

    // The weak pointer tells whether the child still exists without touching the object itself.
    std::weak_ptr<void> alive = cards->Lifetime();
    cards->Close();
    Application->ProcessMessages();
    EXPECT_TRUE(alive.expired()) << "caFree frees the child";
    EXPECT_EQ(frame->MDIChildCount(), 1);
    EXPECT_EQ(frame->ActiveMDIChild(), vouchers);
    EXPECT_EQ(frame->FindMDIChild("FormKP"), nullptr);

    delete frame;
    // One child is still open when the frame is deleted, and it disappears although Application
    // owns it.
    EXPECT_EQ(Screen->FindForm("FormPZ"), nullptr) << "the frame takes its children with it";
    Application->SetMainForm(oldMain);
}

TEST(Mdi, AChildNeedsAFrame) {
    TCustomForm* oldMain = Application->MainForm();
    Application->SetMainForm(nullptr);
    // The exception comes out of the constructor, so no child object is left to free.
    EXPECT_THROW(TChild(nullptr, "FormX", "x"), base::EInvalidOperation);
    Application->SetMainForm(oldMain);
}

}  // namespace

namespace {

using namespace vcl;

TEST(Keyboard, AltWithAnAccessKeyPressesItsButtonOrFocusesTheLabelsControl) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    auto* year = new TEdit(&form);
    year->SetParent(&form);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    // The letter after the ampersand is the access key. A label cannot take the focus itself, so
    // Alt+Y goes to the control named by SetFocusControl.
    label->SetCaption("年份(&Y)");
    label->SetFocusControl(year);
    auto* save = new TButton(&form);
    save->SetParent(&form);
    save->SetCaption("保存(&S)");
    int saves = 0;
    save->OnClick = [&](TObject*) { ++saves; };
    form.Show();
    edit->SimulateKeyDown('S', {ssAlt});
    EXPECT_EQ(saves, 1);
    edit->SimulateKeyDown('Y', {ssAlt});
    EXPECT_EQ(form.ActiveControl(), year);
    // No caption has Q as its access key, so the click count stays at 1.
    edit->SimulateKeyDown('Q', {ssAlt});
    EXPECT_EQ(saves, 1);
}

TEST(Focus, EnteringAnEditSelectsItsTextSoTypingReplacesIt) {
    TForm form(nullptr);
    auto* first = new TEdit(&form);
    first->SetParent(&form);
    auto* year = new TEdit(&form);
    year->SetParent(&form);
    year->SetText("2000");
    form.Show();
    // Tab enters the second edit and selects its "2000", so the first typed character replaces the
    // selection and the result is "2001", not the two texts joined.
    first->SimulateKeyDown(VK_TAB);
    year->SimulateTyping("2001");
    EXPECT_EQ(year->Text(), "2001");
    year->SetAutoSelect(false);
    // The edit has to be left and entered again, since the new setting matters only on entry.
    // Nothing is selected then, End puts the cursor after "2001", and typing 9 gives "20019".
    year->SimulateKeyDown(VK_TAB, {ssShift});
    year->SetFocus();
    year->SimulateKeyDown(VK_END);
    year->SimulateTyping("9");
    EXPECT_EQ(year->Text(), "20019");
}

}  // namespace

namespace {

using namespace vcl;

// No ScriptedDialogs object is created here, on purpose. Without one a box or modal form throws at
// once instead of blocking the test run.
TEST(Responders, AWindowNobodyAnswersFailsAtOnceOnTheOffscreenDisplay) {
    EXPECT_THROW(MessageDlg("删除吗？", mtConfirmation, mbYesNo), base::EInvalidOperation);
    TForm form(nullptr);
    form.SetCaption("条件");
    try {
        form.ShowModal();
        FAIL() << "no exception";
    } catch (const base::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "No user can answer the form \"条件\" on the offscreen display");
    }
    // The failed ShowModal has to undo its own state, so the form is neither left on the screen
    // nor marked as modal.
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Modal());
    TOpenDialog open(nullptr);
    EXPECT_THROW(open.Execute(), base::EInvalidOperation);
}

}  // namespace

namespace {

using namespace vcl;

TEST(FormNames, ASecondInstanceOfAFormGetsANumberedName) {
    // All three forms belong to this owner, which frees them at the end of the test and within
    // which their names have to differ.
    TComponent owner(nullptr);
    auto* first = new TForm(&owner);
    first->SetName("FormPZ");
    auto* second = new TForm(&owner);
    second->SetName("FormPZ");
    auto* third = new TForm(&owner);
    third->SetName("FormPZ");
    EXPECT_EQ(second->Name(), "FormPZ_1");
    EXPECT_EQ(third->Name(), "FormPZ_2");
    // The first form keeps the plain name, so a search for it still finds that form and not a
    // later one.
    EXPECT_EQ(owner.FindComponent("FormPZ"), first);
}

}  // namespace
