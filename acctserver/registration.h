#pragma once

#include "platform/multitier/remotedatamodule.h"

namespace acctserver {

// Offers the server's module classes to clients by their ProgIDs; every connection gets an
// instance of its own.
void RegisterServerModules(multitier::TRemoteDataModuleRegistry& registry);

}  // namespace acctserver
