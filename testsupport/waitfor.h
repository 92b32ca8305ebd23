#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Asks `done` again and again, a few milliseconds apart, until it holds or `deadline` has
// passed, and tells whether it held. `done` moves the awaited event on first where it needs
// to (a timer's tick, the message loop) and then looks for it: a test waits for the event
// itself, never for a fixed time it hopes is enough.
bool WaitFor(const std::function<bool()>& done,
             std::chrono::milliseconds deadline = std::chrono::seconds(10));

}  // namespace testsupport
