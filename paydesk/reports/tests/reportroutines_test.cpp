// The report routines over a real payroll set: the pay years and runs in the company scopes,
// the total row's select list run against the set, the item captions, the code trees and
// look-ups with typed text kept out of the SQL.

#include "paydesk/reports/reportroutines.h"

#include <gmock/gmock.h>

#include "common/controls/gridcol.h"
#include "paydesk/reports/payruns.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"
#include "wagefixture.h"

namespace paydesk::reports {
namespace {

using ::testing::ElementsAre;

// Starts each test without pay rows and with five departments of its own. The scope is category
// "01" with a start date in 1999, the year the queries fall back to, and the code scheme "2-2",
// which makes two-character codes the first level and four-character codes the second.
class ReportRoutines : public wages::testing::WageSetTest {
protected:
    void SetUp() override {
        Ok("delete from GZ_GZ\n"
           "delete from PubBmxx\n"
           "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '总部')\n"
           "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0101', '财务科')\n"
           "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0102', '人事科')\n"
           "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '02', '车间')\n"
           "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0''1', '引号部')\n");
        Connect();
        scope_.lbdm = "01";
        scope_.qyrq = "19990101";
        scope_.bmbmfa = "2-2";
    }
    // Adds one pay row in department "01", dated 15 March of its year. The arguments are pasted
    // into the SQL as they are, so they must not contain a quote.
    void Wage(const std::string& gsdm, const std::string& lbdm, const std::string& year, int run,
              const std::string& zydm, double jbgz) {
        Ok("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz) "
           "values ('" + gsdm + "', '" + year + "', '" + lbdm + "', '类别', '01', '总部', '1', '在编', '" + zydm +
           "', '职员', '" + year + "0315', " + std::to_string(run) + ", " + std::to_string(jbgz) + ")");
    }
    TReportScope scope_;
};

TEST_F(ReportRoutines, PayYearsAndRunsFollowTheCompanyScope) {
    // No pay run at all: the start year twice and no run.
    EXPECT_EQ(QueryPayYearRange(*db_, scope_), std::make_pair(1999, 1999));
    // Without rows the highest run is 0, which callers can tell from a real run because the runs
    // written here start at 1.
    EXPECT_EQ(QueryMaxPayRun(*db_, scope_, "1999"), 0);

    // Each row moves a different limit. The two companies under "01" widen its group to 2003,
    // company "02" counts only when the group has no company of its own, and the 1998 row belongs
    // to category "02", so only the summary category reaches it.
    Wage("01", "01", "2000", 1, "A1", 100);
    Wage("0101", "01", "2001", 3, "A2", 100);
    Wage("0102", "01", "2003", 2, "A3", 100);
    Wage("02", "01", "2004", 5, "A4", 100);
    Wage("01", "02", "1998", 4, "A5", 100);
    struct Case {
        const char* gsdm;
        bool jtzt;
        const char* lbdm;
        std::pair<int, int> years;
        int runsOf2001;
    } cases[] = {
        {"01", false, "01", {2000, 2000}, 0},   // the own company only
        {"01", true, "01", {2000, 2003}, 3},    // the company and those under it
        {" ", true, "01", {2000, 2004}, 3},     // a group set without a company: all
        {"_", true, "01", {2000, 2004}, 3},
        {"01", true, " ", {1998, 2003}, 3},     // the summary category: every category
        {"03", false, "01", {1999, 1999}, 0},   // nothing there: the start year
    };
    // Both queries run on the same scope, so the year range and the run number are shown to follow
    // the same company and category rules.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gsdm) + (c.jtzt ? " group " : " single ") + c.lbdm);
        TReportScope s = scope_;
        s.gsdm = c.gsdm;
        s.jtzt = c.jtzt;
        s.lbdm = c.lbdm;
        EXPECT_EQ(QueryPayYearRange(*db_, s), c.years);
        EXPECT_EQ(QueryMaxPayRun(*db_, s, "2001"), c.runsOf2001);
    }
    // A typed year is a literal, never SQL.
    TReportScope group = scope_;
    group.gsdm = "01";
    group.jtzt = true;
    // Taken as SQL, the added condition would be true for the rows and give a run above 0. As a
    // literal it matches no year.
    EXPECT_EQ(QueryMaxPayRun(*db_, group, "2001' or '1'='1"), 0);
}

TEST_F(ReportRoutines, TheCurrentPayRunNeedsItsMonthRow) {
    Ok("delete from GZ_Month where lbdm = '01'\n"
       "insert into GZ_Month (gsdm, lbdm, jzcs, jzdate) values (' ', '01', 2, '20010228')");
    scope_.jzcs = 2;
    // The month row written above has jzcs 2, so the scope's run is confirmed. For run 3 there is
    // no such row and the answer is 0.
    EXPECT_EQ(QueryCurrentPayRun(*db_, scope_), 2);
    scope_.jzcs = 3;
    EXPECT_EQ(QueryCurrentPayRun(*db_, scope_), 0);
}

// The total row's select list and the detail columns, run against the set: "合计" in the
// first column, blanks in text columns, sums, and the highest run for the pay-run column.
TEST_F(ReportRoutines, TheTotalRowSumsTheNumericItemsAndTakesTheHighestRun) {
    // Three runs with different amounts keep the results apart: the runs have maximum 3 but sum 6,
    // and the amounts add up to 1230.75.
    Wage(" ", "01", "2001", 1, "A1", 1000.5);
    Wage(" ", "01", "2001", 2, "A2", 200.25);
    Wage(" ", "01", "2001", 3, "A3", 30);
    // An item whose field name is not a plain identifier. It is selected below as number 50 and
    // must be missing from both lists and from the grid.
    Ok("insert into GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, FieldDec, gd, jcx, sdsx, gs) "
       "values (' ', '01', '普通工资类别', 50, '怪项', 'x;drop', 'N', 12, 2, '1', '0', '0', ' ')");
    data::TClientDataSet items;
    items.SetData(db_->Select("select name, FieldName, FieldType, FieldDec from Gz_YsGzx where gsdm=' ' and "
                              "lbdm='01' and gzdm in (6, 10, 11, 12, 19, 50) order by gzdm"));
    common::TGridCols cols(nullptr);
    // A column that is there beforehand shows that BuildSumSelectList appends to the grid, while
    // the two strings are replaced, as their stale text proves.
    cols.Add()->SetColName("kept");
    std::string total = "stale", columns = "stale";
    BuildSumSelectList(items, cols, true, total, columns);
    // Five of the six selected items remain. Both lists have five entries in the same order, so a
    // total row lines up with the detail columns.
    EXPECT_EQ(columns, "zyxm,ffDate,ffcs,jbgz,sjts");
    // The first column gives way to the label whatever its item is. The run takes max because
    // adding run numbers means nothing.
    EXPECT_EQ(total, "'合计',' ' ffDate,max(ffcs),sum(jbgz),sum(sjts)");
    // The column from before plus the five accepted items.
    ASSERT_EQ(cols.Count(), 6);
    // Captions here carry the group before the dot. The type follows the item: a date, the run and
    // the day count as decimals, and the wage with two decimals as currency. Text stands left, the
    // other columns right.
    struct Col {
        const char* name;
        const char* caption;
        common::TTHDataTypePro type;
        int dec;
        vcl::TAlignment align;
    } expected[] = {{"kept", "", common::dpString, 0, vcl::taLeftJustify},
                    {"zyxm", "职员信息.职员姓名", common::dpString, 0, vcl::taLeftJustify},
                    {"ffDate", "银行发放信息.发放时间", common::dpDate1, 0, vcl::taRightJustify},
                    {"ffcs", "银行发放信息.发放次数", common::dpDecimal, 0, vcl::taRightJustify},
                    {"jbgz", "工资.基本工资", common::dpCurrency, 2, vcl::taRightJustify},
                    {"sjts", "扣款.事假天数", common::dpDecimal, 1, vcl::taRightJustify}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cols.Items(i)->ColName(), expected[i].name);
        EXPECT_EQ(cols.Items(i)->Caption(), expected[i].caption);
        EXPECT_EQ(cols.Items(i)->DataTypePro(), expected[i].type);
        EXPECT_EQ(cols.Items(i)->DataDec(), expected[i].dec);
        EXPECT_EQ(cols.Items(i)->Alignment(), expected[i].align);
    }
    // Running the list against the set proves that it is valid SQL, which comparing its text
    // cannot do.
    data::DataPacket row = db_->Select("select " + total + " from GZ_GZ where gsdm=' ' and lbdm='01'");
    ASSERT_EQ(row.Rows.size(), 1u);
    EXPECT_EQ(row.Rows[0].Values[0].AsString(), "合计");
    EXPECT_EQ(std::string(base::Trim(row.Rows[0].Values[1].AsString())), "");
    EXPECT_EQ(row.Rows[0].Values[2].AsInt64(), 3);
    EXPECT_DOUBLE_EQ(row.Rows[0].Values[3].AsFloat(), 1230.75);
    data::DataPacket detail = db_->Select("select " + columns + " from GZ_GZ where gsdm=' ' and lbdm='01'");
    EXPECT_EQ(detail.Rows.size(), 3u);

    // A closed or empty set changes nothing.
    data::TClientDataSet none;
    // The set was never given data. The grid still has the six columns of the first call, so
    // nothing was appended a second time.
    BuildSumSelectList(none, cols, true, total, columns);
    EXPECT_EQ(cols.Count(), 6);
}

TEST(ReportRoutineTexts, CaptionsCodeNamesDigitsAndBlanks) {
    // Without dTitle the name comes back unchanged. With it a group is put in front, "项目" when the
    // name belongs to no known group; the two totals-like names 实发合计 and 个人所得税 get none, and a
    // name that already has a dot is left as it is.
    struct Caption {
        const char* name;
        bool dTitle;
        const char* caption;
    } captions[] = {{"基本工资", false, "基本工资"},      {"基本工资", true, "工资.基本工资"},
                    {"实发合计", true, "实发合计"},       {"个人所得税", true, "个人所得税"},
                    {"部门名称", true, "部门信息.部门名称"}, {"奖金", true, "补助.奖金"},
                    {"加班费", true, "其他.加班费"},      {"病假扣款", true, "扣款.病假扣款"},
                    {"职称", true, "职员信息.职称"},      {"我的项目", true, "项目.我的项目"},
                    {"甲.乙", true, "甲.乙"}};
    for (const Caption& c : captions) EXPECT_EQ(ItemCaption(c.name, c.dTitle), c.caption) << c.name;

    // Only the first run of blanks after the code separates it from the name, so a blank inside
    // the name stays.
    EXPECT_EQ(SplitCodeName("  0102   人事科 一组 "), (TCodeName{"0102", "人事科 一组"}));
    EXPECT_EQ(SplitCodeName(" 0102 "), (TCodeName{"0102", ""}));
    EXPECT_EQ(SplitCodeName("   "), (TCodeName{}));
    std::string digits, others;
    // Digits are gathered in order from the whole text, across the letter and the dash; the blanks
    // go to neither result.
    SplitDigits(" 5101a-02 ", digits, others);
    EXPECT_EQ(digits, "510102");
    EXPECT_EQ(others, "a-");
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(0), "");
    // A negative count gives an empty text, so a caller may pass a width minus a length without
    // checking it.
    EXPECT_EQ(Spaces(-2), "");
}

TEST_F(ReportRoutines, CodesAreLookedUpAndNestedAsLiterals) {
    // The typed code is trimmed before the look-up, and the code comes back without its blanks.
    EXPECT_EQ(LookupCodeName(*db_, scope_, "BM", " 0101 "), (TCodeName{"0101", "财务科"}));
    EXPECT_EQ(LookupCodeName(*db_, scope_, "BM", "0'1"), (TCodeName{"0'1", "引号部"}));
    EXPECT_EQ(LookupCodeName(*db_, scope_, "BM", "09"), TCodeName{});
    // An unknown kind of code gives the same empty pair as a code that is not found, so a caller
    // cannot tell the two apart.
    EXPECT_EQ(LookupCodeName(*db_, scope_, "XX", "01"), TCodeName{});
    EXPECT_FALSE(CodeHasNoChildren(*db_, scope_, "BM", "01"));
    EXPECT_TRUE(CodeHasNoChildren(*db_, scope_, "BM", "0101"));
    // The quote is part of the code, and the query for longer codes starting with it must still be
    // valid SQL.
    EXPECT_TRUE(CodeHasNoChildren(*db_, scope_, "BM", "0'1"));
    // An unknown kind answers false, the same answer as for a code with children, so it is not
    // taken for a lowest-level code.
    EXPECT_FALSE(CodeHasNoChildren(*db_, scope_, "ZZ", "01"));

    // Deleting first leaves exactly one account with this code, whatever the payroll set already
    // held.
    Ok("delete from GL_Kmxx where kmdm = '5101'\n"
       "insert into GL_Kmxx (kmdm, gsdm, kmmc, fzhs) values ('5101', ' ', '制造费用', '          ')");
    EXPECT_TRUE(AccountCodeExists(*db_, scope_, " 5101 "));
    // Read as SQL, this text would match the account row; as a literal it names no account.
    EXPECT_FALSE(AccountCodeExists(*db_, scope_, "5101' or '1'='1"));

    // The tree nests by the scheme and keeps to the rights condition; a code of no level's
    // length ("0'1" is three characters) stays out.
    vcl::TTreeView view(nullptr);
    // A reference to the view's own nodes, so both fills below work on the same tree.
    vcl::TTreeNodes& nodes = view.Items();
    scope_.departmentRights = "bmdm <> '0102'";
    FillCodeTreeCombo(*db_, scope_, "BM", nodes);
    // Of the five departments "0102" falls to the rights condition and "0'1" to the scheme, which
    // leaves "01", "0101" and "02".
    ASSERT_EQ(nodes.Count(), 3);
    EXPECT_EQ(nodes.GetFirstNode()->Text(), "01 总部");
    // "0101" hangs under "01" because its first two characters are the parent's code.
    ASSERT_EQ(nodes.GetFirstNode()->Count(), 1);
    EXPECT_EQ(nodes.GetFirstNode()->Item(0)->Text(), "0101 财务科");
    // Nothing to show leaves the tree as it was.
    scope_.departmentRights = "1=0";
    FillCodeTreeCombo(*db_, scope_, "BM", nodes);
    EXPECT_EQ(nodes.Count(), 3);
    EXPECT_THAT(CodeTreeSelect(scope_, "ZYLX"), ::testing::HasSubstr("from Gz_Zylx"));
    // An unknown kind yields an empty statement, which a caller has to check before running it.
    EXPECT_EQ(CodeTreeSelect(scope_, "QQ"), "");
}

TEST_F(ReportRoutines, TheItemListsOfferTheNumericItems) {
    // Category "02" gets one item that "01" has too and one of its own. The first tests that
    // duplicates are merged, the second which of the lists look beyond the scope's category.
    Ok("insert into GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, FieldDec, gd, jcx, sdsx, gs) "
       "values (' ', '02', '临时', 12, '基本工资', 'jbgz', 'N', 12, 2, '1', '0', '0', ' ')\n"
       "insert into GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, FieldDec, gd, jcx, sdsx, gs) "
       "values (' ', '02', '临时', 40, '临时补贴', 'lsbt', 'N', 12, 2, '1', '0', '0', ' ')");
    // Fills the list that WageFieldList hands out, so it has to run before that list is read.
    LoadWageFieldList(*db_, scope_);
    const std::vector<TGZFields>& list = WageFieldList();
    ASSERT_FALSE(list.empty());
    // The field list holds its names in upper case, though the table has "jbgz".
    EXPECT_EQ(list.front(), (TGZFields{"基本工资", "JBGZ", 2}));
    // This item exists only in category "02", so the field list is not limited to the scope's
    // category "01".
    EXPECT_EQ(list.back(), (TGZFields{"临时补贴", "LSBT", 2}));
    // The run number is numeric but no amount, so it is not offered as a wage field.
    for (const TGZFields& f : list) EXPECT_NE(f.FieldName, "FFCS");
    // The item stands in both categories and is still listed once.
    EXPECT_EQ(std::count(list.begin(), list.end(), list.front()), 1);

    std::vector<std::string> names = WageItemNames(*db_, scope_);
    EXPECT_EQ(std::count(names.begin(), names.end(), "基本工资"), 1);
    // Unlike the field list, the names keep to the scope's category; the blank summary category
    // below brings in the other one.
    EXPECT_EQ(std::count(names.begin(), names.end(), "临时补贴"), 0);
    // A text item, left out because only numeric items are offered.
    EXPECT_EQ(std::count(names.begin(), names.end(), "职员姓名"), 0);
    TReportScope summary = scope_;
    summary.lbdm = " ";
    names = WageItemNames(*db_, summary);
    EXPECT_EQ(std::count(names.begin(), names.end(), "基本工资"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "临时补贴"), 1);

    // The field name comes back as the table spells it, in lower case, so comparing it with the
    // upper-case field list needs a change of case.
    EXPECT_EQ(LookupItemFieldName(*db_, scope_, "基本工资"), "jbgz");
    EXPECT_EQ(LookupItemFieldName(*db_, scope_, "临时补贴"), "");
    EXPECT_EQ(LookupItemFieldName(*db_, summary, "临时补贴"), "lsbt");
    // The quote is kept inside the literal, so the added condition selects nothing and the name
    // counts as unknown.
    EXPECT_EQ(LookupItemFieldName(*db_, scope_, "基本工资' or '1'='1"), "");
}

}  // namespace
}  // namespace paydesk::reports
