#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/sqlserver/server.h"

// What the conformance tests share: a server in a folder of its own that goes with the object,
// and the isql text of a script run batch by batch.
namespace sqlserver::testing {

inline constexpr const char* SaPassword = "conformance";

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sqltest-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A new server in <scratch>/data (the data folder must not exist beforehand).
struct ScratchServer {
    ScratchFolder folder;
    std::filesystem::path dataFolder = folder.Path() / "data";
    std::unique_ptr<Server> server = Server::Create(dataFolder, SaPassword);
};

// Runs the script's batches one after the other, as isql does, and joins their isql text.
inline std::string RunScript(Session& session, std::string_view script) {
    std::string text;
    for (const std::string& batch : SplitBatches(script)) text += IsqlText(session.Execute(batch));
    return text;
}

}  // namespace sqlserver::testing
