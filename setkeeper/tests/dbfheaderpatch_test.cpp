/*
 * Checks that a DBF header is made plain while a file is in use and put back afterwards. The
 * fixture writes a minimal file with a chosen version and flag byte; PatchDbfHeader returns a
 * record of what it did, and RestoreDbfHeader needs that same record to undo it. One test follows
 * a FoxPro header there and back, the other requires that a plain file is left unwritten by both
 * calls.
 */
#include "setkeeper/dbfheaderpatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testsupport/tempfolder.h"

namespace setkeeper {
namespace {

std::string Header(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // Filled with zeros first, so a file shorter than 32 bytes still gives a string of full
    // length.
    std::string bytes(32, '\0');
    in.read(bytes.data(), 32);
    return bytes;
}

class DbfHeaderPatchTest : public testsupport::TempFolderTest {
protected:
    std::string Write(unsigned char version, unsigned char flags) {
        std::string header(32, '\0');
        header[0] = static_cast<char>(version);
        header[1] = 99, header[2] = 7, header[3] = 4;  // last update 1999-07-04
        header[28] = static_cast<char>(flags);
        // Not zero, so that the test can see this byte being cleared and later brought back.
        header[29] = 0x7A;
        std::string file = TempPath() + "/t.dbf";
        // The file has no field descriptions and no records, just the header and its end marks.
        // The temporary stream closes at the end of this statement, so the file is complete when
        // its name is returned.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << header << "\x0D\x1A";
        return file;
    }
};

TEST_F(DbfHeaderPatchTest, FoxProHeaderIsPlainWhileOpenAndItsOwnAfterwards) {
    std::string file = Write(0x30, 1);
    std::string before = Header(file);
    DbfHeaderPatch patch = PatchDbfHeader(file);
    ASSERT_TRUE(patch.changed);
    std::string open = Header(file);
    EXPECT_EQ(open[0], 3);
    EXPECT_EQ(open[1], 99);  // the year stays
    // Month and day are replaced as well: 7 and 4 become 12 and 25.
    EXPECT_EQ(open[2], 12);
    EXPECT_EQ(open[3], 25);
    EXPECT_EQ(open[28], 0);
    EXPECT_EQ(open[29], 0);
    RestoreDbfHeader(file, patch);
    // Compares all 32 bytes, so the date and byte 29 must come back along with version and flags.
    EXPECT_EQ(Header(file), before);
}

TEST_F(DbfHeaderPatchTest, PlainDbaseFileIsNotWritten) {
    std::string file = Write(3, 0);
    // Equal bytes alone would not reveal a rewrite with the same contents; the time of last
    // writing does.
    auto stamp = std::filesystem::last_write_time(file);
    std::string before = Header(file);
    DbfHeaderPatch patch = PatchDbfHeader(file);
    EXPECT_FALSE(patch.changed);
    RestoreDbfHeader(file, patch);
    EXPECT_EQ(Header(file), before);
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp);
}

}  // namespace
}  // namespace setkeeper
