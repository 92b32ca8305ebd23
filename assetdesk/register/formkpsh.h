#pragma once

#include <string>

#include "assetdesk/register/cardauditdialog.h"

namespace assetdesk {

// The card audit "卡片审核".
class TFormKPSH : public TCardAuditDialog {
public:
    TFormKPSH(vcl::TComponent* owner, ICardSelection* selection)
        : TCardAuditDialog(owner, true, selection) {}
};

// The card un-audit "卡片消审".
class TFormKPXS : public TCardAuditDialog {
public:
    TFormKPXS(vcl::TComponent* owner, ICardSelection* selection)
        : TCardAuditDialog(owner, false, selection) {}
};

// Shows the dialog on the register's cards with the scope preselected ("1" the shown cards,
// "2" the selected ones).
void AuditCards(const std::string& scope, ICardSelection* selection);
void UnauditCards(const std::string& scope, ICardSelection* selection);

}  // namespace assetdesk
