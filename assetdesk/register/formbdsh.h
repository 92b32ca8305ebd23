#pragma once

#include <string>

#include "assetdesk/register/changeauditdialog.h"

namespace assetdesk {

// The change-record audit "固定资产变动审核".
class TFormBDSH : public TChangeAuditDialog {
public:
    TFormBDSH(vcl::TComponent* owner, IChangeSelection* selection)
        : TChangeAuditDialog(owner, true, selection) {}
};

// The change-record un-audit "变动记录消审".
class TformBDXS : public TChangeAuditDialog {
public:
    TformBDXS(vcl::TComponent* owner, IChangeSelection* selection)
        : TChangeAuditDialog(owner, false, selection) {}
};

// Shows the dialog on the workbench's lists with the scope preselected ("2" the current list,
// "1" the selected rows).
void AuditChangeRecords(const std::string& scope, IChangeSelection* selection);
void UnauditChangeRecords(const std::string& scope, IChangeSelection* selection);

}  // namespace assetdesk
