/*
 * Opens the audit or un-audit dialog modally with its scope preset, working on the card selection
 * the caller supplies.
 */
#include "assetdesk/register/formkpsh.h"

namespace assetdesk {

void AuditCards(const std::string& scope, ICardSelection* selection) {
    TFormKPSH form(nullptr, selection);
    form.SetScope(scope);
    form.ShowModal();
}

void UnauditCards(const std::string& scope, ICardSelection* selection) {
    TFormKPXS form(nullptr, selection);
    form.SetScope(scope);
    form.ShowModal();
}

}  // namespace assetdesk
