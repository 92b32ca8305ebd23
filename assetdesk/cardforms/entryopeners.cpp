#include "assetdesk/cardforms/entryopeners.h"

#include "assetdesk/cardforms/formkpinput.h"
#include "assetdesk/session/openers.h"

namespace assetdesk {

void RegisterCardEntryOpeners() {
    RegisterOpener("OpenOriginalCardEntry", OpenOriginalCardEntry);
}

}  // namespace assetdesk
