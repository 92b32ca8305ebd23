#pragma once

#include "paydesk/wages/payrolldatabase.h"
#include "platform/sqlserver/server.h"

namespace demo {

// The payroll routines' channel straight to the account set's database, for the demo's books,
// which are made before any application server runs: a select's first result set as a packet
// (every column by its name), a statement's failure as base::EDatabaseError with the server's
// message.
class TSessionPayrollDatabase : public paydesk::wages::IPayrollDatabase {
public:
    explicit TSessionPayrollDatabase(sqlserver::Session& session) : session_(session) {}
    data::DataPacket Select(const std::string& sql) override;
    void Execute(const std::string& sql) override;

private:
    sqlserver::Session& session_;
};

}  // namespace demo
