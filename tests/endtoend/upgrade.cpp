// A company that kept its general ledger, fixed assets and payroll in the file-based version:
// the administrator makes a new set and brings the three folders into it from setkeeper's
// upgrade page, each through its import window; the tables the import fills are read with
// isql after each product.

#include <string>

#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/tests/legacyfolder.h"
#include "tests/endtoend/scenario.h"

namespace endtoend {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class AnUpgrade : public BothCycles {
protected:
    // The legacy folders under the drive D: the programs of the fresh home map.
    void WriteTheLegacyFolders() {
        const std::string root = programs_.Home() + "/.local/share/tavo/drives/d/OLD";
        namespace legacy = setkeeper::legacyimport;
        legacy::WriteLegacyTables(root, legacy::TwoCompanies());
        legacy::WriteLegacyTables(root, legacy::FixedAssetFolder());
        legacy::WriteLegacyTables(root, legacy::PayrollFolder());
    }

    // setkeeper logged in as sa with the set chosen, then one product's folder upgraded from
    // the upgrade page through the window `form`, whose steps follow.
    testsupport::ProgramOutcome Upgrade(const std::string& product, const std::string& folder,
                                        const std::string& form, const std::string& steps) {
        return programs_.Run(programs_.Setkeeper(),
                             "form FormLogin\n"
                             "  set EditPassword " + std::string(SaPassword) + "\n"
                             "  click BitBtnOK\n"
                             "idle\n"
                             "  select ListViewZtxx *0001\n"
                             "  click BitBtnSelect\n"
                             "idle\n"
                             "  select ComboBoxVersion 3.1 for windows\n"
                             "  select ComboBoxProduct " + product + "\n"
                             "  set EditLegacyFolder " + folder + "\n"
                             "  click BitBtnUpgrade\n"
                             "form " + form + "\n" + steps +
                             "idle\n  quit\n");
    }
    // The import window's start, every question of rows already there answered yes, and its
    // close once the log ends.
    static std::string StartAndFinish() {
        std::string steps;
        for (int i = 0; i < 60; ++i) steps += "  answer yes\n";
        return steps + "  click BitBtnStart\n  click BitBtnFinished\n";
    }
};

TEST_F(AnUpgrade, TheFileBasedBooksComeIntoANewSet) {
    MakeBooks();
    ASSERT_FALSE(HasFatalFailure());
    WriteTheLegacyFolders();

    const auto ledger = Upgrade("账务系统", "D:\\OLD\\001\\", "FormUpdateData", StartAndFinish());
    ASSERT_EQ(ledger.status, 0) << ledger.err;
    EXPECT_THAT(ledger.err, Not(HasSubstr("modal:")));
    EXPECT_EQ(Scalar("zw0001", "select count(*) from GL_Pznr"), "12");

    const auto assets = Upgrade("固定资产系统", "D:\\OLD\\ZT001", "FormFAUpdateData", StartAndFinish());
    ASSERT_EQ(assets.status, 0) << assets.err;
    EXPECT_THAT(assets.err, Not(HasSubstr("modal:")));
    EXPECT_EQ(Scalar("zw0001", "select count(*) from FA_Kp"), "4");

    const auto payroll = Upgrade("工资系统", "D:\\OLD\\GZ001", "FormUpdateData_GZ",
                                 "  answer yes\n  answer yes\n  answer yes\n"
                                 "  click BitBtnStart\n  click Button1\n  click BitBtnFinished\n");
    ASSERT_EQ(payroll.status, 0) << payroll.err;
    EXPECT_THAT(payroll.err, Not(HasSubstr("modal:")));
}

}  // namespace
}  // namespace endtoend
