#pragma once

#include <cstdint>
#include <string>

#include "setkeeper/textbackuprestorer.h"
#include "setkeeper/textbackupwriter.h"

namespace setkeeper {

// A text backup cut across volumes (once diskettes), each a folder of its own: volume n holds
// "TavoBAK.A<n>" (eight lines: "TavoBAK", n, the year, the period key, the set number, name
// and database, the size of the whole backup) and "BakData.G<n>", the n-th piece. A piece is
// written in blocks of 1,024 bytes, a further block only while the bytes written plus 2,048
// do not exceed the volume's free space; at most 29 volumes.
class TBackupVolumes {
public:
    static constexpr int MaxVolumes = 29;

    // The folder of volume n under root.
    static std::string VolumeFolder(const std::string& root, int n);

    // Cuts the work file into volumes under root, each with the free space given; answers
    // the number of volumes. EInOutError when a file cannot be written or the series needs
    // more than 29 volumes.
    static int Split(const std::string& workFile, const std::string& root, std::int64_t freeSpace,
                     const TextBackupScope& scope);

    // Gathers the volumes under root into the work file, each checked against its number and
    // the target; answers the message of the first volume that does not fit, empty when the
    // work file holds the whole backup.
    static std::string Gather(const std::string& root, const std::string& workFile,
                              const TextRestoreTarget& target);
};

}  // namespace setkeeper
