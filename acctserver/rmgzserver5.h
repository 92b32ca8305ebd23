#pragma once

#include "acctserver/module.h"

namespace acctserver {

inline constexpr const char* RMGZServer5ProgId = "Corvex.RMGZServer5";

// The remote data module of the payroll client: its login, the server-name method and the
// pass-through and command providers. Every provider also takes its SQL as command text.
class TRMGZServer5 : public TAcctServerModule {
public:
    TRMGZServer5();
    static constexpr const char* DatabaseAlias = "GZVexo";
};

}  // namespace acctserver
