#include "acctserver/database.h"

namespace acctserver {

TServerDatabase::TServerDatabase(const std::string& alias) {
    session_.SetAutoSessionName(true);
    database_.SetSessionName(session_.SessionName());
    database_.SetDatabaseName(alias);
    database_.SetLoginPrompt(false);
}

std::string TServerDatabase::Param(const std::string& name) const {
    return database_.Params().Values(name);
}

void TServerDatabase::SetParam(const std::string& name, const std::string& value) {
    database_.Params().SetValue(name, value);
}

void TServerDatabase::ClearParams() {
    database_.Params().Clear();
}

sqlserver::BatchResult TServerDatabase::Execute(std::string_view sql) {
    return database_.ExecuteBatch(sql);
}

bool TServerDatabase::InTransaction() {
    sqlserver::BatchResult result = Execute("select @@trancount");
    const sqlserver::ResultSet* rows = FirstResultSet(result);
    if (!rows || rows->rows.empty() || rows->rows[0].empty()) return false;
    const auto* count = std::get_if<std::int64_t>(&rows->rows[0][0]);
    return count && *count > 0;
}

const sqlserver::ResultSet* FirstResultSet(const sqlserver::BatchResult& result) {
    for (const sqlserver::ResultItem& item : result.items)
        if (item.kind == sqlserver::ResultItem::Kind::ResultSet) return &item.resultSet;
    return nullptr;
}

}  // namespace acctserver
