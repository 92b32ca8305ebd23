#pragma once

#include <string>

#include "paydesk/wages/payrolldatabase.h"

namespace paydesk::codes {

// The master-data windows' channel to the account set, over the connection of the data
// module: selects as its ClientDataSetSelectPUB sends them (ProviderStaticBrel), statements as
// its ClientDataSetWrite (ProviderDynamicPUB), unless a window names providers of its own.
wages::TProviderPayrollDatabase CodesDatabase(std::string selectProvider = "ProviderStaticBrel",
                                              std::string statementProvider = "ProviderDynamicPUB");

}  // namespace paydesk::codes
