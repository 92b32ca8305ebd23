#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/multitier/tlscontext.h"

namespace multitier {

// The seconds of one round trip of the machine's own TLS ping-pong of small records, and of one
// byte of a long answer: the best of a few blocks. A request of the benchmarks costs at least
// the first, each byte of its statement and rows the second.
struct TLinkFloor {
    double RoundTrip = 1e9, Byte = 1e9;
    double Seconds(long requests, double bytes) const { return requests * RoundTrip + bytes * Byte; }
};

TLinkFloor MeasureLinkFloor(const std::shared_ptr<const TTlsContext>& server,
                            const std::shared_ptr<const TTlsContext>& client);

// A figure's median with its lowest and highest, on one line.
void PrintMedian(const char* what, std::vector<double> values, const char* unit,
                 const char* goal = "");

// The most memory a process has held (VmHWM of its status file: the benchmark's own unless
// another is named), in MB.
double PeakMegabytes(const std::string& status = "/proc/self/status");
// The memory a process holds now (VmRSS of its status file), in MB.
double HeldMegabytes(const std::string& status = "/proc/self/status");
// The most memory this process holds from here on: what it freed goes back to the system and
// its peak is set back to what it holds, which it answers, in MB.
double ResetPeak();

}  // namespace multitier
