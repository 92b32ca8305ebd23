#pragma once

#include "acctserver/module.h"

namespace acctserver {

inline constexpr const char* FAQueryProgId = "Corvex.FAQuery";

// The remote data module of the fixed-asset client: its login, credential method and the
// pass-through and command providers.
class TFAQuery : public TAcctServerModule {
public:
    TFAQuery();
    static constexpr const char* DatabaseAlias = "assetdesk";
};

}  // namespace acctserver
