/*
 * Shows a single page describing the central-finance set and creates its tables with
 * CreateCentralFinanceSet. It collects no answers, so only the session and the options reach the
 * creation.
 */
#include "setkeeper/formhszx.h"

#include "platform/vcl/stdctrls.h"

namespace setkeeper {

TFormHSZX::TFormHSZX(vcl::TComponent* owner, const TCurrentSet& set)
    : TModuleWizardForm(owner, "FormHSZX", "新建集中式财务管理专用账套", set.database, nullptr) {
    BitBtnHelp->SetVisible(false);
    LabelSummary->SetCaption(
        "    "
        "集中式财务管理专用账套是用于\r\n远程核算等功能的专用账套，必须建\r\n立在现有账务账套内。");
    LabelSummary->SetHeight(60);
    // The window tells only what the set is for: no help and no links to it.
    for (const char* label : {"LabelHelpNote", "LabelHowToStart", "LabelWorkFlow"})
        vcl::FindTyped<vcl::TLabel>(*this, label)->SetVisible(false);
    ShowStep(1);
    DoCreate();
}

ModuleCreationResult TFormHSZX::CreateModule(sqlserver::Session& session,
                                             const ModuleCreationOptions& options) {
    return CreateCentralFinanceSet(session, options);
}

const char* TFormHSZX::FailureWords() const {
    return "建立集中式财务管理专用账套时出现错误,服务器返回的错误信息如下:\r\n";
}

}  // namespace setkeeper
