/*
 * Tests the way into importing data of older versions: the version check, the look for a marker
 * file in the chosen folder, the search through a drive, and the refusal when no target set is
 * chosen. TLegacyEntry::Opener is a replaceable function shared by the process. The fixture puts a
 * recorder in its place, so Upgrade can be followed up to the point of opening without a form
 * appearing, and keeps the real one in saved_ for the last test.
 */
#include "setkeeper/legacyentry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/paths.h"
#include "setkeeper/loginvalues.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper {
namespace {

namespace fs = std::filesystem;

class LegacyEntryTest : public testsupport::TempFolderTest {
protected:
    LegacyEntryTest() {
        saved_ = TLegacyEntry::Opener();
        TLegacyEntry::Opener() = [this](TLegacyEntry::Product product, const std::string& folder,
                                        int) {
            // Notes the product's number and the folder as one string, so "0 C:\zw\" stands for
            // GeneralLedger with that folder.
            opened_.push_back(std::to_string(product) + " " + folder);
        };
    }
    // The opener outlives the test, and the recorder captures this object, so it has to be taken
    // out again.
    ~LegacyEntryTest() override { TLegacyEntry::Opener() = saved_; }
    void Marker(const std::string& folder, const char* name) {
        fs::create_directories(folder);
        // The file is empty, as the name alone makes it a marker.
        std::ofstream(folder + "/" + name) << "";
    }
    // Drives are folders named by their letter below DrivesFolder, so C:\zw is looked for in the
    // folder zw under c.
    std::string Drive(char letter) { return base::paths::DrivesFolder() + std::string(1, letter); }

    std::function<void(TLegacyEntry::Product, const std::string&, int)> saved_;
    std::vector<std::string> opened_;
    testsupport::ScriptedDialogs dialogs_;
};

TEST_F(LegacyEntryTest, VersionsBeforeThreeForWindowsAreRefusedBeforeTheFolder) {
    // No folder is created here, and the one message is about the version, so the version is
    // checked first.
    EXPECT_FALSE(TLegacyEntry::Upgrade(4, TLegacyEntry::GeneralLedger, "C:\\zw"));
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].Text,
              "本工具不支持V3.0以下版本的账务数据，请首先使用V3.0, V3.1升级。");
    EXPECT_TRUE(opened_.empty());
}

TEST_F(LegacyEntryTest, MissingMarkerAsksAndYesOpensTheImport) {
    // The folder exists but holds a file of another name, which leads to the question and not to a
    // refusal.
    Marker(Drive('c') + "/zw", "other.dbf");
    dialogs_.Answer(vcl::mrYes);
    // The blanks around the path are cut off and a closing backslash is added before the opener
    // gets it.
    EXPECT_TRUE(TLegacyEntry::Upgrade(5, TLegacyEntry::GeneralLedger, " C:\\zw "));
    EXPECT_EQ(dialogs_.Messages().at(0).Text, "你选择的账套文件夹不对!\r\r继续吗?");
    EXPECT_EQ(opened_, std::vector<std::string>{"0 C:\\zw\\"});

    // With the marker in place the import opens without a question.
    Marker(Drive('c') + "/gz", "G_KS.DBF");
    dialogs_.ClearMessages();
    EXPECT_TRUE(TLegacyEntry::Upgrade(6, TLegacyEntry::Payroll, "C:\\gz\\"));
    EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(LegacyEntryTest, SearchWalksTheNamedDriveAndDecliningLeadsToTheNextHit) {
    // The two markers differ in the case of their letters and both count as hits.
    Marker(Drive('d') + "/a/old", "g_ks.dbf");
    Marker(Drive('d') + "/b", "G_ks.dbf");
    fs::create_directories(Drive('c'));
    dialogs_.Answer(vcl::mrNo);
    dialogs_.Answer(vcl::mrYes);
    std::vector<std::string> visited;
    // Only the drive is taken from "D:\x"; there is no folder x. The first hit, a/old, is declined
    // by the queued No, and the Yes accepts b.
    auto found =
        TLegacyEntry::Search(TLegacyEntry::Payroll, "D:\\x",
                             [&](const std::string& folder) { visited.push_back(folder); });
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, Drive('d') + "/b");
    EXPECT_EQ(dialogs_.Messages().size(), 2u);

    dialogs_.ClearMessages();
    // A path without a drive finds nothing, although the markers on d are still there.
    EXPECT_FALSE(TLegacyEntry::Search(TLegacyEntry::Payroll, "zw", [](const std::string&) {}));
    EXPECT_EQ(dialogs_.Messages().at(0).Text, "目标盘中没有搜索到指定版本的数据。");
}

TEST_F(LegacyEntryTest, TheOpenerImportsOnlyIntoAChosenSet) {
    // CurrentSet is shared too, so its database name is kept here and put back at the end.
    const std::string chosen = CurrentSet().database;
    CurrentSet().database.clear();
    for (TLegacyEntry::Product product :
         {TLegacyEntry::GeneralLedger, TLegacyEntry::FixedAssets, TLegacyEntry::Payroll}) {
        dialogs_.ClearMessages();
        // Calls the real opener directly. For all three products it must give one message and open
        // no form.
        saved_(product, "C:\\zw\\", TLegacyEntry::Version31);
        ASSERT_EQ(dialogs_.Messages().size(), 1u);
        EXPECT_EQ(dialogs_.Messages()[0].Text, "请首先选择要升级的目标账套。");
        EXPECT_TRUE(dialogs_.ModalForms().empty());
    }
    CurrentSet().database = chosen;
}

}  // namespace
}  // namespace setkeeper
