#include "assetdesk/codes/toolbutton.h"

namespace assetdesk {

vcl::TButton* NewToolButton(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                            const char* caption, const char* hint, int left,
                            std::function<void()> action) {
    auto* button = new vcl::TButton(owner);
    button->SetName(name);
    button->SetParent(parent);
    button->SetCaption(caption);
    button->SetHint(hint);
    button->SetShowHint(true);
    button->SetBounds(left, 4, 64, 28);
    button->OnClick = [action = std::move(action)](vcl::TObject*) { action(); };
    return button;
}

}  // namespace assetdesk
