/*
 * Makes a database object over the data module's connection, bound to the given select and
 * statement providers, at each call.
 */
#include "assetdesk/codes/codesdatabase.h"

#include <utility>

#include "assetdesk/session/datamoduleconnect.h"

namespace assetdesk {

TProviderCardDatabase CodesDatabase(std::string selectProvider, std::string statementProvider) {
    return TProviderCardDatabase(TDataModuleConnect::Instance().Connection(),
                                 std::move(selectProvider), std::move(statementProvider));
}

}  // namespace assetdesk
