#pragma once

// The editor of the column string grid: a plain edit, or one with an ellipsis button or a
// pick-list button by the current column's ButtonStyle; the pick list drops down below the
// editor and finds items as the user types their beginning.

#include <string>

#include "common/controls/editorbutton.h"
#include "platform/vcl/grids.h"

namespace common {

class TWStringgrid;

enum TWEditStyle { esSimple, esEllipsis, esPickList };

class TWGridInplaceEdit : public vcl::TInplaceEdit {
public:
    explicit TWGridInplaceEdit(TWStringgrid* grid);

    TWEditStyle EditStyle() const { return static_cast<TWEditStyle>(button_.Kind()); }
    // The button is as wide as a vertical scroll bar.
    static constexpr int ButtonWidth = TEditorButton::Width;
    vcl::TSpeedButton& Button() { return button_.Button(); }
    TPopupListbox& List() { return button_.List(); }
    bool ListVisible() const { return button_.ListVisible(); }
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
    TEditorButton button_;
};

}  // namespace common
