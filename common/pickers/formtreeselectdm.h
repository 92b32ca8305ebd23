#pragma once

#include <string>

#include "common/controls/dbtree.h"
#include "common/pickers/pickerscope.h"
#include "platform/data/dataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

struct TTreeKind;

// The code-tree picker: one code of a hierarchical general-ledger table (departments slBM,
// companies slGS, regions slDQ, business units slDW; in the payroll client also employee
// types slZYLB and budget accounts slYSKM) as a tree under a root named by the caption, with
// a search box by code, name or mnemonic.
class TFormTreeSelectDM : public vcl::TForm {
public:
    // The chosen code after OK, else empty; empty without a dialog for an unknown kind. The
    // extra condition is statement text of the calling code on the table's columns.
    static std::string SelectFromCodeTree(const TPickerScope& scope, const std::string& kind,
                                          const std::string& condition,
                                          const std::string& initialText);

    TFormTreeSelectDM(vcl::TComponent* owner, const TPickerScope& scope, const TTreeKind& kind,
                      std::string condition);
    ~TFormTreeSelectDM() override;

    bool Loaded() const { return loaded_; }
    const std::string& Chosen() const { return chosen_; }

    TDBTree* DBTreeXZ = nullptr;
    vcl::TRadioGroup* RadioGroupInput = nullptr;
    vcl::TLabel* LabelInput = nullptr;
    vcl::TEdit* EditInput = nullptr;
    vcl::TBitBtn* BitBtnOK = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    void OkClick();

private:
    bool Load();
    void Search();
    void ShowSelected();

    TPickerScope scope_;
    const TTreeKind& kind_;
    std::string condition_;
    data::TDataSource source_;
    bool loaded_ = false;
    bool quiet_ = false;
    std::string chosen_;
};

}  // namespace common
