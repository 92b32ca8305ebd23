#pragma once

#include "acctserver/module.h"

namespace acctserver {

inline constexpr const char* SqlServerPubProgId = "Corvex.SqlServerPub";

// The remote data module of the general-ledger client: the login, the database parameters and
// the update table of its Pub provider, the pass-through and command providers, the set-SQL
// providers over the ledger's tables, the fixed queries of the voucher, code, budget, period
// and rights tables and the providers of the period-end procedures.
//
// Updates go where the catalogue names: a table and the columns that find a row; "built by
// the provider" is the table the rows came from, and a provider without an update table
// refuses updates.
class TSqlServerPub : public TAcctServerModule {
public:
    TSqlServerPub();
    static constexpr const char* DatabaseAlias = "ZW";

private:
    void AddCommandProviders();
    void AddTableProviders();
    void AddVoucherProviders();
    void AddProcedureProviders();
    void AddCodeProviders();
};

}  // namespace acctserver
