#include "common/session/loginrefusal.h"

#include "platform/base/exceptions.h"

namespace common {

std::string LoginRefusalText(multitier::TAppServerProxy& server, const std::string& name,
                             const std::string& wrongPassword) {
    int minutes = 0;
    try {
        minutes = server.CallMethod("OperatorLockMinutes", {name}).AsInteger();
    } catch (const base::Exception&) {
        // A server that keeps no locks says nothing of them.
    }
    if (minutes <= 0) return wrongPassword;
    return "该操作员已被锁定，请于 " + std::to_string(minutes) + " 分钟后再试或与系统管理员联系";
}

}  // namespace common
