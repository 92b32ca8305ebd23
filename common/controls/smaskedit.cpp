/*
 * Adds a detail button and key filtering to a mask edit. A key reaches KeyDown first, where F2 and
 * Enter do their work, and its character then reaches KeyPress, which drops what Accepts refuses.
 * Entering and leaving the box show and hide the button through ShowButton, which also sets the
 * text margin and the button's place.
 */
#include "common/controls/smaskedit.h"

#include <algorithm>

#include "platform/vcl/comboedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/resbitmaps.h"

namespace common {

TSMaskEdit::TSMaskEdit(vcl::TComponent* owner)
    : vcl::TMaskEdit(owner), button_(new vcl::TSpeedButton(this)) {
    button_->SetParent(this);
    vcl::TBitmap detail;
    vcl::LoadResourceBitmap(detail, "DETAIL");
    button_->SetGlyph(detail);
    button_->SetCursor(vcl::crArrow);
    button_->SetBounds(0, 0, 0, 15);
    button_->OnClick = [this](vcl::TObject*) { ButtonClick(); };
    ShowButton(0);
}

void TSMaskEdit::SetLoadButton(bool on) {
    loadButton_ = on;
    // Without the focus the button stays hidden for now; DoEnter shows it later.
    ShowButton(on && Focused() ? ButtonShownWidth : 0);
    ValidateEdit();
}

void TSMaskEdit::ShowButton(int width) {
    button_->SetWidth(width);
    button_->SetVisible(width > 0);
    // The margin keeps text from running under the button: 18 wide gives 20, and a hidden button
    // gives the space back.
    vcl::SetEditRightMargin(*this, width > 0 ? width + 2 : 0);
    PlaceButton();
}

void TSMaskEdit::PlaceButton() {
    int width = button_->Width();
    // A box 100 wide and 22 high puts an 18 wide button at left 80, top 2, 18 high.
    button_->SetBounds(std::max(Width() - width - 2, 0), 2, width, std::max(Height() - 4, 0));
}

void TSMaskEdit::BoundsChanged() {
    vcl::TMaskEdit::BoundsChanged();
    PlaceButton();
}

void TSMaskEdit::DoEnter() {
    if (loadButton_) ShowButton(ButtonShownWidth);
    ValidateEdit();
    vcl::TMaskEdit::DoEnter();
}

void TSMaskEdit::DoExit() {
    ShowButton(0);
    vcl::TMaskEdit::DoExit();
}

void TSMaskEdit::ButtonClick() {
    if (ReadOnly()) {
        vcl::MessageBeep(0);
        return;
    }
    Fire(OnButtonClick);
}

bool TSMaskEdit::Accepts(char& key) const {
    std::string text = Text();
    switch (dataTypePro_) {
        case dpDecimal:
            if (key == '-') return text.find('-') == std::string::npos;
            if (key == '.') return dataDec_ > 0 && text.find('.') == std::string::npos;
            return key >= '0' && key <= '9';
        case dpCode:
            if (key >= 'a' && key <= 'z') {
                // The key is passed by reference, so the capital letter is what the inherited
                // KeyPress receives.
                key = static_cast<char>(key - 'a' + 'A');
                return true;
            }
            return key == '*' || key == '-' || key == '.' || key == '_' ||
                   (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
        default:
            return true;
    }
}

void TSMaskEdit::KeyPress(char& key) {
    if (key == vcl::VK_RETURN) {
        // Enter has done its work in KeyDown; the character itself is never typed.
        key = 0;
        return;
    }
    if (key != 0 && key != vcl::VK_BACK && !Accepts(key)) {
        key = 0;
        vcl::MessageBeep(0);
        return;
    }
    vcl::TMaskEdit::KeyPress(key);
}

void TSMaskEdit::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    bool ctrl = shift.Contains(vcl::ssCtrl), shiftKey = shift.Contains(vcl::ssShift);
    // Ctrl+C is left out, so this check does not stop copying.
    bool clipboard = (ctrl && (key == 'X' || key == 'V')) ||
                     (shiftKey && (key == vcl::VK_DELETE || key == vcl::VK_INSERT));
    if (clipboard && (!editorEnabled_ || ReadOnly())) {
        key = 0;
        return;
    }
    // Calls the handler directly, without the read-only check of ButtonClick.
    if (key == vcl::VK_F2 && loadButton_ && OnButtonClick) OnButtonClick(this);
    if (key == vcl::VK_RETURN && dataTypePro_ == dpDecimal) {
        std::string text = ReformatDecimal(Text(), dataWidth_, dataDec_);
        // Formatting an already formatted text gives the same text, so a second Enter leaves text
        // and selection alone.
        if (text != Text()) {
            SetText(text);
            SetSelStart(0);
            SetSelLength(dataWidth_);
        }
    }
    vcl::TMaskEdit::KeyDown(key, shift);
}

// Cuts surplus decimals rather than rounding and pads with at most 16 blanks. The minus is set
// aside and put before the padding, outside the width: "-12.5" with width 8 and 2 decimals becomes
// "12.50", then three blanks and "12.50", then the minus in front, 9 characters in all.
std::string TSMaskEdit::ReformatDecimal(const std::string& text, int width, int decimals) {
    std::string value = text;
    bool minus = false;
    std::size_t dash = value.find('-');
    if (dash != std::string::npos && dash + 1 < value.size()) {
        value = value.substr(dash + 1);
        minus = true;
    }
    std::erase(value, ' ');
    if (decimals > 0) {
        if (value.find('.') == std::string::npos) value += '.';
        // Fills up to six missing decimals; the next line cuts the rest.
        value += "000000";
        value = value.substr(0, value.find('.') + 1 + decimals);
    }
    if (static_cast<int>(value.size()) < width)
        value = std::string(std::min<std::size_t>(width - value.size(), 16), ' ') + value;
    return minus ? "-" + value : value;
}

}  // namespace common
