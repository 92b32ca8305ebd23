/*
 * Ties fixed text keys to the functions that open windows, so that a window can be named by a
 * string. Each key spells the name of its function.
 */
#include "assetdesk/codes/codetableopeners.h"

#include "assetdesk/codes/formbmdykm.h"
#include "assetdesk/codes/formjlbm.h"
#include "assetdesk/codes/formmainoption.h"
#include "assetdesk/codes/formkpxm.h"
#include "assetdesk/codes/formkpyslb.h"
#include "assetdesk/codes/formsyzk.h"
#include "assetdesk/codes/formzjdy.h"
#include "assetdesk/codes/formzclb.h"
#include "assetdesk/codes/formzjfs.h"
#include "assetdesk/session/openers.h"

namespace assetdesk {

void RegisterCodeTableOpeners() {
    // The key is a plain string that the compiler does not check against the function: renaming
    // the function leaves the key as it was.
    RegisterOpener("OpenAssetCategories", OpenAssetCategories);
    RegisterOpener("OpenUsageStates", OpenUsageStates);
    RegisterOpener("OpenChangeWays", OpenChangeWays);
    RegisterOpener("OpenDepreciationMethods", OpenDepreciationMethods);
    RegisterOpener("OpenDeptDepreciationAccounts", OpenDeptDepreciationAccounts);
    RegisterOpener("OpenDepartments", OpenDepartments);
    RegisterOpener("OpenAssetSetOptions", OpenAssetSetOptions);
    RegisterOpener("OpenCardItems", OpenCardItems);
    RegisterOpener("OpenCardStyleList", OpenCardStyleList);
}

}  // namespace assetdesk
