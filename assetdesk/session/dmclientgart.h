#pragma once

#include "platform/data/clientdataset.h"

namespace assetdesk {

// The data sets of depreciation and the fixed-asset vouchers.
class TDMClientGart {
public:
    explicit TDMClientGart(data::TCustomRemoteServer* connection);

    data::TClientDataSet ClientDataSetGzzj;
    data::TClientDataSet ClientDataSetMaxRq;
    data::TClientDataSet ClientDataSetZJjs;
    data::TClientDataSet ClientDataSetPZ;
    data::TClientDataSet ClientDataSetDzye;
    data::TClientDataSet ClientDataSetSavePz;  // SaveStart, SavePause, SaveEnd and statements
    data::TClientDataSet ClientDataSetGdQZ;
    data::TClientDataSet ClientDataSet_R;
    data::TClientDataSet ClientDataSettemp;
    data::TClientDataSet ClientDataSet_js_ljzj;
    data::TClientDataSet ClientDataSet_W;
    data::TClientDataSet ClientDataSetOneKPdata;
};

}  // namespace assetdesk
