/*
 * Runs both ends of one loopback connection in this process: a thread answers each full request
 * with a fixed answer, while Once plays the client and blocks until the answer is in.
 */
#include "platform/multitier/tools/pingpong.h"

namespace multitier {

TPingPong::TPingPong(std::size_t request, std::size_t answer,
                     std::shared_ptr<const TTlsContext> server,
                     std::shared_ptr<const TTlsContext> client)
    : request_(request, 'q'), answer_(answer, 'a') {
    listener_ = TSocket::Listen("127.0.0.1", 0);
    const std::uint16_t port = listener_.LocalPort();
    // The listener is already open here, so the client can connect before the thread reaches
    // Accept.
    echo_ = std::thread([this, server] {
        TSocket peer = listener_.Accept();
        try {
            if (server) peer.StartTls(*server);
            std::string in(request_.size(), '\0');
            while (peer.ReadExact(in.data(), in.size())) peer.WriteAll(answer_);
        } catch (const ESocketError&) {
            // the client's end closed
        }
    });
    client_ = TSocket::Connect("127.0.0.1", port);
    if (client) client_.StartTls(*client);
}

TPingPong::~TPingPong() {
    // Ends the thread's blocking read; without it join would wait forever.
    client_.Shutdown();
    echo_.join();
}

void TPingPong::Once() {
    client_.WriteAll(request_);
    std::string in(answer_.size(), '\0');
    client_.ReadExact(in.data(), in.size());
}

}  // namespace multitier
