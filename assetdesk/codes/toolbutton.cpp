/*
 * Makes tool-row buttons through vcl::NewButton with one fixed top and size, so that a row lines
 * up whatever name, caption, left and action callers choose.
 */
#include "assetdesk/codes/toolbutton.h"

#include "platform/vcl/place.h"

namespace assetdesk {

vcl::TButton* NewToolButton(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                            const char* caption, const char* hint, int left,
                            std::function<void()> action) {
    auto* button = vcl::NewButton(owner, parent, name, caption, left, 4, 64, 28, std::move(action));
    button->SetHint(hint);
    button->SetShowHint(true);
    return button;
}

}  // namespace assetdesk
