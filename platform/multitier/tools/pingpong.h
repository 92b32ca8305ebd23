#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "platform/multitier/socket.h"
#include "platform/multitier/tlscontext.h"

namespace multitier {

// The machine's own round trip over loopback, the floor of the benchmarks of the link: a
// request of `request` bytes out, an answer of `answer` bytes back, between two sockets of one
// connection, with blocking calls alone (or TLS records over the same kind of socket when the
// two contexts are given).
class TPingPong {
public:
    TPingPong(std::size_t request, std::size_t answer,
              std::shared_ptr<const TTlsContext> server = nullptr,
              std::shared_ptr<const TTlsContext> client = nullptr);
    ~TPingPong();
    TPingPong(const TPingPong&) = delete;
    TPingPong& operator=(const TPingPong&) = delete;

    void Once();

private:
    std::string request_, answer_;
    TSocket listener_, client_;
    std::thread echo_;
};

}  // namespace multitier
