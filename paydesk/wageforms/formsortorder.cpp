/*
 * Lets the user choose grid columns and their order for sorting, then hands the choice to the sort
 * component. Titles move between the list of available columns and the list of chosen ones, and
 * entries_ follows the chosen list with the options of each title. Clicking a chosen title loads
 * its entry into the option controls, and changing an option writes back to that entry.
 * ChooseSortOrder feeds the dialog with column titles and, once it is confirmed, turns each title
 * back into a field name, so the title is the key throughout.
 */
#include "paydesk/wageforms/formsortorder.h"

#include <algorithm>

#include "common/controls/thdbgrid.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormOrder::TFormOrder(vcl::TComponent* owner, const std::vector<std::string>& titles)
    : vcl::TForm(owner) {
    SetName("FormOrder");
    SetCaption("排序");
    SetBorderStyle(vcl::bsDialog);
    SetBounds(0, 0, 480, 340);
    SetPosition(vcl::poScreenCenter);
    vcl::Place<vcl::TLabel>(this, this, "LabelAvailable", 8, 8, 100, 18, "可用字段：");
    ListBoxAvailable = vcl::Place<vcl::TListBox>(this, this, "ListBoxAvailable", 8, 28, 160, 250);
    ListBoxAvailable->SetMultiSelect(true);
    // Items keep the grid's column order at first; a title that is removed from the chosen list
    // later comes back at the end.
    for (const std::string& title : titles) ListBoxAvailable->Items().Add(title);
    ListBoxAvailable->OnClick = [this](vcl::TObject*) { SelectionChanged(); };
    ButtonAdd = vcl::Place<vcl::TButton>(this, this, "ButtonAdd", 176, 100, 40, 26, ">");
    ButtonRemove = vcl::Place<vcl::TButton>(this, this, "ButtonRemove", 176, 140, 40, 26, "<");
    ButtonAdd->OnClick = [this](vcl::TObject*) { AddClick(); };
    ButtonRemove->OnClick = [this](vcl::TObject*) { RemoveClick(); };
    vcl::Place<vcl::TLabel>(this, this, "LabelChosen", 224, 8, 100, 18, "排序字段：");
    ListBoxChosen = vcl::Place<vcl::TListBox>(this, this, "ListBoxChosen", 224, 28, 120, 250);
    ListBoxChosen->SetMultiSelect(true);
    ListBoxChosen->OnClick = [this](vcl::TObject*) { ChosenClick(); };
    GroupBoxOptions =
        vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxOptions", 352, 28, 116, 110, "选项");
    RadioAsc = vcl::Place<vcl::TRadioButton>(this, GroupBoxOptions, "RadioAsc", 8, 20, 90, 20, "升序");
    RadioDesc =
        vcl::Place<vcl::TRadioButton>(this, GroupBoxOptions, "RadioDesc", 8, 44, 90, 20, "降序");
    CheckBoxCase = vcl::Place<vcl::TCheckBox>(this, GroupBoxOptions, "CheckBoxCase", 8, 70, 100,
                                              20, "区分大小写");
    RadioAsc->OnClick = [this](vcl::TObject*) { OptionsChanged(); };
    RadioDesc->OnClick = [this](vcl::TObject*) { OptionsChanged(); };
    CheckBoxCase->OnClick = [this](vcl::TObject*) { OptionsChanged(); };
    // The options stay disabled until a chosen title is clicked, because they have no entry to
    // describe before that.
    GroupBoxOptions->SetEnabled(false);
    ButtonOK = vcl::Place<vcl::TButton>(this, this, "ButtonOK", 300, 290, 80, 26, "确定(&O)");
    ButtonOK->SetModalResult(vcl::mrOk);
    ButtonCancel = vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 388, 290, 80, 26, "取消(&C)");
    ButtonCancel->SetModalResult(vcl::mrCancel);
    // Puts the buttons in their starting state: with no entries and no selection, all but Cancel
    // are disabled.
    SelectionChanged();
}

// Recomputes all three buttons from the two lists and entries_. Code that changes either list or
// entries_ has to call it afterwards, since nothing else refreshes them.
void TFormOrder::SelectionChanged() {
    int selected = 0;
    for (int i = 0; i < ListBoxAvailable->Items().Count(); ++i)
        if (ListBoxAvailable->Selected(i)) ++selected;
    // The limit counts the entries already chosen plus the whole selection: with 8 chosen,
    // selecting 2 more gives 10 and is allowed, selecting 3 gives 11 and disables the button.
    ButtonAdd->SetEnabled(selected > 0 &&
                          static_cast<int>(entries_.size()) + selected <= MaxFields);
    ButtonRemove->SetEnabled(ListBoxChosen->Items().Count() > 0);
    // OK needs at least one entry, so a confirmed dialog never returns an empty list.
    ButtonOK->SetEnabled(!entries_.empty());
}

void TFormOrder::AddClick() {
    if (!ButtonAdd->Enabled()) return;
    // The selection is collected before anything is deleted, because deleting items changes the
    // indexes that the selection is read by.
    std::vector<int> moving;
    for (int i = 0; i < ListBoxAvailable->Items().Count(); ++i)
        if (ListBoxAvailable->Selected(i)) moving.push_back(i);
    std::vector<std::string> titles;
    // Deletes from the highest index down, so the indexes still waiting in moving stay valid.
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) {
        titles.push_back(ListBoxAvailable->Items()[*it]);
        ListBoxAvailable->Items().Delete(*it);
    }
    for (const std::string& title : titles) {
        ListBoxChosen->Items().Add(title);
        // Only the title is given, so a new entry starts with the defaults of TOrders: ascending
        // and without regard to case.
        entries_.push_back({title});
    }
    SelectionChanged();
}

void TFormOrder::RemoveClick() {
    // Runs backwards so that deleting row i leaves the rows still to be visited at their old
    // indexes.
    for (int i = ListBoxChosen->Items().Count() - 1; i >= 0; --i) {
        if (!ListBoxChosen->Selected(i)) continue;
        const std::string title = ListBoxChosen->Items()[i];
        ListBoxChosen->Items().Delete(i);
        ListBoxAvailable->Items().Add(title);
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [&](const TOrders& e) { return e.title == title; }),
                       entries_.end());
    }
    // The title shown in the options may be the one just removed, so they are disabled until
    // another chosen title is clicked.
    GroupBoxOptions->SetEnabled(false);
    SelectionChanged();
}

void TFormOrder::ChosenClick() {
    const int index = ListBoxChosen->ItemIndex();
    if (index < 0) return;
    const std::string title = ListBoxChosen->Items()[index];
    auto entry = std::find_if(entries_.begin(), entries_.end(),
                              [&](const TOrders& e) { return e.title == title; });
    if (entry == entries_.end()) return;
    // Setting the controls can fire their OnClick handlers. Without this flag OptionsChanged would
    // write half-loaded values back, for example the new radio state together with the checkbox of
    // the previously shown title.
    showing_ = true;
    GroupBoxOptions->SetEnabled(true);
    GroupBoxOptions->SetCaption(title);
    RadioAsc->SetChecked(!entry->descending);
    RadioDesc->SetChecked(entry->descending);
    // The checkbox asks for case to be respected while the entry stores the opposite, so the value
    // is inverted here and again in OptionsChanged.
    CheckBoxCase->SetChecked(!entry->caseInsensitive);
    showing_ = false;
    SelectionChanged();
}

// Writes the options into the entry of the current chosen title; does nothing while ChosenClick is
// loading them or when no title is current.
void TFormOrder::OptionsChanged() {
    if (showing_) return;
    const int index = ListBoxChosen->ItemIndex();
    if (index < 0) return;
    const std::string title = ListBoxChosen->Items()[index];
    for (TOrders& e : entries_)
        if (e.title == title) {
            e.descending = RadioDesc->Checked();
            e.caseInsensitive = !CheckBoxCase->Checked();
        }
}

std::string FieldNameOfTitle(const common::TWSort& sort, const std::string& title) {
    common::TTHDBGrid* grid = sort.THDBGrid();
    if (!grid) return {};
    for (int i = 0; i < grid->Columns().Count(); ++i)
        if (grid->Columns().Items(i)->Title().Caption() == title)
            return grid->Columns().Items(i)->FieldName();
    return {};
}

bool ChooseSortOrder(common::TWSort& sort) {
    std::vector<std::string> titles;
    // Columns without a field name are not offered, as there would be nothing to sort by. Without
    // a grid the list stays empty and OK can't be reached.
    if (common::TTHDBGrid* grid = sort.THDBGrid())
        for (int i = 0; i < grid->Columns().Count(); ++i)
            if (!grid->Columns().Items(i)->FieldName().empty())
                titles.push_back(grid->Columns().Items(i)->Title().Caption());
    std::vector<TOrders> entries;
    {
        TFormOrder dialog(nullptr, titles);
        if (dialog.ShowModal() != vcl::mrOk) return false;
        // The entries are copied out because the dialog, and its list with it, is destroyed at the
        // end of this block.
        entries = dialog.Entries();
    }
    // Fields are added in the order of the chosen list, and a title that no longer leads to a
    // field is skipped.
    for (const TOrders& e : entries) {
        const std::string field = FieldNameOfTitle(sort, e.title);
        if (!field.empty()) sort.AddSortField(field, e.descending, e.caseInsensitive);
    }
    sort.ApplySort(true);
    return true;
}

}  // namespace paydesk
