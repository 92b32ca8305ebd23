#pragma once

#include "platform/data/clientdataset.h"

namespace assetdesk {

// Two further data sets over the statement and temporary providers; nothing opens them yet.
class TDMClient_Brel {
public:
    explicit TDMClient_Brel(data::TCustomRemoteServer* connection);

    data::TClientDataSet ClientDataSetTemp_Brel;
    data::TClientDataSet ClientDataSetsave_Brel;
};

}  // namespace assetdesk
