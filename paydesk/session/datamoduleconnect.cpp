/*
 * Opens the client connection with the payroll program id and the settings from SysIni, and
 * publishes the object through Instance, which raises until one has been constructed.
 */
#include "paydesk/session/datamoduleconnect.h"

#include "paydesk/session/sysini.h"
#include "platform/base/exceptions.h"

namespace paydesk {

namespace {

TDataModuleConnect* instance = nullptr;

}  // namespace

TDataModuleConnect::TDataModuleConnect() : common::TClientConnection(PayrollProgId, SysIni()) {
    instance = this;
}

TDataModuleConnect::~TDataModuleConnect() {
    // Clears the pointer only if no later module has replaced it.
    if (instance == this) instance = nullptr;
}

TDataModuleConnect& TDataModuleConnect::Instance() {
    if (!instance) throw base::EInvalidOperation("the connection module has not been created");
    return *instance;
}

}  // namespace paydesk
