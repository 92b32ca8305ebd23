/*
 * Sends SQL text to the payroll server through two providers and turns failures on the way into
 * base::EDatabaseError. ExecuteInTransaction builds on Execute alone: it wraps the statements in
 * one batch and reports a failure as text instead of an exception. PacketValue and PacketText read
 * single cells from packets such as those Select returns.
 */
#include "paydesk/wages/payrolldatabase.h"

#include <utility>

#include "paydesk/wages/wagerows.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace paydesk::wages {

TProviderPayrollDatabase::TProviderPayrollDatabase(data::TCustomRemoteServer& server,
                                                   std::string selectProvider,
                                                   std::string statementProvider)
    : server_(server),
      selectProvider_(std::move(selectProvider)),
      statementProvider_(std::move(statementProvider)) {}

data::DataPacket TProviderPayrollDatabase::Select(const std::string& sql) {
    try {
        return data::VariantToPacket(
            server_.GetAppServer().AS_DataRequest(selectProvider_, data::Variant(sql)));
    } catch (const base::EDatabaseError&) {
        throw;
    } catch (const std::exception& failure) {
        throw base::EDatabaseError(failure.what());
    }
}

void TProviderPayrollDatabase::Execute(const std::string& sql) {
    try {
        server_.GetAppServer().AS_DataRequest(statementProvider_, data::Variant(sql));
    } catch (const base::EDatabaseError&) {
        throw;
    } catch (const std::exception& failure) {
        throw base::EDatabaseError(failure.what());
    }
}

std::string ExecuteInTransaction(IPayrollDatabase& db, const std::vector<std::string>& statements) {
    // A failing statement ends only itself: each is followed by a test of @@ERROR that rolls
    // everything back and raises, so the batch never commits a part.
    std::string batch = "BEGIN TRANSACTION\n";
    // @@ERROR holds the result of the latest statement only, so the test must follow directly; in
    // an element holding two statements only the second would be tested.
    for (const std::string& s : statements) batch += s + "\nIF @@ERROR <> 0 GOTO failed\n";
    batch +=
        "COMMIT TRANSACTION\nGOTO done\nfailed:\nIF @@TRANCOUNT > 0 ROLLBACK TRANSACTION\n"
        "RAISERROR('事务已撤消。', 16, 1)\ndone:";
    try {
        db.Execute(batch);
    } catch (const base::Exception& e) {
        // An error that ends the batch at once does not reach its failed label and can leave the
        // transaction open, so a second batch closes it. A failure here is dropped, so the caller
        // gets the first message.
        try {
            db.Execute("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION");
        } catch (const base::Exception&) {
        }
        return e.Message();
    }
    return {};
}

data::Variant PacketValue(const data::DataPacket& packet, std::size_t row,
                          const std::string& column) {
    // The row is looked up only once the column is found, so a missing column gives null even for
    // a row past the end.
    for (std::size_t i = 0; i < packet.Fields.size(); ++i)
        if (base::SameText(packet.Fields[i].Name, column)) return packet.Rows.at(row).Values.at(i);
    return {};
}

std::string PacketText(const data::DataPacket& packet, std::size_t row, const std::string& column) {
    return TrimRight(PacketValue(packet, row, column).AsString());
}

}  // namespace paydesk::wages
