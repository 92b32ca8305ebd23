/*
 * Checks TBackupVolumes on real files in a temporary folder: a work file is split into volume
 * folders and gathered back into one file. The first test follows the bytes and the header text of
 * a volume, the second the messages that refuse a wrong set, a wrong period or a missing volume.
 */
#include "setkeeper/backupvolumes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testsupport/tempfolder.h"

namespace setkeeper {
namespace {

std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class BackupVolumesTest : public testsupport::TempFolderTest {
protected:
    BackupVolumesTest() {
        work_ = TempPath() + "/work.tmp";
        std::string bytes(3000000, '\0');
        // The byte pattern repeats every 251 bytes, which is out of step with blocks of 1,024, so
        // a lost or swapped block shows up in the comparison.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
        std::ofstream(work_, std::ios::binary) << bytes;
    }
    TextBackupScope scope_{"2001", 3, true, "*0001", "测试账套", "zw0001"};
    TextRestoreTarget target_{"2001", "200103", "*0001", "zw0001", true, false};
    std::string work_;
};

TEST_F(BackupVolumesTest, SplitsByFreeSpaceAndGathersTheSameBytes) {
    std::string root = TempPath() + "/volumes";
    ASSERT_EQ(TBackupVolumes::Split(work_, root, 1457664, scope_), 3);
    auto size = [&](int n) {
        return std::filesystem::file_size(TBackupVolumes::VolumeFolder(root, n) + "/BakData.G" +
                                          std::to_string(n));
    };
    // Of 1,457,664 free bytes a volume takes 1,456,128, which is 1,422 blocks of 1,024. Two full
    // volumes leave 87,744 bytes for the third.
    EXPECT_EQ(size(1), 1456128u);
    EXPECT_EQ(size(2), 1456128u);
    EXPECT_EQ(size(3), 3000000u - 2 * 1456128u);
    // The header holds the volume number, the year, the period key, the set's number, its name in
    // GBK bytes and its database. The size at the end is that of the whole work file, not of this
    // volume.
    EXPECT_EQ(ReadBytes(TBackupVolumes::VolumeFolder(root, 2) + "/TavoBAK.A2"),
              "TavoBAK\r\n2\r\n2001\r\n200103\r\n*"
              "0001\r\n\xB2\xE2\xCA\xD4\xD5\xCB\xCC\xD7\r\nzw0001\r\n3000000\r\n");

    std::string gathered = TempPath() + "/gathered.tmp";
    EXPECT_EQ(TBackupVolumes::Gather(root, gathered, target_), "");
    EXPECT_EQ(ReadBytes(gathered), ReadBytes(work_));
}

TEST_F(BackupVolumesTest, GatheringRefusesVolumesThatDoNotFit) {
    std::string root = TempPath() + "/volumes";
    TBackupVolumes::Split(work_, root, 1457664, scope_);
    std::string gathered = TempPath() + "/gathered.tmp";
    // Each copy differs from the fitting target in one field, so the message can come from that
    // field alone.
    TextRestoreTarget otherSet = target_;
    otherSet.setNo = "0002";
    EXPECT_EQ(TBackupVolumes::Gather(root, gathered, otherSet), "该盘数据会计账套不符。");
    TextRestoreTarget otherPeriod = target_;
    otherPeriod.periodKey = "200104";
    EXPECT_EQ(TBackupVolumes::Gather(root, gathered, otherPeriod),
              "该盘数据会计年度,会计期间不符。");
    // Volume 1 is still accepted here, so the message names the second one.
    std::filesystem::remove_all(TBackupVolumes::VolumeFolder(root, 2));
    EXPECT_EQ(TBackupVolumes::Gather(root, gathered, target_), "该盘盘号不对,请插入#2盘");
}

}  // namespace
}  // namespace setkeeper
