/*
 * Keeps one registry value per server under the current user's key; each call opens the key anew,
 * so a read goes to the registry and not to a copy held here.
 */
#include "platform/multitier/trustedservers.h"

#include "platform/base/registry.h"

namespace multitier {

namespace {

base::TRegistry OpenTrusted() {
    base::TRegistry registry;
    registry.SetRootKey(base::HKEY_CURRENT_USER);
    registry.OpenKey(TrustedServersKey, true);
    return registry;
}

}  // namespace

std::string TrustedFingerprint(const std::string& server) {
    return OpenTrusted().ReadString(server);
}

void TrustFingerprint(const std::string& server, const std::string& fingerprint) {
    OpenTrusted().WriteString(server, fingerprint);
}

}  // namespace multitier
