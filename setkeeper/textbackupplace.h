#pragma once

#include <cstdint>
#include <string>

namespace setkeeper {

// Where a text backup goes or comes from, as the 备份与恢复 and 卸载与重装 tabs choose it: a file
// in a folder, or a series of volumes (once diskettes) in a drive, gathered in the work file.
struct TextBackupPlace {
    bool volumes = false;  // 多盘
    std::string file;      // 文件夹: the backup file, as this system spells paths
    char drive = 'A';      // 多盘: the drive letter the volumes are put into
    std::string workFile;  // 数据缓冲区文件, as this system spells paths

    // The folder of the drive, where volume n lies in the folder n.
    std::string DriveRoot() const;
    // The free space of the drive's folder.
    static std::int64_t FreeSpace(const std::string& folder);
};

}  // namespace setkeeper
