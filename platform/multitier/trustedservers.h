#pragma once

#include <string>

namespace multitier {

// The servers' certificates that the user's clients trust, by server ("host:port"): their
// fingerprints, kept as values of the user's registry key TrustedServersKey.
inline constexpr const char* TrustedServersKey = "Software\\Tavo\\Trusted servers";

// "" when the server's certificate is not trusted yet.
std::string TrustedFingerprint(const std::string& server);
void TrustFingerprint(const std::string& server, const std::string& fingerprint);

}  // namespace multitier
