/*
 * Keeps the process-wide list of sessions and, for each session, the databases attached to it,
 * both searched by name. Sessions enter the list when constructed and leave it when destroyed; the
 * list owns just those that OpenSession makes. One recursive mutex guards names and lists, while
 * the local data folder has its own. The rest settles which folder the local server uses and which
 * server names mean this computer.
 */
#include "platform/bde/session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/base/exceptions.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/bde/database.h"

namespace bde {
namespace {

// Sessions and their databases are found by name from any thread.
std::recursive_mutex& RegistryMutex() {
    // Recursive because locked methods call each other: the constructor calls SetSessionName, and
    // OpenSession calls FindSession and then the constructor.
    static std::recursive_mutex mutex;
    return mutex;
}

std::mutex folderMutex;
std::filesystem::path localDataFolder;

}  // namespace

TSession::TSession(std::string sessionName) {
    std::lock_guard lock(RegistryMutex());
    // The name is checked before the session is listed, so a refused name leaves no pointer to a
    // half-built object behind.
    SetSessionName(std::move(sessionName));
    Sessions().sessions_.push_back(this);
}

TSession::~TSession() {
    std::lock_guard lock(RegistryMutex());
    Close();
    // The databases are not owned and may outlive the session, so their pointer back to it is
    // cleared.
    for (TDatabase* db : databases_) db->session_ = nullptr;
    auto& list = Sessions().sessions_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Sets the name directly: SetSessionName would call Session() for "Default" while that static is
// still being initialised.
TSession::TSession(DefaultSession) : name_("Default") {
    std::lock_guard lock(RegistryMutex());
    Sessions().sessions_.push_back(this);
}

void TSession::SetSessionName(std::string name) {
    std::lock_guard lock(RegistryMutex());
    // "Default" stays reserved even before the default session exists; calling Session() here
    // creates it.
    if (base::SameText(name, "Default") && this != &Session())
        throw base::EDatabaseError("Duplicate session name '" + name + "'");
    // Empty names skip the duplicate test, so several sessions may be unnamed.
    if (!name.empty()) {
        for (TSession* other : Sessions().sessions_)
            if (other != this && base::SameText(other->name_, name))
                throw base::EDatabaseError("Duplicate session name '" + name + "'");
    }
    name_ = std::move(name);
    autoName_ = false;
}

void TSession::SetAutoSessionName(bool autoName) {
    std::lock_guard lock(RegistryMutex());
    if (autoName && !autoName_) {
        // The counter is shared by all sessions and never goes back. If "Session_1" was already
        // given by hand, the loop moves on to "Session_2".
        static int counter = 0;
        std::string name;
        do {
            name = "Session_" + std::to_string(++counter);
        } while (std::any_of(Sessions().sessions_.begin(), Sessions().sessions_.end(),
                             [&](TSession* s) { return base::SameText(s->name_, name); }));
        name_ = name;
    }
    // Switching off keeps the generated name; switching on again afterwards makes a new one.
    autoName_ = autoName;
}

int TSession::DatabaseCount() const {
    std::lock_guard lock(RegistryMutex());
    return static_cast<int>(databases_.size());
}

TDatabase* TSession::Databases(int index) const {
    std::lock_guard lock(RegistryMutex());
    return databases_.at(index);
}

TDatabase* TSession::FindDatabase(std::string_view databaseName) const {
    std::lock_guard lock(RegistryMutex());
    // An empty name finds nothing, not even a database whose own name is empty.
    if (databaseName.empty()) return nullptr;
    for (TDatabase* db : databases_)
        if (base::SameText(db->DatabaseName(), databaseName)) return db;
    return nullptr;
}

void TSession::Close() {
    std::vector<TDatabase*> databases;
    {
        std::lock_guard lock(RegistryMutex());
        // Works on a copy, so a database that is added or removed during the closing cannot
        // invalidate the loop.
        databases = databases_;
    }
    for (TDatabase* db : databases) db->Close();
}

void TSession::AddDatabase(TDatabase* database) {
    std::lock_guard lock(RegistryMutex());
    databases_.push_back(database);
}

void TSession::RemoveDatabase(TDatabase* database) {
    std::lock_guard lock(RegistryMutex());
    databases_.erase(std::remove(databases_.begin(), databases_.end(), database), databases_.end());
}

void TSession::SetLocalDataFolder(std::filesystem::path folder) {
    std::lock_guard lock(folderMutex);
    localDataFolder = std::move(folder);
}

// A folder set by the program wins over the environment variable; with neither, the path is empty,
// which LocalFolderState reports as NotNamed.
std::filesystem::path TSession::LocalDataFolder() {
    {
        std::lock_guard lock(folderMutex);
        if (!localDataFolder.empty()) return localDataFolder;
    }
    const char* fromEnvironment = std::getenv("TAVO_SQL_DATA");
    return fromEnvironment ? std::filesystem::path(fromEnvironment) : std::filesystem::path();
}

void TSession::UseDefaultLocalDataFolder() {
    if (!LocalDataFolder().empty()) return;
    // Without the trailing separator, as messages name it.
    SetLocalDataFolder(std::filesystem::path(base::paths::SqlServerFolder()).parent_path());
}

bool TSession::IsLocalServerName(std::string_view serverName) {
    std::string_view name = base::TrimBlanks(serverName);
    if (name.empty() || name == "." || base::SameText(name, "local") ||
        base::SameText(name, "(local)"))
        return true;
    // Zero-filled and passed one byte short, so the name is terminated even if gethostname cuts it
    // off.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return false;
    // Windows knows the computer by the host name up to its first '.', cut to 15 characters;
    // the server hands that name out for ".".
    std::string_view hostName(host);
    // For the host "reporting-server-7.lan" this gives "reporting-serve"; a host name without a
    // dot is just cut to 15.
    std::string_view computerName = hostName.substr(0, hostName.find('.')).substr(0, 15);
    return base::SameText(name, hostName) || base::SameText(name, computerName);
}

TSession& Session() {
    static TSession defaultSession(TSession::DefaultSession{});
    return defaultSession;
}

int TSessionList::Count() const {
    std::lock_guard lock(RegistryMutex());
    return static_cast<int>(sessions_.size());
}

TSession* TSessionList::Sessions(int index) const {
    std::lock_guard lock(RegistryMutex());
    return sessions_.at(index);
}

TSession* TSessionList::FindSession(std::string_view sessionName) const {
    std::lock_guard lock(RegistryMutex());
    // The default session is answered without a search, which also creates it on first use.
    if (sessionName.empty() || base::SameText(sessionName, "Default")) return &Session();
    for (TSession* s : sessions_)
        if (base::SameText(s->SessionName(), sessionName)) return s;
    return nullptr;
}

TSession& TSessionList::OpenSession(std::string_view sessionName) {
    // Holding the lock over both search and creation keeps two threads from making the same
    // session twice.
    std::lock_guard lock(RegistryMutex());
    if (TSession* s = FindSession(sessionName)) return *s;
    // The constructor adds the session to sessions_ itself; owned_ only keeps it alive, and the
    // reference stays valid as owned_ grows.
    owned_.push_back(std::make_unique<TSession>(std::string(sessionName)));
    return *owned_.back();
}

TSessionList& Sessions() {
    // First used inside a session's constructor, the list is complete before that session is, so
    // it outlives the static default session.
    static TSessionList list;
    return list;
}

}  // namespace bde
