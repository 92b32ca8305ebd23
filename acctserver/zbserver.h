#pragma once

#include "acctserver/module.h"

namespace acctserver {

inline constexpr const char* ZBServerProgId = "Corvex.ZBServer";

// The remote data module of the fiscal-indicator client: the login, the direct-connection
// login for an operator, and pass-through providers, each on a query of its own. Statements do
// not commit by themselves: the first statement through a writing provider opens a
// transaction that stays open until the client sends its own commit (or rollback).
class TZBServer : public TAcctServerModule {
public:
    TZBServer();
    static constexpr const char* DatabaseAlias = "DBZB";
};

}  // namespace acctserver
