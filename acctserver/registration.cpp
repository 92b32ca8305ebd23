/*
 * Ties the ProgIDs of the server's eight module classes to factories. The registry receives a
 * callable for each and no object is built here, so a module's constructor, which adds its queries
 * and providers, runs only when its factory is called.
 */
#include "acctserver/registration.h"

#include "acctserver/bgmidserver.h"
#include "acctserver/faquery.h"
#include "acctserver/rmcmdata.h"
#include "acctserver/rmgzserver5.h"
#include "acctserver/serverwldw.h"
#include "acctserver/serverzj.h"
#include "acctserver/sqlserverpub.h"
#include "acctserver/zbserver.h"

namespace acctserver {

// The factories capture nothing and return a new object at each call, so two modules made under
// one ProgID share no query, open result or collected batch lines through their factory. A further
// module class needs its header above and a registration of its own here.
void RegisterServerModules(multitier::TRemoteDataModuleRegistry& registry) {
    registry.RegisterRemoteDataModule(FAQueryProgId, [] { return std::make_unique<TFAQuery>(); });
    registry.RegisterRemoteDataModule(RMGZServer5ProgId,
                                      [] { return std::make_unique<TRMGZServer5>(); });
    registry.RegisterRemoteDataModule(BGMIDServerProgId,
                                      [] { return std::make_unique<TBGMIDServer>(); });
    registry.RegisterRemoteDataModule(SqlServerPubProgId,
                                      [] { return std::make_unique<TSqlServerPub>(); });
    registry.RegisterRemoteDataModule(ServerZJProgId, [] { return std::make_unique<TServerZJ>(); });
    registry.RegisterRemoteDataModule(RMCMDataProgId, [] { return std::make_unique<TRMCMData>(); });
    registry.RegisterRemoteDataModule(ZBServerProgId, [] { return std::make_unique<TZBServer>(); });
    registry.RegisterRemoteDataModule(ServerWldwProgId,
                                      [] { return std::make_unique<TServerWldw>(); });
}

}  // namespace acctserver
