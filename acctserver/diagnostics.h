#pragma once

#include <cstdint>
#include <string>

namespace acctserver {

// What the server tells its operator when something stops it from serving. Every problem goes
// to standard error and the error file, whether or not a window also shows it: a server runs
// unattended as often as not.

// Writes "acctserver: <text>" to standard error and a record to the error file.
void ReportProblem(const std::string& text);

// Why the database server cannot be reached with these settings, in the operator's words (no
// data folder, no server in it, a file that cannot be read, a refused login...); "" when a
// connection to master opens.
std::string DatabaseConnectionFailure(const std::string& serverName, const std::string& userName,
                                      const std::string& password);

// The message for a listener that could not open at that address and port (`error` is the
// socket layer's text).
std::string ListenFailure(const std::string& address, std::uint16_t port, const std::string& error);

// What a first start without settings needs, named for an operator without a window.
std::string MissingSettingsText();

}  // namespace acctserver
