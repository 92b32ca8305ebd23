#pragma once

namespace vcl {
class TForm;
class TLabel;
}  // namespace vcl

// What the code-list windows (banks, tax rates, wage items) build and switch alike.
namespace paydesk {

// The controls of one command of a list window, by their names on the form: its tool button,
// its item of 执行 or 文件, its pop-up item (nullptr: none).
struct TListCommand {
    const char* Button;
    const char* Menu;
    const char* Popup;
};

namespace listcommands {
inline constexpr TListCommand Add{"SpeedItemAdd", "NAdd", "PAdd"};
inline constexpr TListCommand Delete{"SpeedItemDelete", "NDelete", "PDelete"};
inline constexpr TListCommand Modify{"SpeedItemModify", "NModify", "PModify"};
inline constexpr TListCommand Preview{"SpeedItemPreview", "NPreview", nullptr};
inline constexpr TListCommand Print{"SpeedItemPrint", "NPrint", nullptr};
}  // namespace listcommands

// Turns the command's button and items on the form on or off.
void EnableListCommand(const vcl::TForm& form, const TListCommand& command, bool on);

// "LabelTitle": the list's title above its grid in the large font, kept centred as the form
// is resized.
vcl::TLabel* NewListTitle(vcl::TForm* form, const char* caption);

}  // namespace paydesk
