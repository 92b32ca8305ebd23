#pragma once

// The program's icon in the notification area of the desktop.

#include <memory>
#include <string>

#include "platform/vcl/classes.h"

namespace vcl {

class TPopupMenu;
struct TTrayIconImpl;

// An icon in the desktop's notification area (the system tray) with a hint and a pop-up
// menu. Where the desktop has no tray (the offscreen display, a bare window manager) the
// component keeps its properties but shows nothing: ask Available() before relying on it.
class TTrayIcon : public TComponent {
public:
    explicit TTrayIcon(TComponent* owner);
    ~TTrayIcon() override;

    // Whether the desktop has a notification area to show the icon in.
    static bool Available();

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    // Opened by the right mouse button on the icon.
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // The user's clicks on the icon, for tests.
    void SimulateClick();
    void SimulateDblClick();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Update();
    void ShowPopupMenu();

    std::unique_ptr<TTrayIconImpl> impl_;
    bool visible_ = false;
    std::string hint_;
    TPopupMenu* popupMenu_ = nullptr;
};

}  // namespace vcl
