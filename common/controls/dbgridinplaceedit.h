#pragma once

// The data grid's editor: the core's editor with the column's ellipsis button (Ctrl+Enter
// clicks it too), its pick list, or for a lookup field the lookup data set's values dropping
// down below the cell (the choice sets the key field).

#include "common/controls/editorbutton.h"
#include "common/controls/inplaceedit.h"

namespace data {
class TField;
}

namespace common {

class TTHCustomDBGrid;

enum TDBEditStyle { dbesSimple, dbesEllipsis, dbesPickList };

class TTHDBGridInplaceEdit : public TInplaceEdit {
public:
    explicit TTHDBGridInplaceEdit(TTHCustomDBGrid* grid);

    TDBEditStyle EditStyle() const { return static_cast<TDBEditStyle>(button_.Kind()); }
    vcl::TSpeedButton& Button() { return button_.Button(); }
    TPopupListbox& List() { return button_.List(); }
    bool ListVisible() const { return button_.ListVisible(); }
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
    // The lookup field being edited when its key field can be changed, else nullptr.
    data::TField* LookupField() const;

    TTHCustomDBGrid* dbGrid_;
    TEditorButton button_;
};

}  // namespace common
