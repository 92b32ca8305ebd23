/*
 * Builds the tool bar and status bar of a main window and moves between its child windows. Both
 * bars have the frame as owner and parent, so they live as long as it does. Their handlers run
 * after the builder has returned, so whatever a handler captures must still be valid then.
 */
#include "common/desk/mainwindow.h"

#include "common/controls/shellpictures.h"
#include "common/controls/toolbarsize.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/statusbar.h"

namespace common {

std::string MenuFunctionName(const std::string& caption) {
    const std::size_t key = caption.find("(&");
    // The cut needs exactly one byte between "(&" and ")": in "卡片增加(&Z)" the bracket stands at key
    // + 3, so four bytes are dropped. Any other form goes to StripHotkey.
    if (key != std::string::npos && caption.find(')', key) == key + 3)
        return caption.substr(0, key) + caption.substr(key + 4);
    return vcl::StripHotkey(caption);
}

void ActivateNextMDIChild(vcl::TCustomForm& frame, bool forward) {
    const int count = frame.MDIChildCount();
    if (count == 0) return;
    int active = -1;
    for (int i = 0; i < count; ++i)
        if (frame.MDIChildren(i) == frame.ActiveMDIChild()) active = i;
    // Adding count - 1 steps back without a negative remainder: with 3 children and the first
    // active, (0 + 2) % 3 gives 2, the last one.
    const int next =
        active < 0 ? (forward ? 0 : count - 1) : (active + (forward ? 1 : count - 1)) % count;
    vcl::TCustomForm* child = frame.MDIChildren(next);
    if (child->WindowState() == vcl::wsMinimized) child->SetWindowState(vcl::wsNormal);
    child->Show();
}

vcl::TSpeedBar* NewMainSpeedBar(vcl::TCustomForm& frame, int buttonWidth, int buttonHeight,
                                int thickness, const std::string& hint,
                                std::initializer_list<TMainButton> buttons) {
    auto* bar = new vcl::TSpeedBar(&frame);
    bar->SetName("Speedbar");
    bar->SetParent(&frame);
    bar->SetAlign(vcl::alLeft);
    bar->SetButtonSize(buttonWidth, buttonHeight);
    bar->SetThickness(thickness);
    bar->SetShowCaptions(true);
    bar->SetHint(hint);
    SetToolBarWallpaper(*bar);
    bar->OnDblClick = [bar](vcl::TObject*) { ToggleToolBarSize(*bar); };
    for (const TMainButton& button : buttons) {
        // Copied, because the initializer list is gone by the time a click runs the action.
        auto action = button.Action;
        bar->AddButton(
            button.Section, button.Name, button.Caption, [action](vcl::TObject*) { action(); },
            button.Hint);
    }
    bar->ArrangeItems();
    return bar;
}

vcl::TStatusBar* NewMainStatusBar(vcl::TCustomForm& frame, std::initializer_list<int> widths,
                                  const vcl::TBitmap& logo,
                                  std::function<std::string()> accountSetName) {
    auto* bar = new vcl::TStatusBar(&frame);
    bar->SetName("StatusMain");
    bar->SetParent(&frame);
    bar->SetAlign(vcl::alBottom);
    for (int width : widths) bar->Panels().Add()->SetWidth(width);
    // widths must hold at least one entry, since panel 0 is taken without a check.
    bar->Panels()[0]->SetStyle(vcl::psOwnerDraw);
    // The logo is held by reference and must outlive the bar; accountSetName is copied and asked
    // again at each drawing of panel 0.
    bar->OnDrawPanel = [&logo, accountSetName](vcl::TStatusBar* drawn, vcl::TStatusPanel* panel,
                                               const vcl::TRect& rect) {
        if (panel->Index() != 0) return;
        DrawLogoPanel(drawn->Canvas(), rect, logo, accountSetName());
    };
    return bar;
}

void SelectGroupImportPage() {
    vcl::TCustomForm* form = vcl::Screen->FindForm("FormDataInOut");
    // Looks the window up among the open forms, so call this after its opener has run.
    if (!form) return;
    if (auto* page = vcl::FindTyped<vcl::TTabSheet>(*form, "TabSheetSJSB"))
        if (page->PageControl()) page->PageControl()->SetActivePage(page);
}

}  // namespace common
