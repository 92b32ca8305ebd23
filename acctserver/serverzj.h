#pragma once

#include "acctserver/module.h"

namespace acctserver {

inline constexpr const char* ServerZJProgId = "Corvex.ServerZJ";

// The remote data module of the funds client: the login, the tree select that carries the
// clients' notices to the server window, the voucher batch and statement providers, the
// providers of the funds procedures, of the funds and voucher tables, of operators and rights
// and of the account-set registry. Every provider takes command text.
//
// Updates go to the table the catalogue names, rows found by its listed columns; a provider
// without an update table refuses updates.
class TServerZJ : public TAcctServerModule {
public:
    TServerZJ();
    static constexpr const char* DatabaseAlias = "zj";

private:
    void AddCommandProviders();
    void AddProcedureProviders();
    void AddTableProviders();
    void AddVoucherProviders();
};

}  // namespace acctserver
