/*
 * Filters typing by the value type and converts the text between its editing and display forms.
 * KeyPress puts each printable character to Accepts. Entering a currency box turns its text into
 * the bare number and leaving it puts symbol and separators back; Value reads either form, so both
 * handlers can start from it.
 */
#include "common/controls/wedit.h"

#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/vcl/dialogs.h"

namespace common {

TWEdit::TWEdit(vcl::TComponent* owner) : vcl::TCustomComboEdit(owner) {}

bool TWEdit::Accepts(char key) const {
    if (dataType_ == wdString) return true;
    std::string text = Text();
    std::size_t point = text.find('.');
    if (key == '-') return text.find('-') == std::string::npos && SelStart() == 0;
    if (key == '.') return dataType_ != wdInteger && (dataDec_ <= 0 || point == std::string::npos);
    if (key >= '0' && key <= '9') {
        if (dataDec_ <= 0 || point == std::string::npos) return true;
        // With dataDec_ 2, "12.34" already has 5 - 2 - 1 = 2 decimals, so a further digit passes
        // only when it replaces a selection.
        if (static_cast<int>(text.size() - point - 1) < dataDec_) return true;
        return SelLength() > 0;
    }
    return false;
}

void TWEdit::KeyPress(char& key) {
    vcl::TCustomComboEdit::KeyPress(key);
    // Control characters such as Backspace are not filtered. The cast keeps bytes from 128 up from
    // comparing as negative where char is signed.
    if (static_cast<unsigned char>(key) < 32) return;
    if (!Accepts(key)) {
        key = 0;
        vcl::MessageBeep(0);
    }
}

base::Currency TWEdit::Value() const {
    std::string text = Text();
    if (text.empty()) return 0;
    if (text.compare(0, base::CurrencyString.size(), base::CurrencyString) == 0)
        text.erase(0, base::CurrencyString.size());
    std::string plain;
    for (char c : text)
        if (c != base::ThousandSeparator) plain += c;
    return base::Currency(base::StrToFloat(plain));
}

std::string TWEdit::CurrencyText(base::Currency value) {
    return base::CurrencyString + base::Format("%.2n", value.ToDouble());
}

void TWEdit::DoEnter() {
    if (dataType_ == wdCurrency) SetText(base::FloatToStr(Value().ToDouble()));
    vcl::TCustomComboEdit::DoEnter();
}

void TWEdit::DoExit() {
    if (dataType_ == wdCurrency) SetText(CurrencyText(Value()));
    vcl::TCustomComboEdit::DoExit();
}

}  // namespace common
