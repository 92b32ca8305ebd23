/*
 * Ties two names to the functions that open the cash list selection and the pay slip conditions.
 */
#include "paydesk/reportforms/reportformopeners.h"

#include "paydesk/reportforms/formfqqd.h"
#include "paydesk/reportforms/formgzttj.h"
#include "paydesk/session/openers.h"

namespace paydesk {

void RegisterCashListAndSlipOpeners() {
    RegisterOpener("OpenDenominationSelection", [] { OpenDenominationSelection(); });
    RegisterOpener("OpenPaySlipConditions", [] { OpenPaySlipConditions(); });
}

}  // namespace paydesk
