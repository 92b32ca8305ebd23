/*
 * Reads the machine's memory size from /proc/meminfo and the program file's modification time, and
 * turns both into display text.
 */
#include "common/system/programinfo.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "platform/vcl/forms.h"

namespace common {

std::string PhysicalMemoryText() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        // Nine characters are cut, the length of "MemTotal:". From "MemTotal: 2048000 kB" the
        // stream reads 2048000, shown as "2,048,000 KB".
        std::istringstream fields(line.substr(9));
        double kilobytes = 0;
        if (fields >> kilobytes) return base::FormatFloat("#,###' KB'", kilobytes);
    }
    return {};
}

std::string ProgramFileDate() {
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(vcl::Application->ExeName(), error);
    if (error) return {};
    const std::time_t time =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(changed));
    std::tm local{};
    localtime_r(&time, &local);
    // tm counts years from 1900 and months from 0, so 101, 2, 15 stands for 15 March 2001.
    return base::DateToStr(base::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
}

}  // namespace common
