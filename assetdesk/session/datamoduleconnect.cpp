#include "assetdesk/session/datamoduleconnect.h"

#include "assetdesk/session/linksecurity.h"
#include "platform/base/exceptions.h"

namespace assetdesk {

namespace {

TDataModuleConnect* instance = nullptr;

}  // namespace

TDataModuleConnect::TDataModuleConnect()
    : connection_(std::make_unique<multitier::TSocketConnection>()) {
    connection_->Close();
    connection_->SetServerName(AssetProgId);
    connection_->SetAddress("127.0.0.1");
    connection_->SetPort(common::DefaultServerPort);
    instance = this;
}

TDataModuleConnect::~TDataModuleConnect() {
    if (instance == this) instance = nullptr;
}

TDataModuleConnect& TDataModuleConnect::Instance() {
    if (!instance) throw base::EInvalidOperation("the connection module has not been created");
    return *instance;
}

void TDataModuleConnect::SetLocation(const common::TServerLocation& location) {
    connection_->Close();
    connection_->SetAddress(location.Address);
    connection_->SetHost(location.Host);
    connection_->SetPort(location.Port);
    ConfigureLink(*connection_);
}

std::string TDataModuleConnect::Place() const {
    const std::string& where =
        connection_->Address().empty() ? connection_->Host() : connection_->Address();
    return where + ":" + std::to_string(connection_->Port());
}

}  // namespace assetdesk
