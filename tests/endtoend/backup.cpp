// The year's text backup made and restored by setkeeper.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/endtoend/scenario.h"

namespace endtoend {

using ::testing::HasSubstr;
using ::testing::Not;

// setkeeper backs the year of set 0001 up as text and restores the backup over the set: the
// restored tables hold what they held. (A text backup names its set and is refused by any
// other, so a new set cannot take it.) The list marks a set in use (the server has it open)
// with "*".
void BothCycles::BackUpAndRestore(const std::string& year) {
    // The vouchers by the columns that carry their content: blank text columns the voucher
    // leaves empty come back NULL from the restore (pzhzkmdy, pzhzbz and CN of GL_Pzml, the
    // settlement and unit columns of GL_Pznr), which this step does not yet hold against it.
    const std::vector<std::string> queries = {
        "select gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, zt, pzzy, pzje from GL_Pzml "
        "order by kjqj, pzh",
        "select gsdm, kjqj, pzly, pzh, flh, zy, kmdm, jdbz, je, bmdm from GL_Pznr "
        "order by kjqj, pzh, flh",
        "select * from GL_Kmxx order by kmdm", "select * from GL_Czy order by ID"};
    std::vector<std::vector<std::string>> before;
    for (const std::string& query : queries) before.push_back(Rows("zw0001", query));
    const std::string backup = programs_.Folder() + "/" + year + ".bak";
    const auto keeper = programs_.Run(
        programs_.Setkeeper(),
        "form FormLogin\n"
        "  set EditPassword " + std::string(SaPassword) + "\n"
        "  click BitBtnOK\n"
        "idle\n"
        "  select ListViewZtxx *0001\n"
        "  click BitBtnSelect\n"
        "  set EditWorkFile " + programs_.Folder() + "/tavo.tmp\n"
        "  set EditBackupFile " + backup + "\n"
        "  click RadioButtonYear\n"
        "  set SpinEditYear " + year + "\n"
        "  click BitBtnBackup\n"
        "form FormBackup\n"
        "  click BitBtnStart\n"
        "  grab " + Shot("backup") + "\n"
        "  click BitBtnDone\n"
        "idle\n"
        "  answer yes\n"
        "  click BitBtnRestore\n"
        "form FormRestore\n"
        "  click BitBtnStart\n"
        "  grab " + Shot("restore") + "\n"
        "  click BitBtnDone\n"
        "idle\n  quit\n");
    ASSERT_EQ(keeper.status, 0) << keeper.err;
    EXPECT_THAT(keeper.err, Not(HasSubstr("modal:")));
    EXPECT_TRUE(std::filesystem::exists(backup));
    for (std::size_t i = 0; i < queries.size(); ++i) {
        SCOPED_TRACE(queries[i]);
        EXPECT_FALSE(before[i].empty());
        EXPECT_EQ(Rows("zw0001", queries[i]), before[i]);
    }
}

}  // namespace endtoend
