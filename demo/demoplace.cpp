/*
 * Writes the settings that let the demo's server and its two clients work together. The server's
 * settings and certificate come first, then the certificate's fingerprint is recorded for the
 * server's address, and last both clients' options files get that address and the report login.
 */
#include "demo/demoplace.h"

#include "acctserver/listenersetup.h"
#include "acctserver/serversettings.h"
#include "common/print/userreports/reportlogin.h"
#include "platform/base/inifile.h"
#include "platform/base/paths.h"
#include "platform/multitier/tlscontext.h"
#include "platform/multitier/trustedservers.h"

namespace demo {

void ConfigureDemoPrograms(const TDemoLogins& logins, std::uint16_t port) {
    using namespace acctserver;
    WriteServerSetting(SettingLornLogined, "1");
    WriteServerSetting(SettingServerName, ".");
    WriteServerSetting(SettingUserName, "sa");
    WriteServerSetting(SettingPassword, logins.SaPassword);
    WriteServerSetting(SettingListenAddress, DefaultListenAddress);
    WriteServerSetting(SettingPort, std::to_string(port));
    WriteServerSetting(SettingSafeMode, std::to_string(lsServerKey));
    // Has to come before the fingerprint is read from the same certificate file below.
    multitier::EnsureServerCertificate(ServerCertificateFile(), "acctserver");

    // The same address and port text is the fingerprint's key and the clients' server name, so the
    // two must stay identical.
    const std::string place = std::string(DefaultListenAddress) + ":" + std::to_string(port);
    multitier::TrustFingerprint(place,
                                multitier::CertificateFileFingerprint(ServerCertificateFile()));
    // The folder must exist before the options files are written into it.
    base::paths::EnsureFolder(base::paths::WindowsFolder());
    // The options files of the fixed-asset and the payroll client.
    for (const char* file : {"RAved.ini", "GZsys.ini"}) {
        base::TIniFile client(base::paths::WindowsFolder() + file);
        client.WriteString("OPTIONS", "LogicalServerName", place);
        client.WriteString("OPTIONS", "LogicalServerSetup", "True");
    }
    for (const char* file : {"RAved.ini", "GZsys.ini"})
        common::WriteReportLogin(base::paths::WindowsFolder() + file,
                                 {DemoReportLogin, logins.ReportPassword});
}

}  // namespace demo
