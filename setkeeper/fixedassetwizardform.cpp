/*
 * Keeps the category scheme and its label in step with the level edits, and passes the derived
 * wizard's answers to the creation.
 */
#include "setkeeper/fixedassetwizardform.h"

#include "setkeeper/accountsets/codelevels.h"

namespace setkeeper {

// Scheme() returns this stored text, so it must change along with the label.
void TFixedAssetWizardForm::LevelChange() {
    scheme_ = CodeSchemeText(Levels());
    LabelScheme->SetCaption(scheme_);
}

ModuleCreationResult TFixedAssetWizardForm::CreateModule(sqlserver::Session& session,
                                                         const ModuleCreationOptions& options) {
    return CreateFixedAssetSet(session, Answers(), options);
}

const char* TFixedAssetWizardForm::FailureWords() const {
    return "建立固定资产账套时出现错误,服务器返回的错误信息如下:\r\n";
}

}  // namespace setkeeper
