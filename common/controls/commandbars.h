#pragma once

#include <functional>
#include <vector>

#include "platform/vcl/commands.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"

namespace common {

// A window's commands and the bars and menus that show them, as tables: the commands once
// (vcl::TCommand, each with its handler), then the speed bar's buttons, the main menu's items
// and the pop-up's items, each plugged into its command. One builder makes them all in the
// tables' order; the window keeps what it names where a row says (`Into`).

// A command of the window under its design name.
struct TCommandRow {
    vcl::TCommand** Into;
    const char* Name;
    std::function<void()> Run;
};

// A button of the speed bar, at the end of its section, plugged into the command of that name.
struct TButtonRow {
    const char* Section;
    const char* Name;
    const char* Caption;
    const char* Command;
    vcl::TSpeedItem** Into = nullptr;
};

// An item of a menu: depth 0 under the menu's root, depth n under the last item of depth
// n - 1; a short cut as its text ("Ctrl+R", or nullptr); the name of its command, or nullptr
// for a menu of items.
struct TMenuRow {
    int Depth;
    const char* Name;
    const char* Caption;
    const char* ShortCut;
    const char* Command;
    vcl::TMenuItem** Into = nullptr;
};

class TCommandBuilder {
public:
    explicit TCommandBuilder(vcl::TComponent* owner) : owner_(owner) {}

    void Commands(const std::vector<TCommandRow>& rows) const;
    // The buttons on the bar, then the bar's layout.
    void Buttons(vcl::TSpeedBar& bar, const std::vector<TButtonRow>& rows) const;
    // The items under the menu's root (a main menu's or a pop-up's).
    void Menu(vcl::TMenuItem& root, const std::vector<TMenuRow>& rows) const;

private:
    // The command of that name among the owner's; std::logic_error for a table that names none.
    vcl::TCommand& CommandNamed(const char* name) const;

    vcl::TComponent* owner_;
};

}  // namespace common
