#pragma once

#include <string>

#include "platform/data/clientdataset.h"

namespace assetdesk {

// The fixed-asset data sets the session routines and many forms share: selects on
// ProviderStaticPUB, statements on ProviderDynamicPUB.
class TDMClientPUB {
public:
    explicit TDMClientPUB(data::TCustomRemoteServer* connection);
    ~TDMClientPUB();
    static TDMClientPUB& Instance();

    // Closes Pub and opens it on the answer of a select.
    data::TClientDataSet& Query(const std::string& sql);
    // Runs a statement on Write.
    void Execute(const std::string& sql);

    data::TClientDataSet ClientDataSetPub;
    data::TClientDataSet ClientDataSetPubKp;
    data::TClientDataSet ClientDataSetPubYs;
    data::TClientDataSet ClientDataSetGDLB;
    data::TClientDataSet ClientDataSetTemp;
    data::TClientDataSet ClientDataSetWrite;
};

}  // namespace assetdesk
