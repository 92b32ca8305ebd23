/*
 * Opens the change-record dialog modally for an audit or an un-audit, with the caller's scope set
 * before the dialog is shown.
 */
#include "assetdesk/register/formbdsh.h"

namespace assetdesk {

void AuditChangeRecords(const std::string& scope, IChangeSelection* selection) {
    TFormBDSH form(nullptr, selection);
    form.SetScope(scope);
    form.ShowModal();
}

void UnauditChangeRecords(const std::string& scope, IChangeSelection* selection) {
    TformBDXS form(nullptr, selection);
    form.SetScope(scope);
    form.ShowModal();
}

}  // namespace assetdesk
