/*
 * Hands the main window eight functions under text names, so that a command can reach a card
 * window by name without including its form header. Nothing is opened here. A name can be found
 * only after this registration has run, and it must be spelt as the caller asks for it.
 */
#include "assetdesk/cardforms/cardformopeners.h"

#include "assetdesk/cardforms/formkpadd.h"
#include "assetdesk/cardforms/formkpbd.h"
#include "assetdesk/cardforms/formkpcopy.h"
#include "assetdesk/cardforms/formkpdbinput.h"
#include "assetdesk/cardforms/formkpedit.h"
#include "assetdesk/cardforms/formlabelyslb.h"
#include "assetdesk/cardforms/formsetupgdcode.h"
#include "assetdesk/cardforms/formworkload.h"
#include "assetdesk/session/openers.h"

namespace assetdesk {

void RegisterCardFormOpeners() {
    RegisterOpener("OpenAssetAdditions", OpenAssetAdditions);
    RegisterOpener("ShowAssetCodeSetup", ShowAssetCodeSetup);
    RegisterOpener("OpenTransferInEntry", OpenTransferInEntry);
    RegisterOpener("OpenCardModify", OpenCardModify);
    RegisterOpener("OpenWorkloadEntry", OpenWorkloadEntry);
    RegisterOpener("OpenBatchChange", OpenBatchChange);
    RegisterOpener("OpenCardBatchCopy", OpenCardBatchCopy);
    RegisterOpener("OpenLabelStyles", OpenLabelStyles);
}

}  // namespace assetdesk
