#pragma once

#include "paydesk/codetrees/ticktree.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/treeview.h"

namespace paydesk {

// "核算部门选择": the accounting departments the cost allocation takes in, ticked in the
// department tree. It stays, with its tree and its choice, until the allocation window closes.
class TFormSelectHSBM : public vcl::TForm {
public:
    explicit TFormSelectHSBM(vcl::TComponent* owner);

    bool Loaded = false;
    // Empty until confirmed; then the ticked codes, each quoted, joined by commas, or
    // "-100,-200" (no department) when nothing was ticked.
    std::string DepartmentChoice;
    vcl::TTreeView* fcTreeViewDept;
    vcl::TBitBtn* BitBtnOk;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;

    void FormShow();
    // Ticks or clears a node: clearing clears its parent, ticking ticks its direct children.
    void ToggleTick(vcl::TTreeNode* node);
    static bool Ticked(const vcl::TTreeNode* node) { return paydesk::Ticked(node); }
    std::string ChosenDepartments() const;
    void BitBtnOkClick();
    // The departments of the choice for the allocation: unset before the first OK.
    std::optional<std::vector<std::string>> Departments() const;

private:
    std::vector<std::string> codes_;
};

// The dialog of the running allocation window (nullptr when there is none yet).
TFormSelectHSBM* AccountingDepartmentChoice();
// Shows the dialog modally, created the first time.
void OpenAccountingDepartmentChoice();
// Frees the dialog with its choice (when the allocation window closes).
void DropAccountingDepartmentChoice();

}  // namespace paydesk
