#include "acctserver/enginelogins.h"

#include <sodium.h>

#include <filesystem>
#include <map>
#include <mutex>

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
// Sessions open one at a time: opening one holds locks of the database files for a moment, and
// many opened at once wait for each other far longer than in turn, some until they fail.
std::mutex openLock;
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

std::unique_ptr<sqlserver::Session> OpenEngineSession(const std::string& login,
                                                      const std::string& password,
                                                      const std::string& database) {
    std::shared_ptr<sqlserver::Server> current;
    std::shared_ptr<const sqlserver::VerifiedLogin> verified;
    {
        std::lock_guard guard(lock);
        verified = Checked(login, password);
        current = server;
    }
    try {
        std::lock_guard open(openLock);
        return current->Login(*verified, database);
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
    std::lock_guard open(openLock);
    return current->Login(*verified, database);
}

}  // namespace acctserver
