#pragma once

#include <cstdint>
#include <string>

#include "demo/demoset.h"

namespace demo {

// The port the demo's application server listens on unless told another: beside the suite's
// default, so that a server of real books on this machine keeps its own.
inline constexpr std::uint16_t DemoPort = 2120;

// Points the programs at the demo's server as its administrator would: the application
// server's settings (the database server ".", its login sa with the password, sealed; the
// port; the certificate link, its certificate made now) and the client's location of the
// server, whose certificate it trusts already, and the user-defined reports' login, its
// password sealed. The per-user places are those of the process (the run command points them
// at the demo's folder).
void ConfigureDemoPrograms(const TDemoLogins& logins, std::uint16_t port = DemoPort);

}  // namespace demo
