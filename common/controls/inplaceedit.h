#pragma once

// The grids' in-place editor: a masked edit over the current cell that takes the column's
// edit mask and input-method mode, leaves room for the load button, keeps Ctrl+Left and
// Ctrl+Right inside its text and selects the whole text on Enter.

#include "platform/vcl/grids.h"
#include "platform/vcl/imemode.h"

namespace common {

class TTHCustomGrid;

class TInplaceEdit : public vcl::TInplaceEdit {
public:
    explicit TInplaceEdit(TTHCustomGrid* grid);

    vcl::TImeMode ImeMode() const { return imeMode_; }
    void SetImeMode(vcl::TImeMode mode) { imeMode_ = mode; }
    const std::string& ImeName() const { return imeName_; }
    void SetImeName(const std::string& name) { imeName_ = name; }

    // Places the editor over a cell, with the load button beside it or below the text.
    void Move(const vcl::TRect& rect) override;
    void Hide() override;
    // Back to the text of the cell when editing began (what Esc does).
    void Restore();

protected:
    void KeyDown(vcl::WORD& key, vcl::TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    TTHCustomGrid* thGrid_;
    vcl::TImeMode imeMode_ = vcl::imDontCare;
    std::string imeName_;
    // A double-byte character whose lead byte the grid refused: the trail byte may still
    // give an ordinary character (a full-width digit does), which the editor then inserts.
    bool rescuedLead_ = false;
};

}  // namespace common
