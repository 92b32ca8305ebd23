/*
 * Binds one data set to the temporary provider and one to the save provider on construction.
 */
#include "assetdesk/session/dmclientbrel.h"

#include "common/session/datamodulepubvexo.h"

namespace assetdesk {

TDMClient_Brel::TDMClient_Brel(data::TCustomRemoteServer* connection) {
    common::BindToProvider(ClientDataSetTemp_Brel, connection, "ProviderTempBrel");
    common::BindToProvider(ClientDataSetsave_Brel, connection, "Providersave_brel");
}

}  // namespace assetdesk
