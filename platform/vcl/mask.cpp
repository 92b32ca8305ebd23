/*
 * Turns an edit mask into a list of places and runs a QLineEdit by it. ParseEditMask builds the
 * places; QtMask rewrites them for Qt, which filters the typing. A value travels through
 * SetTextValue, FormatMaskText and SetEditText to the widget, and GetText makes the way back from
 * EditText. DoEnter remembers the shown text, KeyDown restores it on Escape, and DoExit refuses to
 * go on while a changed text does not fit the mask.
 */
#include "platform/vcl/mask.h"

#include <QLineEdit>
#include <cctype>

#include "platform/vcl/controls_qt.h"

namespace vcl {

namespace {

// Masked text is handled as UTF-32 so that one element stands for one place; in UTF-8 a Chinese
// character would take up several.
std::u32string ToU32(const std::string& s) {
    return QString::fromStdString(s).toStdU32String();
}

std::string FromU32(const std::u32string& s) {
    return QString::fromStdU32String(s).toStdString();
}

bool IsCode(char c) {
    switch (c) {
        case 'L':
        case 'l':
        case 'A':
        case 'a':
        case 'C':
        case 'c':
        case '0':
        case '9':
        case '#':
            return true;
        default:
            return false;
    }
}

// The lower-case codes, '9' and '#' may stay blank, so ValidateEdit does not insist on them.
bool Required(const TMaskPlace& p) {
    return !p.Literal && (p.Code == 'L' || p.Code == 'A' || p.Code == 'C' || p.Code == '0');
}

// The mask in Qt's notation: its letters for the same places, literals escaped.
QString QtMask(const TEditMaskInfo& info) {
    QString mask;
    // A case switch is written only where the case changes, starting from none: ">LL<>0" with
    // blank '_' becomes ">AA!9;_".
    int lastCase = 0;
    for (const TMaskPlace& p : info.Places) {
        if (p.Case != lastCase) {
            mask += p.Case > 0 ? ">" : p.Case < 0 ? "<" : "!";
            lastCase = p.Case;
        }
        if (p.Literal) {
            // Qt would read these literals as mask characters of its own, so they get a backslash.
            if (QString("AaNnXx90Dd#HhBb><!\\[]{}").contains(QChar(p.Code))) mask += '\\';
            mask += QChar(p.Code);
            continue;
        }
        switch (p.Code) {
            case 'L':
                mask += 'A';
                break;
            case 'l':
                mask += 'a';
                break;
            case 'A':
                mask += 'N';
                break;
            case 'a':
                mask += 'n';
                break;
            case 'C':
                mask += 'X';
                break;
            case 'c':
                mask += 'x';
                break;
            // The two digit codes trade places: in Qt '9' is the required digit and '0' the
            // optional one.
            case '0':
                mask += '9';
                break;
            case '9':
                mask += '0';
                break;
            // Only '#' arrives here, since literals were dealt with above; Qt gives it the same
            // meaning.
            default:
                mask += '#';
                break;
        }
    }
    return mask + ";" + QChar(info.Blank);
}

}  // namespace

TEditMaskInfo ParseEditMask(const std::string& editMask) {
    TEditMaskInfo info;
    // No places means no mask: IsMasked tests just that.
    if (editMask.empty()) return info;
    // The sections are split at the last two unescaped ';'.
    std::vector<std::size_t> semis;
    for (std::size_t i = 0; i < editMask.size(); ++i) {
        if (editMask[i] == '\\') {
            // Steps over the escaped character, so that "\;" does not count as a separator.
            ++i;
            continue;
        }
        if (editMask[i] == ';') semis.push_back(i);
    }
    std::string body = editMask;
    // In "!9999-99-99;1;_" the separators are at 11 and 13: the body is the first 11 characters,
    // the save flag "1" and the blank '_'. An empty save section keeps the literals, and an empty
    // last section keeps the default blank.
    if (semis.size() >= 2) {
        std::size_t a = semis[semis.size() - 2], b = semis.back();
        body = editMask.substr(0, a);
        std::string save = editMask.substr(a + 1, b - a - 1);
        info.SaveLiterals = save.empty() || save[0] != '0';
        if (b + 1 < editMask.size()) info.Blank = editMask[b + 1];
    } else if (semis.size() == 1) {
        body = editMask.substr(0, semis[0]);
        std::string save = editMask.substr(semis[0] + 1);
        info.SaveLiterals = save.empty() || save[0] != '0';
    }
    int caseMode = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '!') continue;
        // Has to be tested before the single '<', which would otherwise switch to lower case and
        // leave the '>' to switch to upper.
        if (c == '<' && i + 1 < body.size() && body[i + 1] == '>') {
            caseMode = 0;
            ++i;
            continue;
        }
        if (c == '>') {
            caseMode = 1;
            continue;
        }
        if (c == '<') {
            caseMode = -1;
            continue;
        }
        // The escaped character becomes a literal even if it is a code, as in "\L". A backslash at
        // the very end falls through and stands for itself.
        if (c == '\\' && i + 1 < body.size()) {
            info.Places.push_back({true, body[++i], caseMode});
            continue;
        }
        info.Places.push_back({!IsCode(c), c, caseMode});
    }
    return info;
}

bool MaskCharFits(const TMaskPlace& place, char32_t ch) {
    if (place.Literal) return ch == static_cast<unsigned char>(place.Code);
    bool ascii = ch < 0x80;
    bool digit = ascii && std::isdigit(static_cast<int>(ch));
    // Everything beyond ASCII counts as a letter, so Chinese text fits L and A places. The ASCII
    // test also keeps isdigit and isalpha within the range they are defined for.
    bool letter = ch >= 0x80 || (ascii && std::isalpha(static_cast<int>(ch)));
    switch (place.Code) {
        case 'L':
        case 'l':
            return letter;
        case 'A':
        case 'a':
            return letter || digit;
        case '0':
        case '9':
            return digit;
        case '#':
            return digit || ch == '+' || ch == '-';
        default:
            return true;
    }
}

// Walks the places and the value side by side. With "!9999-99-99;1;_" the value "2024-1" gives
// "2024-1_-__"; with save flag 0, "20240131" gives "2024-01-31".
std::string FormatMaskText(const std::string& editMask, const std::string& value) {
    TEditMaskInfo info = ParseEditMask(editMask);
    if (info.Places.empty()) return value;
    std::u32string in = ToU32(value), out;
    std::size_t j = 0;
    for (const TMaskPlace& p : info.Places) {
        if (p.Literal) {
            out += static_cast<char32_t>(static_cast<unsigned char>(p.Code));
            // The value's character is used up only if it is this literal, so a value that lacks
            // its literals still lines up.
            if (info.SaveLiterals && j < in.size() && in[j] == static_cast<unsigned char>(p.Code))
                ++j;
            continue;
        }
        char32_t ch = j < in.size() ? in[j++] : U' ';
        // A character that does not fit is used up and shows as a blank; the ones after it keep
        // their places.
        if (ch == U' ' || !MaskCharFits(p, ch))
            ch = static_cast<unsigned char>(info.Blank);
        else if (p.Case > 0 && ch < 0x80)
            ch = static_cast<char32_t>(std::toupper(static_cast<int>(ch)));
        else if (p.Case < 0 && ch < 0x80)
            ch = static_cast<char32_t>(std::tolower(static_cast<int>(ch)));
        out += ch;
    }
    return FromU32(out);
}

// The widget must be a QLineEdit: the methods below cast Widget() to one without checking.
TCustomMaskEdit::TCustomMaskEdit(TComponent* owner, QWidget* widget) : TCustomEdit(owner, widget) {}

TMaskEdit::TMaskEdit(TComponent* owner) : TCustomMaskEdit(owner, NewWidget<QLineEdit>()) {}

void TCustomMaskEdit::SetEditMask(const std::string& mask) {
    // The text is read while the old mask still applies, then placed anew through the new one.
    // Read after the change, it would be taken apart by the wrong places.
    std::string text = GetText();
    editMask_ = mask;
    info_ = ParseEditMask(mask);
    auto* line = static_cast<QLineEdit*>(Widget());
    line->setInputMask(IsMasked() ? QtMask(info_) : QString());
    SetTextValue(text);
}

std::string TCustomMaskEdit::EditText() const {
    auto* line = static_cast<QLineEdit*>(Widget());
    if (!IsMasked()) return line->text().toStdString();
    // With an input mask, text() leaves the blanks out; displayText() keeps them, so positions
    // match the places.
    return line->displayText().toStdString();
}

void TCustomMaskEdit::SetEditText(const std::string& text) {
    auto* line = static_cast<QLineEdit*>(Widget());
    if (!IsMasked()) {
        line->setText(QString::fromStdString(text));
        return;
    }
    // Qt takes the shown text with blanks as spaces and literals in place.
    std::u32string shown = ToU32(text);
    for (char32_t& c : shown)
        if (c == static_cast<unsigned char>(info_.Blank)) c = U' ';
    line->setText(QString::fromStdU32String(shown));
    // setText leaves the caret at the end; typing should begin at the first place.
    line->setCursorPosition(0);
}

std::string TCustomMaskEdit::GetText() const {
    if (!IsMasked()) return TCustomEdit::GetText();
    std::u32string shown = ToU32(EditText()), out;
    for (std::size_t i = 0; i < info_.Places.size() && i < shown.size(); ++i) {
        const TMaskPlace& p = info_.Places[i];
        if (p.Literal && !info_.SaveLiterals) continue;
        char32_t c = shown[i];
        // Blanks come back as spaces, which hold their positions: "2024-1_-__" without literals
        // reads "20241" and three spaces, and FormatMaskText turns that into the same shown text
        // again. A literal that equals the blank character is left alone.
        out += c == static_cast<unsigned char>(info_.Blank) && !p.Literal ? U' ' : c;
    }
    return FromU32(out);
}

void TCustomMaskEdit::SetTextValue(const std::string& text) {
    if (!IsMasked()) {
        TCustomEdit::SetTextValue(text);
        return;
    }
    SetEditText(FormatMaskText(editMask_, text));
}

void TCustomMaskEdit::ValidateEdit() {
    if (!IsMasked()) return;
    std::u32string shown = ToU32(EditText());
    for (std::size_t i = 0; i < info_.Places.size(); ++i) {
        const TMaskPlace& p = info_.Places[i];
        char32_t c = i < shown.size() ? shown[i] : U' ';
        bool empty = c == U' ' || c == static_cast<unsigned char>(info_.Blank);
        // An optional place may be empty, but whatever fills it must fit. The first offending
        // place ends the check.
        if ((Required(p) && empty) || (!p.Literal && !empty && !MaskCharFits(p, c))) {
            static_cast<QLineEdit*>(Widget())->setCursorPosition(static_cast<int>(i));
            throw EDBEditError("输入的内容不完整或不合格式，请改正，或按Esc键放弃修改。");
        }
    }
}

void TCustomMaskEdit::DoEnter() {
    // The starting point for Escape. Clearing the flag makes Modified() mean "changed since the
    // edit was entered", which WantsKey, KeyDown and DoExit rely on.
    original_ = EditText();
    SetModified(false);
    TCustomEdit::DoEnter();
}

bool TCustomMaskEdit::WantsKey(WORD key, TShiftState shift) const {
    // Escape is claimed only while there are changes to give back; otherwise the answer is false,
    // without asking the base.
    if (key == VK_ESCAPE) return IsMasked() && Modified();
    return TCustomEdit::WantsKey(key, shift);
}

void TCustomMaskEdit::DoExit() {
    // An exception here skips the base's DoExit. Text that was not modified is not checked, so an
    // incomplete value can be left as it was found.
    if (IsMasked() && Modified()) ValidateEdit();
    TCustomEdit::DoExit();
}

void TCustomMaskEdit::KeyDown(WORD& key, TShiftState shift) {
    // Escape gives back the text the edit had before the changes.
    if (key == VK_ESCAPE && IsMasked() && Modified()) {
        SetEditText(original_);
        // With the flag cleared, a second Escape is no longer taken here and goes on to the base.
        // The zeroed key marks this one as used.
        SetModified(false);
        key = 0;
        return;
    }
    TCustomEdit::KeyDown(key, shift);
}

}  // namespace vcl
