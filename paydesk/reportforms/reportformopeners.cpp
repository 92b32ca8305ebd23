#include "paydesk/reportforms/reportformopeners.h"

#include "paydesk/reportforms/formfqqd.h"
#include "paydesk/session/openers.h"

namespace paydesk {

void RegisterCashListAndSlipOpeners() {
    RegisterOpener("OpenDenominationSelection", [] { OpenDenominationSelection(); });
}

}  // namespace paydesk
