#pragma once

// The calculator an operator key (+, -, *, /) opens over an amount cell of the voucher's
// grids.

#include <string>

namespace vcl {
class TComponent;
}

namespace common {

// Whether the key opens the calculator over the amount typed so far: a minus typed into an
// empty amount is the amount's own sign.
bool OpensCalculator(const std::string& typed, char key);

// Shows the calculator started with the typed amount (thousands separators dropped; no
// number counts as 0) and the key; true with its result when it reports a confirmed one (its
// tag 300 or more).
bool CalculateTypedAmount(vcl::TComponent* owner, const std::string& typed, char key,
                          double& result);

}  // namespace common
