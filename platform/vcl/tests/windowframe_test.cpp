// What the desktop sees of a program: its windows' frames, the tray icon and the language of
// Qt's own texts.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/trayicon.h"

namespace {

using namespace vcl;

// The title is set before the caption, so a program title that leaked into the window's own would
// show in the check of windowTitle.
TEST(WindowFrame, TheProgramsTitleIsNotAppendedToTheWindowsTitles) {
    TForm form(nullptr);
    Application->SetTitle("VuzaRodi固定资产管理系统");
    form.SetCaption("用户注册");
    EXPECT_EQ(Application->Title(), "VuzaRodi固定资产管理系统");
    EXPECT_EQ(form.Widget()->windowTitle().toStdString(), "用户注册");
    // The desktop appends a display name the program gave Qt to each window's title
    // ("用户注册 — VuzaRodi固定资产管理系统"); none is given, so Qt's is the program file's.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    // Application is shared with the other tests, so the title is taken back.
    Application->SetTitle("");
}

// A fixed window is recognised by equal minimum and maximum sizes, and by the missing maximize
// button.
TEST(WindowFrame, DialogAndSingleBordersGiveAFixedSizeThatCannotBeMaximized) {
    struct Case {
        TFormBorderStyle style;
        bool fixed;
    };
    for (const Case& c : {Case{bsDialog, true}, Case{bsSingle, true}, Case{bsToolWindow, true},
                          Case{bsSizeable, false}}) {
        SCOPED_TRACE(c.style);
        TForm form(nullptr);
        form.SetBorderStyle(c.style);
        form.SetBounds(0, 0, 300, 200);
        EXPECT_EQ(form.FixedSize(), c.fixed);
        QWidget* window = form.Widget();
        EXPECT_EQ(window->minimumSize() == window->maximumSize(), c.fixed);
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), !c.fixed);

        // On a fixed form both limits have to move with the new size; left at 300 by 200 they
        // would hold the window there.
        form.SetBounds(0, 0, 320, 240);
        EXPECT_EQ(window->size(), QSize(320, 240)) << "the program still sets the size";
        // The state is asked for before the window is shown. A fixed form must still come up at
        // 320 by 240.
        form.SetWindowState(wsMaximized);
        form.Show();
        EXPECT_EQ(window->isMaximized(), !c.fixed);
        if (c.fixed) {
            EXPECT_EQ(window->size(), QSize(320, 240));
        }
    }
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    // Going to a dialog border and back checks that the limits set for the fixed size are lifted
    // again.
    form.SetBorderStyle(bsDialog);
    form.SetBorderStyle(bsSizeable);
    EXPECT_NE(form.Widget()->minimumSize(), form.Widget()->maximumSize())
        << "a sizeable border frees the size again";
}

TEST(TrayIcon, WithoutATrayItKeepsItsPropertiesAndAnswersClicks) {
    TForm form(nullptr);
    auto* tray = new TTrayIcon(&form);
    EXPECT_FALSE(TTrayIcon::Available()) << "the offscreen display has no tray";
    tray->SetHint("服务程序");
    tray->SetVisible(true);
    EXPECT_TRUE(tray->Visible());
    EXPECT_EQ(tray->Hint(), "服务程序");

    int clicks = 0, doubleClicks = 0;
    tray->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, tray);
        ++clicks;
    };
    tray->OnDblClick = [&](TObject*) { ++doubleClicks; };
    // With no tray to click on, the simulated calls are what reaches the handlers.
    tray->SimulateClick();
    tray->SimulateDblClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);

    auto* menu = new TPopupMenu(&form);
    tray->SetPopupMenu(menu);
    EXPECT_EQ(tray->PopupMenu(), menu);
    // The menu goes while the tray icon lives on, so the icon has to drop its pointer or PopupMenu
    // would return a dangling one.
    delete menu;
    EXPECT_EQ(tray->PopupMenu(), nullptr) << "a freed menu is forgotten";
}

TEST(QtTexts, StandardDialogsSpeakChinese) {
    TForm form(nullptr);  // the Qt application exists from here
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "取消");
    // Qt returns the source text when it has no translation, so a different result shows that one
    // is loaded, whatever its wording.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Directory:").toStdString(), "Directory:");
}

}  // namespace
