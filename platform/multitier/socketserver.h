#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/multitier/message.h"
#include "platform/multitier/remotedatamodule.h"
#include "platform/multitier/socket.h"

namespace multitier {

// The listener that clients' socket connections reach. Every accepted connection gets a
// thread of its own; the client's open message names the ProgID, and the thread creates that
// module's instance, runs each of its requests in order and frees it when the connection ends.
// A client that breaks the protocol is disconnected; the others go on.
class TSocketServer {
public:
    // The registry outlives the server.
    explicit TSocketServer(const TRemoteDataModuleRegistry& registry);
    ~TSocketServer();
    TSocketServer(const TSocketServer&) = delete;
    TSocketServer& operator=(const TSocketServer&) = delete;

    // The numeric IPv4 address to listen on; loopback unless set.
    const std::string& Address() const { return address_; }
    void SetAddress(std::string address);
    // The port; 0 picks a free one, which Port() tells once the server is open.
    std::uint16_t Port() const { return port_; }
    void SetPort(std::uint16_t port);
    std::uint32_t MaxMessageSize() const { return maxMessageSize_; }
    void SetMaxMessageSize(std::uint32_t size);

    // Starts listening; raises ESocketError when the port cannot be had.
    void Open();
    // Stops listening, closes every connection (freeing its instance) and waits for all the
    // threads to end.
    void Close();
    bool Active() const { return listener_.Valid(); }

    // The number of module instances alive, one per opened connection.
    int ConnectionCount() const;

    // Called from a connection's thread whenever an instance is created or freed, with the new
    // count; calls come one at a time. The handler must not close the server.
    std::function<void(int count)> OnConnectionCountChanged;
    // Connections that end on a protocol error, and requests refused before login, are logged
    // here (from the connections' threads, one line at a time); std::clog when not set.
    std::function<void(const std::string& line)> OnLog;

private:
    struct Connection {
        int Id = 0;
        TSocket Socket;
        std::thread Thread;
        std::atomic<bool> Done = false;
    };

    void CheckInactive() const;
    void AcceptLoop();
    void Serve(Connection& connection);
    void ChangeCount(int delta);
    void Log(const std::string& line);
    void ReapFinished();

    const TRemoteDataModuleRegistry& registry_;
    std::string address_ = "127.0.0.1";
    std::uint16_t port_ = 0;
    std::uint32_t maxMessageSize_ = DefaultMaxMessageSize;

    TSocket listener_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread acceptThread_;

    std::mutex connectionsLock_;
    std::list<Connection> connections_;
    int nextId_ = 1;

    mutable std::mutex countLock_;
    int count_ = 0;
    std::mutex logLock_;
};

}  // namespace multitier
