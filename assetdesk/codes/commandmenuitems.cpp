/*
 * Creates menu items and keeps pairs of item and button, so that a command's state is held by its
 * button and Update copies it to the menu.
 */
#include "assetdesk/codes/commandmenuitems.h"

namespace assetdesk {

vcl::TMenuItem* TCommandMenuItems::Add(vcl::TMenuItem* parent, const char* name,
                                       const std::string& caption, const char* shortCut,
                                       vcl::TButton* command, vcl::TNotifyEvent onClick) {
    auto* item = new vcl::TMenuItem(owner_);
    item->SetName(name);
    item->SetCaption(caption);
    if (*shortCut) item->SetShortCut(vcl::TextToShortCut(shortCut));
    if (command) {
        item->OnClick = [command](vcl::TObject*) {
            // The button is asked again at the click, because the item's own state is only as
            // recent as the last Update.
            if (command->Enabled()) command->Click();
        };
        items_.emplace_back(item, command);
    } else {
        // An item with its own handler is not paired, so Update leaves it alone.
        item->OnClick = std::move(onClick);
    }
    // Merged into the main window's bar, a window's menus join its menus, never replace them.
    if (!parent->Parent() && dynamic_cast<vcl::TMainMenu*>(parent->GetParentMenu()))
        item->SetGroupIndex(ChildMenuGroup);
    parent->Add(item);
    return item;
}

void TCommandMenuItems::Update() {
    for (auto& [item, command] : items_) item->SetEnabled(command->Enabled());
}

}  // namespace assetdesk
