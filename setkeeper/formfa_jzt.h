#pragma once

#include <string>

#include "platform/vcl/comctrls.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/fixedassetwizardform.h"

namespace setkeeper {

// "新建固定资产账套": adds the fixed-asset module to the chosen account set. Page 1 collects the
// start date, the unit kind, the fund-asset option and the asset-category code scheme; 完成 on
// page 2 creates the module with CreateFixedAssetSet under setkeeper's login and always closes
// with mrOk. 取消 leaves the set untouched.
class TFormFA_JZt : public TFixedAssetWizardForm {
public:
    TFormFA_JZt(vcl::TComponent* owner, const TCurrentSet& set);

    // 1. 编码分级
    vcl::TDateTimePicker* DateTimePickerStart;
    vcl::TComboBox* ComboBoxUnitKind;
    vcl::TCheckBox* CheckBoxFundAssets;

    NewFixedAssetSet Answers() const override;
};

}  // namespace setkeeper
