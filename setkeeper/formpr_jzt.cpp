/*
 * Supplies the module wizard with what is particular to the external-voucher interface: the
 * titles, the failure text and a CreateModule that passes the stored set number and script folder,
 * with the wizard's session and options, to CreateExternalVoucherSet.
 */
#include "setkeeper/formpr_jzt.h"

namespace setkeeper {

TFormPR_JZt::TFormPR_JZt(vcl::TComponent* owner, const TCurrentSet& set, std::string programFolder)
    : TModuleWizardForm(owner, "FormPR_JZt", "新建外部凭证接口账套", set.database, nullptr),
      setNumber_(set.no),
      programFolder_(std::move(programFolder)) {
    ShowStep(1);
    DoCreate();
}

ModuleCreationResult TFormPR_JZt::CreateModule(sqlserver::Session& session,
                                               const ModuleCreationOptions& options) {
    return CreateExternalVoucherSet(session, setNumber_, programFolder_, options);
}

const char* TFormPR_JZt::FailureWords() const {
    return "建立外部凭证接口账套时出现错误,服务器返回的错误信息如下:\r\n";
}

}  // namespace setkeeper
