/*
 * Keeps the log of a run both in memory and in a GBK text file, moving the previous file aside
 * before the new one is opened.
 */
#include "setkeeper/legacyimport/importlog.h"

#include <filesystem>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/paths.h"

namespace setkeeper::legacyimport {

namespace fs = std::filesystem;

std::string TImportLog::DefaultFile() {
    return base::paths::ProgramDataFolder("setkeeper") + "GL-UP.txt";
}

TImportLog::TImportLog(std::string file) : file_(file.empty() ? DefaultFile() : std::move(file)) {
    fs::path path(file_);
    base::paths::EnsureFolder(path.parent_path().string() + "/");
    std::error_code error;
    if (fs::exists(path, error)) {
        // GL-UP.txt becomes GL-UP.bak. The error code keeps a failed rename from throwing, so the
        // run can still open its log.
        fs::path backup = path;
        backup.replace_extension(".bak");
        fs::rename(path, backup, error);
    }
    out_.open(file_, std::ios::binary | std::ios::trunc);
    if (!out_) throw base::EInOutError("不能写升级过程描述文件 " + file_);
}

void TImportLog::Append(const std::string& line) {
    lines_.push_back(line);
    // The stream is binary, so the line end is written exactly as given; the flush after each line
    // lets the file keep up with the run.
    out_ << base::Utf8ToGbk(line) << "\r\n";
    out_.flush();
}

}  // namespace setkeeper::legacyimport
