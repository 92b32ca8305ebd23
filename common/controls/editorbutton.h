#pragma once

// The button at the right end of a grid editor and the drop-down list it opens. An ellipsis
// button also clicks with Ctrl+Enter (the character that leaves behind is dropped); a
// pick-list button also drops down with Alt+Down; while the list is open the editor's keys
// go to it, Return accepting and Esc cancelling.

#include <functional>

#include "common/controls/popuplistbox.h"
#include "platform/vcl/controls.h"

namespace vcl {
class TSpeedButton;
}

namespace common {

enum TEditButtonKind { ebNone, ebEllipsis, ebPickList };

class TEditorButton {
public:
    // The button and the list belong to the grid.
    TEditorButton(vcl::TWinControl* grid, std::function<void()> click,
                  std::function<void(bool accept)> closeUp);

    static constexpr int Width = 16;
    TEditButtonKind Kind() const { return kind_; }
    void SetKind(TEditButtonKind kind);
    vcl::TSpeedButton& Button() { return *button_; }
    TPopupListbox& List() { return *list_; }
    bool ListVisible() const;

    // Places the button at the right of a cell; returns what is left for the text.
    vcl::TRect Place(const vcl::TRect& cell);
    void Hide();
    // The editor's keys; true when the button or the list took the key.
    bool KeyDown(vcl::WORD& key, vcl::TShiftState shift);
    bool KeyPress(char& key);

private:
    std::function<void()> click_;
    std::function<void(bool)> closeUp_;
    TEditButtonKind kind_ = ebNone;
    vcl::TSpeedButton* button_;
    TPopupListbox* list_;
    bool ctrlEnterPending_ = false;
};

}  // namespace common
