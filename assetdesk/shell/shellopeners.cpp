#include "assetdesk/shell/shellopeners.h"

#include "assetdesk/shell/formkpdatacheck.h"
#include "assetdesk/shell/formupdaterevise.h"
#include "assetdesk/shell/openers.h"
#include "assetdesk/shell/userreportsopener.h"

namespace assetdesk {

void RegisterShellOpeners() {
    RegisterOpener("OpenUpgradeTidy", OpenUpgradeTidy);
    RegisterOpener("OpenDataCheck", OpenDataCheck);
    RegisterOpener("OpenUserReports", OpenUserReports);
}

}  // namespace assetdesk
