#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bde {

class TDatabase;

// A session of the database engine: the database components that share a name space. Queries
// and stored procedures find their database by DatabaseName in the session named by their
// SessionName (the default session when it is empty). A session registers itself under its
// name while it lives; names compare without regard to case.
class TSession {
public:
    explicit TSession(std::string sessionName = "");
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    const std::string& SessionName() const { return name_; }
    // Raises EDatabaseError "Duplicate session name '<name>'" when another session has it.
    void SetSessionName(std::string name);
    // Gives the session a name of its own that no other session has ("Session_<n>").
    bool AutoSessionName() const { return autoName_; }
    void SetAutoSessionName(bool autoName);

    int DatabaseCount() const;
    TDatabase* Databases(int index) const;
    // The database component of that DatabaseName; null when there is none.
    TDatabase* FindDatabase(std::string_view databaseName) const;
    // Disconnects every database of the session.
    void Close();

    // The data folder of the local server, which every database of the process reaches under
    // the server names ".", "", "local", "(local)" and this computer's name (its host name, or
    // the host name up to its first '.' cut to 15 characters, in any case). It is the folder
    // set here, or else the one named by the environment variable TAVO_SQL_DATA.
    static void SetLocalDataFolder(std::filesystem::path folder);
    static std::filesystem::path LocalDataFolder();
    // For a program on its own (not a test): when neither a folder is set here nor
    // TAVO_SQL_DATA names one, the folder becomes the user's default (base::paths).
    static void UseDefaultLocalDataFolder();
    static bool IsLocalServerName(std::string_view serverName);

private:
    friend class TDatabase;
    friend TSession& Session();
    struct DefaultSession {};
    explicit TSession(DefaultSession);
    void AddDatabase(TDatabase* database);
    void RemoveDatabase(TDatabase* database);

    std::string name_;
    bool autoName_ = false;
    std::vector<TDatabase*> databases_;
};

// The default session, named "Default".
TSession& Session();

// The sessions of the process.
class TSessionList {
public:
    int Count() const;
    TSession* Sessions(int index) const;
    // The session of that name ("" and "Default" name the default session); null when there is
    // none.
    TSession* FindSession(std::string_view sessionName) const;
    // The session of that name, made (and kept by the list) when there is none yet.
    TSession& OpenSession(std::string_view sessionName);

private:
    friend class TSession;
    std::vector<TSession*> sessions_;
    std::vector<std::unique_ptr<TSession>> owned_;
};

TSessionList& Sessions();

}  // namespace bde
