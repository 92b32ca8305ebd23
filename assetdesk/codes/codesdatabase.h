#pragma once

#include <string>

#include "assetdesk/cards/providercarddatabase.h"

namespace assetdesk {

// The code-table windows' channel to the account set, over the data module's connection:
// selects as the shared data module's lookups send them (ProviderStaticPUB), statements
// through ProviderDynamicPUB, unless a window names the providers it has always used.
TProviderCardDatabase CodesDatabase(std::string selectProvider = "ProviderStaticPUB",
                                    std::string statementProvider = "ProviderDynamicPUB");

}  // namespace assetdesk
