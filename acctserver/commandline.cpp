#include "acctserver/commandline.h"

#include "platform/base/strutils.h"

namespace acctserver {

TServerStart ParseServerStart(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) continue;
        const std::string_view name = std::string_view(arg).substr(1);
        if (base::SameText(name, "REGSERVER")) return ssRegister;
        if (base::SameText(name, "UNREGSERVER")) return ssUnregister;
        if (base::SameText(name, "AUTOMATION") || base::SameText(name, "EMBEDDING"))
            return ssAutomation;
    }
    return ssRun;
}

}  // namespace acctserver
