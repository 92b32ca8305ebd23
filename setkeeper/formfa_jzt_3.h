#pragma once

#include <string>

#include "setkeeper/loginvalues.h"
#include "setkeeper/fixedassetwizardform.h"

namespace vcl {
class TDateTimePicker;
}

namespace setkeeper {

// "新建固定资产账套(三资版)": adds the foreign-investment edition of the fixed-asset module to
// the chosen account set, its cards carrying foreign-currency values beside the home-currency
// ones. Page 1 collects the asset-category code scheme and the start date (no unit kind, no
// fund-asset option: a set of this edition is an enterprise's and always depreciates); 完成 on
// page 2 creates the module with CreateFixedAssetSet and always closes with mrOk. 取消 leaves
// the set untouched.
class TFormFA_JZt_3 : public TFixedAssetWizardForm {
public:
    TFormFA_JZt_3(vcl::TComponent* owner, const TCurrentSet& set);

    // 1. 编码分级
    vcl::TDateTimePicker* DateTimePickerStart;

    NewFixedAssetSet Answers() const override;
};

}  // namespace setkeeper
