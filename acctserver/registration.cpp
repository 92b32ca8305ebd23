#include "acctserver/registration.h"

#include "acctserver/faquery.h"
#include "acctserver/rmgzserver5.h"
#include "acctserver/serverzj.h"
#include "acctserver/sqlserverpub.h"

namespace acctserver {

void RegisterServerModules(multitier::TRemoteDataModuleRegistry& registry) {
    registry.RegisterRemoteDataModule(FAQueryProgId, [] { return std::make_unique<TFAQuery>(); });
    registry.RegisterRemoteDataModule(RMGZServer5ProgId,
                                      [] { return std::make_unique<TRMGZServer5>(); });
    registry.RegisterRemoteDataModule(SqlServerPubProgId,
                                      [] { return std::make_unique<TSqlServerPub>(); });
    registry.RegisterRemoteDataModule(ServerZJProgId, [] { return std::make_unique<TServerZJ>(); });
}

}  // namespace acctserver
