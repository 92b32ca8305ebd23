#pragma once

namespace paydesk {

// Registers the openers of the cash lists ("OpenDenominationSelection") and of the pay slips
// ("OpenPaySlipConditions").
void RegisterCashListAndSlipOpeners();

}  // namespace paydesk
