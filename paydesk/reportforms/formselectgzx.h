#pragma once

#include <string>
#include <vector>

#include "paydesk/reports/reportroutines.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "选择工资项": which numeric wage items a statistics report shows. The items on offer stand on
// the left ("工资项目"), the chosen ones on the right ("已选项目"); ">", ">>", "<", "<<" move them,
// every item standing in exactly one list. OK returns the chosen items with their columns and
// decimals in ChosenItems (in the chosen list's order). Made on first use and kept.
class TFormSelectGZX : public vcl::TForm {
public:
    explicit TFormSelectGZX(vcl::TComponent* owner);

    std::vector<reports::TGZFields> ChosenItems;
    bool WholeCompany = false;  // the company opener's offer: every category's items

    vcl::TListBox* ListBoxGzx = nullptr;
    vcl::TListBox* ListBoxSelected = nullptr;
    vcl::TButton* SpeedButtonTA = nullptr;   // ">>"
    vcl::TButton* SpeedButtonAdd = nullptr;  // ">"
    vcl::TButton* SpeedButtonDec = nullptr;  // "<"
    vcl::TButton* SpeedButtonTD = nullptr;   // "<<"
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    // The chosen list from the items, the offer filled afresh.
    void Prepare(const std::vector<reports::TGZFields>& items);
    void UpdateButtons();
    void BitBtnOkClick();
};

// The chooser over the current category's items; the caller reads the modal result and, on
// OK, ChosenItems of the dialog.
vcl::TModalResult SelectCategoryWageItems(const std::vector<reports::TGZFields>& items);
// The same over every category's items of the company (the summary category's reports).
vcl::TModalResult SelectCompanyWageItems(const std::vector<reports::TGZFields>& items);
// The kept dialog, or nullptr before its first use.
TFormSelectGZX* WageItemChooser();

// Moves the selected entries of one list, in order, to the end of the other and selects in
// the first the entry now standing where the last moved one stood (or its last); with none
// selected, the first entry of `from`, or else of `to`.
void MoveSelectedEntries(vcl::TListBox& from, vcl::TListBox& to);
// Moves every entry, in order, and selects the first entry of `to`.
void MoveAllEntries(vcl::TListBox& from, vcl::TListBox& to);

}  // namespace paydesk
