/*
 * Carries the session's SQL to the server, selects through one data set and statements through
 * another, and registers itself so that callers reach it by Instance().
 */
#include "assetdesk/session/dmclientpub.h"

#include "common/session/datamodulepubvexo.h"
#include "platform/base/exceptions.h"

namespace assetdesk {

namespace {
TDMClientPUB* instance = nullptr;
}

TDMClientPUB::TDMClientPUB(data::TCustomRemoteServer* connection) {
    for (data::TClientDataSet* dataSet :
         {&ClientDataSetPub, &ClientDataSetPubKp, &ClientDataSetPubYs, &ClientDataSetGDLB,
          &ClientDataSetTemp})
        common::BindToProvider(*dataSet, connection, "ProviderStaticPUB");
    common::BindToProvider(ClientDataSetWrite, connection, "ProviderDynamicPUB");
    // The module created last is the one Instance() returns.
    instance = this;
}

TDMClientPUB::~TDMClientPUB() {
    if (instance == this) instance = nullptr;
}

TDMClientPUB& TDMClientPUB::Instance() {
    if (!instance)
        throw base::EInvalidOperation("the fixed-asset data module has not been created");
    return *instance;
}

// The reference is to the shared Pub data set, so the next Query replaces its rows; copy the
// fields needed before calling again.
data::TClientDataSet& TDMClientPUB::Query(const std::string& sql) {
    ClientDataSetPub.Close();
    ClientDataSetPub.SetData(ClientDataSetPub.DataRequest(data::Variant(sql)));
    return ClientDataSetPub;
}

// Works on Write, so the rows of an earlier Query stay open.
void TDMClientPUB::Execute(const std::string& sql) {
    ClientDataSetWrite.Close();
    ClientDataSetWrite.DataRequest(data::Variant(sql));
}

}  // namespace assetdesk
