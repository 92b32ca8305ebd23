/*
 * Binds a set of client data sets to their providers on one connection and publishes the module
 * through a file-wide pointer, which Instance hands to the session routines. Query runs every
 * statement through the single ClientDataSetPub, so an answer has to be read before the next Query
 * closes it. FieldText turns the fields of such an answer into text.
 */
#include "common/session/datamodulepubvexo.h"

#include "platform/base/exceptions.h"

namespace common {

namespace {

// Not an owner: the constructor sets it and the destructor clears it.
TDataModuleDataPubVexo* instance = nullptr;

}  // namespace

void BindToProvider(data::TClientDataSet& dataSet, data::TCustomRemoteServer* connection,
                    const char* provider, std::initializer_list<const char*> params) {
    dataSet.SetRemoteServer(connection);
    dataSet.SetProviderName(provider);
    for (const char* name : params)
        dataSet.Params().CreateParam(data::ftString, name, data::ptInput);
}

TDataModuleDataPubVexo::TDataModuleDataPubVexo(data::TCustomRemoteServer* connection) {
    BindToProvider(ClientDataSetPZML, connection, "PQueryPZML", {"Gsdm", "Kjqj", "Pzly", "Pzh"});
    BindToProvider(ClientDataSetPZNR, connection, "PQueryPZNR", {"Gsdm", "Kjqj", "Pzly", "Pzh"});
    BindToProvider(ClientDataSetFLMX, connection, "PQueryFLMX", {"Gsdm", "Kjqj", "Pzly", "Pzh"});
    BindToProvider(ClientDataSetPub, connection, "ProviderStaticDosk");
    BindToProvider(ClientDataSetTreeSelect, connection, "ProviderTreeSelect");
    BindToProvider(ClientDataSetPub1, connection, "ProviderStaticPUB");
    BindToProvider(ClientDataSetWrite, connection, "ProviderSave_Brel");
    instance = this;
}

TDataModuleDataPubVexo::~TDataModuleDataPubVexo() {
    // When a later module has taken the pointer over, destroying the earlier one leaves it alone.
    if (instance == this) instance = nullptr;
}

TDataModuleDataPubVexo& TDataModuleDataPubVexo::Instance() {
    if (!instance) throw base::EInvalidOperation("the shared data module has not been created");
    return *instance;
}

data::TClientDataSet& TDataModuleDataPubVexo::Query(const std::string& sql) {
    ClientDataSetPub.Close();
    // The statement travels as the data request, and the packet that comes back becomes the
    // content of the data set.
    ClientDataSetPub.SetData(ClientDataSetPub.DataRequest(data::Variant(sql)));
    return ClientDataSetPub;
}

std::string FieldText(const data::TDataSet& dataSet, const std::string& column) {
    const data::TField& field = dataSet.FieldByName(column);
    if (field.IsNull()) return {};
    // Leading blanks stay; NextGLVoucherNumber needs them to split a voucher number after its
    // fourth byte.
    std::string text = field.AsString();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace common
