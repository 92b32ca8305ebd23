#pragma once

// The language exchange of a form: when the form is loaded under a language other than
// Chinese, its captions, hints and column titles are replaced by those of the language file.
//
// A language file is an INI file with a section per form (named after the form; all forms of
// class TFormPZ share "FormPZ"). A key is a control's name, optionally "_" and a sub-key (a
// column's ColName, an item's number); "Caption" is the form's own caption. A value holds up to
// 18 fields separated by "|": the text in Chinese, English and the third language, the hint in
// the three languages, then positions, which are not applied.

#include <functional>
#include <string>

#include "common/controls/langoptions.h"
#include "platform/vcl/forms.h"

namespace common {

// What a line of a language file gives a component: its sub-key, the text of a caption kind
// (0 to 4, combined with the Chinese one where the settings say so) and the hint, in the chosen
// language.
struct TLangEntry {
    std::string SubKey;
    std::function<std::string(int kind)> Text;
    std::function<std::string()> Hint;
};
using TLangApply = std::function<void(vcl::TComponent& component, const TLangEntry& entry)>;

// The face that translated texts are shown in: the font a control whose texts are exchanged
// is given.
inline constexpr const char* ExchangedFontName = "宋体";

// Components of the modules built on this one (the print components) take part in the
// exchange by their class name.
void RegisterLangApply(const std::string& className, TLangApply apply);

class TLggExchanger : public vcl::TComponent, private vcl::TFormObserver {
public:
    explicit TLggExchanger(vcl::TComponent* owner);
    ~TLggExchanger() override;

    // The form whose texts are exchanged; the owner when it is a form.
    vcl::TCustomForm* Form() const { return form_; }
    void SetForm(vcl::TCustomForm* form);
    // When not blank, the file in the language folder; otherwise "Alang_" and the fifth
    // letter of the form's name, ".txt".
    const std::string& TextFileName() const { return textFileName_; }
    void SetTextFileName(const std::string& name) { textFileName_ = name; }
    bool AllowDblLgg() const { return allowDblLgg_; }
    void SetAllowDblLgg(bool on) { allowDblLgg_ = on; }
    // Stored; every kind is exchanged.
    TALangOptions Options() const { return options_; }
    void SetOptions(TALangOptions options) { options_ = options; }

    // The language file of the form, as a path of this system.
    std::string FileName() const;
    // The form's section name.
    static std::string SectionOf(const vcl::TCustomForm& form);
    // Applies the language now; nothing under Chinese, nothing without a file or section.
    void Apply();

private:
    void FormShowing(vcl::TCustomForm& form) override;
    void FormDestroying(vcl::TCustomForm& form) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    void ApplyLine(const std::string& key, const std::string& value, int language);

    vcl::TCustomForm* form_ = nullptr;
    std::string textFileName_;
    bool allowDblLgg_ = true;
    TALangOptions options_;
    bool applied_ = false;
};

}  // namespace common
