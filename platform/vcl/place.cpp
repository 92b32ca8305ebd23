/*
 * Makes menu items for forms built in code: the item is named, captioned and given its handler
 * before it joins the parent, and the overload with a shortcut builds on the plain one.
 */
#include "platform/vcl/place.h"

namespace vcl {

TMenuItem* NewMenuItem(TComponent* owner, TMenuItem* parent, const std::string& name,
                       const std::string& caption, std::function<void()> click) {
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    // The handler owns the callable and drops the sender; an empty callable leaves OnClick unset.
    if (click) item->OnClick = [click = std::move(click)](TObject*) { click(); };
    parent->Add(item);
    return item;
}

TMenuItem* NewMenuItem(TComponent* owner, TMenuItem* parent, const std::string& name,
                       const std::string& caption, const char* shortCut,
                       std::function<void()> click) {
    TMenuItem* item = NewMenuItem(owner, parent, name, caption, std::move(click));
    if (shortCut && *shortCut) item->SetShortCut(TextToShortCut(shortCut));
    return item;
}

}  // namespace vcl
