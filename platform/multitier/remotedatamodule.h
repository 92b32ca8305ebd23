#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/data/appserver.h"

namespace multitier {

// A request that names no provider or method of the module.
class EProviderError : public base::EDatabaseError {
    using EDatabaseError::EDatabaseError;
};

// A request that the module refuses because no operator has logged in on it yet.
class ELoginRequired : public base::EDatabaseError {
    using EDatabaseError::EDatabaseError;
};

// A name that a client sent, as it may stand in a log line: control characters shown as '?'
// and cut to LoggedNameBytes bytes as GBK counts them (never inside a character), so that no
// client can fill the log with long names.
inline constexpr std::size_t LoggedNameBytes = 64;
std::string LoggedName(std::string_view name);

// A named source of data packets of a remote data module. Each request of a client data set
// reaches the provider of its ProviderName; a provider overrides the requests it answers.
// The others fail, except that a data request without OnDataRequest answers Null and a
// provider without parameters answers an empty list.
class TCustomProvider {
public:
    virtual ~TCustomProvider() = default;

    // Whether the provider answers before an operator has logged in on its module.
    bool AllowedBeforeLogin() const { return allowedBeforeLogin_; }
    void SetAllowedBeforeLogin(bool allowed) { allowedBeforeLogin_ = allowed; }

    std::function<data::Variant(TCustomProvider* sender, const data::Variant& input)> OnDataRequest;

    virtual data::Variant DataRequest(const data::Variant& input);
    // A data request answered with a packet, which the link writes out row by row as the blob
    // that DataRequest answers with it (data::PacketToVariant); nullopt, having done nothing,
    // for a provider whose answer is DataRequest's value, as the default is. This packet and
    // GetRecords' may hold a large result's rows spooled (data::DataPacket::Spooled).
    virtual std::optional<data::DataPacket> DataRequestPacket(const data::Variant& input);
    virtual data::DataPacket GetRecords(int count, int& recordsOut, int options,
                                        const std::string& commandText, data::TParams& params,
                                        data::Variant& ownerData);
    virtual std::vector<data::TUpdateError> ApplyUpdates(const data::DataPacket& delta,
                                                         int maxErrors, int& errorCount,
                                                         data::Variant& ownerData);
    virtual data::TParams GetParams(data::Variant& ownerData);
    virtual data::DataPacket RowRequest(const data::DataPacket& row, int requestType,
                                        data::Variant& ownerData);
    virtual void Execute(const std::string& commandText, data::TParams& params,
                         data::Variant& ownerData);

private:
    [[noreturn]] static void NotSupported(const char* request);
    bool allowedBeforeLogin_ = false;
};

// A method of a module's own interface: it reads its arguments and may change them (every
// argument is passed by reference), and returns the method's result.
using TRemoteMethod = std::function<data::Variant(std::vector<data::Variant>& args)>;

// The server side of one client connection: a module derived from this class registers its
// providers and its methods by name in its constructor. The socket server creates one
// instance per connection and runs all of that instance's requests, one after the other, in
// the connection's thread.
//
// Names compare exactly, capitals included. A module that calls RequireLogin answers only
// the providers and methods marked as allowed before login until it calls SetLoggedIn(true).
class TRemoteDataModule : public data::IAppServer {
public:
    TRemoteDataModule() = default;
    ~TRemoteDataModule() override = default;
    TRemoteDataModule(const TRemoteDataModule&) = delete;
    TRemoteDataModule& operator=(const TRemoteDataModule&) = delete;

    std::vector<data::TUpdateError> AS_ApplyUpdates(const std::string& providerName,
                                                    const data::DataPacket& delta, int maxErrors,
                                                    int& errorCount,
                                                    data::Variant& ownerData) override;
    data::DataPacket AS_GetRecords(const std::string& providerName, int count, int& recordsOut,
                                   int options, const std::string& commandText,
                                   data::TParams& params, data::Variant& ownerData) override;
    // The same, the rows of a large result left in their spool (data::DataPacket::Spooled) for
    // the link to write out from it: AS_GetRecords puts them in the packet's rows.
    data::DataPacket GetRecordsSpooled(const std::string& providerName, int count,
                                       int& recordsOut, int options,
                                       const std::string& commandText, data::TParams& params,
                                       data::Variant& ownerData);
    data::Variant AS_DataRequest(const std::string& providerName,
                                 const data::Variant& input) override;
    // The data request of a provider that answers with a packet (DataRequestPacket), its rows
    // perhaps spooled; nullopt when the provider answers AS_DataRequest's value.
    std::optional<data::DataPacket> AS_DataRequestPacket(const std::string& providerName,
                                                         const data::Variant& input);
    std::vector<std::string> AS_GetProviderNames() override;
    data::TParams AS_GetParams(const std::string& providerName, data::Variant& ownerData) override;
    data::DataPacket AS_RowRequest(const std::string& providerName, const data::DataPacket& row,
                                   int requestType, data::Variant& ownerData) override;
    void AS_Execute(const std::string& providerName, const std::string& commandText,
                    data::TParams& params, data::Variant& ownerData) override;

    // Calls a method of the module's interface; raises EProviderError for an unknown name.
    data::Variant CallMethod(const std::string& name, std::vector<data::Variant>& args);

    // Whether a method's arguments carry a secret (a password): the socket server wipes the
    // request's bytes and its arguments once the method has run (DispatchRequest).
    bool MethodCarriesSecrets(const std::string& name) const;

    bool LoginRequired() const { return loginRequired_; }
    bool LoggedIn() const { return loggedIn_; }
    void SetLoggedIn(bool loggedIn) { loggedIn_ = loggedIn; }

    // Receives a line for every refused request: what was asked and by which name, never
    // the arguments. The socket server points it at its own log.
    std::function<void(const std::string& line)> OnLog;

    // Held around every request; a thread other than the instance's own takes it to look at
    // the instance's state.
    std::recursive_mutex& Lock() { return lock_; }

    // Stops the request under way as soon as it can; the request then fails. Called from
    // another thread (the socket server's, when the client has gone or the request has run
    // too long), again and again until the request ends, so a call that comes a moment
    // before the work begins is no loss. A module without work to stop keeps this default.
    virtual void CancelRequest() {}

    // The numeric address of the client, which the socket server sets before the first
    // request; empty for an instance used in the server's own process.
    const std::string& PeerAddress() const { return peerAddress_; }
    void SetPeerAddress(std::string address) { peerAddress_ = std::move(address); }

protected:
    // The provider is owned by the module (or by a member of it) and outlives its entry.
    void RegisterProvider(const std::string& name, TCustomProvider& provider);
    void RegisterMethod(const std::string& name, TRemoteMethod method,
                        bool allowedBeforeLogin = false);
    // Marks a registered method whose arguments carry a secret.
    void MarkSecretArguments(const std::string& name);
    void RequireLogin() { loginRequired_ = true; }

private:
    struct MethodEntry {
        TRemoteMethod Method;
        bool AllowedBeforeLogin = false;
        bool CarriesSecrets = false;
    };
    TCustomProvider& Provider(const std::string& name, const char* request);
    void CheckLogin(bool allowed, const char* request, const std::string& name);

    std::map<std::string, TCustomProvider*> providers_;
    std::map<std::string, MethodEntry> methods_;
    bool loginRequired_ = false;
    bool loggedIn_ = false;
    std::string peerAddress_;
    std::recursive_mutex lock_;
};

using TRemoteDataModuleFactory = std::function<std::unique_ptr<TRemoteDataModule>()>;

// The module classes that clients can open, by ProgID. ProgIDs compare without regard to
// case, as class names of the system's registry do. Registration happens before the server
// opens; creating instances is safe from any number of connection threads.
class TRemoteDataModuleRegistry {
public:
    void RegisterRemoteDataModule(const std::string& progId, TRemoteDataModuleFactory factory);
    bool IsRegistered(const std::string& progId) const;
    // A new instance; raises EProviderError "Class not registered: %s" for an unknown ProgID.
    std::unique_ptr<TRemoteDataModule> CreateInstance(const std::string& progId) const;

private:
    static std::string Key(const std::string& progId);
    mutable std::mutex lock_;
    std::map<std::string, TRemoteDataModuleFactory> factories_;
};

}  // namespace multitier
