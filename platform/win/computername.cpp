/*
 * Turns the host name into a short upper-case name; failure gives an empty string.
 */
#include "platform/win/computername.h"

#include <unistd.h>

#include <climits>

#include "platform/base/strutils.h"

namespace win {

std::string NetBiosName(std::string_view hostName) {
    std::string name(hostName.substr(0, hostName.find('.')));
    if (name.size() > 15) name.resize(15);
    return base::UpperCase(name);
}

std::string ComputerName() {
    char host[HOST_NAME_MAX + 1] = {};
    // gethostname may leave a truncated name unterminated; the zeroed last byte ends it.
    if (gethostname(host, sizeof host - 1) != 0) return std::string();
    return NetBiosName(host);
}

}  // namespace win
