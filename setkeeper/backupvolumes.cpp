#include "setkeeper/backupvolumes.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"

namespace setkeeper {

namespace {

constexpr std::int64_t BlockSize = 1024;
constexpr std::int64_t Reserve = 2048;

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

int TBackupVolumes::Split(const std::string& workFile, const std::string& root,
                          std::int64_t freeSpace, const TextBackupScope& scope) {
    std::ifstream in(workFile, std::ios::binary);
    if (!in) throw base::EInOutError("Cannot open file \"" + workFile + "\"");
    std::int64_t total = static_cast<std::int64_t>(std::filesystem::file_size(workFile));
    std::int64_t written = 0;
    std::vector<char> block(BlockSize);
    for (int n = 1; n <= MaxVolumes; ++n) {
        std::string folder = VolumeFolder(root, n);
        std::filesystem::create_directories(folder);
        {
            std::ofstream header(HeaderFile(folder, n), std::ios::binary | std::ios::trunc);
            for (const std::string& line :
                 {std::string("TavoBAK"), std::to_string(n), scope.year, scope.PeriodKey(),
                  scope.setNo, scope.setName, scope.database, std::to_string(total)})
                header << base::Utf8ToGbk(line) << "\r\n";
            if (!header)
                throw base::EInOutError("Cannot write file \"" + HeaderFile(folder, n) + "\"");
        }
        std::ofstream data(DataFile(folder, n), std::ios::binary | std::ios::trunc);
        std::int64_t onVolume = 0;
        while (written < total && onVolume + Reserve <= freeSpace) {
            in.read(block.data(), BlockSize);
            std::streamsize got = in.gcount();
            data.write(block.data(), got);
            onVolume += got;
            written += got;
        }
        if (!data) throw base::EInOutError("Cannot write file \"" + DataFile(folder, n) + "\"");
        if (written >= total) return n;
    }
    throw base::EInOutError("The backup does not fit on " + std::to_string(MaxVolumes) +
                            " volumes");
}

std::string TBackupVolumes::Gather(const std::string& root, const std::string& workFile,
                                   const TextRestoreTarget& target) {
    std::ofstream out(workFile, std::ios::binary | std::ios::trunc);
    if (!out) return "临时文件读写错误.";
    std::int64_t total = 0, gathered = 0;
    for (int n = 1; n <= MaxVolumes; ++n) {
        std::string folder = VolumeFolder(root, n);
        std::ifstream header(HeaderFile(folder, n), std::ios::binary);
        if (!header || !std::filesystem::exists(DataFile(folder, n)))
            return "该盘盘号不对,请插入#" + std::to_string(n) + "盘";
        std::vector<std::string> lines;
        for (std::string line; lines.size() < 8 && std::getline(header, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(base::GbkToUtf8(line));
        }
        if (lines.size() < 8) return "读磁盘文件错，请检查该磁盘是否有坏扇区。";
        if (lines[1] != std::to_string(n)) return "该盘盘号(#" + lines[1] + ")不对,请重新插入.";
        bool setMatches = lines[4] == target.setNo || lines[4].rfind('@', 0) == 0;
        bool databaseMatches = lines[6] == target.database || lines[6].rfind('*', 0) == 0;
        if (!setMatches || !databaseMatches) return "该盘数据会计账套不符。";
        if (lines[2] != target.year || lines[3] != target.periodKey)
            return "该盘数据会计年度,会计期间不符。";
        if (n == 1) {
            try {
                total = std::stoll(lines[7]);
            } catch (const std::exception&) {
                total = 100000000;
            }
        }
        std::ifstream data(DataFile(folder, n), std::ios::binary);
        out << data.rdbuf();
        gathered += static_cast<std::int64_t>(std::filesystem::file_size(DataFile(folder, n)));
        if (!out) return "临时文件读写错误.";
        if (gathered >= total) return {};
    }
    return "该盘盘号不对,请插入#" + std::to_string(MaxVolumes + 1) + "盘";
}

}  // namespace setkeeper
