// fuzz_batch: a coverage-guided fuzz target that sends each input to one session as a batch.
// Whatever the text, the engine must answer with results and messages, never crash, hang or
// leak; the session stays in use from one input to the next, so tables and variables that
// earlier inputs made are there for later ones.
//
// Built only with -DTAVO_FUZZ=ON and clang, in a build folder of its own:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVO_FUZZ=ON
//   cmake --build build-fuzz --target fuzz_batch
//   mkdir -p corpus && cp platform/sqlserver/tests/conformance/*.sqltest corpus/
//   cd "$(mktemp -d)" && build-fuzz/platform/sqlserver/tools/fuzz_batch corpus -max_len=4096
// Run it in a folder of its own: statements that write files (BACKUP, DISK INIT) write there.

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "platform/sqlserver/server.h"

namespace {

struct Target {
    std::unique_ptr<sqlserver::Server> server;
    std::unique_ptr<sqlserver::Session> session;

    Target() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sqlfuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        server = sqlserver::Server::Create(std::filesystem::path(pattern) / "data", "fuzz");
        session = server->Login("sa", "fuzz");
        session->Execute("create database fuzz");
        session = server->Login("sa", "fuzz", "fuzz");
        session->Execute(
            "create table t (k int primary key, s char(8) null, n numeric(12,2) null)\n"
            "create table u (k int null, v varchar(20) null)\n"
            "insert t values (1, 'a', 1.5) insert t values (2, '中文', null)\n"
            "insert u values (1, 'x')");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Target target;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A batch that waits (WAITFOR, a long loop) is cancelled after two seconds, as an operator
    // would; what counts is that it ends cleanly.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(2), [&] { return done; }))
            target.session->Cancel();
    });
    target.session->Execute(text);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    // One input's open transaction must not hold the next ones' writes.
    target.session->Execute("while @@trancount > 0 rollback transaction");
    return 0;
}
