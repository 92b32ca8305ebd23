#pragma once

#include <string>

#include "common/pickers/pickerscope.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"

namespace common {

struct TPersonKind;

// The person-or-unit picker: employees under their departments (slRY) or business units
// under their regions (slDW), searched by code, name or mnemonic. Groups are found by their
// names, so a node's text is the group's name followed by one NUL character, an item's its
// code, a blank and its name.
class TFormTreeSelectRYDW : public vcl::TForm {
public:
    // The chosen employee or unit code after OK, else empty; empty without a dialog for an
    // unknown kind or when the company has no department (region). The conditions are
    // statement text of the calling code on the group and the item table.
    // A department's or region's node, not a person's or unit's.
    static bool IsGroup(const vcl::TTreeNode* node);
    static std::string SelectPersonOrUnit(const TPickerScope& scope, const std::string& kind,
                                          const std::string& groupCondition,
                                          const std::string& itemCondition,
                                          const std::string& initialText);

    TFormTreeSelectRYDW(vcl::TComponent* owner, const TPickerScope& scope, const TPersonKind& kind,
                        std::string groupCondition, std::string itemCondition);
    ~TFormTreeSelectRYDW() override;

    bool Loaded() const { return loaded_; }
    const std::string& Chosen() const { return chosen_; }

    vcl::TTreeView* TreeViewXZ = nullptr;
    vcl::TRadioGroup* RadioGroupInput = nullptr;
    vcl::TLabel* LabelInput = nullptr;
    vcl::TEdit* EditInput = nullptr;
    vcl::TBitBtn* BitBtnOK = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    void OkClick();

private:
    bool Load();
    // The name of a group of the company by its code; false when there is none.
    bool GroupName(const std::string& code, std::string& name);
    vcl::TTreeNode* GroupNode(const std::string& name) const;
    void Search();
    void ShowSelected();

    TPickerScope scope_;
    const TPersonKind& kind_;
    std::string groupCondition_, itemCondition_;
    bool loaded_ = false;
    bool quiet_ = false;
    std::string chosen_;
};

}  // namespace common
