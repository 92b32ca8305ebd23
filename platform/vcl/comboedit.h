#pragma once

// The edit with a button inside its right edge, of the RX kind: the button shows a glyph (or
// an ellipsis), ButtonWidth 0 hides it, and pressing it calls ButtonClick.

#include <memory>

#include "platform/vcl/graphics.h"
#include "platform/vcl/mask.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

class TCustomComboEdit : public TCustomEdit {
public:
    ~TCustomComboEdit() override;
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int width);
    TBitmap& Glyph() { return *glyph_; }
    void SetGlyph(const TBitmap& glyph);
    // What the button does: fires OnButtonClick.
    virtual void ButtonClick();
    // The user presses the button.
    void SimulateButtonClick();

    TNotifyEvent OnButtonClick;

protected:
    explicit TCustomComboEdit(TComponent* owner);
    void BoundsChanged() override;

private:
    void PlaceButton();
    std::unique_ptr<TBitmap> glyph_;
    int buttonWidth_ = 21;
    QWidget* button_;
};

class TComboEdit : public TCustomComboEdit {
public:
    explicit TComboEdit(TComponent* owner);
};

// Narrows the text area of an edit so that a control placed inside its right edge (a detail
// button) does not cover the text: `right` pixels are kept free.
void SetEditRightMargin(TCustomEdit& edit, int right);

}  // namespace vcl
