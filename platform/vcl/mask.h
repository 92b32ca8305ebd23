#pragma once

// Edits with an edit mask, as the class library writes them: "!9999-99-99;1;_" is the mask
// itself, then whether the literals are kept in Text (0 or 1), then the blank character.
//
// Mask characters: L letter, l optional letter, A letter or digit, a optional letter or
// digit, C any character, c optional any character, 0 digit, 9 optional digit, # optional
// digit or sign, > upper case from here, < lower case, <> no case change, \ the next
// character literally, ! optional places show as leading blanks. Anything else is a literal.

#include <string>
#include <vector>

#include "platform/vcl/stdctrls.h"

namespace vcl {

// A text that does not fill the places its mask requires.
class EDBEditError : public base::Exception {
    using Exception::Exception;
};

struct TMaskPlace {
    bool Literal = false;
    char Code = 0;  // the mask character, or the literal itself
    int Case = 0;   // 1 upper, -1 lower, 0 as typed
};

struct TEditMaskInfo {
    std::vector<TMaskPlace> Places;
    bool SaveLiterals = true;
    char Blank = '_';
};

TEditMaskInfo ParseEditMask(const std::string& editMask);
// Whether a character may stand in a place of the mask.
bool MaskCharFits(const TMaskPlace& place, char32_t ch);
// Places a value (with or without the literals, by the mask's save flag) into the mask:
// the text the edit shows, blanks as the blank character.
std::string FormatMaskText(const std::string& editMask, const std::string& value);

class TCustomMaskEdit : public TCustomEdit {
public:
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& mask);
    bool IsMasked() const { return !info_.Places.empty(); }
    // The text as shown, literals and blank characters included.
    std::string EditText() const;
    void SetEditText(const std::string& text);
    // Raises EDBEditError "Invalid input value.  Use escape key to abandon changes" when a
    // required place is empty; the caret goes to it.
    void ValidateEdit();

protected:
    TCustomMaskEdit(TComponent* owner, QWidget* widget);
    // Text: with a mask, the literals only when the mask keeps them, blanks as spaces.
    std::string GetText() const override;
    void SetTextValue(const std::string& text) override;
    // A modified masked text is checked before OnExit; a failure keeps the focus.
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    bool WantsKey(WORD key, TShiftState shift) const override;

private:
    std::string editMask_;
    TEditMaskInfo info_;
    std::string original_;
};

class TMaskEdit : public TCustomMaskEdit {
public:
    explicit TMaskEdit(TComponent* owner);
};

}  // namespace vcl
