/*
 * Binds one group of client data sets to providers on a single server connection and makes the
 * object reachable as a shared instance. Select and Execute both close a set and send the SQL as a
 * data request; only Select loads the answer back. OpenDepartmentTotals runs two selects through
 * the same set, so the item list is read to its end before the totals replace it. It also relies
 * on the session's company, category, year and run being set.
 */
#include "paydesk/session/datamoduleclient.h"

#include "common/session/datamodulepubvexo.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace paydesk {

namespace {

// Not owned: the constructor sets it and the destructor clears it.
TDataModuleClient* instance = nullptr;

// A column name read from GZ_Ysgzx goes into the statement only when it is a plain name.
bool PlainColumnName(const std::string& name) {
    // Also keeps the read of name[0] below within the string.
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    // "F_12" passes, while "1F" and "a b" do not.
    return !std::isdigit(static_cast<unsigned char>(name[0]));
}

}  // namespace

TDataModuleClient::TDataModuleClient(data::TCustomRemoteServer* connection) {
    const std::pair<data::TClientDataSet*, const char*> bindings[] = {
        {&ClientDataSetDynamicPUB, "ProviderDynamicPUB"},
        {&ClientDataSetSelectPUB, "ProviderStaticBrel"},
        {&ClientDataSetTreeSelect, "ProviderTreeSelect"},
        {&ClientDataSetStaticGart, "ProviderStaticGart"},
        {&ClientDataSetDynamicGart, "ProviderDynamicGart"},
        {&ClientDataSet1, "ProviderStaticFume"},
        {&ClientDataSetPub, "ProviderStaticPUB"},
        {&ClientDataSetTemp, "ProviderStaticGart"},
        {&ClientDataSetWrite, "ProviderDynamicPUB"},
        {&ClientDataSetStaticPub, "ProviderStaticDosk"},
        {&ClientDataSetBMXM, "ProviderStaticGart"},
    };
    for (auto [dataSet, provider] : bindings)
        common::BindToProvider(*dataSet, connection, provider);
    // A module created later takes over as the shared instance.
    instance = this;
}

TDataModuleClient::~TDataModuleClient() {
    // A module that has already been replaced leaves its successor registered.
    if (instance == this) instance = nullptr;
}

TDataModuleClient& TDataModuleClient::Instance() {
    if (!instance) throw base::EInvalidOperation("the payroll data module has not been created");
    return *instance;
}

data::TClientDataSet& TDataModuleClient::Select(data::TClientDataSet& dataSet,
                                                const std::string& sql) {
    dataSet.Close();
    // Returns the same set it was given, so another Select on it replaces these rows.
    dataSet.SetData(dataSet.DataRequest(data::Variant(sql)));
    return dataSet;
}

void TDataModuleClient::Execute(data::TClientDataSet& dataSet, const std::string& sql) {
    dataSet.Close();
    // The answer is dropped and the set stays closed.
    dataSet.DataRequest(data::Variant(sql));
}

data::TClientDataSet& TDataModuleClient::OpenDepartmentTotals() {
    const TPaySession& s = Session();
    data::TClientDataSet& items = Select(
        ClientDataSetPub, "select name,FieldName,FieldType from GZ_Ysgzx where gsdm=" +
                              base::QuotedStr(s.gvGSDM) + " and lbdm=" + base::QuotedStr(s.gvLBDM));
    // Stays a valid select list when no numeric item follows. A numeric item with column F_3
    // appends ",sum(F_3) F_3", so the result field keeps the column's name.
    std::string columns = "bmdm,bmmc";
    for (items.First(); !items.Eof(); items.Next()) {
        if (common::FieldText(items, "FieldType") != "N") continue;
        const std::string name = common::FieldText(items, "FieldName");
        if (PlainColumnName(name)) columns += ",sum(" + name + ") " + name;
    }
    // items refers to ClientDataSetPub itself; from here on only the collected column text is
    // needed.
    items.Close();
    return Select(ClientDataSetPub,
                  "select " + columns + " from GZ_GZ where " + BuildRightsFilter("L", "lxdm") +
                      " and " + BuildRightsFilter("2", "zydm") + " and " +
                      BuildRightsFilter("0", "bmdm") + " and gsdm=" + base::QuotedStr(s.gvGSDM) +
                      " and ffnd=" + base::QuotedStr(s.gvFFND) +
                      " and ffcs=" + std::to_string(s.gvJZCS) + " group by bmdm,bmmc");
}

}  // namespace paydesk
