/*
 * Saves and restores a form's placement, and chosen properties of its components, as text under
 * one section of an INI file or registry key. The form's notifications drive it: the first showing
 * while active restores, and destruction saves if that restore took place. Saving and restoring
 * each handle the form itself first, then the properties through the virtual hooks, then the
 * event. The property code turns a "Component.Property" path into a key and converts values by the
 * component's actual type. Values that are missing or cannot be parsed mostly leave the form as it
 * stands.
 */
#include "platform/vcl/placement.h"

#include <filesystem>
#include <memory>

#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/inifile.h"
#include "platform/base/registry.h"
#include "platform/base/stringlist.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/curredit.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

namespace {

// One section of an INI file or of a registry key.
class SectionStore {
public:
    // Exactly one of ini_ and registry_ is set here, and the other methods choose their branch by
    // testing ini_. For the registry, file is a key path and section a key below it, opened once
    // so that the methods pass just the value's name.
    SectionStore(bool registry, const std::string& file, const std::string& section)
        : section_(section) {
        if (registry) {
            registry_ = std::make_unique<base::TRegistry>();
            registry_->OpenKey(file + "\\" + section, true);
        } else {
            ini_ = std::make_unique<base::TIniFile>(file);
        }
    }
    std::string Read(const std::string& ident, const std::string& def) const {
        if (ini_) return ini_->ReadString(section_, ident, def);
        // The existence test lets a missing value give def, while a stored empty string is
        // returned as empty.
        return registry_->ValueExists(ident) ? registry_->ReadString(ident) : def;
    }
    void Write(const std::string& ident, const std::string& value) {
        if (ini_)
            ini_->WriteString(section_, ident, value);
        else
            registry_->WriteString(ident, value);
    }
    void Erase() {
        if (ini_) {
            ini_->EraseSection(section_);
            return;
        }
        // The names are gathered before the first deletion, so the list does not shift while it is
        // walked. The registry key itself stays, emptied of its values.
        base::TStringList names;
        registry_->GetValueNames(names);
        for (int i = 0; i < names.Count(); ++i) registry_->DeleteValue(names[i]);
    }

private:
    std::string section_;
    std::unique_ptr<base::TIniFile> ini_;
    std::unique_ptr<base::TRegistry> registry_;
};

// The whole text must be a number: "12" gives 12, while "12px" stops after two characters and
// gives def. Empty text and numbers too large for an int make stoi throw and give def as well.
int ToInt(const std::string& s, int def) {
    try {
        std::size_t used = 0;
        int v = std::stoi(s, &used);
        return used == s.size() ? v : def;
    } catch (const std::exception&) {
        return def;
    }
}

// The null result tells callers to treat the property as a single value rather than a list. The
// list returned still belongs to the component.
TStrings* StringsOf(TComponent* c, const std::string& prop) {
    if (prop == "Items") {
        if (auto* x = dynamic_cast<TComboBox*>(c)) return &x->Items();
        if (auto* x = dynamic_cast<TListBox*>(c)) return &x->Items();
        if (auto* x = dynamic_cast<TRadioGroup*>(c)) return &x->Items();
    }
    if (prop == "Lines") {
        if (auto* x = dynamic_cast<TMemo*>(c)) return &x->Lines();
        if (auto* x = dynamic_cast<TRichEdit*>(c)) return &x->Lines();
    }
    return nullptr;
}

// A property as text, or nullopt for a property the component does not have.
std::optional<std::string> GetProp(TComponent* c, const std::string& prop) {
    auto* control = dynamic_cast<TControl*>(c);
    if (prop == "Tag") return std::to_string(c->Tag());
    if (auto* spin = dynamic_cast<TSpinEdit*>(c); spin && prop == "Value")
        return std::to_string(spin->Value());
    if (auto* num = dynamic_cast<TCustomNumEdit*>(c); num && prop == "Value")
        return base::FloatToStr(num->Value());
    // Stored as a plain number rather than a formatted date, which SetProp reads back with
    // StrToFloatDef.
    if (auto* picker = dynamic_cast<TDateTimePicker*>(c); picker && prop == "Date")
        return base::FloatToStr(picker->Date());
    if (prop == "Checked") {
        if (auto* x = dynamic_cast<TCheckBox*>(c)) return x->Checked() ? "1" : "0";
        if (auto* x = dynamic_cast<TRadioButton*>(c)) return x->Checked() ? "1" : "0";
    }
    if (prop == "ItemIndex") {
        if (auto* x = dynamic_cast<TComboBox*>(c)) return std::to_string(x->ItemIndex());
        if (auto* x = dynamic_cast<TListBox*>(c)) return std::to_string(x->ItemIndex());
        if (auto* x = dynamic_cast<TRadioGroup*>(c)) return std::to_string(x->ItemIndex());
    }
    // The names below need a control; a component that is none, such as a menu item, can still
    // have its Tag kept.
    if (!control) return std::nullopt;
    if (prop == "Text" || prop == "Caption") return control->Text();
    if (prop == "Left") return std::to_string(control->Left());
    if (prop == "Top") return std::to_string(control->Top());
    if (prop == "Width") return std::to_string(control->Width());
    if (prop == "Height") return std::to_string(control->Height());
    if (prop == "Visible") return control->Visible() ? "1" : "0";
    if (prop == "Enabled") return control->Enabled() ? "1" : "0";
    return std::nullopt;
}

// The reverse of GetProp. Numbers that do not parse keep the component's current value, and a flag
// is true for "1" and false for other text. A name the component does not have is ignored.
void SetProp(TComponent* c, const std::string& prop, const std::string& v) {
    auto* control = dynamic_cast<TControl*>(c);
    if (prop == "Tag") return c->SetTag(ToInt(v, c->Tag()));
    if (auto* spin = dynamic_cast<TSpinEdit*>(c); spin && prop == "Value")
        return spin->SetValue(ToInt(v, spin->Value()));
    if (auto* num = dynamic_cast<TCustomNumEdit*>(c); num && prop == "Value")
        return num->SetValue(base::StrToFloatDef(v, num->Value()));
    if (auto* picker = dynamic_cast<TDateTimePicker*>(c); picker && prop == "Date") {
        // A date the picker refuses is dropped, so one bad stored value does not stop the
        // restoring of the properties after it.
        try {
            picker->SetDate(base::StrToFloatDef(v, picker->Date()));
        } catch (const EDateTimeError&) {
        }
        return;
    }
    if (prop == "Checked") {
        if (auto* x = dynamic_cast<TCheckBox*>(c)) return x->SetChecked(v == "1");
        if (auto* x = dynamic_cast<TRadioButton*>(c)) return x->SetChecked(v == "1");
    }
    if (prop == "ItemIndex") {
        // An unreadable index becomes -1 here, not the current index as with the other numbers.
        if (auto* x = dynamic_cast<TComboBox*>(c)) return x->SetItemIndex(ToInt(v, -1));
        if (auto* x = dynamic_cast<TListBox*>(c)) return x->SetItemIndex(ToInt(v, -1));
        if (auto* x = dynamic_cast<TRadioGroup*>(c)) return x->SetItemIndex(ToInt(v, -1));
    }
    if (!control) return;
    if (prop == "Text" || prop == "Caption") return control->SetText(v);
    if (prop == "Left") return control->SetLeft(ToInt(v, control->Left()));
    if (prop == "Top") return control->SetTop(ToInt(v, control->Top()));
    if (prop == "Width") return control->SetWidth(ToInt(v, control->Width()));
    if (prop == "Height") return control->SetHeight(ToInt(v, control->Height()));
    if (prop == "Visible") return control->SetVisible(v == "1");
    if (prop == "Enabled") return control->SetEnabled(v == "1");
}

}  // namespace

// With an owner that is no form, form_ is null: no notifications arrive, and saving and restoring
// return at once. The string and integer methods still work, under this component's own name if no
// section is set.
TFormPlacement::TFormPlacement(TComponent* owner)
    : TComponent(owner), form_(dynamic_cast<TCustomForm*>(owner)) {
    if (form_) form_->AddObserver(this);
}

TFormPlacement::~TFormPlacement() {
    // Unregistering keeps the form from notifying an observer that is gone.
    if (form_) form_->RemoveObserver(this);
}

// An executable named Ledger.exe gives "Ledger.INI". With the registry in use the same string
// serves as the key path.
std::string TFormPlacement::FileName() const {
    if (!iniFileName_.empty()) return iniFileName_;
    // The program's file name with the extension ".INI", without a folder.
    std::string exe = std::filesystem::path(Application->ExeName()).stem().string();
    return (exe.empty() ? std::string("tavo") : exe) + ".INI";
}

std::string TFormPlacement::Section() const {
    if (!iniSection_.empty()) return iniSection_;
    return form_ ? form_->Name() : Name();
}

std::string TFormPlacement::ReadString(const std::string& ident,
                                       const std::string& defaultValue) const {
    // A store is made for each call, so a changed file name, section or registry setting takes
    // effect at the next read or write.
    return SectionStore(useRegistry_, FileName(), Section()).Read(ident, defaultValue);
}

void TFormPlacement::WriteString(const std::string& ident, const std::string& value) {
    SectionStore(useRegistry_, FileName(), Section()).Write(ident, value);
}

int TFormPlacement::ReadInteger(const std::string& ident, int defaultValue) const {
    // The default is used twice: as the text for a missing value and as the result for one that is
    // not a whole number.
    return ToInt(ReadString(ident, std::to_string(defaultValue)), defaultValue);
}

void TFormPlacement::WriteInteger(const std::string& ident, int value) {
    WriteString(ident, std::to_string(value));
}

void TFormPlacement::EraseSections() {
    SectionStore(useRegistry_, FileName(), Section()).Erase();
}

void TFormPlacement::SaveFormPlacement() {
    if (!form_) return;
    SectionStore store(useRegistry_, FileName(), Section());
    if (options_.Contains(fpState))
        store.Write("WindowState", std::to_string(static_cast<int>(form_->WindowState())));
    if (options_.Contains(fpPosition)) {
        store.Write("Left", std::to_string(form_->Left()));
        store.Write("Top", std::to_string(form_->Top()));
        store.Write("Width", std::to_string(form_->Width()));
        store.Write("Height", std::to_string(form_->Height()));
    }
    // With no active control an empty name is written, which replaces the name kept from an
    // earlier save.
    if (options_.Contains(fpActiveControl))
        store.Write("ActiveControl",
                    form_->ActiveControl() ? form_->ActiveControl()->Name() : std::string());
    SaveProperties();
    if (OnSavePlacement) OnSavePlacement(this);
}

void TFormPlacement::RestoreFormPlacement() {
    if (!form_) return;
    SectionStore store(useRegistry_, FileName(), Section());
    if (options_.Contains(fpPosition)) {
        // A missing value is read as "" and falls back to the form's present one, each of the four
        // by itself. If only Width=640 is stored, a form at 10, 20 sized 300 by 200 gets the
        // bounds 10, 20, 640, 200.
        int l = ToInt(store.Read("Left", ""), form_->Left()),
            t = ToInt(store.Read("Top", ""), form_->Top());
        int w = ToInt(store.Read("Width", ""), form_->Width()),
            h = ToInt(store.Read("Height", ""), form_->Height());
        form_->SetBounds(l, t, w, h);
    }
    // Applied after the bounds, so that a maximised form is maximised over its restored position.
    if (options_.Contains(fpState)) {
        int state = ToInt(store.Read("WindowState", ""), static_cast<int>(form_->WindowState()));
        // A form is not brought back minimised.
        if (state == wsNormal || state == wsMaximized)
            form_->SetWindowState(static_cast<TWindowState>(state));
    }
    // The stored name must still belong to a windowed control that can take the focus; otherwise
    // the form's active control is left as it is.
    if (options_.Contains(fpActiveControl))
        if (auto* c =
                dynamic_cast<TWinControl*>(form_->FindComponent(store.Read("ActiveControl", "")));
            c && c->CanFocus())
            form_->SetActiveControl(c);
    RestoreProperties();
    if (OnRestorePlacement) OnRestorePlacement(this);
}

void TFormPlacement::FormShowing(TCustomForm&) {
    // restored_ limits this to one restore, so hiding and showing the form again keeps what the
    // user changed meanwhile. A showing while inactive does not set it, and a later one can still
    // restore.
    if (!active_ || restored_) return;
    restored_ = true;
    RestoreFormPlacement();
}

void TFormPlacement::FormDestroying(TCustomForm&) {
    // A form that was never shown has nothing restored, and saving it would replace the stored
    // values with its initial ones.
    if (active_ && restored_) SaveFormPlacement();
}

TFormStorage::TFormStorage(TComponent* owner) : TFormPlacement(owner) {}

// Form() is not tested because SaveFormPlacement, which calls this, returns early without a form.
// Paths are split at the first dot, and "CheckBox1.Checked" is stored under "CheckBox1_Checked".
// Paths without a dot or with an unknown component are skipped.
void TFormStorage::SaveProperties() {
    SectionStore store(UseRegistry(), FileName(), Section());
    for (const std::string& path : storedProps_) {
        auto dot = path.find('.');
        if (dot == std::string::npos) continue;
        TComponent* c = Form()->FindComponent(path.substr(0, dot));
        std::string prop = path.substr(dot + 1);
        if (!c) continue;
        std::string key = c->Name() + "_" + prop;
        if (TStrings* list = StringsOf(c, prop)) {
            // A list "A", "B" under key K is written as K_Count=2, K_Item0=A and K_Item1=B. Items
            // left from a longer list remain stored, but the count keeps them from being read.
            store.Write(key + "_Count", std::to_string(list->Count()));
            for (int i = 0; i < list->Count(); ++i)
                store.Write(key + "_Item" + std::to_string(i), list->Strings(i));
            continue;
        }
        // A property the component does not have gives nullopt and writes no key.
        if (auto value = GetProp(c, prop)) store.Write(key, *value);
    }
}

void TFormStorage::RestoreProperties() {
    SectionStore store(UseRegistry(), FileName(), Section());
    // Lists first, so that an item index or a text restored after them finds its items.
    for (int pass = 0; pass < 2; ++pass)
        for (const std::string& path : storedProps_) {
            auto dot = path.find('.');
            if (dot == std::string::npos) continue;
            TComponent* c = Form()->FindComponent(path.substr(0, dot));
            std::string prop = path.substr(dot + 1);
            if (!c) continue;
            std::string key = c->Name() + "_" + prop;
            TStrings* list = StringsOf(c, prop);
            if (pass == 0 && list) {
                std::string count = store.Read(key + "_Count", "");
                // No count means the list was never saved, so its present items stay. A stored
                // count of 0 does clear it.
                if (count.empty()) continue;
                list->Clear();
                for (int i = 0; i < ToInt(count, 0); ++i)
                    list->Add(store.Read(key + "_Item" + std::to_string(i), ""));
            } else if (pass == 1 && !list) {
                // A marker no ordinary value equals tells a missing key from a stored empty text:
                // the first leaves the property alone, the second empties it.
                std::string none = "\x01";
                std::string value = store.Read(key, none);
                if (value != none) SetProp(c, prop, value);
            }
        }
}

}  // namespace vcl
