#include "platform/sqlserver/server.h"

namespace sqlserver {

class SessionImpl {};
class ServerImpl {};

SqlError::SqlError(sqlserver::Message message)
    : base::EDatabaseError(message.text), error_(std::move(message)) {}

Session::Session(std::unique_ptr<SessionImpl> impl) : impl_(std::move(impl)) {}
Session::~Session() = default;
BatchResult Session::Execute(std::string_view) { return {}; }
void Session::Cancel() {}
std::string Session::CurrentDatabase() const { return "master"; }

Server::Server(std::shared_ptr<ServerImpl> impl) : impl_(std::move(impl)) {}
Server::~Server() = default;
std::unique_ptr<Server> Server::Create(const std::filesystem::path&, const std::string&) {
    return std::make_unique<Server>(std::make_shared<ServerImpl>());
}
std::unique_ptr<Server> Server::Open(const std::filesystem::path&) {
    return std::make_unique<Server>(std::make_shared<ServerImpl>());
}
std::unique_ptr<Session> Server::Login(const std::string&, const std::string&, const std::string&) {
    return std::make_unique<Session>(std::make_unique<SessionImpl>());
}


}  // namespace sqlserver
