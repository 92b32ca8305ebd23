#include "assetdesk/codes/codetableopeners.h"

#include "assetdesk/codes/formkpxm.h"
#include "assetdesk/codes/formkpyslb.h"
#include "assetdesk/codes/formsyzk.h"
#include "assetdesk/codes/formzclb.h"
#include "assetdesk/codes/formzjfs.h"
#include "assetdesk/shell/openers.h"

namespace assetdesk {

void RegisterCodeTableOpeners() {
    RegisterOpener("OpenAssetCategories", OpenAssetCategories);
    RegisterOpener("OpenUsageStates", OpenUsageStates);
    RegisterOpener("OpenChangeWays", OpenChangeWays);
    RegisterOpener("OpenCardItems", OpenCardItems);
    RegisterOpener("OpenCardStyleList", OpenCardStyleList);
}

}  // namespace assetdesk
