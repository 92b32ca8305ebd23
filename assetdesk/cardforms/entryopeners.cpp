/*
 * Ties three window-opening functions to text names through RegisterOpener, so that a caller needs
 * only the name and not the form's header.
 */
#include "assetdesk/cardforms/entryopeners.h"

#include "assetdesk/cardforms/formkpchange.h"
#include "assetdesk/cardforms/formkpdispedit.h"
#include "assetdesk/cardforms/formkpinput.h"
#include "assetdesk/session/openers.h"

namespace assetdesk {

void RegisterCardEntryOpeners() {
    RegisterOpener("OpenOriginalCardEntry", OpenOriginalCardEntry);
    RegisterOpener("OpenCardEditForm", OpenCardEditForm);
    RegisterOpener("OpenAssetChanges", OpenAssetChanges);
}

}  // namespace assetdesk
