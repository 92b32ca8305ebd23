#pragma once

#include "acctserver/module.h"

namespace acctserver {

inline constexpr const char* RMCMDataProgId = "Corvex.RMCMData";

// The remote data module of the cashier client: the login, the update table of its Pub
// provider, the guarded statement list ExecSql, the committing statement provider, the voucher
// batch and the pass-through providers of the cashier's journals.
class TRMCMData : public TAcctServerModule {
public:
    TRMCMData();
    static constexpr const char* DatabaseAlias = "CMVexo";
};

}  // namespace acctserver
