/*
 * Binds the depreciation and voucher data sets to their server providers on construction, with
 * several data sets sharing a provider so that their results can be held side by side.
 */
#include "assetdesk/session/dmclientgart.h"

#include "common/session/datamodulepubvexo.h"

namespace assetdesk {

TDMClientGart::TDMClientGart(data::TCustomRemoteServer* connection) {
    for (data::TClientDataSet* dataSet : {&ClientDataSetGzzj, &ClientDataSetMaxRq,
                                          &ClientDataSetZJjs, &ClientDataSetPZ, &ClientDataSetDzye})
        common::BindToProvider(*dataSet, connection, "ProviderZJjs");
    common::BindToProvider(ClientDataSetSavePz, connection, "ProviderSaveZJjs");
    // This binding and the one for ClientDataSetOneKPdata also pass parameter names; the rest give
    // the provider name alone.
    common::BindToProvider(ClientDataSetGdQZ, connection, "PStoredProcGDQZ",
                           {"@Type", "@Time", "@Gddm", "@Gsdm", "@Ywrq"});
    // Three separate data sets, so reading through one leaves the others' rows in place.
    for (data::TClientDataSet* dataSet :
         {&ClientDataSet_R, &ClientDataSettemp, &ClientDataSet_js_ljzj})
        common::BindToProvider(*dataSet, connection, "ProviderTempBrel");
    common::BindToProvider(ClientDataSet_W, connection, "ProviderSave_Brel");
    common::BindToProvider(ClientDataSetOneKPdata, connection, "DataSetProviderOneKPdata",
                           {"@gsdm", "@sYM", "@gddm", "@sType"});
}

}  // namespace assetdesk
