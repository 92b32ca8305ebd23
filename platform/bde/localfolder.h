#pragma once

#include <filesystem>
#include <string>

namespace bde {

// What stands in the data folder of the local database server, looked at before a login so
// that a program can say what is missing instead of reporting a refused login.
enum class TLocalFolderState {
    Ready,       // the folder holds a server
    NotNamed,    // no folder is set (TSession::LocalDataFolder is empty)
    Missing,     // the folder does not exist
    NoServer,    // the folder exists but holds no server
    Unreadable,  // the server's file is there but cannot be read
};

TLocalFolderState LocalFolderState(const std::filesystem::path& folder);

// The operator's message for a state other than Ready, naming the folder and how a server is
// made in it; "" for Ready.
std::string LocalFolderProblem(TLocalFolderState state, const std::filesystem::path& folder);

}  // namespace bde
