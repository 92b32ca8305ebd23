#pragma once

#include <cstdint>
#include <functional>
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
    static constexpr std::int64_t MinFreeSpace = 2048;

    // Told after each block: the bytes moved so far and the size of the whole backup.
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

    // The folder of volume n under root.
    static std::string VolumeFolder(const std::string& root, int n);
    // Whether the folder already holds the header of volume n.
    static bool HoldsVolume(const std::string& folder, int n);
    // Whether the folder holds some header and some piece of a series, of any number.
    static bool HoldsAnyVolume(const std::string& folder);
    // Removes the header and the piece of volume n from the folder.
    static void RemoveVolume(const std::string& folder, int n);

    // Writes volume n into the folder: its header and the piece of the work file from byte
    // `from` on. Answers the bytes of the work file written after it. EInOutError when a file
    // cannot be written; the volume's files are then removed.
    static std::int64_t WriteVolume(const std::string& workFile, std::int64_t from,
                                    const std::string& folder, int n, std::int64_t freeSpace,
                                    const TextBackupScope& scope, const Progress& progress = {});
    // Checks volume n in the folder against its number and the target and appends its piece to
    // the work file, whose size on entry is `gathered`; volume 1 sets `total`. Answers the
    // message when it does not fit (the work file is then as on entry), empty when appended.
    static std::string ReadVolume(const std::string& folder, int n, const std::string& workFile,
                                  const TextRestoreTarget& target, std::int64_t& total,
                                  std::int64_t& gathered, const Progress& progress = {});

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
