/*
 * Polls a condition every 5 milliseconds against the steady clock, asking before it checks the
 * time, so even a zero deadline gets one try.
 */
#include "testsupport/waitfor.h"

#include <thread>

namespace testsupport {

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace testsupport
