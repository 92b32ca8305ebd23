#pragma once

#include <functional>
#include <string>

namespace vcl {
class TForm;
}

namespace assetdesk {

// What the shared desk units ask of the program's main window, which the window's own room
// hands over: the frame of the children, what choosing a company changes on it (the card and
// ledger menus, the company panel of the status bar), and its tool bar.
struct TDeskFrame {
    std::function<vcl::TForm*()> Form;
    std::function<void(const std::string& companyName)> CompanyChosen;
    std::function<bool()> ToolBarVisible;
    std::function<void(bool visible)> SetToolBarVisible;
    // The options' background picture changed.
    std::function<void()> BackgroundChanged;
};

// Registers the openers of the shared desk units (company records, password change, system
// options, user programs, mail box) with the main window's commands; each fills the shared
// units' host from the session and the frame before it runs.
void RegisterDeskUnitOpeners(TDeskFrame frame);

}  // namespace assetdesk
