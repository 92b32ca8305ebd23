/*
 * Builds a fresh database object on each call over the data module's one connection, so
 * ClientDataSet1 must already have its RemoteServer set.
 */
#include "paydesk/codes/codesdatabase.h"

#include <utility>

#include "paydesk/session/datamoduleclient.h"

namespace paydesk::codes {

wages::TProviderPayrollDatabase CodesDatabase(std::string selectProvider,
                                              std::string statementProvider) {
    return wages::TProviderPayrollDatabase(
        *TDataModuleClient::Instance().ClientDataSet1.RemoteServer(), std::move(selectProvider),
        std::move(statementProvider));
}

}  // namespace paydesk::codes
