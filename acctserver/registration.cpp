#include "acctserver/registration.h"

#include "acctserver/bgmidserver.h"
#include "acctserver/faquery.h"
#include "acctserver/rmgzserver5.h"

namespace acctserver {

void RegisterServerModules(multitier::TRemoteDataModuleRegistry& registry) {
    registry.RegisterRemoteDataModule(FAQueryProgId, [] { return std::make_unique<TFAQuery>(); });
    registry.RegisterRemoteDataModule(RMGZServer5ProgId,
                                      [] { return std::make_unique<TRMGZServer5>(); });
    registry.RegisterRemoteDataModule(BGMIDServerProgId,
                                      [] { return std::make_unique<TBGMIDServer>(); });
}

}  // namespace acctserver
