#pragma once

#include <string>

#include "setkeeper/accountsets/fasetcreation.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/modulewizardform.h"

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
class TFormFA_JZt_3 : public TModuleWizardForm {
public:
    TFormFA_JZt_3(vcl::TComponent* owner, const TCurrentSet& set);

    // 1. 编码分级
    vcl::TDateTimePicker* DateTimePickerStart;

    // What the wizard hands to the creation.
    NewFixedAssetSet Answers() const;

private:
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;
    void LevelChange() override;

    std::string scheme_ = "2-1-1-2";
};

}  // namespace setkeeper
