// A company that kept its general ledger, fixed assets and payroll in the file-based version:
// the administrator makes a new set and brings the three folders into it from setkeeper's
// upgrade page, each through its import window; then assetdesk runs the open month's
// depreciation on the imported cards and paydesk calculates the open pay run of the imported
// employees. The tables each step fills are read with isql after it.

#include <string>
#include <utility>
#include <vector>

#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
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
                             "  select PageControl 数据升级\n"
                             "  select ComboBoxVersion 3.1 for windows\n"
                             "  select ComboBoxProduct " + product + "\n"
                             "  set EditLegacyFolder " + folder + "\n"
                             "  click BitBtnUpgrade\n"
                             "form " + form + "\n" + steps +
                             "idle\n  quit\n");
    }
    // The administrator's first login on the imported books: the server pointed at, the
    // departments' depreciation account and the set's voucher type and accounts chosen among
    // the ledger's imported ones, then the open month's depreciation run.
    std::string NextMonthSteps() const {
        return "form FormServerSelect\n"
               "  set EditAddress " + programs_.Place() + "\n"
               "  answer yes\n"
               "  click ButtonConnect\n"
               "  click ButtonOK\n"
               "idle\n  menu 功能/基础信息设置/部门对应折旧科目设置\nwindow FormBMDYKM\n"
               "  select DBTreeBMXX 01\n  click SpeedItemModify\n  set ComboEditZJKM 101\n"
               "  click SpeedItemSave\n"
               "  select DBTreeBMXX 02\n  click SpeedItemModify\n  set ComboEditZJKM 101\n"
               "  click SpeedItemSave\n"
               "idle\n  menu 功能/基础信息设置/账套参数\nwindow FormMainOption\n"
               "  select ComboBoxPZLXMC 记\n"
               "  set EditGDDZKM 101\n  set EditZJDZKM 101\n"
               "  set EditGDKM 101\n  set EditZJKM 101\n"
               "  click BitBtnOk\n"
               "idle\n"
               "  menu 功能/计算结账/折旧计算\n"
               "form FormInputGZL\n"
               "  click BitBtnOk\n"
               "form FormCalculateZJSpeed_new\n"
               "  click ButtonStar\n";
    }
    // The administrator's first payroll login on a day of the open July: the totals' formulas
    // typed, then the run calculated and saved in the wage editor.
    std::string PayRunSteps() const {
        std::string steps = "form FormLogin\n"
                            "  click SpeedButtonSetup\n"
                            "  set ComboBoxCZY 系统管理员\n"
                            "  set MaskEditPassword " + std::string(AdminPassword) + "\n"
                            "  select DateTimePickerYWRQ 20010725\n"
                            "  click BitBtnOK\n"
                            "form FormServerSelect\n"
                            "  set EditAddress " + programs_.Place() + "\n"
                            "  answer yes\n"
                            "  click ButtonConnect\n"
                            "  click ButtonOK\n"
                            "idle\n"
                            "  menu 功能/基础资料/工资项公式设置\n"
                            "window frmRules\n";
        std::string rules;
        for (const auto& [item, formula] : {std::pair{"应发合计", "[基本工资]+[奖金]"},
                                            std::pair{"扣款合计", "[事假天数]*10"},
                                            std::pair{"实发合计", "[应发合计]-[扣款合计]"}}) {
            steps += "  select ListBoxItems " + std::string(item) + "\n  click ButtonAdd\n";
            rules += "form FormAddRule\n"
                     "  click RadioEqual\n"
                     "  set MemoResult " + std::string(formula) + "\n"
                     "  click ButtonOK\n";
        }
        return steps + "  click ButtonOK\n" + rules +
               "idle\n"
               "  menu 功能/工资计算/工资数据编辑\n"
               "form FormGzFfbTj\n"
               "  click BitBtnOk\n"
               "window FormGZBJ\n"
               "  click SpeedItemCalc\n"
               "  click SpeedItemSave\n"
               "  click SpeedItemExit\n"
               "idle\n  quit\n";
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
    EXPECT_THAT(Rows("zw0001", "select rtrim(zyxm) from GZ_GZ where ffcs = 7 order by zydm"),
                ::testing::ElementsAre("张三", "李四"));
    EXPECT_EQ(Scalar("zw0001", "select sum(jbgz) from GZ_GZ where ffcs = 7"), "5700.00");
    EXPECT_THAT(Rows("zw0001", "select rq from FA_rq order by rq"),
                ::testing::ElementsAre("19990501"));
    ASSERT_FALSE(HasFatalFailure());

    ServeTheBooks();
    ASSERT_FALSE(HasFatalFailure());
    const auto desk = AssetDesk(NextMonthSteps(), "系统管理员", AdminPassword, true);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(Rows("zw0001", "select rtrim(bmdm), rtrim(kmdm) from FA_Bmzj order by bmdm"),
                ::testing::ElementsAre("01\t101", "02\t101"));
    EXPECT_THAT(desk.err, Not(HasSubstr("FormExceptionMsg")));
    // May, the month the legacy books stand at. The office buildings carry April's rates on
    // (0.4% and 1.0104% of the value); the lathe, in the first month of a depreciation year,
    // takes twice the straight-line rate, to the set's month-rate decimals, of its value less
    // what it has depreciated; the numerically controlled lathe May's 100 hours at April's 2.5.
    const int rateDecimals = std::stoi(Scalar("zw0001", "select yzjldec from FA_ZTCS"));
    const auto money = [](double value) { return base::FloatToStrF(value, base::ffFixed, 18, 2); };
    EXPECT_EQ(Rows("zw0001", "select rtrim(gddm), zj05 from FA_Zjfp where kjnd = '1999' order by gddm"),
              (std::vector<std::string>{
                  "0101001\t" + money(120000 * 0.004), "0101002\t" + money(35000 * 0.010104),
                  "0201001\t" + money(10000 * base::RoundHalfAway18(2.0 / (10 * 12), rateDecimals)),
                  "0201002\t" + money(100 * 2.5)}));

    const auto pay = programs_.Run(programs_.PayDesk(), PayRunSteps());
    ASSERT_EQ(pay.status, 0) << pay.err;
    EXPECT_THAT(pay.err, Not(HasSubstr("modal:")));
    // July's imported figures: 张三 3100 with 450 of bonus and two days off, 李四 2600 and
    // half a day; the totals by the three formulas the administrator typed.
    struct TImportedPay {
        const char* code;
        double base, bonus, leaveDays;
    };
    for (const TImportedPay& e : {TImportedPay{"0001", 3100, 450, 2}, TImportedPay{"0002", 2600, 0, 0.5}}) {
        SCOPED_TRACE(e.code);
        const double gross = e.base + e.bonus, deductions = e.leaveDays * 10;
        EXPECT_EQ(Rows("zw0001", std::string("select yfhj, kkhj, sfhj from GZ_GZ where ffcs = 7 "
                                             "and zydm = '") + e.code + "'"),
                  std::vector<std::string>{money(gross) + "\t" + money(deductions) + "\t" +
                                           money(gross - deductions)});
    }
    EXPECT_EQ(Scalar("zw0001", "select count(*) from GZ_GZ where ffcs = 6 and yfhj <> 0"), "0")
        << "the closed June stays as imported";
}

}  // namespace
}  // namespace endtoend
