#include "platform/win/computername.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace win {

std::string NetBiosName(std::string_view hostName) {
    std::string name(hostName.substr(0, hostName.find('.')));
    if (name.size() > 15) name.resize(15);
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return name;
}

std::string ComputerName() {
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0) return std::string();
    return NetBiosName(host);
}

}  // namespace win
