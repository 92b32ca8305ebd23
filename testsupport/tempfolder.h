#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder for the life of the object. While it
// lives, every place of platform/base/paths lies inside it:
//   windows/         the Windows folder (created)
//   data/            the data root: program folders, drives/
//   state/           the error file
//   temp/            the temporary folder (created)
//   registry.ini     the registry store
// The environment as it was is restored, and the folder removed, at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing '/'.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
};

// A test whose files all lie in a TempFolder of its own.
class TempFolderTest : public ::testing::Test {
protected:
    const std::string& TempPath() const { return folder_.Path(); }
    const TempFolder& Folder() const { return folder_; }

private:
    TempFolder folder_;
};

}  // namespace testsupport
