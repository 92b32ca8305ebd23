/*
 * Fits the base in-place editor to the grid. Move divides the cell between the text and the load
 * button, while the key methods decide whether the grid or the edit acts on a key. KeyDown hands
 * over the keys that leave the cell; KeyPress shows each character to the grid first and then asks
 * it whether the key and the change are allowed. A key set to 0 counts as consumed.
 */
#include "common/controls/inplaceedit.h"

#include "common/controls/thcustomgrid.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/dialogs.h"

namespace common {

namespace {
constexpr int LoadButtonWidth = 20;
constexpr int LoadButtonRoom = 16;

// The edit's positions count characters, not the bytes of the UTF-8 text.
int CharacterCount(const std::string& text) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character, so only the others are counted.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

TInplaceEdit::TInplaceEdit(TTHCustomGrid* grid) : vcl::TInplaceEdit(grid), thGrid_(grid) {}

void TInplaceEdit::Move(const vcl::TRect& rect) {
    if (rect.IsEmpty()) {
        Hide();
        return;
    }
    TGridCol* def = thGrid_->ColDef(thGrid_->Col());
    if (def && (def->ImeMode() == vcl::imClose || def->ImeMode() == vcl::imOpen))
        imeMode_ = def->ImeMode();
    vcl::TSpeedButton& button = thGrid_->LoadButton();
    int reserved = 0;
    bool autoEnter = def && def->AutoEnter();
    if (def && def->LoadButton()) {
        int height = autoEnter ? LoadButtonRoom : rect.Height();
        button.SetBounds(rect.Right - LoadButtonWidth, rect.Bottom - height, LoadButtonWidth,
                         height);
        button.SetVisible(true);
        // The handler is set once, when the grid first has one of its own. It captures the grid
        // and not this editor, and tests the event again on each click because it may have been
        // cleared since.
        if (!button.OnClick && thGrid_->OnLoadButtonClick) {
            TTHCustomGrid* grid = thGrid_;
            button.OnClick = [grid](vcl::TObject*) {
                if (grid->OnLoadButtonClick) grid->OnLoadButtonClick(grid);
            };
        }
        reserved = LoadButtonWidth;
    } else {
        button.SetVisible(false);
        button.SetWidth(0);
    }
    vcl::TRect bounds = rect;
    // The text keeps the full width above the button if a line still fits: a cell 40 high leaves
    // 24, enough for a text height of 13. A cell 20 high leaves 4, so the text gives up room on
    // the right instead.
    if (autoEnter && rect.Height() - LoadButtonRoom >= thGrid_->Canvas().TextHeight("Wg"))
        bounds.Bottom -= LoadButtonRoom;
    else
        bounds.Right -= reserved;
    vcl::TInplaceEdit::Move(bounds);
}

void TInplaceEdit::Hide() {
    if (!Visible()) return;
    thGrid_->LoadButton().SetWidth(0);
    vcl::TInplaceEdit::Hide();
}

void TInplaceEdit::Restore() {
    SetText(startText_);
    SetModified(false);
    SelectAll();
}

void TInplaceEdit::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    using vcl::TShiftState;
    bool onlyCtrl = shift == TShiftState{vcl::ssCtrl};
    switch (key) {
        case vcl::VK_TAB:
            // Alt+Tab isn't handed to the grid; it goes on to the base edit.
            if (shift.Contains(vcl::ssAlt)) break;
            [[fallthrough]];
        case vcl::VK_ESCAPE:
        case vcl::VK_PRIOR:
        case vcl::VK_NEXT:
        case vcl::VK_UP:
        case vcl::VK_DOWN:
            thGrid_->KeyDown(key, shift);
            key = 0;
            return;
        case vcl::VK_INSERT:
            if (shift.Empty()) {
                thGrid_->KeyDown(key, shift);
                key = 0;
                return;
            }
            // Shift+Insert pastes, so it is dropped when the grid allows no change.
            if (shift == TShiftState{vcl::ssShift} && !thGrid_->CanEditModify()) key = 0;
            return;
        case vcl::VK_LEFT:
            // Returning here keeps Ctrl+Left from the check below, which would pass it to the grid
            // when the editor is always shown.
            if (onlyCtrl) {
                SetSelLength(0);
                return;
            }
            break;
        case vcl::VK_RIGHT:
            if (onlyCtrl) {
                SetSelLength(0);
                // The grid's OnKeyDown handler sees this key as End; the caret then goes behind
                // the last character.
                key = vcl::VK_END;
                if (thGrid_->OnKeyDown) thGrid_->OnKeyDown(thGrid_, key, shift);
                SetSelStart(CharacterCount(Text()));
                key = 0;
                return;
            }
            break;
        case vcl::VK_F2:
            if (TGridCol* def = thGrid_->ColDef(thGrid_->Col());
                def && def->LoadButton() && thGrid_->OnLoadButtonClick) {
                thGrid_->OnLoadButtonClick(thGrid_);
            }
            key = 0;
            return;
        case vcl::VK_DELETE:
            if (!thGrid_->CanEditModify()) key = 0;
            break;
        default:
            break;
    }
    if (key == vcl::VK_HOME || key == vcl::VK_LEFT || key == vcl::VK_END || key == vcl::VK_RIGHT) {
        bool always = thGrid_->Options().Contains(vcl::goAlwaysShowEditor);
        int length = CharacterCount(Text());
        // A caret at the text's edge, or a fully selected text, lets the key leave the cell. With
        // 5 characters all selected both Left and Right leave; with the caret at 2 neither does.
        bool atLeft = SelStart() == 0 && (SelLength() == 0 || SelLength() == length);
        bool atRight = (SelLength() == 0 || SelStart() == 0) && SelStart() + SelLength() == length;
        bool leftKey = key == vcl::VK_HOME || key == vcl::VK_LEFT;
        if (always && (shift.Contains(vcl::ssCtrl) || (leftKey ? atLeft : atRight))) {
            thGrid_->KeyDown(key, shift);
            key = 0;
            return;
        }
    }
    vcl::TCustomMaskEdit::KeyDown(key, shift);
}

void TInplaceEdit::KeyPress(char& key) {
    unsigned char typed = static_cast<unsigned char>(key);
    bool trailOfRescued = rescuedLead_;
    // Cleared at once, so a rescued lead byte affects just the byte that follows it.
    rescuedLead_ = false;
    thGrid_->keyFromEditor_ = true;
    try {
        thGrid_->KeyPress(key);
    } catch (...) {
        // The flag must fall on this path too, or later keys would still look as if they came from
        // the editor.
        thGrid_->keyFromEditor_ = false;
        throw;
    }
    thGrid_->keyFromEditor_ = false;
    if (key == 0) {
        // A refused lead byte lets its trail byte through the filter: a full-width digit
        // may still give a digit.
        if (!trailOfRescued && typed >= 0x81 && typed != 0xFF) {
            rescuedLead_ = true;
            key = static_cast<char>(typed);
        }
        return;
    }
    if (trailOfRescued) {
        // The grid may have turned the trail byte into an ASCII character, which is inserted here;
        // other results are dropped.
        if (static_cast<unsigned char>(key) < 0x80) SetSelText(std::string(1, key));
        key = 0;
        return;
    }
    unsigned char c = static_cast<unsigned char>(key);
    if (c >= 32 && c < 0x80 && !thGrid_->CanEditAcceptKey(key)) {
        key = 0;
        vcl::MessageBeep(0);
        return;
    }
    if (key == '\t' || key == 27) {
        key = 0;
        return;
    }
    if (key == '\r') {
        SelectAll();
        key = 0;
        return;
    }
    // 8, 22 and 24 are Backspace, Ctrl+V and Ctrl+X. Ctrl+C (3) is left out, so copying works in a
    // cell that can't be changed.
    if ((c == 8 || c == 22 || c == 24 || c >= 32) && !thGrid_->CanEditModify()) {
        key = 0;
        return;
    }
    vcl::TCustomMaskEdit::KeyPress(key);
}

}  // namespace common
