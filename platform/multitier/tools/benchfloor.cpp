/*
 * Times the loopback ping-pong of TPingPong to find the least a request can cost on this machine,
 * and reads the memory figures of a process from its status file. MeasureLinkFloor keeps the
 * lowest of three blocks, since other load on the machine can only add time.
 */
#include "platform/multitier/tools/benchfloor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/base/heap.h"
#include "platform/multitier/tools/pingpong.h"

namespace multitier {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

}  // namespace

TLinkFloor MeasureLinkFloor(const std::shared_ptr<const TTlsContext>& server,
                            const std::shared_ptr<const TTlsContext>& client) {
    TLinkFloor floor;
    constexpr int Trips = 2000, LongTrips = 20;
    constexpr std::size_t Long = 1 << 20;
    // Both links send 128 bytes; only the answers differ, 256 bytes against 1 MiB.
    TPingPong small(128, 256, server, client), large(128, Long, server, client);
    for (int block = 0; block < 3; ++block) {
        auto start = Clock::now();
        for (int i = 0; i < Trips; ++i) small.Once();
        floor.RoundTrip = std::min(floor.RoundTrip, Seconds(start) / Trips);
        start = Clock::now();
        for (int i = 0; i < LongTrips; ++i) large.Once();
        floor.Byte = std::min(floor.Byte, Seconds(start) / LongTrips / Long);
    }
    return floor;
}

void PrintMedian(const char* what, std::vector<double> values, const char* unit, const char* goal) {
    // Sorts its own copy; at least one value is required. Of four values the third counts as the
    // median.
    std::sort(values.begin(), values.end());
    std::printf("  %-44s %9.2f %s  (%.2f to %.2f)%s\n", what, values[values.size() / 2], unit,
                values.front(), values.back(), goal);
}

namespace {

double StatusMegabytes(const std::string& status, const std::string& field) {
    std::ifstream file(status);
    // stod skips the blanks and stops before the unit: "2048 kB" gives 2 MB.
    for (std::string line; std::getline(file, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024;
    return 0;
}

}  // namespace

double PeakMegabytes(const std::string& status) {
    return StatusMegabytes(status, "VmHWM:");
}

double HeldMegabytes(const std::string& status) {
    return StatusMegabytes(status, "VmRSS:");
}

double ResetPeak() {
    base::GiveBackFreeHeap();
    // The temporary stream closes at the end of this statement, so the reset has been written
    // before the peak is read.
    std::ofstream("/proc/self/clear_refs") << "5";
    return PeakMegabytes();
}

}  // namespace multitier
