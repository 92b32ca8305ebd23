#pragma once

#include <string>
#include <vector>

#include "platform/data/appserver.h"
#include "platform/data/packet.h"

// The wage routines' channel to the account set through the payroll server module's
// pass-through providers: a select whose rows come back, a statement that returns none. Both
// providers share the module instance's database session, so a transaction spans them.
namespace paydesk::wages {

class IPayrollDatabase {
public:
    virtual ~IPayrollDatabase() = default;
    // Every failure raises base::EDatabaseError with the server's message.
    virtual data::DataPacket Select(const std::string& sql) = 0;
    virtual void Execute(const std::string& sql) = 0;
};

class TProviderPayrollDatabase : public IPayrollDatabase {
public:
    explicit TProviderPayrollDatabase(data::TCustomRemoteServer& server,
                                      std::string selectProvider = "ProviderStaticPUB",
                                      std::string statementProvider = "ProviderDynamicPUB");
    data::DataPacket Select(const std::string& sql) override;
    void Execute(const std::string& sql) override;

private:
    data::TCustomRemoteServer& server_;
    std::string selectProvider_;
    std::string statementProvider_;
};

// Runs statements as one batch in one transaction: all of them, or none and the server's
// message.
std::string ExecuteInTransaction(IPayrollDatabase& db, const std::vector<std::string>& statements);

// The value of a column (named without regard to case) of a packet's row; null for a column
// the packet lacks.
data::Variant PacketValue(const data::DataPacket& packet, std::size_t row,
                          const std::string& column);
// The same as text without trailing blanks.
std::string PacketText(const data::DataPacket& packet, std::size_t row, const std::string& column);

}  // namespace paydesk::wages
