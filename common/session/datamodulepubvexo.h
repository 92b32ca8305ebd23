#pragma once

#include <initializer_list>
#include <string>

#include "platform/data/clientdataset.h"

namespace common {

// The general-ledger data sets every client shares, bound to the one connection to the
// application server. The shared session routines send their statements through Pub, one at a
// time: close, send the statement as the data request, open, read, close.
class TDataModuleDataPubVexo {
public:
    explicit TDataModuleDataPubVexo(data::TCustomRemoteServer* connection);
    ~TDataModuleDataPubVexo();
    TDataModuleDataPubVexo(const TDataModuleDataPubVexo&) = delete;
    TDataModuleDataPubVexo& operator=(const TDataModuleDataPubVexo&) = delete;

    // The module of the running client; raises when none was created.
    static TDataModuleDataPubVexo& Instance();

    // Closes Pub, sends the statement and opens Pub on the answer; raises what the server
    // raised.
    data::TClientDataSet& Query(const std::string& sql);

    data::TClientDataSet ClientDataSetPZML;
    data::TClientDataSet ClientDataSetPZNR;
    data::TClientDataSet ClientDataSetFLMX;
    data::TClientDataSet ClientDataSetPub;
    data::TClientDataSet ClientDataSetTreeSelect;
    data::TClientDataSet ClientDataSetPub1;
    data::TClientDataSet ClientDataSetWrite;
};

// Names the connection and the provider of a client data set, with string input parameters.
void BindToProvider(data::TClientDataSet& dataSet, data::TCustomRemoteServer* connection,
                    const char* provider, std::initializer_list<const char*> params = {});

// The first value of a column of the open data set's current row as text with its trailing
// blanks removed; empty when the value is null.
std::string FieldText(const data::TDataSet& dataSet, const std::string& column);

}  // namespace common
