#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acctserver/module.h"
#include "acctserver/storedprocprovider.h"

namespace acctserver {

inline constexpr const char* FAQueryProgId = "Corvex.FAQuery";

// The remote data module of the fixed-asset client: its login and credential method, the
// pass-through and command providers, the fixed queries over the voucher tables and the
// providers of the fixed-asset procedures.
//
// Two names that the client spells with other capitals than the server's providers,
// "DataSetProviderJSRESTKPdata" and "Providersave_Brel", are offered as well, for the same
// providers; every other name must match exactly.
class TFAQuery : public TAcctServerModule {
public:
    TFAQuery();
    static constexpr const char* DatabaseAlias = "assetdesk";

private:
    // A provider of a stored procedure; without a parameter list the procedure's own are used.
    TStoredProcProvider& AddProcedure(const std::string& name, const std::string& procedure,
                                      std::optional<std::vector<TProviderParam>> params);

    std::vector<std::unique_ptr<TStoredProcProvider>> procedures_;
};

}  // namespace acctserver
