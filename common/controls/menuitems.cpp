/*
 * Creates menu items and hooks them under their parent in one call. The version for a tool button
 * wraps the button in a click handler and passes it to the general one.
 */
#include "common/controls/menuitems.h"

namespace common {

vcl::TMenuItem* AddMenuItem(vcl::TComponent* owner, vcl::TMenuItem* parent, const char* name,
                            const std::string& caption, const char* shortCut,
                            vcl::TNotifyEvent onClick) {
    auto* item = new vcl::TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    if (*shortCut) item->SetShortCut(vcl::TextToShortCut(shortCut));
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

vcl::TMenuItem* AddMenuItem(vcl::TComponent* owner, vcl::TMenuItem* parent, const char* name,
                            const std::string& caption, const char* shortCut,
                            vcl::TSpeedItem* button) {
    // The button is captured as a bare pointer and must outlive the item; its enabled state is
    // read at each click.
    return AddMenuItem(owner, parent, name, caption, shortCut, [button](vcl::TObject*) {
        if (button->Enabled()) button->Click();
    });
}

}  // namespace common
