#pragma once

#include <fstream>
#include <string>
#include <vector>

// The log of an import run: its lines as the window shows them, and the same lines in a text
// file written as the run goes, so that a run that stops or is stopped keeps its log. The file
// lies in setkeeper's data folder; the previous run's file becomes the backup first.
namespace setkeeper::legacyimport {

class TImportLog {
public:
    // The log of a new run in `file` (GL-UP.txt of setkeeper's data folder when empty); an
    // existing file is renamed to the same name with ".bak" (an older backup is replaced).
    explicit TImportLog(std::string file = {});

    static std::string DefaultFile();

    const std::string& File() const { return file_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    void Append(const std::string& line);

private:
    std::string file_;
    std::ofstream out_;
    std::vector<std::string> lines_;
};

}  // namespace setkeeper::legacyimport
