#pragma once

// The data grid's editor: the core's editor with the column's ellipsis button (Ctrl+Enter
// clicks it too) or its pick list dropping down below the cell.

#include "common/controls/inplaceedit.h"

namespace vcl {
class TSpeedButton;
}

namespace common {

class TTHCustomDBGrid;
class TPopupListbox;

enum TDBEditStyle { dbesSimple, dbesEllipsis, dbesPickList };

class TTHDBGridInplaceEdit : public TInplaceEdit {
public:
    explicit TTHDBGridInplaceEdit(TTHCustomDBGrid* grid);

    TDBEditStyle EditStyle() const { return style_; }
    static constexpr int ButtonWidth = 16;
    vcl::TSpeedButton& Button() { return *button_; }
    TPopupListbox& List() { return *list_; }
    bool ListVisible() const;
    // Opens the pick list, or closes it unaccepted when it is open.
    void DropDown();
    // An accepted item becomes the editor's text and goes to the field.
    void CloseUp(bool accept);
    void ButtonClick();

    void UpdateContents() override;
    void Move(const vcl::TRect& rect) override;
    void Hide() override;

protected:
    void KeyDown(vcl::WORD& key, vcl::TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    TTHCustomDBGrid* dbGrid_;
    TDBEditStyle style_ = dbesSimple;
    vcl::TSpeedButton* button_;
    TPopupListbox* list_;
    bool ctrlEnterPending_ = false;
};

}  // namespace common
