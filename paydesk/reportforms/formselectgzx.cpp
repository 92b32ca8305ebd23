/*
 * Offers wage items in two lists, available and chosen, and resolves the chosen names to item
 * records on OK. Run keeps a single dialog between calls: it creates it when needed, sets the
 * scope, lets Prepare fill both lists and shows it modally. The arrow buttons shift entries
 * between the lists, and callers fetch ChosenItems through WageItemChooser after mrOk.
 */
#include "paydesk/reportforms/formselectgzx.h"

#include <algorithm>

#include "paydesk/reports/itemchoice.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

TFormSelectGZX*& Chooser() {
    static TFormSelectGZX* chooser = nullptr;
    return chooser;
}

std::vector<std::string> Entries(vcl::TListBox& box) {
    std::vector<std::string> entries;
    for (int i = 0; i < box.Items().Count(); ++i) entries.push_back(box.Items()[i]);
    return entries;
}

// Leaves one entry selected, or none when the index is out of range; callers rely on this by
// passing -1 for an emptied list.
void SelectOnly(vcl::TListBox& box, int index) {
    box.ClearSelection();
    if (index < 0 || index >= box.Items().Count()) return;
    box.SetItemIndex(index);
    box.SetSelected(index, true);
}

vcl::TModalResult Run(const std::vector<reports::TGZFields>& items, bool wholeCompany) {
    if (!Chooser()) Chooser() = new TFormSelectGZX(vcl::Application->MainForm());
    // Set before Prepare, which reads it to decide which items to offer.
    Chooser()->WholeCompany = wholeCompany;
    Chooser()->Prepare(items);
    return Chooser()->ShowModal();
}

}  // namespace

// Moves the selected entries to the end of the other list in their order, then selects a neighbour
// so that the button can be pressed again.
void MoveSelectedEntries(vcl::TListBox& from, vcl::TListBox& to) {
    to.ClearSelection();
    int last = -1, moved = 0;
    // The index stays put after a deletion because the next entry slides into its place. With A B
    // C D and B, C selected, B leaves from 1, then C also from 1, so last is 1 and D is selected
    // afterwards.
    for (int i = 0; i < from.Items().Count();) {
        if (!from.Selected(i)) {
            ++i;
            continue;
        }
        to.Items().Add(from.Items()[i]);
        from.Items().Delete(i);
        last = i;
        ++moved;
    }
    // Nothing was selected, so the first entry is marked for the next press, in the other list if
    // this one is empty.
    if (moved == 0) {
        if (from.Items().Count() > 0)
            SelectOnly(from, 0);
        else
            SelectOnly(to, 0);
        return;
    }
    // If the tail was moved, last lies past the end: moving B out of A B gives min(1, 0), so A is
    // selected. An emptied list gives -1, which selects nothing.
    SelectOnly(from, std::min(last, from.Items().Count() - 1));
}

void MoveAllEntries(vcl::TListBox& from, vcl::TListBox& to) {
    for (const std::string& entry : Entries(from)) to.Items().Add(entry);
    from.Items().Clear();
    from.ClearSelection();
    SelectOnly(to, 0);
}

TFormSelectGZX::TFormSelectGZX(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSelectGZX");
    SetCaption("选择工资项");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 420, 340);
    vcl::PlaceFixedLabel(this, this, "Label1", 12, 8, 80, 18, "工资项目");
    ListBoxGzx = vcl::Place<vcl::TListBox>(this, this, "ListBoxGzx", 12, 28, 160, 250);
    vcl::PlaceFixedLabel(this, this, "Label2", 244, 8, 80, 18, "已选项目");
    ListBoxSelected = vcl::Place<vcl::TListBox>(this, this, "ListBoxSelected", 244, 28, 160, 250);
    for (vcl::TListBox* box : {ListBoxGzx, ListBoxSelected}) box->SetMultiSelect(true);
    // Wraps a list action for a button: an exception becomes a message, and the buttons are
    // updated whether or not the action succeeded. The action is captured by value because the
    // handler outlives this constructor.
    const auto move = [this](std::function<void()> action) {
        return [this, action] {
            try {
                action();
            } catch (const base::Exception& e) {
                ShowMessageBox(e.Message(), pmInformation);
            }
            UpdateButtons();
        };
    };
    SpeedButtonTA = vcl::NewButton(this, this, "SpeedButtonTA", ">>", 184, 60, 48, 26,
                                   move([this] { MoveAllEntries(*ListBoxGzx, *ListBoxSelected); }));
    SpeedButtonAdd = vcl::NewButton(this, this, "SpeedButtonAdd", ">", 184, 100, 48, 26,
                                    move([this] { MoveSelectedEntries(*ListBoxGzx, *ListBoxSelected); }));
    SpeedButtonDec = vcl::NewButton(this, this, "SpeedButtonDec", "<", 184, 140, 48, 26,
                                    move([this] { MoveSelectedEntries(*ListBoxSelected, *ListBoxGzx); }));
    SpeedButtonTD = vcl::NewButton(this, this, "SpeedButtonTD", "<<", 184, 180, 48, 26,
                                   move([this] { MoveAllEntries(*ListBoxSelected, *ListBoxGzx); }));
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 110, 290, 88, 28,
                                            [this] { BitBtnOkClick(); });
    BitBtnOk->SetDefault(true);
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 220, 290, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    // The main form owns the dialog and may destroy it; clearing the pointer makes the next Run
    // create a new one.
    OnDestroy = [](vcl::TObject* self) {
        if (Chooser() == self) Chooser() = nullptr;
    };
    DoCreate();
}

// Puts the caller's items in the chosen list, in their order, and offers the remaining ones on the
// left. With A, B, C available and B chosen, the left list shows A and C.
void TFormSelectGZX::Prepare(const std::vector<reports::TGZFields>& items) {
    ListBoxSelected->Items().Clear();
    std::vector<std::string> chosen;
    for (const reports::TGZFields& item : items) {
        // Trimmed because the search below compares whole names; trailing blanks would make a
        // chosen item appear on both sides.
        chosen.push_back(std::string(base::Trim(item.Name)));
        ListBoxSelected->Items().Add(chosen.back());
    }
    ListBoxGzx->Items().Clear();
    try {
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        const std::vector<std::string> offer = reports::AvailableWageItems(db, reports::SessionReportScope(), WholeCompany);
        if (offer.empty()) ShowMessageBox("原始工资项表中数据丢失", pmInformation);
        for (const std::string& name : offer)
            if (std::find(chosen.begin(), chosen.end(), name) == chosen.end()) ListBoxGzx->Items().Add(name);
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
    }
    ListBoxSelected->ClearSelection();
    if (ListBoxGzx->Items().Count() > 0)
        SelectOnly(*ListBoxGzx, 0);
    else
        SelectOnly(*ListBoxSelected, 0);
    UpdateButtons();
}

// Must follow each change to the lists, since the move functions do not touch the buttons. An
// empty list disables the two buttons that take from it.
void TFormSelectGZX::UpdateButtons() {
    const bool offer = ListBoxGzx->Items().Count() > 0, chosen = ListBoxSelected->Items().Count() > 0;
    SpeedButtonAdd->SetEnabled(offer);
    SpeedButtonTA->SetEnabled(offer);
    SpeedButtonDec->SetEnabled(chosen);
    SpeedButtonTD->SetEnabled(chosen);
}

void TFormSelectGZX::BitBtnOkClick() {
    const std::vector<std::string> names = Entries(*ListBoxSelected);
    if (names.empty()) {
        ShowMessageBox("至少需选择一项工资项", pmWarning);
        return;
    }
    try {
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        // ChosenItems follows the order of names handed over from the right-hand list. If the
        // lookup throws, the earlier choice is kept and the dialog stays open, as no modal result
        // is set.
        ChosenItems = reports::ChosenWageItems(db, reports::SessionReportScope(), names);
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        return;
    }
    SetModalResult(vcl::mrOk);
}

vcl::TModalResult SelectCategoryWageItems(const std::vector<reports::TGZFields>& items) {
    return Run(items, false);
}

vcl::TModalResult SelectCompanyWageItems(const std::vector<reports::TGZFields>& items) {
    return Run(items, true);
}

// Null until the first selection has run, and again once the dialog is destroyed, so callers must
// test it.
TFormSelectGZX* WageItemChooser() {
    return Chooser();
}

}  // namespace paydesk
