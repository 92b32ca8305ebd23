/*
 * Ties the card data sets to server providers by name on construction; the temporary and save
 * providers each serve two data sets, which can hold separate results.
 */
#include "assetdesk/session/dmclientassetdesk.h"

#include "common/session/datamodulepubvexo.h"

namespace assetdesk {

TDMClient_assetdesk::TDMClient_assetdesk(data::TCustomRemoteServer* connection) {
    common::BindToProvider(ClientDataSetTemp_Brel, connection, "ProviderTempBrel");
    common::BindToProvider(ClientDataSet_R, connection, "ProviderTempBrel");
    common::BindToProvider(ClientDataSetsave_Brel, connection, "ProviderSave_Brel");
    common::BindToProvider(ClientDataSet_W, connection, "ProviderSave_Brel");
    // Unlike the others, this binding also names its parameters.
    common::BindToProvider(ClientDataSetSPGDsum, connection, "DataSetProviderGDsum",
                           {"@finddate", "@gsdm", "@lbdm", "@bmdm", "@gddm", "@sh"});
}

}  // namespace assetdesk
