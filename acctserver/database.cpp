#include "acctserver/database.h"

#include <algorithm>
#include <cctype>

#include "acctserver/sqltext.h"
#include "platform/base/paths.h"
#include "platform/win/computername.h"

namespace acctserver {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsLocalServer(const std::string& name) {
    std::string lower = Lower(Trim(name));
    return lower.empty() || lower == "." || lower == "(local)" || lower == "local" ||
           lower == Lower(win::ComputerName());
}

}  // namespace

std::string LocalServerFolder() {
    return base::paths::DataFolder() + "sqlserver";
}

TServerDatabase::~TServerDatabase() {
    Close();
}

std::string TServerDatabase::Key(const std::string& name) {
    return Lower(name);
}

std::string TServerDatabase::Param(const std::string& name) const {
    auto it = params_.find(Key(name));
    return it == params_.end() ? std::string() : it->second;
}

void TServerDatabase::SetParam(const std::string& name, std::string value) {
    params_[Key(name)] = std::move(value);
}

void TServerDatabase::ClearParams() {
    params_.clear();
}

void TServerDatabase::Open() {
    if (Connected()) return;
    const std::string serverName = Param("SERVER NAME");
    if (!IsLocalServer(serverName))
        throw base::EDatabaseError("SQL Server '" + serverName +
                                   "' does not exist or access denied.");
    const std::string database = Param("DATABASE NAME");
    auto server = sqlserver::Server::Open(LocalServerFolder());
    auto session = server->Login(Param("USER NAME"), Param("PASSWORD"), database);
    if (!database.empty() && Lower(session->CurrentDatabase()) != Lower(database))
        throw base::EDatabaseError("Cannot open database requested in login '" + database +
                                   "'. Login fails.");
    server_ = std::move(server);
    session_ = std::move(session);
}

void TServerDatabase::Close() {
    session_.reset();
    server_.reset();
}

sqlserver::BatchResult TServerDatabase::Run(std::string_view sql) {
    Open();
    return session_->Execute(sql);
}

sqlserver::BatchResult TServerDatabase::Execute(std::string_view sql) {
    sqlserver::BatchResult result = Run(sql);
    if (result.Failed()) throw base::EDatabaseError(FirstError(result));
    return result;
}

bool TServerDatabase::InTransaction() {
    sqlserver::BatchResult result = Execute("select @@trancount");
    const sqlserver::ResultSet* rows = FirstResultSet(result);
    if (!rows || rows->rows.empty() || rows->rows[0].empty()) return false;
    const sqlserver::Value& count = rows->rows[0][0];
    return std::holds_alternative<std::int64_t>(count) && std::get<std::int64_t>(count) > 0;
}

std::string FirstError(const sqlserver::BatchResult& result) {
    for (const sqlserver::ResultItem& item : result.items)
        if (item.kind == sqlserver::ResultItem::Kind::Message && item.message.IsError())
            return item.message.text;
    return {};
}

const sqlserver::ResultSet* FirstResultSet(const sqlserver::BatchResult& result) {
    for (const sqlserver::ResultItem& item : result.items)
        if (item.kind == sqlserver::ResultItem::Kind::ResultSet) return &item.resultSet;
    return nullptr;
}

}  // namespace acctserver
