#pragma once

#include <functional>
#include <string>

#include "platform/vcl/classes.h"

namespace data {
class TCustomRemoteServer;
}
namespace vcl {
class TTimer;
}

namespace common {

using TMailReceive = std::function<void(const std::string& text)>;

// The receiver of new-mail notices at this station: a datagram port of its own, made the
// station's slot at the application server, read on a 100 ms timer of the user-interface
// thread. A notice is used only as a signal; its text up to the first zero byte is handed to
// onMailReceive. Where no datagram can be received here, the timer instead asks onPoll every
// five seconds, so that the mail box can look at GL_Mails itself.
class TMailRec : public vcl::TComponent {
public:
    explicit TMailRec(vcl::TComponent* owner);
    ~TMailRec() override;

    void SetConnection(data::TCustomRemoteServer* connection) { connection_ = connection; }

    // Opens the slot of the station; false when another mail box holds it. Starts the timer.
    bool StartReceiving(const std::string& station);
    bool Open() const { return open_; }
    bool Polling() const { return polling_; }
    // The port the notices come to (0 while polling).
    int Port() const { return port_; }
    // One tick of the timer.
    void Tick();

    TMailReceive onMailReceive;
    std::function<void()> onPoll;

private:
    void CloseSocket();

    data::TCustomRemoteServer* connection_ = nullptr;
    vcl::TTimer* timer_ = nullptr;
    int socket_ = -1;
    int port_ = 0;
    bool open_ = false;
    bool polling_ = false;
    int ticks_ = 0;
};

}  // namespace common
