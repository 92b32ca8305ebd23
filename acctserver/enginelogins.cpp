#include "acctserver/enginelogins.h"

#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <semaphore>
#include <thread>

#include "platform/bde/session.h"

namespace acctserver {

namespace {

// A digest of the password, so that the checked logins are told apart without keeping their
// passwords a second time.
std::string Digest(const std::string& password) {
    unsigned char digest[crypto_generichash_BYTES];
    if (sodium_init() < 0) throw base::Exception("The cryptography library cannot start");
    crypto_generichash(digest, sizeof digest,
                       reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                       nullptr, 0);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

struct TCheckedLogin {
    std::string PasswordDigest;
    std::shared_ptr<const sqlserver::VerifiedLogin> Verified;
};

std::mutex lock;
// Sessions open in parallel, as many at once as the machine has cores: opening one is work for
// a core alone (the catalogs and tempdb's system tables are copied from what the server read
// before), and more at once would only take turns on the cores.
std::counting_semaphore<> openSlots(std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency(),
                                                               2, 64));

// A session of the verified login, once an opening slot is free.
std::unique_ptr<sqlserver::Session> Open(sqlserver::Server& server,
                                         const sqlserver::VerifiedLogin& verified,
                                         const std::string& database) {
    openSlots.acquire();
    struct Release {
        ~Release() { openSlots.release(); }
    } release;
    return server.Login(verified, database);
}
std::filesystem::path serverFolder;
std::shared_ptr<sqlserver::Server> server;
std::map<std::string, TCheckedLogin> checked;

// The check of login and password, made now when there is none that fits; under the lock.
std::shared_ptr<const sqlserver::VerifiedLogin> Checked(const std::string& login,
                                                        const std::string& password) {
    const std::filesystem::path folder = bde::TSession::LocalDataFolder();
    if (!server || folder != serverFolder) {
        checked.clear();
        server.reset();
        server = sqlserver::Server::Open(folder);
        serverFolder = folder;
    }
    const std::string digest = Digest(password);
    auto it = checked.find(login);
    if (it != checked.end() && it->second.PasswordDigest.size() == digest.size() &&
        sodium_memcmp(it->second.PasswordDigest.data(), digest.data(), digest.size()) == 0)
        return it->second.Verified;
    checked.erase(login);
    auto verified = server->Verify(login, password);
    checked[login] = {digest, verified};
    return verified;
}

}  // namespace

namespace {

// A session of the verified login, or of `actAs` for it, once an opening slot is free; the
// check of the password is made again once when it changed since it was made.
std::unique_ptr<sqlserver::Session> OpenChecked(const std::string& login,
                                                const std::string& password,
                                                const std::string& actAs,
                                                const std::string& database) {
    std::shared_ptr<sqlserver::Server> current;
    std::shared_ptr<const sqlserver::VerifiedLogin> verified;
    auto open = [&] {
        if (actAs.empty()) return Open(*current, *verified, database);
        openSlots.acquire();
        struct Release {
            ~Release() { openSlots.release(); }
        } release;
        return current->LoginFor(*verified, actAs, database);
    };
    {
        std::lock_guard guard(lock);
        verified = Checked(login, password);
        current = server;
    }
    try {
        return open();
    } catch (const sqlserver::SqlError& e) {
        if (e.Error().number != 18456) throw;
    }
    // The password changed since it was checked: check the one given now.
    {
        std::lock_guard guard(lock);
        if (checked.count(login) && checked[login].Verified == verified) checked.erase(login);
        verified = Checked(login, password);
        current = server;
    }
    return open();
}

}  // namespace

std::unique_ptr<sqlserver::Session> OpenEngineSession(const std::string& login,
                                                      const std::string& password,
                                                      const std::string& database) {
    return OpenChecked(login, password, "", database);
}

std::unique_ptr<sqlserver::Session> OpenEngineSessionFor(const std::string& login,
                                                         const std::string& password,
                                                         const std::string& actAs,
                                                         const std::string& database) {
    return OpenChecked(login, password, actAs, database);
}

}  // namespace acctserver
