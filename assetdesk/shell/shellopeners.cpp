/*
 * Enters the functions for three opener names in the registry, which has to happen before a
 * command that runs them is used.
 */
#include "assetdesk/shell/shellopeners.h"

#include "assetdesk/checks/formkpdatacheck.h"
#include "assetdesk/checks/formupdaterevise.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/shell/userreportsopener.h"

namespace assetdesk {

void RegisterShellOpeners() {
    RegisterOpener("OpenUpgradeTidy", OpenUpgradeTidy);
    RegisterOpener("OpenDataCheck", OpenDataCheck);
    RegisterOpener("OpenUserReports", OpenUserReports);
}

}  // namespace assetdesk
