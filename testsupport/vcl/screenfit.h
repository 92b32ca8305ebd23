#pragma once

// Whether a window fits a small screen and answers the keys of a dialog: the checks the
// programs' tests run over every window their menus open.

#include <string>
#include <vector>

#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

namespace testsupport {

// The smallest screen the programs are made for.
inline constexpr int LaptopWidth = 1366;
inline constexpr int LaptopHeight = 768;
// What of it a window may take: the task bar keeps 40 pixels and a top-level window's title
// bar 30 above its Height.
inline constexpr int TaskBarHeight = 40;
inline constexpr int TitleBarHeight = 30;

struct TArea {
    int Width = 0;
    int Height = 0;
};

// Where a dialog lies: the screen without the task bar and the dialog's title bar.
TArea ScreenArea();
// Where the frame's child windows lie: its client area without the bars aligned to its edges.
TArea FrameArea(const vcl::TCustomForm& frame);

// What the user cannot reach of a shown window that should fit `area`: the window itself when
// it is larger, and each shown button that lies beyond its client area or beyond the box that
// holds it (a scroll box lets the user scroll to it). Empty when everything is reachable.
std::vector<std::string> Unreachable(const vcl::TCustomForm& form, TArea area);

// What stands in another's way in a shown box, and its shown boxes within: each two shown
// controls side by side whose rectangles meet, each shown control reaching beyond the box, and
// each shown label whose text does not fit it (one of the lines its text breaks into wider than
// the label, or the lines together taller). Empty when everything stands apart and whole.
std::vector<std::string> Crowded(const vcl::TWinControl& box);

// Whether the user can reach a menu item: it and every item above it shown and enabled.
bool Reachable(const vcl::TMenuItem& item);

// A shown modal dialog's answer to the keyboard: where its focus is, and whether Escape (sent
// to the focused control) ends a dialog that has a button that cancels.
struct TDialogKeys {
    std::string Focus;         // the focused control's name, or "(无)"
    bool FocusInField = true;  // a dialog with fields has the focus in one of them
    std::string Escape;        // "关闭", "不关闭", or "无取消按钮"
    bool EscapeEnds = true;
};
TDialogKeys TryDialogKeys(vcl::TCustomForm& form);

// One window a command opened, as the user met it.
struct TWindowSeen {
    std::string Command;  // the menu item's caption
    std::string Window;   // the window's caption
    bool Dialog = false;  // modal, else a child of the frame
    std::vector<std::string> Outside;
    TDialogKeys Keys;
};

// Chooses each reachable item in turn on a frame sized to the laptop screen and looks at every
// window it opens: a dialog (the first time it is met) for the screen and its keys, a child
// for the frame's client area; each is closed again. Message boxes go to the responders
// already installed.
std::vector<TWindowSeen> LookAtEveryWindow(vcl::TCustomForm& frame,
                                           const std::vector<vcl::TMenuItem*>& items);
// The table of them on standard output, and a test failure for each unreachable part, each
// dialog whose focus is not in a field and each that keeps Escape.
void CheckWindows(const std::vector<TWindowSeen>& seen);

}  // namespace testsupport
