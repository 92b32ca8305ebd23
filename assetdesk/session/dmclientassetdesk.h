#pragma once

#include "platform/data/clientdataset.h"

namespace assetdesk {

// The data sets of the card services.
class TDMClient_assetdesk {
public:
    explicit TDMClient_assetdesk(data::TCustomRemoteServer* connection);

    data::TClientDataSet ClientDataSetTemp_Brel;
    data::TClientDataSet ClientDataSet_R;
    data::TClientDataSet ClientDataSetsave_Brel;
    data::TClientDataSet ClientDataSet_W;
    data::TClientDataSet ClientDataSetSPGDsum;
};

}  // namespace assetdesk
