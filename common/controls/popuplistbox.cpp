/*
 * Shows a list beside a grid editor and selects items by typed text. DropDown fills, measures and
 * places the list and starts with an empty search; KeyPress then gathers characters, joining the
 * two bytes of a GBK character, and selects the first match.
 */
#include "common/controls/popuplistbox.h"

#include <algorithm>

#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"

namespace common {

namespace {
// A TDateTime counts in days, hence seconds divided by the seconds of a day.
constexpr double TwoSeconds = 2.0 / (24 * 60 * 60);
constexpr std::size_t SearchLimit = 32;
}  // namespace

TPopupListbox::TPopupListbox(vcl::TComponent* owner) : vcl::TListBox(owner) {
    SetVisible(false);
    SetTabStop(false);
}

void TPopupListbox::DropDown(vcl::TWinControl& editor, int buttonWidth,
                             const std::vector<std::string>& items, const vcl::TFont& font,
                             int rows) {
    Items().Assign(items);
    Font().Assign(font);
    ClearSearch();
    // The tiny bitmap only lends a canvas for measuring text in the list's font.
    vcl::TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(font);
    int width = editor.Width() + buttonWidth;
    for (const std::string& item : items)
        width = std::max(width, measure.Canvas().TextWidth(item) + 10);
    int shown = std::min<int>(static_cast<int>(items.size()), rows);
    int height = shown * ItemHeight + 4;
    vcl::TWinControl* host = vcl::GetParentForm(&editor);
    if (!host) host = editor.Parent();
    if (!host) return;
    vcl::TPoint below = host->ScreenToClient(editor.ClientToScreen(vcl::Point(0, editor.Height())));
    // Going up by both heights puts the list's bottom on the editor's top: with a 20 high editor
    // at 200 and a 59 high list, 220 becomes 141.
    if (below.Y + height > host->ClientHeight()) below.Y -= editor.Height() + height;
    SetParent(host);
    SetBounds(below.X, below.Y, width, height);
    SetVisible(true);
    BringToFront();
}

void TPopupListbox::StepSelection(vcl::WORD key) {
    if (key != vcl::VK_DOWN && key != vcl::VK_UP) return;
    int count = Items().Count();
    int next = ItemIndex() + (key == vcl::VK_DOWN ? 1 : -1);
    // With nothing selected the index is -1, and the clamp makes either key select the first item.
    if (count > 0) SetItemIndex(std::clamp(next, 0, count - 1));
}

void TPopupListbox::KeyPress(char& key) {
    unsigned char c = static_cast<unsigned char>(key);
    if (key == 8 || key == 27) {
        search_.clear();
        pendingLead_ = 0;
    } else if (c >= 32) {
        base::TDateTime now = base::Now();
        if (now - lastKey_ > TwoSeconds) search_.clear();
        lastKey_ = now;
        std::string typed;
        if (pendingLead_) {
            try {
                typed = base::GbkToUtf8(std::string{pendingLead_, key});
            } catch (const base::EConvertError&) {
            }
            pendingLead_ = 0;
        } else if (c >= 0x81 && c != 0xFF) {
            // A GBK lead byte is held until the next key completes the pair; a pair that fails to
            // convert adds nothing.
            pendingLead_ = key;
        } else {
            typed = std::string(1, key);
        }
        // The limit counts GBK bytes while search_ is UTF-8. Text that would exceed it is dropped
        // and the former search stands.
        if (!typed.empty() && base::GbkLength(search_ + typed) <= SearchLimit) search_ += typed;
        for (int i = 0; i < Items().Count(); ++i)
            if (!search_.empty() && base::StartsText(search_, Items()[i])) {
                SetItemIndex(i);
                break;
            }
    }
    vcl::TListBox::KeyPress(key);
    key = 0;
}

}  // namespace common
