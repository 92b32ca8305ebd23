/*
 * Carries the stored settings over to a listener and tunes the allocator for many threads.
 * ConfigureListener only fills the listener in and leaves opening it to the caller, so it has to
 * run first. The certificate path is worked out in one function because the listener's TLS context
 * and the fingerprint shown in the main window must refer to the same file.
 */
#include "acctserver/listenersetup.h"

#include <malloc.h>

#include <filesystem>

#include "acctserver/serversettings.h"
#include "platform/base/paths.h"
#include "platform/multitier/tlscontext.h"

namespace acctserver {

std::string ServerCertificateFile() {
    // Only the folder of the registry file counts: /srv/a/store.reg gives
    // /srv/a/acctserver-link.pem.
    std::filesystem::path registry(base::paths::RegistryFile());
    return (registry.parent_path() / "acctserver-link.pem").string();
}

void PrepareHeapForManyConnections() {
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

void ConfigureListener(multitier::TSocketServer& listener) {
    using std::chrono::seconds;
    listener.SetAddress(ConfiguredListenAddress());
    listener.SetPort(ConfiguredPort());
    using multitier::TSocketServer;
    listener.SetMaxConnections(
        ConfiguredNumber(SettingMaxConnections, TSocketServer::DefaultMaxConnections));
    listener.SetMaxConnectionsPerPeer(ConfiguredNumber(
        SettingMaxConnectionsPerPeer, TSocketServer::DefaultMaxConnectionsPerPeer));
    listener.SetMaxAwaitingLogin(
        ConfiguredNumber(SettingMaxAwaitingLogin, TSocketServer::DefaultMaxAwaitingLogin));
    listener.SetMessageTimeout(seconds(ConfiguredNumber(SettingMessageTimeout, 30)));
    listener.SetRequestTimeLimit(seconds(ConfiguredNumber(SettingQueryTimeLimit, 300)));

    std::string fixedKey;
    // The call also fills fixedKey, which only the lsFixedKey case reads.
    switch (ConfiguredLinkSecurity(fixedKey)) {
        case lsSessionKeys:
        case lsServerKey: {
            const std::string file = ServerCertificateFile();
            // This comes before the TLS context, which is built from the same file.
            multitier::EnsureServerCertificate(file, "acctserver");
            listener.SetTls(multitier::TTlsContext::Server(file));
            break;
        }
        case lsFixedKey:
            listener.SetTls(multitier::TTlsContext::PresharedKey(true, fixedKey));
            break;
        case lsNoKey:
            listener.SetTls(nullptr);
            break;
    }
}

}  // namespace acctserver
