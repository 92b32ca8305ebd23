#pragma once

#include <string>
#include <vector>

#include "platform/data/packet.h"
#include "platform/data/params.h"
#include "platform/data/variant.h"

namespace data {

// Options of a records request.
enum TGetRecordOption : int { grMetaData = 1, grReset = 2 };

// One change of a delta that the provider could not apply. RowIndex is the row's place in
// the delta; CurrentValues, when the provider read them, are the row as the database holds it
// now (in the delta's field order).
struct TUpdateError {
    int RowIndex = 0;
    std::string Message;
    int ErrorCode = 0;
    std::vector<Variant> CurrentValues;
};

// The provider side of a client data set: the seven operations of the multi-tier kit, each
// naming a provider. A provider that fails a request raises an exception (base::Exception or
// a kin of it) whose message reaches the client.
class IAppServer {
public:
    virtual ~IAppServer() = default;

    // Applies the inserted, modified and deleted rows of a delta. Stops after more than
    // maxErrors failures (maxErrors -1: never stops); when it stops that way it applies
    // nothing. Returns the failures; errorCount is their number.
    virtual std::vector<TUpdateError> AS_ApplyUpdates(const std::string& providerName,
                                                      const DataPacket& delta, int maxErrors,
                                                      int& errorCount, Variant& ownerData) = 0;
    // Up to `count` records (-1: all) from where the last request ended, or from the first
    // record with grReset; recordsOut is the number sent. Input parameters and the command
    // text (when the provider accepts one) come with the first request.
    virtual DataPacket AS_GetRecords(const std::string& providerName, int count, int& recordsOut,
                                     int options, const std::string& commandText, TParams& params,
                                     Variant& ownerData) = 0;
    // Hands the client's value to the provider's data-request handler; returns its answer.
    virtual Variant AS_DataRequest(const std::string& providerName, const Variant& data) = 0;
    virtual std::vector<std::string> AS_GetProviderNames() = 0;
    // The parameters the provider's data set takes.
    virtual TParams AS_GetParams(const std::string& providerName, Variant& ownerData) = 0;
    // The details of one row, as the provider defines them.
    virtual DataPacket AS_RowRequest(const std::string& providerName, const DataPacket& row,
                                     int requestType, Variant& ownerData) = 0;
    // Runs the provider's command; output parameters come back in params.
    virtual void AS_Execute(const std::string& providerName, const std::string& commandText,
                            TParams& params, Variant& ownerData) = 0;
};

// A connection to an application server that client data sets name as their RemoteServer.
class TCustomRemoteServer {
public:
    virtual ~TCustomRemoteServer() = default;
    // The server's interface, connecting first when the connection is closed; raises when
    // it cannot connect.
    virtual IAppServer& GetAppServer() = 0;
};

}  // namespace data
