/*
 * Sends card SQL to the application server as data requests, selects to one named provider and
 * statements to another, and turns the answering packet into plain rows. Failures derived from
 * std::exception leave both methods as base::EDatabaseError, so callers have one type to catch.
 */
#include "assetdesk/cards/providercarddatabase.h"

#include <utility>

#include "platform/base/exceptions.h"
#include "platform/data/packet.h"

namespace assetdesk {

// The server is kept by reference and must outlive this object.
TProviderCardDatabase::TProviderCardDatabase(data::TCustomRemoteServer& server,
                                             std::string selectProvider,
                                             std::string statementProvider)
    : server_(server),
      selectProvider_(std::move(selectProvider)),
      statementProvider_(std::move(statementProvider)) {}

TQueryRows TProviderCardDatabase::Select(const std::string& sql) {
    data::DataPacket packet;
    try {
        packet = data::VariantToPacket(
            server_.GetAppServer().AS_DataRequest(selectProvider_, data::Variant(sql)));
    } catch (const base::EDatabaseError&) {
        // Rethrown unchanged; this handler has to stay ahead of the general one, which would
        // rebuild the error from its message alone.
        throw;
    } catch (const std::exception& failure) {
        throw base::EDatabaseError(failure.what());
    }
    TQueryRows rows;
    for (const data::PacketField& field : packet.Fields) rows.columns.push_back(field.Name);
    // The packet is local, so its values are moved, keeping the order of the column names.
    for (data::PacketRow& row : packet.Rows) rows.rows.push_back(std::move(row.Values));
    return rows;
}

void TProviderCardDatabase::Execute(const std::string& sql) {
    try {
        server_.GetAppServer().AS_DataRequest(statementProvider_, data::Variant(sql));
    } catch (const base::EDatabaseError&) {
        throw;
    } catch (const std::exception& failure) {
        throw base::EDatabaseError(failure.what());
    }
}

}  // namespace assetdesk
