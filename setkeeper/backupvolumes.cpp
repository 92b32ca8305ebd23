/*
 * Cuts a backup file into numbered volumes and joins them again. Split calls WriteVolume with the
 * position reached so far until the whole file is out; Gather empties the work file and calls
 * ReadVolume for 1, 2, 3 and so on, each call appending one piece. The total size stored in volume
 * 1 tells Gather when to stop. No state is kept between calls: the position and totals travel
 * through arguments and results, so volumes must be handled in ascending order.
 */
#include "setkeeper/backupvolumes.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"

namespace setkeeper {

namespace {

// The unit of copying and also of the free-space check, which is made once per block.
constexpr std::int64_t BlockSize = 1024;

std::string HeaderFile(const std::string& folder, int n) {
    return folder + "/TavoBAK.A" + std::to_string(n);
}

std::string DataFile(const std::string& folder, int n) {
    return folder + "/BakData.G" + std::to_string(n);
}

}  // namespace

std::string TBackupVolumes::VolumeFolder(const std::string& root, int n) {
    return root + "/" + std::to_string(n);
}

bool TBackupVolumes::HoldsVolume(const std::string& folder, int n) {
    return std::filesystem::exists(HeaderFile(folder, n));
}

bool TBackupVolumes::HoldsAnyVolume(const std::string& folder) {
    bool header = false, piece = false;
    std::error_code error;
    // With the error code given, a missing or unreadable folder yields an empty listing, and the
    // answer is false instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // rfind with position 0 is a "starts with" test. Header and piece are looked for
        // separately, so their numbers need not agree.
        header = header || name.rfind("TavoBAK.A", 0) == 0;
        piece = piece || name.rfind("BakData.G", 0) == 0;
    }
    return header && piece;
}

// Errors are ignored so that an absent file does no harm and the clean-up in WriteVolume cannot
// replace the exception it is passing on.
void TBackupVolumes::RemoveVolume(const std::string& folder, int n) {
    std::error_code ignored;
    std::filesystem::remove(HeaderFile(folder, n), ignored);
    std::filesystem::remove(DataFile(folder, n), ignored);
}

std::int64_t TBackupVolumes::WriteVolume(const std::string& workFile, std::int64_t from,
                                         const std::string& folder, int n, std::int64_t freeSpace,
                                         const TextBackupScope& scope, const Progress& progress) {
    std::ifstream in(workFile, std::ios::binary);
    if (!in) throw base::EInOutError("Cannot open file \"" + workFile + "\"");
    // The size of the whole work file, not of this piece; it goes into the header and ends the
    // copying.
    std::int64_t total = static_cast<std::int64_t>(std::filesystem::file_size(workFile));
    in.seekg(from);
    std::filesystem::create_directories(folder);
    try {
        std::ofstream data(DataFile(folder, n), std::ios::binary | std::ios::trunc);
        if (!data) throw base::EInOutError("Cannot create file \"" + DataFile(folder, n) + "\"");
        {
            std::ofstream header(HeaderFile(folder, n), std::ios::binary | std::ios::trunc);
            // The order is fixed, as ReadVolume picks these lines by index: 1 number, 2 year, 3
            // period, 4 set number, 6 database, 7 total size.
            for (const std::string& line :
                 {std::string("TavoBAK"), std::to_string(n), scope.year, scope.PeriodKey(),
                  scope.HeaderSetNo(), scope.setName, scope.HeaderDatabase(), std::to_string(total)})
                header << base::Utf8ToGbk(line) << "\r\n";
            if (!header)
                throw base::EInOutError("Cannot write file \"" + HeaderFile(folder, n) + "\"");
        }
        std::vector<char> block(BlockSize);
        // `written` is a position in the whole work file, while `onVolume` counts this piece alone
        // and is what the free space limits.
        std::int64_t written = from, onVolume = 0;
        // With 4,096 bytes free, blocks start at 0, 1,024 and 2,048, and the next is refused since
        // 3,072 + 2,048 is too much, so the piece has 3,072 bytes. Below 2,048 free nothing is
        // copied and the answer equals `from`.
        while (written < total && onVolume + MinFreeSpace <= freeSpace) {
            in.read(block.data(), BlockSize);
            // The last block is usually short, so the count actually read is written, not
            // BlockSize.
            std::streamsize got = in.gcount();
            if (got <= 0) break;
            data.write(block.data(), got);
            if (!data) throw base::EInOutError("Cannot write file \"" + DataFile(folder, n) + "\"");
            onVolume += got;
            written += got;
            if (progress) progress(written, total);
        }
        // Closing flushes the buffer, so a full disk may show only here; the destructor would
        // swallow that error.
        data.close();
        if (!data) throw base::EInOutError("Cannot write file \"" + DataFile(folder, n) + "\"");
        return written;
    } catch (const base::EInOutError&) {
        // Unwinding has already destroyed both streams, so the files are closed when they are
        // removed.
        RemoveVolume(folder, n);
        throw;
    }
}

std::string TBackupVolumes::ReadVolume(const std::string& folder, int n,
                                       const std::string& workFile, const TextRestoreTarget& target,
                                       std::int64_t& total, std::int64_t& gathered,
                                       const Progress& progress) {
    std::ifstream header(HeaderFile(folder, n), std::ios::binary);
    if (!header || !std::filesystem::exists(DataFile(folder, n)))
        return "该盘盘号不对,请插入#" + std::to_string(n) + "盘";
    std::vector<std::string> lines;
    // The header is read in binary mode, so the carriage return is stripped by hand. Reading stops
    // after eight lines, and fewer than eight count as a damaged volume.
    for (std::string line; lines.size() < 8 && std::getline(header, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(base::GbkToUtf8(line));
    }
    if (lines.size() < 8) return "读磁盘文件错，请检查该磁盘是否有坏扇区。";
    if (lines[1] != std::to_string(n)) return "该盘盘号(#" + lines[1] + ")不对,请重新插入.";
    // A stored set number beginning with "@", or a database beginning with "*", matches whatever
    // target is given.
    bool setMatches = lines[4] == target.setNo || lines[4].rfind('@', 0) == 0;
    bool databaseMatches = lines[6] == target.database || lines[6].rfind('*', 0) == 0;
    if (!setMatches || !databaseMatches) return "该盘数据会计账套不符。";
    if (lines[2] != target.year || lines[3] != target.periodKey)
        return "该盘数据会计年度,会计期间不符。";
    // Later volumes keep the total the caller passes in; their own size line is not compared with
    // it.
    std::int64_t volumeTotal = total;
    if (n == 1) {
        try {
            volumeTotal = std::stoll(lines[7]);
        } catch (const std::exception&) {
            // Reached when the size line does not begin with a number or the number is too large
            // for stoll.
            volumeTotal = 100000000;
        }
    }
    std::ifstream data(DataFile(folder, n), std::ios::binary);
    if (!data) return "读磁盘文件错，请检查磁盘是否有坏扇区。";
    // Append mode puts the piece behind the earlier ones, so the file must hold exactly `gathered`
    // bytes on entry.
    std::ofstream out(workFile, std::ios::binary | std::ios::app);
    std::vector<char> block(BlockSize);
    std::int64_t moved = gathered;
    bool failed = !out;
    while (!failed) {
        data.read(block.data(), BlockSize);
        std::streamsize got = data.gcount();
        if (got <= 0) break;
        out.write(block.data(), got);
        failed = !out;
        moved += got;
        if (progress) progress(moved, volumeTotal);
    }
    // Reaching the end of the file sets the eof and fail flags but not bad, so this catches real
    // read errors only.
    if (data.bad()) {
        std::error_code ignored;
        std::filesystem::resize_file(workFile, static_cast<std::uintmax_t>(gathered), ignored);
        return "磁盘读入错，请检查该磁盘是否有坏扇区。";
    }
    out.close();
    if (failed || !out) {
        std::error_code ignored;
        std::filesystem::resize_file(workFile, static_cast<std::uintmax_t>(gathered), ignored);
        return "临时文件读写错误.";
    }
    // The caller's counts change only here, so every earlier return leaves them as they were.
    total = volumeTotal;
    gathered = moved;
    return {};
}

// With 7,000 bytes and 4,096 free per volume the positions reached are 3,072, 6,144 and 7,000,
// which gives three volumes. An empty work file still gets volume 1, with a header and an empty
// piece.
int TBackupVolumes::Split(const std::string& workFile, const std::string& root,
                          std::int64_t freeSpace, const TextBackupScope& scope) {
    std::int64_t total = static_cast<std::int64_t>(std::filesystem::file_size(workFile));
    std::int64_t written = 0;
    for (int n = 1; n <= MaxVolumes; ++n) {
        written = WriteVolume(workFile, written, VolumeFolder(root, n), n, freeSpace, scope);
        if (written >= total) return n;
    }
    throw base::EInOutError("The backup does not fit on " + std::to_string(MaxVolumes) +
                            " volumes");
}

std::string TBackupVolumes::Gather(const std::string& root, const std::string& workFile,
                                   const TextRestoreTarget& target) {
    // Emptied first because ReadVolume only appends; the temporary stream closes again at once.
    if (!std::ofstream(workFile, std::ios::binary | std::ios::trunc)) return "临时文件读写错误.";
    std::int64_t total = 0, gathered = 0;
    for (int n = 1; n <= MaxVolumes; ++n) {
        std::string message =
            ReadVolume(VolumeFolder(root, n), n, workFile, target, total, gathered);
        if (!message.empty()) return message;
        if (gathered >= total) return {};
    }
    // All 29 volumes fitted, yet the total was not reached, so the message asks for a thirtieth.
    return "该盘盘号不对,请插入#" + std::to_string(MaxVolumes + 1) + "盘";
}

}  // namespace setkeeper
