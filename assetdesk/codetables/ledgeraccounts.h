#pragma once

#include <optional>
#include <string>

#include "assetdesk/cards/carddatabase.h"

// The ledger's accounts (GL_KMXX: kmdm code, kmmc name) that the fixed-asset settings name.
namespace assetdesk {

// The name (trimmed) of the company's account of that code, none when the company has no such
// account; raises base::EDatabaseError.
std::optional<std::string> CompanyAccountName(ICardDatabase& db, const std::string& gsdm,
                                              const std::string& kmdm);

}  // namespace assetdesk
