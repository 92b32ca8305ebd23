#pragma once

// The editor of the column string grid: a plain edit, or one with an ellipsis button or a
// pick-list button by the current column's ButtonStyle; the pick list drops down below the
// editor and finds items as the user types their beginning.

#include <string>

#include "platform/base/clock.h"
#include "platform/vcl/grids.h"

namespace vcl {
class TSpeedButton;
}

namespace common {

class TWStringgrid;

enum TWEditStyle { esSimple, esEllipsis, esPickList };

// The drop-down list. Typed characters gather into a search text (at most 32 bytes) that
// starts afresh when more than two seconds passed since the last one; the first item that
// begins with it is selected.
class TPopupListbox : public vcl::TListBox {
public:
    explicit TPopupListbox(vcl::TComponent* owner);
    const std::string& SearchText() const { return search_; }
    void ClearSearch() { search_.clear(); }
    static constexpr int ItemHeight = 11;

protected:
    void KeyPress(char& key) override;

private:
    std::string search_;
    base::TDateTime lastKey_ = 0;
    char pendingLead_ = 0;
};

class TWGridInplaceEdit : public vcl::TInplaceEdit {
public:
    explicit TWGridInplaceEdit(TWStringgrid* grid);

    TWEditStyle EditStyle() const { return style_; }
    // The width of the button, as wide as a vertical scroll bar.
    static constexpr int ButtonWidth = 16;
    vcl::TSpeedButton& Button() { return *button_; }
    TPopupListbox& List() { return *list_; }
    bool ListVisible() const;
    // Opens the drop-down (not on a read-only column) or, when open, closes it unaccepted.
    void DropDown();
    // Closes the list; an accepted item goes through AfterDropDown into the editor and cell.
    void CloseUp(bool accept);
    // What a click on the button does for the column's style.
    void ButtonClick();

    // Takes the column's style and read-only state with the cell's text.
    void UpdateContents() override;
    void Move(const vcl::TRect& rect) override;
    void Hide() override;

protected:
    void KeyDown(vcl::WORD& key, vcl::TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoEnter() override;

private:
    TWStringgrid* wgrid_;
    TWEditStyle style_ = esSimple;
    vcl::TSpeedButton* button_;
    TPopupListbox* list_;
    bool ctrlEnterPending_ = false;
};

}  // namespace common
