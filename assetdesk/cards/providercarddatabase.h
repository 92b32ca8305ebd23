#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"
#include "platform/data/appserver.h"

namespace assetdesk {

// The card services' channel through the application server's pass-through providers: a
// select goes as a data request to the select provider, whose answer is the rows' packet; a
// statement to the statement provider. Both providers of one module instance share its
// database session, so transactions span them. A provider's failure becomes
// base::EDatabaseError with its message.
class TProviderCardDatabase : public ICardDatabase {
public:
    // The card services use "ProviderTempBrel" and "ProviderSave_Brel"; the apply step of a
    // change "ProviderDynamicDosk"; the depreciation lookups "ProviderZJjs".
    TProviderCardDatabase(data::TCustomRemoteServer& server,
                          std::string selectProvider = "ProviderTempBrel",
                          std::string statementProvider = "ProviderSave_Brel");

    TQueryRows Select(const std::string& sql) override;
    void Execute(const std::string& sql) override;

private:
    data::TCustomRemoteServer& server_;
    std::string selectProvider_;
    std::string statementProvider_;
};

}  // namespace assetdesk
