#pragma once

#include "acctserver/module.h"

namespace acctserver {

inline constexpr const char* RMGZServer5ProgId = "Corvex.RMGZServer5";

// The remote data module of the payroll client: its login, the server-name method, the
// pass-through and command providers, the staff master with its own update statements and the
// fixed queries over the voucher tables. Every provider also takes its SQL as command text.
class TRMGZServer5 : public TAcctServerModule {
public:
    TRMGZServer5();
    static constexpr const char* DatabaseAlias = "GZVexo";
};

}  // namespace acctserver
