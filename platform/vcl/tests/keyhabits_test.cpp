/*
 * Sends simulated keys, typing and focus changes to vcl forms, edits, date pickers and the message
 * box, and checks what follows: which button is clicked, where the focus lands, what value, date
 * or message results. Modal forms are driven from a callback registered with ScriptedDialogs
 * before ShowModal, since that call returns only when the dialog has ended; other forms are shown
 * and then driven directly. Click handlers append names to a Log that belongs to the test.
 * ScriptedDialogs also answers message boxes and keeps their texts, except in the last test, which
 * puts a real box behind the Application's MessageResponder and restores the saved responder at
 * the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/curredit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/firstfield.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics_qt.h"
#include "platform/vcl/messagebox_qt.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace {

using namespace vcl;
using Log = std::vector<std::string>;

// A dialog whose buttons end it by their ModalResult alone (none is marked Default or
// Cancel), with a tool bar whose buttons carry access keys.
class TFormHabits : public TForm {
public:
    // The click handlers keep the log pointer, so the log has to outlive the form; the tests
    // declare it first.
    explicit TFormHabits(Log* log) : TForm(nullptr) {
        SetName("FormHabits");
        SetCaption("习惯");
        SetBorderStyle(bsDialog);
        ToolBar = new TToolBar(this);
        ToolBar->SetName("ToolBar");
        ToolBar->SetParent(this);
        ToolBar->SetShowCaptions(true);
        // The letters after & are the access keys that the Alt cases press: S for this button, X
        // for the next.
        ToolSave = tool("ToolSave", "保存(&S)", log);
        ToolQuit = tool("ToolQuit", "退出(&X)", log);
        EditA = new TEdit(this);
        EditA->SetName("EditA");
        EditA->SetParent(this);
        // The tops rise in creation order (40, 60, 80, 110), so the layout agrees with the order
        // the Tab and Return cases expect: EditA, EditB, ButtonOk.
        EditA->SetTop(40);
        EditB = new TEdit(this);
        EditB->SetName("EditB");
        EditB->SetParent(this);
        EditB->SetTop(60);
        ButtonOk = button("ButtonOk", "确定", mrOk, 80, log);
        ButtonCancel = button("ButtonCancel", "取消", mrCancel, 110, log);
        // Called last, when the controls, their names and their handlers are all in place.
        DoCreate();
    }
    TToolBar* ToolBar;
    TToolButton *ToolSave, *ToolQuit;
    TEdit *EditA, *EditB;
    TButton *ButtonOk, *ButtonCancel;

private:
    TToolButton* tool(const std::string& name, const std::string& caption, Log* log) {
        auto* b = new TToolButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetParent(ToolBar);
        // The name is captured by value because the handler runs long after the reference
        // parameter is gone. It doubles as the log entry, so a case lists its expected clicks by
        // component name.
        b->OnClick = [log, name](TObject*) { log->push_back(name); };
        return b;
    }
    TButton* button(const std::string& name, const std::string& caption, TModalResult result,
                    int top, Log* log) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetParent(this);
        b->SetTop(top);
        b->SetModalResult(result);
        // Logs the click besides carrying a ModalResult, so a case can tell a button that was
        // really pressed from a result set in some other way.
        b->OnClick = [log, name](TObject*) { log->push_back(name); };
        return b;
    }
};

// One key press and what must come of it. The test builds a fresh form for each case, runs
// arrange, shows the form, focuses a control, sends the key, then compares the focus, the log and
// the ModalResult.
struct HabitCase {
    const char* name;
    // True runs the key inside ShowModal, false after a plain Show; several habits are expected in
    // a modal window alone.
    bool modal;
    std::function<void(TFormHabits&)> arrange;  // before the form shows
    // A function rather than a pointer, because the form does not exist yet when the table is
    // built.
    std::function<TWinControl*(TFormHabits&)> focus;
    WORD key;
    TShiftState shift;
    // The exact click log expected, in order; empty means that no button may be clicked.
    Log clicked;
    TModalResult result;  // the form's ModalResult after the key
    const char* focusAfter = nullptr;  // where the focus is after the key; null: where it was
};

TWinControl* Edit(TFormHabits& f) {
    return f.EditA;
}

// Has the signature of arrange, so it serves as a whole arrangement or as the first step of a
// longer one.
void EnterMoves(TFormHabits& f) {
    f.SetEnterMovesFocus(true);
}

TEST(KeyHabits, EnterEscapeAndAccessKeysOfADialog) {
    const HabitCase cases[] = {
        {"Escape presses the button that cancels", true, nullptr, Edit, VK_ESCAPE, {},
         {"ButtonCancel"}, mrCancel},
        {"Return presses the button that confirms", true, nullptr, Edit, VK_RETURN, {},
         {"ButtonOk"}, mrOk},
        {"Return on a focused button presses that one", true, nullptr,
         [](TFormHabits& f) -> TWinControl* { return f.ButtonCancel; }, VK_RETURN, {},
         {"ButtonCancel"}, mrCancel},
        {"a marked Default button goes before the one that confirms", true,
         [](TFormHabits& f) {
             // The mark goes on the cancelling button on purpose: Return must then give mrCancel,
             // where without the mark it gives mrOk.
             f.ButtonCancel->SetDefault(true);
         },
         Edit, VK_RETURN, {}, {"ButtonCancel"}, mrCancel},
        {"a field with its own key handler keeps Return", true,
         [](TFormHabits& f) {
             // The handler does nothing and leaves the key as it is; that a handler is assigned at
             // all must be enough to keep Return from pressing ButtonOk.
             f.EditA->OnKeyDown = [](TObject*, WORD&, TShiftState) {};
         },
         Edit, VK_RETURN, {}, {}, mrNone},
        {"a form that previews keys keeps Escape", true,
         [](TFormHabits& f) {
             // No key handler is assigned to the form, so the preview setting alone has to stop
             // Escape from pressing ButtonCancel.
             f.SetKeyPreview(true);
         },
         Edit, VK_ESCAPE, {}, {}, mrNone},
        {"a hidden cancelling button is not pressed", true,
         [](TFormHabits& f) {
             // ButtonCancel keeps its mrCancel, so this shows that a button must also be visible
             // to be picked for Escape.
             f.ButtonCancel->SetVisible(false);
         },
         Edit, VK_ESCAPE, {}, {}, mrNone},
        {"a window that is not modal keeps Escape", false, nullptr, Edit, VK_ESCAPE, {}, {},
         mrNone},
        {"Alt and the access key click the tool button", true, nullptr, Edit, 'S', {ssAlt},
         {"ToolSave"}, mrNone},
        {"the access key works in a window that is not modal", false, nullptr, Edit, 'X',
         {ssAlt}, {"ToolQuit"}, mrNone},
        {"a disabled tool button ignores its access key", false,
         [](TFormHabits& f) {
             f.ToolSave->SetEnabled(false);
         },
         Edit, 'S', {ssAlt}, {}, mrNone},
        {"Tab moves to the next field", true, nullptr, Edit, VK_TAB, {}, {}, mrNone, "EditB"},
        {"Shift+Tab moves back", true, nullptr,
         [](TFormHabits& f) -> TWinControl* { return f.EditB; }, VK_TAB, {ssShift}, {}, mrNone,
         "EditA"},
        // An entry window: Return moves on and closes nothing while input is pending.
        {"in an entry window Return moves to the next field", true, EnterMoves, Edit, VK_RETURN,
         {}, {}, mrNone, "EditB"},
        {"in an entry window Return in the last field goes on to the buttons", true, EnterMoves,
         [](TFormHabits& f) -> TWinControl* { return f.EditB; }, VK_RETURN, {}, {}, mrNone,
         "ButtonOk"},
        {"in an entry window a marked Default button still takes Return", true,
         [](TFormHabits& f) {
             EnterMoves(f);
             // Both habits compete here: moving on would put the focus in EditB, but the mark wins
             // and the form ends with mrOk.
             f.ButtonOk->SetDefault(true);
         },
         Edit, VK_RETURN, {}, {"ButtonOk"}, mrOk},
        {"in an entry window Return on a button presses it", true, EnterMoves,
         [](TFormHabits& f) -> TWinControl* { return f.ButtonOk; }, VK_RETURN, {}, {"ButtonOk"},
         mrOk},
        {"in an entry window a field that takes Return keeps it", true,
         [](TFormHabits& f) {
             EnterMoves(f);
             f.EditA->OnKeyPress = [](TObject*, char& key) {
                 // A key set to 0 counts as used up. The focus must therefore stay in EditA, which
                 // the missing focusAfter of this case demands.
                 if (key == '\r') key = 0;
             };
         },
         Edit, VK_RETURN, {}, {}, mrNone},
        {"in an entry window that is not modal Return moves on", false, EnterMoves, Edit,
         VK_RETURN, {}, {}, mrNone, "EditB"},
    };
    for (const HabitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        // Declared after the log and so destroyed before it, which keeps the pointer in the click
        // handlers valid.
        std::unique_ptr<TFormHabits, FreeDeleter> form(new TFormHabits(&log));
        // An arrange given as nullptr is an empty std::function, and calling that would throw.
        if (c.arrange) c.arrange(*form);
        TModalResult after = mrNone;
        // Shared by both ways of showing the form. The result is read right after the key, while a
        // modal form is still inside ShowModal.
        auto press = [&] {
            TWinControl* target = c.focus(*form);
            target->SetFocus();
            target->SimulateKeyDown(c.key, c.shift);
            after = form->ModalResult();
            // A failed ASSERT leaves this lambda only, not the test; it keeps the next check from
            // going through a null pointer.
            ASSERT_NE(form->ActiveControl(), nullptr);
            // Without a focusAfter the expected name is that of the control that got the key:
            // Escape in EditA must leave EditA active.
            EXPECT_EQ(form->ActiveControl()->Name(),
                      c.focusAfter ? c.focusAfter : target->Name());
        };
        if (c.modal) {
            testsupport::ScriptedDialogs dialogs;
            // Has to come before ShowModal, which would otherwise run with nothing to send the
            // key.
            dialogs.OnModal(*form, press);
            form->ShowModal();
        } else {
            form->Show();
            press();
        }
        // Compares the whole list, so a button clicked twice fails as surely as the wrong one.
        EXPECT_EQ(log, c.clicked);
        EXPECT_EQ(after, c.result);
    }
}

// A dialog whose first control in tab order is a button, then its fields.
class TFormButtonFirst : public TForm {
public:
    // The order of creation matters here: button, label, disabled edit, usable edit. A search for
    // the first field has to pass three controls before it reaches EditName.
    TFormButtonFirst() : TForm(nullptr) {
        SetName("FormButtonFirst");
        SetBorderStyle(bsDialog);
        Pick = new TButton(this);
        Pick->SetName("Pick");
        Pick->SetParent(this);
        Label = new TLabel(this);
        Label->SetParent(this);
        Label->SetCaption("名称");
        Disabled = new TEdit(this);
        Disabled->SetName("Disabled");
        Disabled->SetParent(this);
        Disabled->SetEnabled(false);
        EditName = new TEdit(this);
        EditName->SetName("EditName");
        EditName->SetParent(this);
        DoCreate();
    }
    TButton* Pick;
    TLabel* Label;
    TEdit *Disabled, *EditName;
};

// Reads the active control from inside the modal callback, when the dialog is open and has chosen
// its focus. The cases cover the search itself, a choice made beforehand that must be respected,
// and the fallback to a button when no field can take the focus.
TEST(KeyHabits, ADialogOpensWithTheFocusInItsFirstField) {
    struct Case {
        const char* name;
        std::function<void(TFormButtonFirst&)> arrange;
        const char* focused;
    };
    const Case cases[] = {
        {"past a button and a field that is off", nullptr, "EditName"},
        {"a field the form chose itself", [](TFormButtonFirst& f) { f.SetActiveControl(f.Pick); },
         "Pick"},
        {"a dialog without fields: its first button",
         [](TFormButtonFirst& f) { f.EditName->SetVisible(false); }, "Pick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TFormButtonFirst, FreeDeleter> form(new TFormButtonFirst);
        if (c.arrange) c.arrange(*form);
        testsupport::ScriptedDialogs dialogs;
        std::string focused;
        dialogs.OnModal(*form, [&] {
            // A form without an active control gives an empty name, so the case fails on the
            // comparison and not on a null pointer.
            focused = form->ActiveControl() ? form->ActiveControl()->Name() : "";
        });
        form->ShowModal();
        EXPECT_EQ(focused, c.focused);
    }
}

// The optional second argument starts the search after that control, itself excluded: after
// EditName there is nothing left, while after Pick the search passes the label and the disabled
// edit and finds EditName.
TEST(KeyHabits, TheFirstFieldOfAPartOfTheWindow) {
    std::unique_ptr<TFormButtonFirst, FreeDeleter> form(new TFormButtonFirst);
    form->Show();
    EXPECT_EQ(FirstField(*form), form->EditName);
    EXPECT_EQ(FirstField(*form, form->EditName), nullptr) << "nothing after the last field";
    form->EditName->SetEnabled(false);
    // Both edits are now disabled and only the button could take the focus. A button is no field,
    // so the call reports false.
    EXPECT_FALSE(FocusFirstField(*form));
    form->EditName->SetEnabled(true);
    // Puts the focus on the button first, so that finding it in EditName afterwards proves that
    // the call moved it.
    form->Pick->SetFocus();
    EXPECT_TRUE(FocusFirstField(*form, form->Pick));
    EXPECT_EQ(form->ActiveControl(), form->EditName);
}

// Escape leads to the cancelling button, and the close query can still hold the window open. The
// same key is sent twice, answered No and then Yes, so one run shows both outcomes.
TEST(KeyHabits, EscapeAsksAWindowWithUnsavedInputBeforeItCloses) {
    Log log;
    std::unique_ptr<TFormHabits, FreeDeleter> form(new TFormHabits(&log));
    form->OnCloseQuery = [&](TObject*, bool& canClose) {
        // Leaves canClose as it came in, so an empty field closes without a question.
        if (form->EditA->Text().empty()) return;
        canClose = MessageDlg("放弃输入的内容吗?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
    };
    testsupport::ScriptedDialogs dialogs;
    bool stayed = false;
    dialogs.OnModal(*form, [&] {
        form->EditA->SetText("未保存");
        // The answer is queued before the key because the question is asked and answered within
        // SimulateKeyDown.
        dialogs.Answer(mrNo);
        form->EditA->SimulateKeyDown(VK_ESCAPE);
        // Taken between the two keys; after the second one the window is meant to close and could
        // no longer show that No kept it open.
        stayed = form->Visible();
        dialogs.Answer(mrYes);
        form->EditA->SimulateKeyDown(VK_ESCAPE);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(stayed);
    // One question for each Escape: a refused close must not stop the next one from asking again.
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].Text, "放弃输入的内容吗?");
}

// An amount with letters in it is refused aloud, typed or pasted, never read as its digits.
TEST(KeyHabits, AnAmountRefusesLettersWithAMessageNamingItsField) {
    struct Case {
        const char* name;
        const char* caption;  // of the label that names the field; null: none
        bool paste;
        const char* message;
    };
    // The message uses the label's caption without its access key and its colon, full-width or
    // plain: 原值(&Y)： becomes 原值. With no label the name falls back to 金额.
    const Case cases[] = {
        {"typed, the field named by its label", "原值(&Y)：", false, "原值只能输入数字"},
        {"typed, a field without a label", nullptr, false, "金额只能输入数字"},
        {"pasted", "累计折旧:", true, "累计折旧只能输入数字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedDialogs dialogs;
        TForm form(nullptr);
        auto* amount = new TCurrencyEdit(&form);
        amount->SetParent(&form);
        if (c.caption) {
            auto* label = new TLabel(&form);
            label->SetParent(&form);
            label->SetCaption(c.caption);
            // Ties the label to the edit; this link is how the message can find a name for the
            // field.
            label->SetFocusControl(amount);
        }
        form.Show();
        amount->SetFocus();
        if (c.paste) {
            amount->SimulateTyping("5");
            // Stands for the paste: the text arrives whole, not key by key. It is refused whole as
            // well, so the 5 typed before stays and not even the leading 12 gets in.
            amount->SetText("12a000");
            EXPECT_EQ(amount->Text(), "5");
            EXPECT_DOUBLE_EQ(amount->Value(), 5);
        } else {
            // The box takes the keys typed after the letter; back in the edit, what it holds
            // is selected for typing again.
            amount->SimulateTyping("12a");
            EXPECT_EQ(amount->Text(), "12");
            EXPECT_EQ(amount->SelText(), "12");
            EXPECT_DOUBLE_EQ(amount->Value(), 12);
        }
        // Guards the index below, which needs at least one message.
        ASSERT_FALSE(dialogs.Messages().empty());
        EXPECT_EQ(dialogs.Messages()[0].Text, c.message);
        // 12000 is what 12a000 would give if the letter were just dropped.
        EXPECT_NE(amount->Value(), 12000);
    }
}

// A typed date is taken as typed or refused: a day the month lacks does not become another.
TEST(KeyHabits, ADatePickerRefusesADayThatDoesNotExist) {
    struct Case {
        const char* typed;
        const char* date;     // the picker's date after the typing
        const char* message;  // null: none
    };
    // 2024 is a leap year, so February 29 is taken while February 30 and April 31 are refused.
    const Case cases[] = {
        {"2024-02-29", "20240229", nullptr},
        {"2024-02-30", "20240115", "2024-02-30不是有效的日期，请重新输入"},
        {"2024-04-31", "20240115", "2024-04-31不是有效的日期，请重新输入"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        testsupport::ScriptedDialogs dialogs;
        TForm form(nullptr);
        auto* picker = new TDateTimePicker(&form);
        picker->SetParent(&form);
        // The start date is also the one expected after a refusal.
        picker->SetDate(base::YmdToDate("20240115"));
        form.Show();
        picker->SetFocus();
        picker->SimulateTyping(c.typed);
        // A refusal brings back the whole date, not the day alone: after 2024-02-30 the picker is
        // at 2024-01-15 again, though the month typed was valid.
        EXPECT_EQ(picker->Date(), base::YmdToDate(c.date));
        if (c.message) {
            ASSERT_EQ(dialogs.Messages().size(), 1u);
            EXPECT_EQ(dialogs.Messages()[0].Text, c.message);
        } else {
            EXPECT_TRUE(dialogs.Messages().empty());
        }
    }
}

// Digits typed into a part of the date replace what it held, the year as the month and the
// day, with or without the separators, whatever the picker's form and its earliest date.
TEST(KeyHabits, ADatePickerTakesTheDigitsTypedIntoEachPart) {
    struct Case {
        const char* typed;
        const char* minDate;  // null: none
        bool longFormat;
        const char* date;  // the picker's date after the typing, from 2024-01-15
    };
    // Parts that were not typed keep their value: from 2024-01-15, 1999 changes the year alone and
    // gives 1999-01-15, and 2024-11 gives 2024-11-15.
    const Case cases[] = {
        {"2019-05-06", nullptr, false, "20190506"},
        {"20190506", nullptr, false, "20190506"},
        {"1999", nullptr, false, "19990115"},
        {"2019-05-06", "20010101", false, "20190506"},
        {"2019", "20010101", true, "20190115"},
        {"2024-11", nullptr, false, "20241115"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        testsupport::ScriptedDialogs dialogs;
        TForm form(nullptr);
        auto* picker = new TDateTimePicker(&form);
        picker->SetParent(&form);
        if (c.longFormat) picker->SetDateFormat(dfLong);
        picker->SetDate(base::YmdToDate("20240115"));
        // With a minimum of 2001-01-01 the half-typed years 2, 20 and 201 all lie before it. They
        // must be neither raised to the minimum nor refused, or 2019 could not be typed.
        if (c.minDate) picker->SetMinDate(base::YmdToDate(c.minDate));
        form.Show();
        picker->SetFocus();
        picker->SimulateTyping(c.typed);
        EXPECT_EQ(picker->Date(), base::YmdToDate(c.date));
        EXPECT_TRUE(dialogs.Messages().empty());
    }
}

// A picker entered again takes the digits typed from its year, not in the day its last
// typing ended in.
TEST(KeyHabits, ADatePickerEnteredAgainTakesTheTypingFromItsYear) {
    testsupport::ScriptedDialogs dialogs;
    TForm form(nullptr);
    auto* picker = new TDateTimePicker(&form);
    picker->SetParent(&form);
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    picker->SetDate(base::YmdToDate("20240115"));
    form.Show();
    // The second round is the real check: the first typing ends in the day, and 20000610 comes out
    // right only if entering again starts at the year.
    for (const char* typed : {"20190506", "20000610"}) {
        SCOPED_TRACE(typed);
        picker->SetFocus();
        picker->SimulateTyping(typed);
        // Takes the focus away, so that the next SetFocus is a true entry into the picker.
        other->SetFocus();
        EXPECT_EQ(picker->Date(), base::YmdToDate(typed));
    }
    EXPECT_TRUE(dialogs.Messages().empty());
}

// The real box, as the user sees it when no responder answers: the message MessageBox
// builds from its flags, shown, and a key sent to it.
struct BoxCase {
    const char* name;
    unsigned flags;
    int qtKey;
    // False when the key must leave the box unanswered; the result is not compared then.
    bool answered;
    int result;
};

// Each case goes through Application->MessageBox, whose responder builds the box from the message
// it is handed. MB_DEFBUTTON2 on Yes, No, Cancel makes No the default, so Return gives IDNO; Yes
// and No alone offer nothing to cancel, so Escape does nothing.
TEST(KeyHabits, TheMessageBoxAnswersReturnWithItsDefaultAndEscapeWithCancel) {
    const BoxCase cases[] = {
        {"one button: Return", MB_OK, Qt::Key_Return, true, IDOK},
        {"one button: Escape", MB_OK | MB_ICONINFORMATION, Qt::Key_Escape, true, IDOK},
        {"OK and Cancel: Return", MB_OKCANCEL, Qt::Key_Return, true, IDOK},
        {"OK and Cancel: Escape", MB_OKCANCEL, Qt::Key_Escape, true, IDCANCEL},
        {"second default: Return", MB_YESNOCANCEL | MB_DEFBUTTON2, Qt::Key_Return, true, IDNO},
        {"Yes No Cancel: Escape", MB_YESNOCANCEL | MB_ICONQUESTION, Qt::Key_Escape, true,
         IDCANCEL},
        {"Yes and No: Return", MB_YESNO, Qt::Key_Return, true, IDYES},
        {"Yes and No: Escape answers nothing", MB_YESNO, Qt::Key_Escape, false, 0},
        {"Abort Retry Ignore: Escape answers nothing", MB_ABORTRETRYIGNORE, Qt::Key_Escape,
         false, 0},
    };
    EnsureQtApplication();  // the box is a widget: alone, this test makes no form before it
    // Application is shared by the whole program, so the responder is kept here and put back after
    // the loop.
    auto saved = Application->MessageResponder;
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool answered = false;
        Application->MessageResponder = [&](TDialogMessage& message) {
            TMessageBoxQt box(message);
            // Shown with show and not run modally, so control comes back and the key can be sent
            // from the same function.
            box.show();
            QKeyEvent press(QEvent::KeyPress, c.qtKey, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the clicked button can be read on
            // the next line and the event may live on the stack.
            QApplication::sendEvent(&box, &press);
            answered = box.clickedButton() != nullptr;
            return box.Result();
        };
        int result = Application->MessageBox("继续吗?", "提示", c.flags);
        EXPECT_EQ(answered, c.answered);
        if (c.answered) {
            EXPECT_EQ(result, c.result);
        }
    }
    // Also drops the last lambda, which refers to a variable of a loop pass that has ended.
    Application->MessageResponder = saved;
}

}  // namespace
