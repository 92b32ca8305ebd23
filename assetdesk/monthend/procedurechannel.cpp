#include "assetdesk/monthend/procedurechannel.h"

#include "platform/base/exceptions.h"
#include "platform/data/packet.h"
#include "platform/data/params.h"

namespace assetdesk {

namespace {

data::TParams Params(const TProcedureArgs& args) {
    data::TParams params;
    for (const auto& [name, value] : args)
        params.CreateParam(data::ftString, name, data::ptInput).SetAsString(value);
    return params;
}

template <class Call>
auto AsDatabaseError(Call call) {
    try {
        return call();
    } catch (const base::EDatabaseError&) {
        throw;
    } catch (const std::exception& failure) {
        throw base::EDatabaseError(failure.what());
    }
}

}  // namespace

TQueryRows TProviderProcedures::Open(const std::string& provider, const TProcedureArgs& args) {
    return AsDatabaseError([&] {
        data::TParams params = Params(args);
        data::Variant owner;
        int sent = 0;
        data::DataPacket packet =
            server_.GetAppServer().AS_GetRecords(provider, -1, sent, data::grMetaData | data::grReset, "",
                                                 params, owner);
        TQueryRows rows;
        for (const data::PacketField& field : packet.Fields) rows.columns.push_back(field.Name);
        for (data::PacketRow& row : packet.Rows) rows.rows.push_back(std::move(row.Values));
        return rows;
    });
}

void TProviderProcedures::Execute(const std::string& provider, const TProcedureArgs& args) {
    AsDatabaseError([&] {
        data::TParams params = Params(args);
        data::Variant owner;
        server_.GetAppServer().AS_Execute(provider, "", params, owner);
        return 0;
    });
}

}  // namespace assetdesk
