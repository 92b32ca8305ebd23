#pragma once

#include <string>
#include <vector>

#include "platform/sqlserver/server.h"

// The system database TavoSys and its registry of account sets, TavoGL.
namespace setkeeper {

// Creates TavoSys with the table TavoGL, and TavoGLBuilding (the databases of creations under
// way), when the server has none yet (a session of a login that may create databases; its
// current database stays).
void EnsureSystemDatabase(sqlserver::Session& session);

// Drops the databases that creations which died on the way left (noted in TavoGLBuilding and
// not registered) and their notes; a database still in use, by a creation that runs, stays.
void ClearDeadCreations(sqlserver::Session& session);

// The name for a new account set's database, given the names of the server's databases: "zw"
// and four digits, one more than the greatest name that begins with "zw" (text order; its
// characters 3 to 6 count as 9000 when they are not a number), "zw0001" when there is none.
std::string NextDatabaseName(const std::vector<std::string>& databaseNames);

// The registry row of an account set.
struct RegistryRow {
    std::string zth, ztmc, dwmc, cjr, cjrq, dbname, ljxt, syzt;
};

// The rows of TavoGL in number order (texts without their padding).
std::vector<RegistryRow> RegisteredAccountSets(sqlserver::Session& session);

}  // namespace setkeeper
