/*
 * Builds speed bars and switches their button size. Both NewSpeedBar forms end in the one taking
 * owner and parent, which sets the large size; the bar's Tag remembers the size between toggles.
 */
#include "common/controls/toolbarsize.h"

#include "common/controls/shellpictures.h"
#include "platform/vcl/speedbar.h"

namespace common {

void ToggleToolBarSize(vcl::TSpeedBar& bar) {
    const bool toLarge = bar.Tag() == 1;
    // The bar grows before its buttons and shrinks after them, so it is never thinner than they
    // are.
    if (toLarge) {
        bar.SetThickness(44);
        bar.SetButtonSize(40, 38);
    } else {
        bar.SetButtonSize(23, 22);
        bar.SetThickness(26);
    }
    bar.ArrangeItems(1, toLarge ? 8 : 4);
    // Swaps 0 and 1; the toggle works only with these two values.
    bar.SetTag(1 - bar.Tag());
    bar.Invalidate();
}

void SetToolBarWallpaper(vcl::TSpeedBar& bar) {
    vcl::TBitmap paper;
    LoadShellBitmap(paper, "BACKGROUND");
    bar.Wallpaper().SetGraphic(&paper);
}

vcl::TSpeedBar* NewSpeedBar(vcl::TWinControl* form, const char* name, int buttonWidth) {
    return NewSpeedBar(form, form, name, buttonWidth);
}

vcl::TSpeedBar* NewSpeedBar(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                            int buttonWidth) {
    auto* bar = new vcl::TSpeedBar(owner);
    bar->SetName(name);
    bar->SetParent(parent);
    bar->SetAlign(vcl::alTop);
    bar->SetButtonSize(buttonWidth, 38);
    bar->SetThickness(44);
    bar->SetShowCaptions(true);
    SetToolBarWallpaper(*bar);
    bar->OnDblClick = [bar](vcl::TObject*) { ToggleToolBarSize(*bar); };
    return bar;
}

}  // namespace common
