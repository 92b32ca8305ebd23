/*
 * Translates the texts of a form when it is first shown. FormShowing calls Apply, Apply reads the
 * form's section of a language file, and ApplyLine finds the component a key names and sets its
 * texts according to its class name. A value holds captions in fields 1 to 3 and hints in fields 4
 * to 6, Chinese first in both groups. Classes without a branch here can bring their own function
 * through RegisterLangApply, which has to happen before the form is shown.
 */
#include "common/controls/lggexchanger.h"

#include <map>
#include <vector>

#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/gradpan.h"
#include "common/controls/langmessage.h"
#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/controls/thstringgrid.h"
#include "platform/base/conversions.h"
#include "platform/base/inifile.h"
#include "platform/base/stringlist.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"

namespace common {

namespace {

std::map<std::string, TLangApply>& Registered() {
    // A local static is built on first use, so registering from another file's static initializer
    // works in whatever order those run.
    static std::map<std::string, TLangApply> classes;
    return classes;
}

// "Save(S)" becomes "Save", so a pair of texts doesn't carry the Chinese one's bracketed part in
// its middle. A bracket that is never closed leaves the text as it is.
std::string WithoutFirstParenthesis(const std::string& text) {
    std::size_t open = text.find('(');
    if (open == std::string::npos) return text;
    std::size_t close = text.find(')', open);
    if (close == std::string::npos) return text;
    return text.substr(0, open) + text.substr(close + 1);
}

std::string Without(std::string text, const std::string& what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

// The Chinese text and a translation side by side, as the caption kind pairs them.
std::string Combine(int kind, const std::string& chinese, const std::string& text) {
    std::string c = WithoutFirstParenthesis(chinese);
    switch (kind) {
        case 4:
            // "A:" and "B:" give "A(B)"; the Chinese text may end in an ASCII or a full-width
            // colon.
            return Without(Without(c, ":"), "：") + "(" + Without(text, ":") + ")";
        case 3: {
            // Two-level column titles pair their group parts and their sub-parts.
            std::size_t cDot = c.find('.');
            // "G.S" with "A.B" gives "GA.SB". A translation without a point becomes the sub-part
            // under the Chinese group, so "G" with "T" gives "G.T".
            std::string group = c.substr(0, cDot);
            std::string sub = cDot == std::string::npos ? "" : c.substr(cDot + 1);
            std::size_t tDot = text.find('.');
            if (tDot == std::string::npos) return group + "." + text;
            return group + text.substr(0, tDot) + "." + sub + text.substr(tDot + 1);
        }
        default:
            return c + text;
    }
}

// The item number of a sub-key, 0-based, or -1 when it is no number from 1 to count.
int ItemIndex(const std::string& subKey, int count) {
    int n = 0;
    if (!base::TryStrToInt(subKey, n) || n < 1 || n > count) return -1;
    return n - 1;
}

}  // namespace

// A second registration for a class replaces the first. ApplyLine tests its own class names before
// this table, so an entry for one of those is not reached.
void RegisterLangApply(const std::string& className, TLangApply apply) {
    Registered()[className] = std::move(apply);
}

TLggExchanger::TLggExchanger(vcl::TComponent* owner) : vcl::TComponent(owner) {
    for (int i = 0; i < ALangOptionCount; ++i)
        if (i != aoDBTree) options_.Include(static_cast<TALangOption>(i));
    // An owner that is no form gives null here, and Apply then does nothing until SetForm names
    // one.
    SetForm(dynamic_cast<vcl::TCustomForm*>(owner));
}

TLggExchanger::~TLggExchanger() {
    // Detaches from the form, which would otherwise keep a pointer to a destroyed observer.
    SetForm(nullptr);
}

// Leaves the old form before joining the new one, so at most one form is observed. applied_ stays
// as it is: once a form has been translated, showing another one set here doesn't translate it,
// and Apply has to be called directly.
void TLggExchanger::SetForm(vcl::TCustomForm* form) {
    if (form_) {
        form_->RemoveObserver(this);
        form_->RemoveFreeNotification(this);
    }
    form_ = form;
    if (form_) {
        form_->AddObserver(this);
        form_->FreeNotification(this);
    }
}

void TLggExchanger::Notification(vcl::TComponent* component, vcl::TOperation operation) {
    vcl::TComponent::Notification(component, operation);
    // Without this, a later SetForm or the destructor would call into a form that is already gone.
    if (operation == vcl::opRemove && component == form_) form_ = nullptr;
}

void TLggExchanger::FormShowing(vcl::TCustomForm&) {
    if (!applied_) Apply();
}

void TLggExchanger::FormDestroying(vcl::TCustomForm&) {}

std::string TLggExchanger::SectionOf(const vcl::TCustomForm& form) {
    // Forms of class TFormPZ share one section whatever their own names are.
    return form.ClassName() == "TFormPZ" ? "FormPZ" : form.Name();
}

std::string TLggExchanger::FileName() const {
    if (!base::Trim(textFileName_).empty()) return LangFilePath(textFileName_);
    std::string name = form_ ? form_->Name() : "";
    // The fifth character of the form's name picks the file: "FormPZ" reads "Alang_P.txt". A
    // shorter name reads "Alang_.txt".
    return LangFilePath("Alang_" + (name.size() >= 5 ? name.substr(4, 1) : "") + ".txt");
}

void TLggExchanger::Apply() {
    // Set before the checks, so a form first shown under Chinese also counts as done and a later
    // change of language doesn't reach it by showing it again.
    applied_ = true;
    int language = LanguageIndex();
    if (language == 0 || !form_) return;
    base::TIniFile file(FileName());
    base::TStringList lines;
    file.ReadSectionValues(SectionOf(*form_), lines);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        std::size_t equals = line.find('=');
        // The first "=" splits the line, so a value may contain more of them; a line without a key
        // is skipped.
        if (equals == std::string::npos || equals == 0) continue;
        ApplyLine(line.substr(0, equals), line.substr(equals + 1), language);
    }
}

void TLggExchanger::ApplyLine(const std::string& key, const std::string& value, int language) {
    std::vector<std::string> fields = LangFields(value);
    // Counts from 1 as the file layout does; a field the value doesn't have reads as empty, which
    // lets short values work.
    auto field = [&](int n) {
        return n <= static_cast<int>(fields.size()) ? fields[n - 1] : std::string();
    };
    const bool both = language > 0 && allowDblLgg_;
    // Gives the caption in the chosen language, or the Chinese one when the translation is blank.
    // Kind 0 is never paired, kind 1 follows BothForMenus and the higher kinds follow
    // BothForCaptions.
    auto text = [&](int kind) {
        std::string t = field(1 + language);
        if (base::Trim(t).empty()) t = field(1);
        bool combined = kind == 1 ? GLanguage.BothForMenus : kind >= 2 && GLanguage.BothForCaptions;
        return both && combined ? Combine(kind, field(1), t) : t;
    };
    auto hint = [&]() {
        // From "c|e|t|hc|he|ht" English takes the caption "e" and the hint "he", the third
        // language "t" and "ht".
        std::string h = field(4 + language);
        if (base::Trim(h).empty()) h = field(4);
        return both && GLanguage.BothForHints ? field(4) + h : h;
    };
    auto setHint = [&](vcl::TControl& control) {
        std::string h = hint();
        // An empty hint leaves the one the control already has.
        if (!h.empty()) control.SetHint(h);
    };
    auto exchangeFont = [](vcl::TFont& font) { font.SetName(ExchangedFontName); };

    if (base::SameText(key, "Caption")) {
        std::string caption = text(0);
        const std::string current = form_->Caption();
        std::size_t open = current.find('(');
        // These forms keep the three bytes from the first "(" of their present caption: "Entry(1)"
        // adds "(1)" to the translated text.
        if (base::StartsText("FORMPZ", form_->Name()) && open != std::string::npos)
            caption += current.substr(open, 3);
        form_->SetCaption(caption);
        return;
    }
    // "Grid1_Qty" means the part "Qty" of the component "Grid1". If there is no "Grid1", the whole
    // key is tried as a name, which serves components with an underscore in their own name. A
    // component matching the shorter name wins.
    std::size_t underscore = key.find('_');
    std::string name = key.substr(0, underscore);
    std::string subKey = underscore == std::string::npos ? "" : key.substr(underscore + 1);
    vcl::TComponent* component = form_->FindComponent(name);
    if (!component && !subKey.empty()) {
        component = form_->FindComponent(key);
        subKey.clear();
    }
    if (!component) return;
    // The branches compare the exact class name, and their static casts rely on it. A derived
    // class that reports another name matches none of them and falls through to the registered
    // functions or the plain hint.
    const std::string cls = component->ClassName();

    if (cls == "TMenuItem") {
        static_cast<vcl::TMenuItem*>(component)->SetCaption(text(1));
    } else if (cls == "TLabel" || cls == "TButton" || cls == "TBitBtn" || cls == "TSpeedButton" ||
               cls == "TCheckBox" || cls == "TPanel" || cls == "TGradPan" ||
               cls == "TRadioButton") {
        auto* control = static_cast<vcl::TControl*>(component);
        control->SetCaption(text(cls == "TRadioButton" ? 1 : 0));
        setHint(*control);
        exchangeFont(control->Font());
    } else if (cls == "TSpeedItem") {
        auto* item = static_cast<vcl::TSpeedItem*>(component);
        item->SetCaption(text(0));
        std::string h = hint();
        if (!h.empty()) item->SetHint(h);
    } else if (cls == "TGroupBox") {
        auto* box = static_cast<vcl::TGroupBox*>(component);
        box->SetCaption(text(2));
        exchangeFont(box->Font());
    } else if (cls == "TRadioGroup") {
        auto* group = static_cast<vcl::TRadioGroup*>(component);
        if (subKey.empty()) {
            group->SetCaption(text(0));
        } else if (int i = ItemIndex(subKey, group->Items().Count()); i >= 0) {
            group->Items().SetStrings(i, text(0));
        }
        setHint(*group);
        exchangeFont(group->Font());
    } else if (cls == "TTabSet" || cls == "TPageControl" || cls == "TComboBox") {
        auto* control = static_cast<vcl::TControl*>(component);
        // Without a sub-key these controls have no caption to set and get just the hint and the
        // font.
        if (!subKey.empty()) {
            if (auto* tabs = dynamic_cast<vcl::TTabSet*>(component)) {
                if (int i = ItemIndex(subKey, tabs->Tabs().Count()); i >= 0)
                    tabs->Tabs().SetStrings(i, text(0));
            } else if (auto* pages = dynamic_cast<vcl::TPageControl*>(component)) {
                if (int i = ItemIndex(subKey, pages->PageCount()); i >= 0)
                    pages->Pages(i)->SetCaption(text(0));
            } else if (auto* combo = dynamic_cast<vcl::TComboBox*>(component)) {
                if (int i = ItemIndex(subKey, combo->Items().Count()); i >= 0)
                    combo->Items().SetStrings(i, text(0));
            }
        }
        setHint(*control);
        exchangeFont(control->Font());
    } else if (cls == "TListView") {
        auto* view = static_cast<vcl::TListView*>(component);
        if (int i = ItemIndex(subKey, view->Columns().Count()); i >= 0)
            view->Columns()[i]->SetCaption(text(0));
        exchangeFont(view->Font());
    } else if (cls == "TStatusBar") {
        auto* bar = static_cast<vcl::TStatusBar*>(component);
        if (subKey.empty()) {
            bar->SetSimpleText(text(0));
        } else if (int i = ItemIndex(subKey, bar->Panels().Count()); i >= 0) {
            bar->Panels()[i]->SetText(text(0));
            exchangeFont(bar->Font());
        }
    } else if (cls == "TTHStringGrid" || cls == "TTHDBGrid") {
        auto* grid = static_cast<TTHCustomGrid*>(component);
        // A key that names the grid alone changes its font; titles need a column name.
        if (subKey.empty()) {
            exchangeFont(grid->Font());
            return;
        }
        int index = grid->ColumnIndexByName(subKey);
        if (index < 0) return;
        TGridCol* col = grid->GridCols().Items(index);
        col->SetCaption(text(3));
        exchangeFont(col->TitleFont());
        // A database grid also has columns of its own with titles. They take the caption back from
        // the definition so both agree, and the loop runs on after a match because several columns
        // may show the same field.
        if (auto* dbGrid = dynamic_cast<TTHDBGrid*>(component)) {
            TTHDBGridColumns& columns = dbGrid->Columns();
            for (int i = 0; i < columns.Count(); ++i) {
                TColumn* column = columns.Items(i);
                if (!base::SameText(column->FieldName(), subKey)) continue;
                column->Title().SetCaption(col->Caption());
                exchangeFont(column->Title().Font());
            }
        }
        grid->Invalidate();
    } else if (cls == "TTHFilter") {
        auto* filter = static_cast<TTHFilter*>(component);
        // A "*" before the name picks an entry of GridItems instead of GridCols: "Filter1_*Qty"
        // looks up "Qty" there.
        bool item = !subKey.empty() && subKey[0] == '*';
        int index =
            item ? filter->IndexOfItemColName(subKey.substr(1)) : filter->IndexOfColName(subKey);
        if (index < 0) return;
        TGridCol* col = (item ? filter->GridItems() : filter->GridCols()).Items(index);
        col->SetCaption(text(3));
        exchangeFont(col->TitleFont());
    } else if (cls == "TTHBevel") {
        auto* bevel = static_cast<TTHBevel*>(component);
        bevel->SetCaption(text(0));
        setHint(*bevel);
        exchangeFont(bevel->Font());
    } else if (cls == "TFinder") {
        static_cast<TFinder*>(component)->SetCaption(text(0));
    } else if (cls == "TDBTree") {
        static_cast<TDBTree*>(component)->SetRootName(text(0));
    } else if (auto it = Registered().find(cls); it != Registered().end()) {
        // text and hint refer to locals of this call, so a registered function has to use them
        // before it returns and must not keep them.
        it->second(*component, TLangEntry{subKey, text, hint});
    } else if (auto* control = dynamic_cast<vcl::TControl*>(component)) {
        // Other controls get their hint alone; a component that is no control is left unchanged.
        setHint(*control);
    }
}

}  // namespace common
