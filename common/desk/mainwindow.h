#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace vcl {
class TBitmap;
class TCustomForm;
class TSpeedBar;
class TStatusBar;
}  // namespace vcl

// What the main windows of the two clients share.
namespace common {

// The help command that shows how to use help.
inline constexpr unsigned HelpOnHelp = 0x0004;

// The home page "Tavo主页" opens unless HomePage in RAved.ini names another.
inline constexpr const char* DefaultHomePage = "https://www.tavo-vexo.example/";

// A menu caption without its access key, as the function tree names the command: "卡片增加(&Z)"
// is 卡片增加; a key marked elsewhere in the caption is only unmarked.
std::string MenuFunctionName(const std::string& caption);

// 前进 and 后退 of the tool bar: the child window after (before) the active one is shown,
// restored when minimised; with none active, the first (last).
void ActivateNextMDIChild(vcl::TCustomForm& frame, bool forward);

// A button of the main window's tool bar: its section, design name, caption and hint (empty:
// the caption).
struct TMainButton {
    const char* Section;
    const char* Name;
    const char* Caption;
    const char* Hint;
    std::function<void()> Action;
};
// "Speedbar": the main window's tool bar down its left edge, with captions under buttons of
// the size given, the hint on the bar itself; a double click switches the button size.
vcl::TSpeedBar* NewMainSpeedBar(vcl::TCustomForm& frame, int buttonWidth, int buttonHeight,
                                int thickness, const std::string& hint,
                                std::initializer_list<TMainButton> buttons);

// "StatusMain": the main window's status bar with panels of these widths, the first one drawn
// with the logo and the account set's name as `accountSetName` tells it at the time.
vcl::TStatusBar* NewMainStatusBar(vcl::TCustomForm& frame, std::initializer_list<int> widths,
                                  const vcl::TBitmap& logo,
                                  std::function<std::string()> accountSetName);

// After "集团公司引入引出": the exchange window, when it opened, shows its group import page.
void SelectGroupImportPage();

}  // namespace common
