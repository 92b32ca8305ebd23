#pragma once

#include "acctserver/module.h"

namespace acctserver {

inline constexpr const char* ServerWldwProgId = "Corvex.ServerWldw";

// The remote data module of the correspondent units' maintenance: the login (an empty database
// name connects to the system database) and seven select pass-through providers that take
// command text. The account-set list leaves out the registry's login columns. The instances of
// an operator logged in to a set share one session (TServerDatabase::SetShared).
class TServerWldw : public TAcctServerModule {
public:
    TServerWldw();
    static constexpr const char* DatabaseAlias = "wldw";
};

}  // namespace acctserver
