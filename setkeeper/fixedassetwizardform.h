#pragma once

#include <string>

#include "setkeeper/accountsets/fasetcreation.h"
#include "setkeeper/modulewizardform.h"

namespace setkeeper {

// What the wizards of both fixed-asset editions share: the asset-category scheme that the
// level spin edits make (shown under them), and the creation with CreateFixedAssetSet of what
// the wizard's answers give.
class TFixedAssetWizardForm : public TModuleWizardForm {
public:
    // What the wizard hands to the creation.
    virtual NewFixedAssetSet Answers() const = 0;

protected:
    using TModuleWizardForm::TModuleWizardForm;

    // The scheme text of the levels, "2-1-1-2" until they change.
    const std::string& Scheme() const { return scheme_; }
    // The level spin edits of the category scheme in `group`.
    void AddSchemeLevels(vcl::TWinControl* group) { AddLevelSpinEdits(group, scheme_); }

private:
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;
    void LevelChange() override;

    std::string scheme_ = "2-1-1-2";
};

}  // namespace setkeeper
