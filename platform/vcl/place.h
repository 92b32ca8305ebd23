#pragma once

// Building a form in code: a control made, named, parented and placed in one call.

#include <functional>
#include <string>

#include "platform/vcl/controls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

// A new control of the owner with its design name, on the parent at the bounds given, with
// the caption (or text) when one is given.
template <typename T>
T* Place(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width,
         int height, const std::string& caption = {}) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    if (!caption.empty()) c->SetCaption(caption);
    return c;
}

// A push button (TButton, TBitBtn…) placed as above; a click runs `click` when one is given.
template <typename T = TButton>
T* NewButton(TComponent* owner, TWinControl* parent, const std::string& name,
             const std::string& caption, int left, int top, int width, int height,
             std::function<void()> click = {}) {
    auto* button = Place<T>(owner, parent, name.c_str(), left, top, width, height, caption);
    if (click) button->OnClick = [click = std::move(click)](TObject*) { click(); };
    return button;
}

// A menu item of the owner with its design name and caption, added at the end of `parent`'s
// items; choosing it runs `click` when one is given.
TMenuItem* NewMenuItem(TComponent* owner, TMenuItem* parent, const std::string& name,
                       const std::string& caption, std::function<void()> click = {});
// The same with a shortcut, written as TextToShortCut reads it ("Ctrl+S"); none for nullptr or "".
TMenuItem* NewMenuItem(TComponent* owner, TMenuItem* parent, const std::string& name,
                       const std::string& caption, const char* shortCut,
                       std::function<void()> click);

// A label at the bounds given whatever its caption: a label sizes itself to a caption set after
// its bounds, so the bounds are set once more after it. A later caption sizes it again.
inline TLabel* PlaceFixedLabel(TComponent* owner, TWinControl* parent, const char* name, int left,
                               int top, int width, int height, const std::string& caption) {
    auto* l = Place<TLabel>(owner, parent, name, left, top, width, height, caption);
    l->SetBounds(left, top, width, height);
    return l;
}

// A label of its own size at a point.
inline TLabel* PlaceLabel(TComponent* owner, TWinControl* parent, int left, int top,
                          const std::string& caption) {
    auto* l = new TLabel(owner);
    l->SetParent(parent);
    l->SetLeft(left);
    l->SetTop(top);
    l->SetCaption(caption);
    return l;
}

}  // namespace vcl
