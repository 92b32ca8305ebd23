#include "common/print/userreports/userreportconnection.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/print/userreports/userreportsql.h"

namespace common {

TUserReportConnection::TUserReportConnection(std::chrono::milliseconds timeLimit)
    : timeLimit_(timeLimit) {
    database_.SetDatabaseName("dbZDY");
    database_.SetDriverName("MSSQL");
}

TUserReportConnection::~TUserReportConnection() = default;

void TUserReportConnection::Open(const std::string& database, const std::string& login,
                                 const std::string& password) {
    database_.Close();
    base::TStringList& params = database_.Params();
    params.Clear();
    params.Add("SERVER NAME=.");
    params.Add("DATABASE NAME=" + database);
    params.Add("USER NAME=" + login);
    params.Add("PASSWORD=" + password);
    database_.Open();
}

sqlserver::ResultSet TUserReportConnection::Query(const std::string& statement) {
    CheckOneSelect(statement);
    return QueryOwn(statement);
}

sqlserver::ResultSet TUserReportConnection::QueryOwn(const std::string& statement) {
    sqlserver::BatchResult result = Run(statement);
    for (sqlserver::ResultItem& item : result.items)
        if (item.kind == sqlserver::ResultItem::Kind::ResultSet) return std::move(item.resultSet);
    return {};
}

void TUserReportConnection::ExecuteOwn(const std::string& statement) {
    Run(statement);
}

sqlserver::BatchResult TUserReportConnection::Run(const std::string& statement) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, timeLimit_, [&] { return done; })) database_.Cancel();
    });
    auto stopWatchdog = [&] {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_one();
        watchdog.join();
    };
    sqlserver::BatchResult result;
    try {
        result = database_.ExecuteBatch(statement);
    } catch (...) {
        stopWatchdog();
        throw;
    }
    stopWatchdog();
    return result;
}

}  // namespace common
