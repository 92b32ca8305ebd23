// The imported employees' next pay run calculated by the payroll's wage routines, over the
// payroll module of the server in this process, as the wage editor calculates it.

#include <gtest/gtest.h>

#include "paydesk/wages/payruncalculation.h"
#include "paydesk/wages/tests/wagefixture.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/base/datetime.h"
#include "platform/base/paths.h"
#include "setkeeper/legacyimport/payrollimport.h"
#include "setkeeper/legacyimport/tests/legacyfolder.h"
#include "setkeeper/legacyimport/tests/scriptedprompts.h"
#include "setkeeper/legacyimport/tests/targettable.h"

namespace setkeeper::legacyimport {
namespace {

// Adds nothing to the wage fixture but gives these tests a suite name of their own.
class ImportedPayRunTest : public paydesk::wages::testing::WageSetTest {};

// Imports the legacy folder, gives the category its formulas and calculates the open run 7. The
// jssx numbers set the order: the post wage comes first because the gross total adds it, and the
// net total comes last because it needs both the gross total and the deductions. The post wage
// depends on the type name 管理, so it also shows that the import filled in the employee types.
TEST_F(ImportedPayRunTest, TheNextPayRunOfTheImportedEmployeesCalculates) {
    Ok("update GL_Ztcs set bmbmfa = '2-2', hsdwmc = '测试单位'");
    WriteLegacyTables(base::paths::DrivesFolder() + "d/OLD", PayrollFolder());
    bde::TDatabase target;
    PointAtTestSet(target);
    ScriptedPrompts prompts;
    TPayrollState state;
    std::optional<TLegacyUnit> unit = ReadLegacyUnit(target, "D:\\OLD\\GZ001\\", PayrollUnits, prompts);
    ASSERT_TRUE(unit);
    state.unit = *unit;
    state.category = {"01", "普通工资类别"};
    ASSERT_TRUE(ImportPayrollParameters(target, prompts, {"D:\\OLD\\GZ001\\", true, {}}, state));
    ASSERT_TRUE(ImportPayrollData(target, prompts, {"D:\\OLD\\GZ001\\", true, {}}, state));
    // The run opened and calculated below is 7, so the import must have left the category there.
    ASSERT_EQ(Scalar("SELECT jzcs FROM GZ_Month WHERE lbdm = '01'"), "7");

    // The category's formulas: a post wage by the employee's type, the totals.
    Ok("UPDATE GZ_Ysgzx SET gs = 'if([职员类型]=''管理'',800,500)', jssx = 1 WHERE lbdm = '01' AND FieldName = 'gwgz'\n"
       "UPDATE GZ_Ysgzx SET gs = '[基本工资]+[岗位工资]+[奖金]', jssx = 2 WHERE lbdm = '01' AND FieldName = 'yfhj'\n"
       "UPDATE GZ_Ysgzx SET gs = '[事假天数]*10', jssx = 3 WHERE lbdm = '01' AND FieldName = 'kkhj'\n"
       "UPDATE GZ_Ysgzx SET gs = '[应发合计]-[扣款合计]', jssx = 4 WHERE lbdm = '01' AND FieldName = 'sfhj'");
    // The import and the final queries go through target, the calculation through db_.
    Connect();
    auto rows = OpenRun("01", 7);
    // The import brought four wage rows; only July's two belong to this run.
    ASSERT_EQ(rows->RecordCount(), 2);
    paydesk::wages::TPayRunSettings settings;
    // Run number, year and both forms of the date must all describe the July run that OpenRun
    // opened.
    settings.session = {" ", "01", "2001", 7, "20010725", "2001", base::EncodeDate(2001, 7, 25)};
    settings.runsToTax = {7};
    paydesk::wages::TServerWageLookups lookups(*db_, settings.session);
    paydesk::wages::TPayRunOutcome outcome =
        paydesk::wages::TPayRunCalculation(*db_, lookups, settings).Calculate(*rows);
    ASSERT_FALSE(outcome.refused) << outcome.message;
    EXPECT_EQ(outcome.applyError, "");
    EXPECT_TRUE(outcome.errors.empty()) << outcome.errors[0];

    // July's legacy figures: 张三 3100 and 450 with two days off, 李四 2600 and half a day.
    struct Expected {
        const char* zydm;
        double jbgz, gwgz, jj, sjts;
    } expected[] = {{"0001", 3100, 800, 450, 2}, {"0002", 2600, 500, 0, 0.5}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.zydm);
        // For 0001: 3100 + 800 + 450 = 4350, less 2 * 10 = 20, leaves 4330. For 0002: 2600 + 500 +
        // 0 = 3100, less 5, leaves 3095.
        const double yfhj = e.jbgz + e.gwgz + e.jj, kkhj = e.sjts * 10;
        // Reads the table and not the rows in memory, so the results must have been written back
        // to the set.
        EXPECT_EQ(TargetRows(target, std::string("select gwgz, yfhj, kkhj, sfhj from GZ_GZ where ffcs = 7"
                                                 " and zydm = '") + e.zydm + "'"),
                  std::vector<std::string>{NumberLiteral(e.gwgz) + "|" + NumberLiteral(yfhj) + "|" +
                                           NumberLiteral(kkhj) + "|" + NumberLiteral(yfhj - kkhj)});
    }
    // June's run stays as imported.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_GZ WHERE ffcs = 6 AND yfhj <> 0"), "0");
}

}  // namespace
}  // namespace setkeeper::legacyimport
