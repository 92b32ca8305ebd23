/*
 * Finds out whether a folder holds a local server's login database and words the operator's
 * message for what is wrong. LocalFolderState takes the state from the file system;
 * LocalFolderProblem turns it into text without looking at the disk again.
 */
#include "platform/bde/localfolder.h"

#include <fstream>

namespace bde {

namespace {

namespace fs = std::filesystem;

// The database of the logins in a data folder.
constexpr const char* MasterFileName = "master.db";

// Reads one byte, because a file may exist and still refuse to be read. An empty file, or a
// directory of that name, counts as unreadable too.
bool Readable(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    char first;
    return in.read(&first, 1).gcount() == 1;
}

}  // namespace

// The checks go from the folder inwards, and the error_code overloads turn a failed lookup into
// false instead of an exception.
TLocalFolderState LocalFolderState(const fs::path& folder) {
    if (folder.empty()) return TLocalFolderState::NotNamed;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return TLocalFolderState::Missing;
    const fs::path master = folder / MasterFileName;
    if (!fs::exists(master, error)) return TLocalFolderState::NoServer;
    return Readable(master) ? TLocalFolderState::Ready : TLocalFolderState::Unreadable;
}

std::string LocalFolderProblem(TLocalFolderState state, const fs::path& folder) {
    const std::string name = folder.string();
    switch (state) {
        case TLocalFolderState::Ready:
            return {};
        case TLocalFolderState::NotNamed:
            return "没有指定数据库服务器的数据文件夹（环境变量 TAVO_SQL_DATA）。";
        case TLocalFolderState::Missing:
            return "数据库服务器的数据文件夹“" + name + "”不存在；请先用 isql -S " + name +
                   " --init 建立。";
        case TLocalFolderState::NoServer:
            return "数据文件夹“" + name + "”中没有数据库服务器；请先用 isql -S " + name +
                   " --init 建立。";
        case TLocalFolderState::Unreadable:
            return "数据库服务器的文件“" + (folder / MasterFileName).string() + "”不能读取。";
    }
    return {};
}

}  // namespace bde
