#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The backup media file: one file holding any number of backup sets, each a database image
// with what RESTORE HEADERONLY and FILELISTONLY report about it.
//
// Layout (integers little-endian; a text is a u32 byte count and its UTF-8 bytes):
//
//   media header   8 bytes "TVBKMED1", u32 format version (1), u32 0
//   backup set     repeated to the end of the file:
//     u32 'BSET' (bytes "BSET")
//     u32 header length H
//     header (H bytes):
//       u32 position (1 for the first set of the file, then 2, 3, ...)
//       text backup name, text description, text database name, text server name,
//       text user name, text start date, text finish date, text database creation date
//       (dates as 'yyyy-mm-dd hh:mi:ss.mmm'),
//       u64 database size in bytes, u32 number of files, per file:
//         text logical name, text physical name, u8 type ('D' data, 'L' log),
//         u64 size in bytes, u64 maximum size in bytes (0 for unlimited)
//     32 bytes  BLAKE2b-256 of the header
//     u64 image length N
//     N bytes   the database image (a storage database file, taken as one consistent state)
//     32 bytes  BLAKE2b-256 of the header and the image together
//
// A set is accepted only whole: every length inside the file, both digests right. A file that
// ends inside a set, or whose digests disagree, is incorrectly formed.
namespace sqlserver {

struct MediaFileEntry {
    std::string logicalName, physicalName;
    char type = 'D';
    std::uint64_t size = 0, maxSize = 0;
};

struct BackupSetHeader {
    std::uint32_t position = 0;
    std::string name, description, databaseName, serverName, userName, startDate, finishDate,
        createDate;
    std::uint64_t databaseSize = 0;
    std::vector<MediaFileEntry> files;
};

class MediaError : public std::runtime_error {
public:
    enum class Kind { CannotOpen, Malformed, NoSuchSet, CannotWrite };
    MediaError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind GetKind() const { return kind_; }

private:
    Kind kind_;
};

// The headers of every set of the file, the structure and the header digests checked.
std::vector<BackupSetHeader> ReadBackupSets(const std::string& path);
// The set at `position` with its image, both digests checked.
BackupSetHeader ReadBackupSet(const std::string& path, std::uint32_t position,
                              std::vector<unsigned char>& image);
// Writes a set: `overwrite` starts a new media file (the old one stays until the new one is
// complete), otherwise the set goes after the last one of an existing file (a new file when
// there is none). Sets the header's position; a failed append leaves the file as it was.
void WriteBackupSet(const std::string& path, bool overwrite, BackupSetHeader& header,
                    const std::vector<unsigned char>& image);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_ADMIN
#error "admin/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
