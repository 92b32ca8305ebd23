// The session's routines over a logged-in session: the data-rights filters, the periods, the
// operation log, the options file, the references of a wage item and the department totals.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/session/sessionparams.h"
#include "paydesk/session/sysini.h"
#include "paydeskfixture.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

// Calls the routines directly and compares what they return or leave in the database. The rights
// letter, the catalogue and the item names are plain functions tested without a login. The others
// run on the PayRoutines fixture, which logs Admin in first, because their results depend on the
// session's user, date, run and category. Those tests mostly put rows in with Sql(), call the
// routine and read the effect back with Count() or Scalar(). The datasets belong to the one
// TDataModuleClient instance, so each is closed after use.
TEST(RightsModeLetter, AKindAmongTheModeLettersIsInclusion) {
    EXPECT_EQ(RightsModeLetter("0L", "L"), "H");
    EXPECT_EQ(RightsModeLetter("0L", "2"), "N");
    EXPECT_EQ(RightsModeLetter("", "L"), "N");
    // An empty kind counts as not found, although a plain std::string::find would report an empty
    // string at position 0.
    EXPECT_EQ(RightsModeLetter("0L", ""), "N");
}

TEST(FunctionRightCatalogue, NamesMatchExactly) {
    EXPECT_EQ(FunctionRightIndex("(工资)期末结帐"), 28);
    EXPECT_EQ(FunctionRightIndex("(工资)个调税计算_编辑"), 65);
    // A trailing blank is enough to miss: the name is not trimmed, and an unknown name gives -1.
    EXPECT_EQ(FunctionRightIndex("(工资)期末结帐 "), -1);
    EXPECT_EQ(FunctionRightIndex(""), -1);
    EXPECT_EQ(FunctionRightIndex("(工资)工资汇总变动表_查阅"), 66);
    // An index without an entry gives an empty name instead of failing.
    EXPECT_EQ(FunctionRightName(67), "");
}

TEST(StandardItemNames, TheCategorysDepartmentNamesComeFirst) {
    const std::vector<std::string> names = StandardItemNames("科室代码", "科室名称");
    // Fatal, because the checks below index up to 32 and would read past the end of a shorter
    // list.
    ASSERT_EQ(names.size(), 37u);
    EXPECT_EQ(names[0], "科室代码");
    EXPECT_EQ(names[1], "科室名称");
    EXPECT_EQ(names[2], "职员类型代码");
    EXPECT_EQ(names[32], "身份证号码");
}

class PayRoutines : public PayDeskFixture {
protected:
    void SetUp() override {
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    }
    int Count(const std::string& sql) {
        // The rows come in the shared ClientDataSetPub, so the count is copied out before the set
        // is closed for the next caller.
        data::TClientDataSet& rows =
            TDataModuleClient::Select(TDataModuleClient::Instance().ClientDataSetPub, sql);
        const int count = rows.RecordCount();
        rows.Close();
        return count;
    }
};

// An operator's departments: only those rows in inclusion mode, all others in exclusion mode,
// everything in exclusion mode without rows.
TEST_F(PayRoutines, TheDataRightsFilterFollowsTheModeLetters) {
    Sql("insert into PubBmxx (bmdm, gsdm, bmmc) values ('01', '', '行政部')\n"
        "insert into PubBmxx (bmdm, gsdm, bmmc) values ('02', '', '生产部')\n"
        "insert into PubBmxx (bmdm, gsdm, bmmc) values ('03', '', '销售部')");
    // The query ends in "where", so the filter must be a complete condition even when the operator
    // has no rights rows.
    const std::string query = "select bmdm from PubBmxx where ";
    EXPECT_EQ(Count(query + BuildRightsFilter("0", "bmdm")), 3);
    // User 1 gets a row for department 02. In exclusion mode that removes it and leaves 01 and 03.
    Sql("insert into GL_Qxkz (UserID, kzlx, kzdm) values (1, '0', '02')");
    EXPECT_EQ(Count(query + BuildRightsFilter("0", "bmdm")), 2);
    // With kind "0" among the mode letters the same row now includes, so 02 alone remains.
    Session().gvKZQX = "0";
    EXPECT_EQ(Count(query + BuildRightsFilter("0", "bmdm")), 1);
    // Kind L is not in the letters and still excludes. The subquery is there even without L rows,
    // and "not in" an empty set lets every department through.
    EXPECT_EQ(BuildRightsFilter("L", "lxdm"),
              "lxdm not in (select qxkz.kzdm from gl_qxkz qxkz where (qxkz.UserID=1) and "
              "(qxkz.kzlx='L'))");
}

TEST_F(PayRoutines, APeriodHoldsItsFirstAndLastDayWithinThePayYear) {
    EXPECT_EQ(PeriodOfDate("20010301"), "200103");
    EXPECT_EQ(PeriodOfDate("20010331"), "200103");
    EXPECT_EQ(PeriodOfDate("20011231"), "200112");
    // A date outside the pay year gives an empty period, not an error.
    EXPECT_EQ(PeriodOfDate("20020101"), "");
}

// Numbers count per station; ending a row writes only its end time.
TEST_F(PayRoutines, TheOperationLogNumbersItsRowsPerStation) {
    Sql("insert into GL_CZRZ (station, no, name, date, zwrq, qssj, zzsj, cznr) values "
        "('OTHER', 7, 'x', '20010101', '20010101', '08:00:00', ' ', 'x')");
    // The quotes around A must survive the insert. The number is 1 and not 8, because row 7
    // belongs to another station.
    const int first = BeginOperationLog("工资项目 'A'");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(BeginOperationLog("银行信息"), 2);
    // zzsj is read untrimmed: an open row holds eight blanks, the width of a time such as
    // 08:00:00.
    EXPECT_EQ(Scalar("select rtrim(zwrq) + '|' + rtrim(cznr) + '|' + zzsj + '|' from GL_CZRZ "
                     "where no=1 and station<>'OTHER'"),
              "20010320|工资项目 'A'|        |");
    const std::string started =
        Scalar("select date + qssj from GL_CZRZ where no=1 and station<>'OTHER'");
    EXPECT_EQ(EndOperationLog(first), first);
    EXPECT_NE(Scalar("select rtrim(zzsj) from GL_CZRZ where no=1 and station<>'OTHER'"), "");
    EXPECT_EQ(Scalar("select date + qssj from GL_CZRZ where no=1 and station<>'OTHER'"), started);
    // -1 stands for no row and is handed back unchanged.
    EXPECT_EQ(EndOperationLog(-1), -1);
}

TEST_F(PayRoutines, AnOptionFlagIsTrueOnlyForTrueInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"TRUE", true}, {"True", true}, {"1", false}, {"yes", false}};
    for (auto [text, expected] : cases) {
        WriteSysIniString("OPTIONS", "Flag", text);
        // The default is the opposite of the expected value, so a pass proves that the stored text
        // was read.
        bool flag = !expected;
        EXPECT_EQ(ReadSysIniBool("OPTIONS", "Flag", flag), expected) << text;
    }
    bool kept = true;
    // A missing key gives back the default passed in.
    EXPECT_TRUE(ReadSysIniBool("OPTIONS", "Missing", kept));
}

TEST_F(PayRoutines, AWageItemIsReferencedByAFormulaAnAllocationOrADepartment) {
    // The totals of the set's creation name the items they add; without them, none is named.
    EXPECT_TRUE(IsWageItemReferenced("基本工资"));
    EXPECT_TRUE(IsWageItemReferenced("病假扣款"));
    // Shares its first two characters with 病假扣款, which a total does name; a partial match does not
    // count.
    EXPECT_FALSE(IsWageItemReferenced("病假天数"));
    Sql("update GZ_Ysgzx set gs=' ' where lbdm='01'");
    EXPECT_FALSE(IsWageItemReferenced("基本工资"));
    Sql("update GZ_Ysgzx set gs='[基本工资]*0.1' where FieldName='jj' and lbdm='01'");
    EXPECT_TRUE(IsWageItemReferenced("基本工资"));
    EXPECT_FALSE(IsWageItemReferenced("岗位工资"));
    Sql("update GZ_Ftlx set gzze='岗位工资' where ftlxdm=1 and lbdm='01'");
    EXPECT_TRUE(IsWageItemReferenced("岗位工资"));
    EXPECT_FALSE(IsWageItemReferenced("工龄工资"));
    // Here the item is referenced by its number, 14, and not by its name.
    Sql("insert into GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) values (' ', '01', '01', 14)");
    EXPECT_TRUE(IsWageItemReferenced("工龄工资"));
    // Another category's formula names nothing here.
    Sql("update GZ_Ysgzx set gs='[福利费]' where FieldName='jj'\n"
        "update GZ_Ysgzx set gs=' ' where lbdm='01'");
    EXPECT_FALSE(IsWageItemReferenced("福利费"));
}

// The open run's totals per department, within the data rights, under the columns' names.
TEST_F(PayRoutines, DepartmentTotalsSumTheNumericItemsOfTheOpenRun) {
    struct PayRow {
        const char* Department;
        const char* Employee;
        int Run;
        int Base;
    };
    // Department 01 has 1000 + 500 in run 2, which gives the 1500 below. The 900 of A4 lies in run
    // 1 and must not be added.
    for (const PayRow& row : {PayRow{"01", "A1", 2, 1000}, PayRow{"01", "A2", 2, 500},
                              PayRow{"02", "A3", 2, 300}, PayRow{"01", "A4", 1, 900}})
        Sql(std::string("insert into GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, "
                        "zyxm, ffDate, ffcs, jbgz) values (' ', '2001', '01', 'x', '") +
            row.Department + "', '部门', '1', '在编', '" + row.Employee + "', 'x', '20010320', " +
            std::to_string(row.Run) + ", " + std::to_string(row.Base) + ")");
    data::TClientDataSet& totals = TDataModuleClient::Instance().OpenDepartmentTotals();
    EXPECT_EQ(totals.RecordCount(), 2);
    EXPECT_TRUE(totals.FindField("jbgz"));
    EXPECT_FALSE(totals.FindField("zyxm"));
    totals.First();
    EXPECT_EQ(totals.FieldByName("jbgz").AsFloat(), 1500);
    totals.Close();
    // A category without numeric items gives the department columns alone.
    Sql("update GZ_Ysgzx set FieldType='C' where FieldType='N'");
    data::TClientDataSet& bare = TDataModuleClient::Instance().OpenDepartmentTotals();
    // The two columns left are those of the department, so the query must stay valid with no sums
    // in it.
    EXPECT_EQ(bare.Fields().Count(), 2);
    bare.Close();
}

}  // namespace
}  // namespace paydesk::testing
