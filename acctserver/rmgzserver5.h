#pragma once

#include <functional>

#include "acctserver/module.h"
#include "acctserver/wageitemcolumns.h"

namespace acctserver {

inline constexpr const char* RMGZServer5ProgId = "Corvex.RMGZServer5";

// The remote data module of the payroll client: its login, the server-name method, the
// pass-through and command providers, the staff master with its own update statements and the
// fixed queries over the voucher tables. Every provider also takes its SQL as command text.
class TRMGZServer5 : public TAcctServerModule {
public:
    TRMGZServer5();
    static constexpr const char* DatabaseAlias = "GZVexo";

private:
    // A wage item's change of the wage tables' columns, once its right was checked: on the
    // server's own connection, which changes the tables whole (the operator's sees the wage rows
    // through their users' views), and the views then take the tables' new columns.
    TWageColumnResult OnServerConnection(
        const std::function<TWageColumnResult(TServerDatabase&)>& change);
};

}  // namespace acctserver
