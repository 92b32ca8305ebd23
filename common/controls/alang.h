#pragma once

// Writes a form's texts into a language file, in the format the language exchange reads, as
// a template for translators. Assigning Save writes the form's section, assigning Delete
// erases it.

#include <functional>
#include <string>

#include "common/controls/langoptions.h"
#include "platform/vcl/forms.h"

namespace common {

// Writes the entries of a component of a module built on this one (a print component): each
// call of `write` gives a whole key and its value.
using TLangWrite = std::function<void(const std::string& key, const std::string& value)>;
using TLangTemplate = std::function<void(vcl::TComponent& component, const TLangWrite& write)>;
// Components of that class are written under `option`, after the kinds this module knows.
void RegisterLangTemplate(const std::string& className, TALangOption option,
                          TLangTemplate writeEntries);

class TALANG : public vcl::TComponent {
public:
    static constexpr const char* DefaultFileName = "Alang.alg";

    // Sets the defaults and saves, as the component does whenever it is created.
    explicit TALANG(vcl::TComponent* owner);

    // A file name without a folder; the file lies in the program's folder.
    const std::string& IniFileName() const { return iniFileName_; }
    void SetIniFileName(const std::string& name) { iniFileName_ = name; }
    TALangOptions Options() const { return options_; }
    void SetOptions(TALangOptions options) { options_ = options; }
    bool PlaceMent() const { return placement_; }
    void SetPlaceMent(bool on) { placement_ = on; }
    // Menu items, buttons, speed items and panels as their double-byte characters only.
    bool CapOnly() const { return capOnly_; }
    void SetCapOnly(bool on) { capOnly_ = on; }
    bool Save() const { return save_; }
    bool Delete() const { return delete_; }
    // Whatever the value: write the owner form's section anew.
    void SetSave(bool value);
    // Whatever the value: erase the owner form's section.
    void SetDelete(bool value);

    // The template file, as a path of this system.
    std::string FilePath() const;

private:
    vcl::TCustomForm* Form() const;
    bool CheckFileName() const;
    void WriteSection();

    std::string iniFileName_ = DefaultFileName;
    TALangOptions options_{aoTHFilter};
    bool placement_ = false;
    bool capOnly_ = false;
    bool save_ = false;
    bool delete_ = false;
};

}  // namespace common
