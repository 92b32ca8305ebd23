#pragma once

// The form-placement storage: keeps a form's window state, position, active control and
// named properties of its components in an INI file (or the registry) section, restores
// them before the form's OnShow and saves them before its OnDestroy.

#include <string>
#include <vector>

#include "platform/vcl/forms.h"

namespace vcl {

enum TPlacementOption { fpState, fpPosition, fpActiveControl };
using TPlacementOptions = TSet<TPlacementOption>;

class TFormPlacement : public TComponent, public TFormObserver {
public:
    // Owned by its form.
    explicit TFormPlacement(TComponent* owner);
    ~TFormPlacement() override;

    bool Active() const { return active_; }
    void SetActive(bool on) { active_ = on; }
    // An INI file name as the suite's INI files take it (a bare name lies in the Windows
    // folder); empty means the program's name with ".INI". With UseRegistry, a key path under
    // the current user's root.
    const std::string& IniFileName() const { return iniFileName_; }
    void SetIniFileName(const std::string& name) { iniFileName_ = name; }
    // The section; empty means the form's Name.
    const std::string& IniSection() const { return iniSection_; }
    void SetIniSection(const std::string& section) { iniSection_ = section; }
    bool UseRegistry() const { return useRegistry_; }
    void SetUseRegistry(bool on) { useRegistry_ = on; }
    TPlacementOptions Options() const { return options_; }
    void SetOptions(TPlacementOptions options) { options_ = options; }

    void SaveFormPlacement();
    void RestoreFormPlacement();
    // Values of the program's own under the same section.
    std::string ReadString(const std::string& ident, const std::string& defaultValue) const;
    void WriteString(const std::string& ident, const std::string& value);
    int ReadInteger(const std::string& ident, int defaultValue) const;
    void WriteInteger(const std::string& ident, int value);
    void EraseSections();

    TNotifyEvent OnSavePlacement;
    TNotifyEvent OnRestorePlacement;

    void FormShowing(TCustomForm& form) override;
    void FormDestroying(TCustomForm& form) override;

protected:
    TCustomForm* Form() const { return form_; }
    std::string FileName() const;
    std::string Section() const;
    virtual void SaveProperties() {}
    virtual void RestoreProperties() {}

private:
    TCustomForm* form_;
    bool active_ = true;
    bool restored_ = false;
    std::string iniFileName_, iniSection_;
    bool useRegistry_ = false;
    TPlacementOptions options_{fpState, fpPosition};
};

// A placement storage that also keeps named properties: "ComboBoxZT.Text",
// "ComboBoxCZY.Items", "CheckBox1.Checked". The properties known: Text, Caption, Checked,
// ItemIndex, Items, Lines, Value, Date, Left, Top, Width, Height, Visible, Enabled, Tag.
class TFormStorage : public TFormPlacement {
public:
    explicit TFormStorage(TComponent* owner);
    std::vector<std::string>& StoredProps() { return storedProps_; }

protected:
    void SaveProperties() override;
    void RestoreProperties() override;

private:
    std::vector<std::string> storedProps_;
};

}  // namespace vcl
