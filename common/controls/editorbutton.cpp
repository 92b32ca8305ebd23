/*
 * Drives the button and drop-down list of a grid's editor and reports through two callbacks:
 * click_ when the button is pressed, closeUp_ when the list is to end, with true for accepting.
 * Showing and hiding the list is left to those callbacks. The editor offers its keys to KeyDown
 * and KeyPress first, and true means the key is used up.
 */
#include "common/controls/editorbutton.h"

#include "platform/vcl/buttons.h"
#include "platform/vcl/resbitmaps.h"

namespace common {

TEditorButton::TEditorButton(vcl::TWinControl* grid, std::function<void()> click,
                             std::function<void(bool)> closeUp)
    : click_(std::move(click)), closeUp_(std::move(closeUp)) {
    button_ = new vcl::TSpeedButton(grid);
    button_->SetParent(grid);
    button_->SetVisible(false);
    // The handlers hold this object while the controls belong to the grid, so it must live as long
    // as they can be clicked.
    button_->OnClick = [this](vcl::TObject*) { click_(); };
    list_ = new TPopupListbox(grid);
    list_->OnClick = [this](vcl::TObject*) { closeUp_(true); };
}

bool TEditorButton::ListVisible() const {
    return list_->Visible();
}

void TEditorButton::SetKind(TEditButtonKind kind) {
    kind_ = kind;
    // Emptied first, so that no dots remain when the kind changes from ellipsis.
    button_->Glyph().SetSize(0, 0);
    if (kind == ebEllipsis) vcl::LoadResourceBitmap(button_->Glyph(), "DOT3");
    button_->SetCaption(kind == ebPickList ? "▼" : "");
}

vcl::TRect TEditorButton::Place(const vcl::TRect& cell) {
    if (cell.IsEmpty() || kind_ == ebNone) {
        button_->SetVisible(false);
        return cell;
    }
    // A cell from 0 to 100 leaves 0 to 84 for the text and puts the button at 84.
    vcl::TRect text = cell;
    text.Right -= Width;
    button_->SetBounds(text.Right, cell.Top, Width, cell.Height());
    button_->SetVisible(true);
    return text;
}

void TEditorButton::Hide() {
    if (ListVisible()) closeUp_(false);
    button_->SetVisible(false);
}

bool TEditorButton::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    if (ListVisible()) {
        if (key == vcl::VK_RETURN || key == vcl::VK_ESCAPE)
            closeUp_(key == vcl::VK_RETURN);
        else
            list_->StepSelection(key);
        key = 0;
        return true;
    }
    // The shift state must match exactly: Ctrl+Shift+Enter does not count.
    bool ctrlEnter = key == vcl::VK_RETURN && shift == vcl::TShiftState{vcl::ssCtrl};
    bool altDown = key == vcl::VK_DOWN && shift == vcl::TShiftState{vcl::ssAlt};
    if ((ctrlEnter && kind_ == ebEllipsis) || (altDown && kind_ == ebPickList)) {
        // Set before the click, so the character that follows the key is still dropped if the
        // click opens a dialog.
        ctrlEnterPending_ = ctrlEnter;
        click_();
        key = 0;
        return true;
    }
    return false;
}

bool TEditorButton::KeyPress(char& key) {
    if (ctrlEnterPending_) {
        // Cleared by the next character whatever it is, so a later Return is not lost.
        ctrlEnterPending_ = false;
        if (key == '\n' || key == '\r') {
            key = 0;
            return true;
        }
    }
    if (!ListVisible()) return false;
    list_->SimulateKeyPress(key);
    key = 0;
    return true;
}

}  // namespace common
