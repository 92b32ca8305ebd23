#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/accountsets/fasetcreation.h"
#include "setkeeper/loginvalues.h"

namespace setkeeper {

// "新建固定资产账套": adds the fixed-asset module to the chosen account set. Page 1 collects the
// start date, the unit kind, the fund-asset option and the asset-category code scheme; 完成 on
// page 2 creates the module with CreateFixedAssetSet under setkeeper's login and always closes
// with mrOk. 取消 leaves the set untouched.
class TFormFA_JZt : public vcl::TForm {
public:
    TFormFA_JZt(vcl::TComponent* owner, const TCurrentSet& set);

    vcl::TLabel* LabelSteps[2];
    vcl::TNotebook* Notebook;
    // 1. 编码分级
    vcl::TDateTimePicker* DateTimePickerStart;
    vcl::TComboBox* ComboBoxUnitKind;
    vcl::TCheckBox* CheckBoxFundAssets;
    vcl::TSpinEdit* SpinEditLevels[8];
    vcl::TLabel* LabelScheme;
    // 2. 建账
    vcl::TLabel* LabelSummary;
    vcl::TLabel* LabelProgress;

    vcl::TBitBtn* BitBtnBack;
    vcl::TBitBtn* BitBtnNext;
    vcl::TBitBtn* BitBtnFinish;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;

    int Step() const { return step_; }
    // What the wizard hands to the creation.
    NewFixedAssetSet Answers() const;

private:
    void ShowStep(int step);
    void FinishClick(vcl::TObject* sender);

    std::string database_;
    int step_ = 0;
    std::string scheme_ = "2-1-1-2";
};

}  // namespace setkeeper
