#pragma once

#include <string>
#include <string_view>

#include "common/session/optionsfile.h"
#include "platform/multitier/socketconnection.h"

namespace common {

// How a client's link to the application server is secured, from its options file (section
// OPTIONS): "LinkSecurity" is "Certificate" (the default, and what any other text means),
// "FixedKey" or "Plain"; "LinkKey" holds the fixed key, sealed, never in clear. The server's
// "数据安全" choice must match: its two random-key choices are "Certificate", its fixed key is
// "FixedKey" with the same key, and "无密钥" is "Plain".
enum TLinkSecurity { lsCertificate, lsFixedKey, lsPlain };

TLinkSecurity ConfiguredLinkSecurity(const TOptionsFile& options);
// Writes the choice; the key is sealed and kept only with lsFixedKey.
void SetLinkSecurity(const TOptionsFile& options, TLinkSecurity security,
                     std::string_view fixedKey = {});

// Sets a closed connection's link up from the options: with a certificate, the first
// connection to a server shows the certificate's fingerprint and asks whether to trust it.
// Raises EDatabaseError with the user's message when the fixed key is missing or cannot be
// opened.
void ConfigureLink(const TOptionsFile& options, multitier::TSocketConnection& connection);

// The message for a connection to place ("host:port") that could not be opened: a server
// whose certificate is not the one trusted before is named as such, anything else asks the
// user to check the server's location.
std::string ConnectFailureText(const TOptionsFile& options, const std::string& place);

}  // namespace common
