/*
 * Routes a client's requests to the providers and methods that a module has registered by name,
 * and creates modules by ProgID. Each AS_ request but AS_GetRecords takes the module's lock
 * itself, and those that name a provider look it up through Provider, which also applies the login
 * rule before the provider's own method runs. CallMethod does the same for the module's methods.
 * Providers and methods are registered before requests come, and a factory must be in the registry
 * before CreateInstance is asked for its class.
 */
#include "platform/multitier/remotedatamodule.h"

#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/data/rowspool.h"

namespace multitier {

std::string LoggedName(std::string_view name) {
    // The first cut, to 256 bytes, bounds the text that GbkLeft is given, however long the name
    // is; GbkLeft then makes the exact cut to 64.
    std::string cut = base::GbkLeft(name.substr(0, 4 * LoggedNameBytes), LoggedNameBytes);
    // Neither range occurs inside a multi-byte character of GBK or UTF-8, so replacing single
    // bytes cannot break one.
    for (char& c : cut)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return cut;
}

// ---- TCustomProvider ----

void TCustomProvider::NotSupported(const char* request) {
    throw EProviderError(std::string("Provider does not support ") + request);
}

data::Variant TCustomProvider::DataRequest(const data::Variant& input) {
    return OnDataRequest ? OnDataRequest(this, input) : data::Variant();
}

std::optional<data::DataPacket> TCustomProvider::DataRequestPacket(const data::Variant&) {
    return std::nullopt;
}

data::DataPacket TCustomProvider::GetRecords(int, int&, int, const std::string&, data::TParams&,
                                             data::Variant&) {
    NotSupported("records requests");
}

std::vector<data::TUpdateError> TCustomProvider::ApplyUpdates(const data::DataPacket&, int, int&,
                                                              data::Variant&) {
    NotSupported("applying updates");
}

data::TParams TCustomProvider::GetParams(data::Variant&) {
    return data::TParams();
}

data::DataPacket TCustomProvider::RowRequest(const data::DataPacket&, int, data::Variant&) {
    NotSupported("row requests");
}

void TCustomProvider::Execute(const std::string&, data::TParams&, data::Variant&) {
    NotSupported("execute requests");
}

// ---- TRemoteDataModule ----

void TRemoteDataModule::RegisterProvider(const std::string& name, TCustomProvider& provider) {
    // Only the address is kept, and a second registration under the same name replaces the first.
    providers_[name] = &provider;
}

void TRemoteDataModule::RegisterMethod(const std::string& name, TRemoteMethod method,
                                       bool allowedBeforeLogin) {
    // The entry is replaced as a whole, so registering a name again also clears its CarriesSecrets
    // mark; MarkSecretArguments has to come after the last RegisterMethod for that name.
    methods_[name] = MethodEntry{std::move(method), allowedBeforeLogin};
}

void TRemoteDataModule::MarkSecretArguments(const std::string& name) {
    // at() throws std::out_of_range for a name that is not registered, so a misspelt name shows up
    // at once instead of leaving a method unmarked.
    methods_.at(name).CarriesSecrets = true;
}

// An unknown name answers false rather than failing, so this can be asked before CallMethod has
// refused the name.
bool TRemoteDataModule::MethodCarriesSecrets(const std::string& name) const {
    auto it = methods_.find(name);
    return it != methods_.end() && it->second.CarriesSecrets;
}

// Passes when any one of three things holds: the module asks for no login, the login has been
// made, or the entry is marked as allowed before it. Otherwise the refusal is logged, if a log is
// attached, and then thrown.
void TRemoteDataModule::CheckLogin(bool allowed, const char* request, const std::string& name) {
    if (!loginRequired_ || loggedIn_ || allowed) return;
    if (OnLog) OnLog(std::string("refused before login: ") + request + " " + LoggedName(name));
    throw ELoginRequired("Request refused before login: " + name);
}

// The lookup reads providers_ and the login state without locking, so callers hold lock_ already,
// and they keep it while they use the reference returned.
TCustomProvider& TRemoteDataModule::Provider(const std::string& name, const char* request) {
    auto it = providers_.find(name);
    if (it == providers_.end()) throw EProviderError("Provider not exported: " + name);
    CheckLogin(it->second->AllowedBeforeLogin(), request, name);
    return *it->second;
}

std::vector<data::TUpdateError> TRemoteDataModule::AS_ApplyUpdates(const std::string& providerName,
                                                                   const data::DataPacket& delta,
                                                                   int maxErrors, int& errorCount,
                                                                   data::Variant& ownerData) {
    // The guard lasts until the provider has returned, so another thread that takes Lock() sees
    // the module between requests and not in the middle of one. The mutex is recursive: a provider
    // may call its module's AS_ methods on the same thread without blocking itself.
    std::lock_guard guard(lock_);
    return Provider(providerName, "apply updates")
        .ApplyUpdates(delta, maxErrors, errorCount, ownerData);
}

data::DataPacket TRemoteDataModule::AS_GetRecords(const std::string& providerName, int count,
                                                  int& recordsOut, int options,
                                                  const std::string& commandText,
                                                  data::TParams& params, data::Variant& ownerData) {
    // The lock is taken and released inside GetRecordsSpooled; the spooled rows are brought into
    // the packet after that.
    data::DataPacket packet = GetRecordsSpooled(providerName, count, recordsOut, options,
                                                commandText, params, ownerData);
    data::Unspool(packet);
    return packet;
}

data::DataPacket TRemoteDataModule::GetRecordsSpooled(const std::string& providerName, int count,
                                                      int& recordsOut, int options,
                                                      const std::string& commandText,
                                                      data::TParams& params,
                                                      data::Variant& ownerData) {
    std::lock_guard guard(lock_);
    return Provider(providerName, "get records")
        .GetRecords(count, recordsOut, options, commandText, params, ownerData);
}

data::Variant TRemoteDataModule::AS_DataRequest(const std::string& providerName,
                                                const data::Variant& input) {
    std::lock_guard guard(lock_);
    return Provider(providerName, "data request").DataRequest(input);
}

std::optional<data::DataPacket> TRemoteDataModule::AS_DataRequestPacket(
    const std::string& providerName, const data::Variant& input) {
    std::lock_guard guard(lock_);
    return Provider(providerName, "data request").DataRequestPacket(input);
}

std::vector<std::string> TRemoteDataModule::AS_GetProviderNames() {
    std::lock_guard guard(lock_);
    std::vector<std::string> names;
    // Before login the list holds just the providers that would answer now, so it can be longer
    // when asked again after login. The names come in the map's order, not in that of
    // registration.
    for (const auto& [name, provider] : providers_)
        if (!loginRequired_ || loggedIn_ || provider->AllowedBeforeLogin()) names.push_back(name);
    return names;
}

data::TParams TRemoteDataModule::AS_GetParams(const std::string& providerName,
                                              data::Variant& ownerData) {
    std::lock_guard guard(lock_);
    return Provider(providerName, "get params").GetParams(ownerData);
}

data::DataPacket TRemoteDataModule::AS_RowRequest(const std::string& providerName,
                                                  const data::DataPacket& row, int requestType,
                                                  data::Variant& ownerData) {
    std::lock_guard guard(lock_);
    return Provider(providerName, "row request").RowRequest(row, requestType, ownerData);
}

void TRemoteDataModule::AS_Execute(const std::string& providerName, const std::string& commandText,
                                   data::TParams& params, data::Variant& ownerData) {
    std::lock_guard guard(lock_);
    Provider(providerName, "execute").Execute(commandText, params, ownerData);
}

data::Variant TRemoteDataModule::CallMethod(const std::string& name,
                                            std::vector<data::Variant>& args) {
    std::lock_guard guard(lock_);
    auto it = methods_.find(name);
    if (it == methods_.end()) throw EProviderError("Method not supported: " + name);
    // The check comes before the method runs, so a method that itself calls SetLoggedIn(true) must
    // be registered with allowedBeforeLogin: loggedIn_ is still false when it is called.
    CheckLogin(it->second.AllowedBeforeLogin, "method", name);
    return it->second.Method(args);
}

// ---- TRemoteDataModuleRegistry ----

std::string TRemoteDataModuleRegistry::Key(const std::string& progId) {
    return base::LowerCase(progId);
}

void TRemoteDataModuleRegistry::RegisterRemoteDataModule(const std::string& progId,
                                                         TRemoteDataModuleFactory factory) {
    std::lock_guard guard(lock_);
    // Storing and looking up both go through Key, which is what makes ProgIDs match in any case;
    // "App.Main" and "APP.MAIN" share one entry, and the later registration wins.
    factories_[Key(progId)] = std::move(factory);
}

bool TRemoteDataModuleRegistry::IsRegistered(const std::string& progId) const {
    std::lock_guard guard(lock_);
    return factories_.count(Key(progId)) != 0;
}

std::unique_ptr<TRemoteDataModule> TRemoteDataModuleRegistry::CreateInstance(
    const std::string& progId) const {
    // The factory is copied out so that it runs without the lock. A module's constructor may take
    // long or use the registry itself, and lock_ is not recursive, so calling the factory under it
    // could block other connections or deadlock.
    TRemoteDataModuleFactory factory;
    {
        std::lock_guard guard(lock_);
        auto it = factories_.find(Key(progId));
        if (it == factories_.end()) throw EProviderError("Class not registered: " + progId);
        factory = it->second;
    }
    std::unique_ptr<TRemoteDataModule> instance = factory();
    if (!instance) throw EProviderError("Cannot create an instance of " + progId);
    return instance;
}

}  // namespace multitier
