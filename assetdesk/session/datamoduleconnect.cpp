/*
 * Keeps a pointer to the current connection object, set on construction and cleared on
 * destruction, through which failure texts find the server's place.
 */
#include "assetdesk/session/datamoduleconnect.h"

#include "assetdesk/session/sysoptions.h"
#include "common/session/linkfailure.h"
#include "platform/base/exceptions.h"

namespace assetdesk {

namespace {

TDataModuleConnect* instance = nullptr;

}  // namespace

TDataModuleConnect::TDataModuleConnect() : common::TClientConnection(AssetProgId, SysOptions()) {
    instance = this;
}

TDataModuleConnect::~TDataModuleConnect() {
    // An object replaced by a later one must not clear the later one's registration.
    if (instance == this) instance = nullptr;
}

TDataModuleConnect& TDataModuleConnect::Instance() {
    if (!instance) throw base::EInvalidOperation("the connection module has not been created");
    return *instance;
}

std::string RequestFailureText(const std::exception& e, const std::string& otherwise) {
    // Instance() is reached only for a lost link, so other failures get their text even with no
    // connection module.
    return common::IsLinkFailure(e) ? common::FailureText(e, TDataModuleConnect::Instance().Place())
                                    : otherwise;
}

}  // namespace assetdesk
