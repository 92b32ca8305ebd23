#include "common/session/datamodulepubvexo.h"

#include "platform/base/exceptions.h"

namespace common {

namespace {

TDataModuleDataPubVexo* instance = nullptr;

void Bind(data::TClientDataSet& dataSet, data::TCustomRemoteServer* connection,
          const char* provider) {
    dataSet.SetRemoteServer(connection);
    dataSet.SetProviderName(provider);
}

}  // namespace

TDataModuleDataPubVexo::TDataModuleDataPubVexo(data::TCustomRemoteServer* connection) {
    Bind(ClientDataSetPZML, connection, "PQueryPZML");
    Bind(ClientDataSetPZNR, connection, "PQueryPZNR");
    Bind(ClientDataSetFLMX, connection, "PQueryFLMX");
    for (data::TClientDataSet* voucher :
         {&ClientDataSetPZML, &ClientDataSetPZNR, &ClientDataSetFLMX})
        for (const char* name : {"Gsdm", "Kjqj", "Pzly", "Pzh"})
            voucher->Params().CreateParam(data::ftString, name, data::ptInput);
    Bind(ClientDataSetPub, connection, "ProviderStaticDosk");
    Bind(ClientDataSetTreeSelect, connection, "ProviderTreeSelect");
    Bind(ClientDataSetPub1, connection, "ProviderStaticPUB");
    Bind(ClientDataSetWrite, connection, "ProviderSave_Brel");
    instance = this;
}

TDataModuleDataPubVexo::~TDataModuleDataPubVexo() {
    if (instance == this) instance = nullptr;
}

TDataModuleDataPubVexo& TDataModuleDataPubVexo::Instance() {
    if (!instance) throw base::EInvalidOperation("the shared data module has not been created");
    return *instance;
}

data::TClientDataSet& TDataModuleDataPubVexo::Query(const std::string& sql) {
    ClientDataSetPub.Close();
    ClientDataSetPub.SetData(ClientDataSetPub.DataRequest(data::Variant(sql)));
    return ClientDataSetPub;
}

std::string FieldText(const data::TDataSet& dataSet, const std::string& column) {
    const data::TField& field = dataSet.FieldByName(column);
    if (field.IsNull()) return {};
    std::string text = field.AsString();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace common
