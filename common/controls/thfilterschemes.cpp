// The column schemes of the filter builder: named choices of the columns a grid shows, their
// order and widths, kept per form in an INI file beside the program.
//
//   [<form>_]          GSMC=A;B;              the form's scheme names, each followed by ";"
//   [<form>_<scheme>]  ItemCount=3            shown captions first, then the hidden ones
//                      Item0=<caption>,1,90   caption, "1" shown or "0" hidden, width

#include <algorithm>

#include "common/controls/formpfilter.h"
#include "common/controls/programfolder.h"
#include "common/controls/thcustomgrid.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "platform/base/conversions.h"
#include "platform/base/gbk.h"
#include "platform/base/inifile.h"
#include "platform/base/stringlist.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// The longest value or section name, in GBK length, that this code writes to or looks up in the
// scheme file.
constexpr std::size_t MaxText = 255;

// Saving, loading and deleting all pass their section names through this cut, so a long owner and
// scheme name still leads all three to the same section.
std::string Cut(const std::string& text) {
    return base::GbkCut(text, MaxText);
}

// Takes the names out of a list in which each is followed by ";". For "A;B;" it yields A and B,
// and the blank piece after the last ";" is dropped. A last name without its ";" still counts.
std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t semicolon = list.find(';', start);
        std::string piece =
            list.substr(start, semicolon == std::string::npos ? semicolon : semicolon - start);
        // Trimming only serves the test for blank; the name itself is kept with its spaces.
        if (!base::Trim(piece).empty()) names.push_back(piece);
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return names;
}

// Compares whole names, case included, so "A" is not found in "AB;".
bool Holds(const std::string& list, const std::string& name) {
    std::vector<std::string> names = SplitNames(list);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The list without the name and its ";".
std::string WithoutName(const std::string& list, const std::string& name) {
    // Rebuilds the list from its pieces: "A;B;C;" without B gives "A;C;". Every occurrence of the
    // name goes, and blank pieces vanish too.
    std::string out;
    for (const std::string& n : SplitNames(list))
        if (n != name) out += n + ";";
    return out;
}

// The largest n of the keys "Item<n>" of a section; -1 when there is none.
int LastItemIndex(const base::TIniFile& file, const std::string& section) {
    base::TStringList keys;
    file.ReadSection(section, keys);
    int last = -1;
    for (int i = 0; i < keys.Count(); ++i) {
        int n = 0;
        // The rest of a key after its four-letter prefix must read as a number, so other keys are
        // passed over. The numbers may have gaps: Item0 and Item2 give 2.
        if (base::StartsText("Item", keys[i]) && !base::SameText(keys[i], "ItemCount") &&
            base::TryStrToInt(keys[i].substr(4), n))
            last = std::max(last, n);
    }
    return last;
}

}  // namespace

// The string grid goes first if both are set; with neither there is no owner, and OwnerSection
// then gives an empty name.
vcl::TComponent* TTHFilter::GridOwner() const {
    if (StringGrid) return StringGrid->Owner();
    return DBGrid ? DBGrid->Owner() : nullptr;
}

// The prefix of all the section names: an owner named Form1 has its scheme list under "Form1_" and
// a scheme Wide under "Form1_Wide".
std::string TTHFilter::OwnerSection() const {
    vcl::TComponent* owner = GridOwner();
    return std::string(base::Trim(owner ? owner->Name() : ""));
}

// The form name in the file name is that of the filter's own owner, while the sections go by the
// grid's owner.
std::string TTHFilter::SchemeFileName() const {
    std::string name = ProgramName();
    if (useFormName_) name += "_" + (Owner() ? Owner()->Name() : std::string());
    return ProgramFolder() + name + ".ini";
}

std::vector<std::string> TTHFilter::SchemeNames() const {
    base::TIniFile file(SchemeFileName());
    return SplitNames(file.ReadString(Cut(OwnerSection() + "_"), "GSMC", ""));
}

// The four public variants only check that their kind of grid is attached; the work is the same
// for both kinds.
bool TTHFilter::SaveDBGridScheme(const std::string& name) {
    if (!DBGrid) return false;
    return SaveScheme(name);
}

bool TTHFilter::LoadDBGridScheme(const std::string& name) {
    if (!DBGrid) return false;
    return LoadScheme(name);
}

bool TTHFilter::SaveStringGridScheme(const std::string& name) {
    if (!StringGrid) return false;
    return SaveScheme(name);
}

bool TTHFilter::LoadStringGridScheme(const std::string& name) {
    if (!StringGrid) return false;
    return LoadScheme(name);
}

// Needs the open dialog, since its two list boxes hold the choice to be saved. A name already in
// the list is overwritten without a question.
bool TTHFilter::SaveScheme(const std::string& schemeName) {
    std::string name(base::Trim(schemeName));
    if (name.empty() || !dialog_) return false;
    // Widths the user has dragged live only in the grid, so they are first copied into the working
    // list, from which the items are written. Columns are matched by caption, and those missing
    // from the working list are passed over.
    if (TTHCustomGrid* grid = Grid()) {
        const TGridCols& cols = grid->GridCols();
        for (int i = 0; i < cols.Count() && i < grid->ColCount(); ++i) {
            int item = IndexOfCaption(cols.Items(i)->Caption(), false);
            if (item >= 0) gridItems_->Items(item)->SetWidth(grid->ColWidths(i));
        }
    }
    base::TIniFile file(SchemeFileName());
    const std::string listSection = Cut(OwnerSection() + "_");
    std::string list = file.ReadString(listSection, "GSMC", "");
    if (base::Trim(list).empty()) list.clear();
    if (!Holds(list, name)) {
        // A list cut short would lose the name it ends with: a name that does not fit whole
        // is not saved at all.
        if (base::GbkLength(list + name + ";") > MaxText) return false;
        file.WriteString(listSection, "GSMC", list + name + ";");
    }

    const std::string section = Cut(OwnerSection() + "_" + name);
    // Without this a scheme that shrinks from five items to three would keep its old Item3 and
    // Item4, which LastItemIndex would still find.
    file.EraseSection(section);
    std::vector<std::string> shown = dialog_->ListBoxSelected->Items().ToVector();
    std::vector<std::string> hidden = dialog_->ListBoxNoSelected->Items().ToVector();
    file.WriteInteger(section, "ItemCount", static_cast<int>(shown.size() + hidden.size()));
    int index = 0;
    auto write = [&](const std::string& caption, const char* flag) {
        // The item number runs on across both lists: two shown columns and one hidden become Item0
        // and Item1 with "1" and Item2 with "0". A caption unknown to the working list gets width
        // 50, the same default as on loading.
        int item = IndexOfCaption(caption, false);
        int width = item >= 0 ? gridItems_->Items(item)->Width() : 50;
        file.WriteString(section, "Item" + std::to_string(index++),
                         Cut(caption + "," + flag + "," + std::to_string(width)));
    };
    for (const std::string& caption : shown) write(caption, "1");
    for (const std::string& caption : hidden) write(caption, "0");
    return true;
}

bool TTHFilter::LoadScheme(const std::string& schemeName) {
    std::string name(base::Trim(schemeName));
    if (name.empty() || !dialog_) return false;
    base::TIniFile file(SchemeFileName());
    // The name list decides whether a scheme exists; a section whose name is not in it is not
    // loaded.
    if (!Holds(file.ReadString(Cut(OwnerSection() + "_"), "GSMC", ""), name)) return false;
    const std::string section = Cut(OwnerSection() + "_" + name);
    std::string countText = file.ReadString(section, "ItemCount", "");
    if (base::Trim(countText).empty()) return false;
    int count = base::StrToInt(countText);
    // A count larger than the items written reads no further than the last of them.
    count = std::min(count, LastItemIndex(file, section) + 1);

    vcl::TStrings& shown = dialog_->ListBoxSelected->Items();
    vcl::TStrings& hidden = dialog_->ListBoxNoSelected->Items();
    // The lists are emptied only after all the checks, so a refused load leaves the dialog as it
    // was.
    shown.Clear();
    hidden.Clear();
    for (int i = 0; i < count; ++i) {
        std::string value = file.ReadString(section, "Item" + std::to_string(i), "");
        // A missing number within the range reads as empty and is skipped, so gaps do no harm.
        if (base::Trim(value).empty()) continue;
        std::size_t comma = value.find(',');
        // "Name,1,90" splits into caption Name, flag 1 and width 90. A value without a comma is
        // all caption: its empty flag makes it hidden and its empty width becomes 50.
        std::string caption = value.substr(0, comma);
        std::string rest = comma == std::string::npos ? "" : value.substr(comma + 1);
        std::size_t next = rest.find(',');
        std::string flag = rest.substr(0, next);
        std::string width = next == std::string::npos ? "" : rest.substr(next + 1);
        (base::Trim(flag) == "1" ? shown : hidden).Add(caption);
        int item = IndexOfCaption(caption, false);
        if (item >= 0) gridItems_->Items(item)->SetWidth(base::StrToIntDef(width, 50));
    }
    // The grid may have other columns now than when the scheme was saved, so the loaded lists are
    // matched to the working list. A scheme without any items thus ends with all columns hidden.
    SyncColumnLists();
    return true;
}

// Makes the dialog's lists agree with the working list. With columns A, B and C and a shown list
// of A and X, X is removed and B and C join the hidden list; A keeps its place.
void TTHFilter::SyncColumnLists() {
    if (!dialog_) return;
    vcl::TStrings& shown = dialog_->ListBoxSelected->Items();
    vcl::TStrings& hidden = dialog_->ListBoxNoSelected->Items();
    for (vcl::TStrings* list : {&shown, &hidden})
        for (int i = list->Count() - 1; i >= 0; --i)
            if (IndexOfCaption((*list)[i], false) < 0) list->Delete(i);
    auto listed = [](vcl::TStrings& list, const std::string& caption) {
        for (int i = 0; i < list.Count(); ++i)
            if (list[i] == caption) return true;
        return false;
    };
    for (int i = 0; i < gridItems_->Count(); ++i) {
        const std::string& caption = gridItems_->Items(i)->Caption();
        if (!listed(shown, caption) && !listed(hidden, caption)) hidden.Add(caption);
    }
    dialog_->EnableMoveButtons();
}

// Works without the dialog too. The result is false only for a blank name; a name that was never
// saved also gives true.
bool TTHFilter::DeleteScheme(const std::string& schemeName) {
    std::string name(base::Trim(schemeName));
    if (name.empty()) return false;
    base::TIniFile file(SchemeFileName());
    file.EraseSection(Cut(OwnerSection() + "_" + name));
    const std::string listSection = Cut(OwnerSection() + "_");
    std::string list = file.ReadString(listSection, "GSMC", "");
    // The list is rewritten only when it holds the name, so deleting an unknown scheme leaves it
    // untouched.
    if (Holds(list, name)) {
        file.WriteString(listSection, "GSMC", WithoutName(list, name));
        if (dialog_) {
            vcl::TStrings& items = dialog_->ComboBoxGSM->Items();
            for (int i = items.Count() - 1; i >= 0; --i)
                if (items[i] == dialog_->ComboBoxGSM->Text()) items.Delete(i);
        }
    }
    return true;
}

}  // namespace common
