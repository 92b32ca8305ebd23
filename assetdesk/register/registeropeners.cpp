/*
 * Makes the card register window available by registering its opener under the name
 * "OpenCardRegister".
 */
#include "assetdesk/register/registeropeners.h"

#include "assetdesk/register/formkpdjbnew.h"
#include "assetdesk/session/openers.h"

namespace assetdesk {

void RegisterCardRegisterOpeners() {
    RegisterOpener("OpenCardRegister", OpenCardRegister);
}

}  // namespace assetdesk
