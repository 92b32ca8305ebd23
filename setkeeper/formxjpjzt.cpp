/*
 * Gives the cashier wizard base what it needs for the bills module: the window name and title, the
 * CreateBillsSet call on the inherited Answers(), and the failure text.
 */
#include "setkeeper/formxjpjzt.h"

namespace setkeeper {

TFormXJPJZT::TFormXJPJZT(vcl::TComponent* owner, const TCurrentSet& set)
    : TCashierWizardForm(owner, "FormXJPJZT", "新建票据账套", set) {
    ShowStep(0);
    DoCreate();
}

ModuleCreationResult TFormXJPJZT::CreateModule(sqlserver::Session& session,
                                               const ModuleCreationOptions& options) {
    return CreateBillsSet(session, Answers(), options);
}

const char* TFormXJPJZT::FailureWords() const {
    return "建立票据账套时出现错误,服务器返回的错误信息如下:\r\n";
}

}  // namespace setkeeper
