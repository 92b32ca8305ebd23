// The wage statistics windows from the main menu over a real payroll set: each opens through
// its condition dialog, shows the sums worked out here from the rows the test wrote, switches
// its order or mode through its speed item, and is pictured.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "common/print/tests/printfixture.h"
#include "common/controls/formpfilter.h"
#include "common/controls/gridlayout.h"
#include "common/tests/filterdialogscript.h"
#include "paydesk/reportforms/formbmgzhzb.h"
#include "paydesk/reportforms/formbmgzzzfxb.h"
#include "paydesk/reportforms/formbmgzzzfxbtj.h"
#include "paydesk/reportforms/formbmlbgzgcfxb.h"
#include "paydesk/reportforms/formffndcstj.h"
#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reportforms/formdlist.h"
#include "paydesk/reportforms/formgzhztjb.h"
#include "paydesk/reportforms/formgztjb.h"
#include "paydesk/reportforms/formjtgsgzxmhzb.h"
#include "paydesk/reportforms/formjthzlbgztjb.h"
#include "paydesk/reportforms/formxmbmgyfxb.h"
#include "paydesk/reportforms/formxmbmgzdbfxb.h"
#include "paydesk/reportforms/formxmbmlbgyfxb.h"
#include "paydesk/reportforms/formxmbmlbgyfxbtj.h"
#include "paydesk/reportforms/formxmlbgyfxb.h"
#include "paydesk/reportforms/formzylxgzhzb.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/printer.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

// One employee with the basic pay of two runs. The code and name texts go unescaped into SQL
// literals, so they must hold no quote. A pay of 0 stands for a run without a wage row, not for a
// row of zero.
struct Pay {
    const char *zydm, *zyxm, *bmdm, *bmmc, *lxdm, *lxmc;
    double run1, run2;
};
// The figures the tests come back to: run 1 sums to 4600.75 over four rows, run 2 to 3480 over
// three, together 8080.75 over seven. Department 01 has 2010 of its own, 0101 has 3420.50 and 02
// has 2650.25. Changing a row here also shifts the literal counts and sums in the tests below.
const Pay Staff[] = {{"Z01", "张三", "01", "总部", "1", "在编", 1000, 1010},
                     {"Z02", "李四", "0101", "财务科", "2", "聘用", 1100.5, 1120},
                     {"Z03", "王五", "0101", "财务科", "1", "在编", 1200, 0},
                     {"Z04", "赵六", "02", "车间", "1", "在编", 1300.25, 1350}};

// Writes a small payroll set before each test and gives the tests three helpers: Sum works out an
// expected figure from Staff, Money formats it as the grids do, and Grid reads a window back by
// row text and column name.
class WageStatisticsWindows : public PayDeskFixture {
protected:
    // Departments, types and employees of the base fixture are replaced, so the windows can show
    // no others. 0101 lies under 01, which lets the tests tell a sum over a department and those
    // below it from a sum over one code.
    void SetUp() override {
        std::string sql = "delete from PubBmxx\ndelete from GZ_Zylx\ndelete from GZ_Zyxx\nupdate GL_Ztcs set bmbmfa = '2-2'\n"
                          "update GZ_Ztcs set zglxfj = '1'\n"
                          "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '1', '在编', '1')\n"
                          "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '2', '聘用', '1')\n"
                          "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '总部')\n"
                          "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0101', '财务科')\n"
                          "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '02', '车间')\n";
        // Each employee gives one GZ_Zyxx row and one GZ_GZ row per paid run. The statements are
        // gathered in one text, parted by line breaks, and sent together at the end.
        for (const Pay& p : Staff) {
            // Z04's pay is stopped: the item statistics leave it out of the people counted.
            sql += std::string("insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gztf) "
                               "values (' ', '01', '普通工资类别', '") +
                   p.bmdm + "', '" + p.bmmc + "', '" + p.lxdm + "', '" + p.lxmc + "', '" + p.zydm + "', '" + p.zyxm +
                   "', 'ZY', '" + (std::string(p.zydm) == "Z04" ? "是" : "否") + "')\n";
            for (int run = 1; run <= 2; ++run) {
                const double jbgz = run == 1 ? p.run1 : p.run2;
                // Z03 therefore has a single wage row, which makes seven rows in the set and not
                // eight. Sum skips the same zero, so its row count stays equal to what the tables
                // hold.
                if (jbgz == 0) continue;  // not paid in run 2
                // The pay date ends in the run number: run 1 is paid on 20010311 and run 2 on
                // 20010312.
                sql += std::string("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
                                   "ffDate, ffcs, jbgz) values (' ', '2001', '01', '普通工资类别', '") +
                       p.bmdm + "', '" + p.bmmc + "', '" + p.lxdm + "', '" + p.lxmc + "', '" + p.zydm + "', '" +
                       p.zyxm + "', '2001031" + std::to_string(run) + "', " + std::to_string(run) + ", " +
                       std::to_string(jbgz) + ")\n";
            }
        }
        Sql(sql);
    }

    // The sum of jbgz over the runs of the rows `take` takes, and their count.
    static std::pair<double, int> Sum(const std::function<bool(const Pay&)>& take, int first = 1, int last = 2) {
        double sum = 0;
        int rows = 0;
        for (const Pay& p : Staff)
            for (int run = first; run <= last; ++run) {
                // Whatever is not run 1 reads run2, so first and last must stay within 1 and 2; a
                // run 3 would add the second run's pay once more.
                const double v = run == 1 ? p.run1 : p.run2;
                // A zero is an unpaid run and adds no row. For Z02 and Z03 together the result is
                // 1100.5 + 1120 + 1200 = 3420.5 over three rows.
                if (v != 0 && take(p)) {
                    sum += v;
                    ++rows;
                }
            }
        return {sum, rows};
    }

    // The rows of the window's grid by the text of a column (the first row of a text), each with
    // the cells of the others.
    static std::map<std::string, std::map<std::string, std::string>> Grid(TFormStatisticsFrame& form,
                                                                          const std::string& key) {
        std::map<std::string, std::map<std::string, std::string>> rows;
        common::TTHStringGrid& grid = *form.THStringGridFxb;
        // Row 0 holds the headings, and the grid can hold more rows than the result has, so the
        // reading stops at ShownRows.
        for (int r = 1; r <= form.ShownRows(); ++r) {
            std::string name;
            grid.GetCellByName(r, key, name);
            // A later row with the same text is dropped, so in a grouped list the first row of a
            // group stands for it. The count must come before the inner loop, whose indexing
            // creates the entry.
            if (rows.count(std::string(base::Trim(name)))) continue;
            // Cells are keyed by column name and not by position, so a moved column is still
            // found. Callers index the maps with [], which gives an empty text for a missing row
            // or column: the comparison then fails instead of the test breaking off.
            for (int c = 0; c < grid.ColCount(); ++c)
                rows[std::string(base::Trim(name))][grid.GridCols().Items(c)->ColName()] =
                    std::string(base::Trim(grid.Cells(c, r)));
        }
        return rows;
    }

    // Opens a statistics window as a user would. The answer to the modal condition dialog has to
    // be registered before the menu click, because the dialog runs inside that click. TWindow may
    // be the shared base TFormStatisticsFrame when a test handles several windows alike.
    template <class TWindow>
    TWindow& OpenThroughConditions(TMainForm& main, const char* item, const char* caption) {
        // The lists of one pay run ask for it; the others for a range of runs.
        const std::set<std::string> oneRun = {"NBMLBGZGC", "NZyLxGzHzb", "NBmGzHzb", "NGZTJB"};
        // The two dialogs are different classes with differently spelled spin edits, so a new menu
        // item must be put on the right side here. Both are given 1 as the first run, and the
        // tests then expect sums over runs 1 and 2.
        if (oneRun.count(item))
            dialogs_.OnModal("FormGzFfbTj", [](vcl::TCustomForm& f) {
                auto& d = dynamic_cast<TFormGzFfbTj&>(f);
                d.SpinEditStartCS->SetText("1");
                d.BitBtnOk->Click();
            });
        else
            dialogs_.OnModal("FormFfndCSTj", [](vcl::TCustomForm& f) {
                auto& d = dynamic_cast<TFormFfndCSTj&>(f);
                d.SpinEditStartCs->SetText("1");
                d.BitBtnOk->Click();
            });
        main.MenuItem(item).Click();
        // The window is found by its caption, then checked for its class; a window of another
        // class with this caption gives null as well.
        auto* form = dynamic_cast<TWindow*>(main.FindMDIChild(caption));
        // An EXPECT and not an ASSERT, since a fatal assertion can only be used in a function
        // returning void. The messages shown so far are printed, as they usually tell why a window
        // did not open.
        EXPECT_NE(form, nullptr) << ::testing::PrintToString(Texts());
        return *form;
    }

    // Two decimals without thousands separators, the form of the grid cells: 1100.5 becomes
    // "1100.50". Printed sums are formatted differently, through FloatToStrF.
    static std::string Money(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return text;
    }
};

const auto Everyone = [](const Pay&) { return true; };

// Goes through four windows in one login. Each block sets the window's order or boxes, refreshes,
// reads the grid anew and compares it with Sum; rows read before a refresh are stale.
TEST_F(WageStatisticsWindows, TheSummariesShowTheirSumsAndSwitchTheirOrder) {
    TMainForm& main = Login(Admin);
    auto& list = OpenThroughConditions<TFormBmLbGzGCFxb>(main, "NBMLBGZGC", "部门类别工资一览表");
    auto rows = Grid(list, "bmmc");
    // The first run answered in the dialog is carried into the window's own condition bar.
    EXPECT_EQ(list.SpinEditStartCs->Text(), "1");
    // The row of 01 takes in the departments below it, so the test matches the first two
    // characters of the code: 2010 + 3420.50 = 5430.50.
    EXPECT_EQ(rows["01 总部"]["jbgz"], Money(Sum([](const Pay& p) { return p.bmdm[0] == '0' && p.bmdm[1] == '1'; }).first));
    // Counts wage rows and not people: Z01 and Z02 twice each and Z03 once make 5, although only
    // three people work there.
    EXPECT_EQ(rows["01 总部"]["rs"], "5");
    EXPECT_EQ(rows["合计"]["jbgz"], Money(Sum(Everyone).first));
    testsupport::KeepPicture(list, "paydesk-deptcategory-list.png");
    // The column choice is offered over the rows shown.
    ASSERT_TRUE(list.SpeedItem("SpeedItemFilter").Enabled());
    // The flag proves that the dialog really opened. The handler cancels, so no filter is left
    // over the rows read next.
    bool chose = false;
    dialogs_.OnModal("FormPFilter", [&chose](vcl::TCustomForm& f) {
        chose = true;
        f.SetModalResult(vcl::mrCancel);
    });
    list.SpeedItem("SpeedItemFilter").Click();
    EXPECT_TRUE(chose);
    // The item toggles the order, and its caption names the order the next click leads to, which
    // is why it reads 部门 once the list is ordered by type.
    list.SpeedItem("SpeedItemLB").Click();
    EXPECT_EQ(list.Order, "LX");
    EXPECT_EQ(list.SpeedItem("SpeedItemLB").Caption(), "部门");
    rows = Grid(list, "lxmc");
    // Type 2 is Z02 alone: 1100.50 + 1120 = 2220.50.
    EXPECT_EQ(rows["2 聘用"]["jbgz"], Money(Sum([](const Pay& p) { return p.lxdm[0] == '2'; }).first));
    EXPECT_EQ(rows["合计"]["rs"], "7");

    auto& types = OpenThroughConditions<TFormZyLxGzHZb>(main, "NZyLxGzHzb", "职员类型工资汇总表");
    rows = Grid(types, "lxmc");
    // Type 1 is Z01, Z03 and Z04: 2010 + 1200 + 2650.25 = 5860.25.
    EXPECT_EQ(rows["1 在编"]["jbgz"], Money(Sum([](const Pay& p) { return p.lxdm[0] == '1'; }).first));
    EXPECT_EQ(rows["合计"]["jbgz"], Money(Sum(Everyone).first));
    testsupport::KeepPicture(types, "paydesk-typesummary.png");

    auto& depts = OpenThroughConditions<TFormBmGzHZb>(main, "NBmGzHzb", "部门工资汇总表");
    // Setting the button in code is followed by an explicit RefreshReport, so the rows read below
    // belong to the new choice.
    depts.RadioButtonMX->SetChecked(true);
    depts.RefreshReport();
    rows = Grid(depts, "bmmc");
    // Counted before the row is indexed, since rows["01 总部"] would itself create the entry.
    EXPECT_EQ(rows.count("01 总部"), 0u);
    EXPECT_EQ(rows["0101 财务科"]["jbgz"], Money(Sum([](const Pay& p) { return std::string(p.bmdm) == "0101"; }).first));
    // The leaves only: wages booked on 01 itself are in no row.
    EXPECT_EQ(rows["合计"]["jbgz"], Money(Sum([](const Pay& p) { return std::string(p.bmdm) != "01"; }).first));
    // Department 02 in the box and 0101 ticked in its tree: both are summed, 01 is not.
    depts.RadioButtonSY->SetChecked(true);
    depts.mwComboTreeDept->SetText("02 车间");
    // Walks the whole tree, as 0101 is a node below 01. The trailing blank in the searched text
    // keeps a longer code beginning with 0101 from matching.
    for (vcl::TTreeNode* n = depts.mwComboTreeDept->Items().GetFirstNode(); n; n = n->GetNext())
        if (n->Text().starts_with("0101 ")) {
            // The node has to be selected first, because the space key ticks the node that is
            // selected.
            depts.mwComboTreeDept->Tree()->SetSelected(n);
            depts.mwComboTreeDept->Tree()->SimulateKeyPress(' ');
        }
    depts.RefreshReport();
    rows = Grid(depts, "bmmc");
    // 01 is neither in the box nor ticked. Its row still appears as the parent of 0101 and carries
    // 3420.50, without the 2010 booked on 01 itself.
    EXPECT_EQ(rows["01 总部"]["jbgz"], Money(Sum([](const Pay& p) { return std::string(p.bmdm) == "0101"; }).first));
    // 3420.50 for 0101 and 2650.25 for 02 give 6070.75, the same total as the leaves above,
    // reached here through the chosen departments.
    EXPECT_EQ(rows["合计"]["jbgz"], Money(Sum([](const Pay& p) { return std::string(p.bmdm) != "01"; }).first));
    // 部门交叉汇总 needs a department.
    depts.mwComboTreeDept->SetText("所有部门");
    depts.CheckBoxCrossHZ->SetChecked(true);
    // Earlier messages are dropped so that ElementsAre can demand exactly this one.
    dialogs_.ClearMessages();
    depts.RefreshReport();
    EXPECT_THAT(Texts(), ::testing::ElementsAre("当前部门无交叉汇总。"));
    testsupport::KeepPicture(depts, "paydesk-deptsummary.png");

    auto& items = OpenThroughConditions<TFormGzTjb>(main, "NGZTJB", "项目工资统计表");
    rows = Grid(items, "gzx");
    EXPECT_EQ(rows["基本工资"]["ze"], Money(Sum(Everyone).first));
    // Z04's pay is stopped, so three people are counted, yet the total above still holds Z04's
    // wages.
    EXPECT_EQ(rows["基本工资"]["rs"], "3");
    // The average divides the whole sum by the people counted: 8080.75 / 3 = 2693.58.
    EXPECT_EQ(rows["基本工资"]["rjs"], Money(Sum(Everyone).first / 3));
    testsupport::KeepPicture(items, "paydesk-itemstatistics.png");
}

// Covers the windows that set runs or departments side by side. Column names carry the run or
// department: CS1 and CS2 are the runs, hje0101 and bfb0101 the amount and the share of department
// 0101.
TEST_F(WageStatisticsWindows, TheCrossTablesShowEachRunAndSwitchTheirMode) {
    TMainForm& main = Login(Admin);
    auto& composition = OpenThroughConditions<TFormXmBmgzdbfxb>(main, "NXMBMGZDB", "项目部门工资构成分析表");
    auto rows = Grid(composition, "xmmc");
    // Leaf departments only, 6070.75; the 2010 booked on 01 itself is in neither the amounts nor
    // the base of the percentage.
    const double leaves = Sum([](const Pay& p) { return std::string(p.bmdm) != "01"; }).first;
    const double office = Sum([](const Pay& p) { return std::string(p.bmdm) == "0101"; }).first;
    EXPECT_EQ(rows["基本工资"]["hje"], Money(leaves));
    EXPECT_EQ(rows["基本工资"]["hje0101"], Money(office));
    // 3420.50 / 6070.75 * 100 gives 56.34.
    EXPECT_EQ(rows["基本工资"]["bfb0101"], Money(office / leaves * 100));
    testsupport::KeepPicture(composition, "paydesk-composition.png");

    auto& byDept = OpenThroughConditions<TFormXmBmgyFxb>(main, "NXMBMFX", "项目部门工资统计表");
    EXPECT_EQ(byDept.Mode, "XM");
    // The box is set before the refresh, so that the rows are built for this one item.
    byDept.ComboBoxxmmc->SetText("基本工资");
    byDept.RefreshReport();
    // The keys of this window join code and name without a blank, "0101财务科", unlike the "01 总部" of
    // the department summaries.
    rows = Grid(byDept, "bm");
    EXPECT_EQ(rows["0101财务科"]["CS1"], Money(1100.5 + 1200));
    EXPECT_EQ(rows["0101财务科"]["CS2"], Money(1120));
    // The average is per run and not per person or wage row: (2300.50 + 1120) / 2 = 1710.25.
    EXPECT_EQ(rows["0101财务科"]["pjz"], Money((1100.5 + 1200 + 1120) / 2));
    EXPECT_EQ(rows["合计"]["ze"], Money(leaves));
    testsupport::KeepPicture(byDept, "paydesk-itemdept.png");
    byDept.SpeedItem("SpeedItemLB").Click();
    EXPECT_EQ(byDept.Mode, "BM");
    // In this mode the box holds the department and the rows are the items. A bare code is enough
    // to choose it.
    byDept.mwComboTreeCode->SetText("01");
    byDept.RefreshReport();
    rows = Grid(byDept, "gzx");
    // The second character is 1 for both 01 and 0101, so the expected sum is 5430.50. Here a
    // department includes those below it and its own wages, unlike the total by department above.
    EXPECT_EQ(rows["基本工资"]["ze"], Money(Sum([](const Pay& p) { return p.bmdm[1] == '1'; }).first));

    auto& byType = OpenThroughConditions<TFormXmLbgyfxb>(main, "NXMLBFX", "项目类别工资统计表");
    byType.ComboBoxxmmc->SetText("基本工资");
    byType.RefreshReport();
    rows = Grid(byType, "LB");
    // Z03, also of type 1, has no pay in run 2, so only Z01 and Z04 count: 2360.00.
    EXPECT_EQ(rows["1 在编"]["CS2"], Money(1010 + 1350));
    EXPECT_EQ(rows["合计"]["ze"], Money(Sum(Everyone).first));
    testsupport::KeepPicture(byType, "paydesk-itemcategory.png");

    // This window has a condition dialog of its own that also asks for the item, so
    // OpenThroughConditions cannot serve it.
    dialogs_.OnModal("FormXmBmLbgyfxbTj", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormXmBmLbgyfxbTj&>(f);
        testsupport::KeepPicture(d, "paydesk-employeeitem-conditions.png");
        d.ComboBoxXMmc->SetText("基本工资");
        d.SpinEditStartCs->SetText("1");
        d.BitBtnOk->Click();
    });
    main.MenuItem("NXMFX").Click();
    auto* employees = dynamic_cast<TFormXmBmLbgyfxb*>(main.FindMDIChild("职员项目工资统计表"));
    ASSERT_NE(employees, nullptr) << ::testing::PrintToString(Texts());
    employees->ComboBoxXMmc->SetText("基本工资");
    employees->RefreshReport();
    rows = Grid(*employees, "zydm");
    EXPECT_EQ(rows["Z03"]["CS1"], Money(1200));
    // A run without a wage row shows as 0.00 and not as a blank cell.
    EXPECT_EQ(rows["Z03"]["CS2"], Money(0));
    EXPECT_EQ(rows["合计"]["ze"], Money(Sum(Everyone).first));
    testsupport::KeepPicture(*employees, "paydesk-employeeitem.png");
    // Printed with page sums of the employees' rows, the total row left out of the page.
    vcl::Printer().SetPrinterIndex(static_cast<int>(vcl::Printer().Printers().size()) - 1);
    // A modal preview would hold the click until someone closed it; this way the test goes on and
    // can read the page.
    employees->FormPrintZB->Printer().SetPreviewFormModal(false);
    employees->SpeedItem("SpeedItemPreview").Click();
    auto page = employees->FormPrintZB->Printer().GetPage(1);
    ASSERT_TRUE(page);
    std::vector<std::string> texts;
    // Trimmed, because a printed text may carry blanks around it while the matchers below compare
    // whole texts.
    for (const std::string& t : common::testing::PageTexts(*page)) texts.push_back(std::string(base::Trim(t)));
    EXPECT_THAT(texts, ::testing::Contains("页小计"));
    EXPECT_THAT(texts, ::testing::Not(::testing::Contains("合计")));
    // The page sum of run 1, 1000 + 1100.50 + 1200 + 1300.25. It is compared in the number format
    // of the print, which groups thousands, so Money would not match.
    EXPECT_THAT(texts, ::testing::Contains(base::FloatToStrF(4600.75, base::ffNumber, 18, 2)));
    EXPECT_THAT(texts, ::testing::Contains(::testing::EndsWith("职员项目工资统计表")));
}

// A clerk whose employee rights leave out Z03: the item statistics and the item and department
// statistics neither sum its wages nor count it.
TEST_F(WageStatisticsWindows, TheStatisticsLeaveOutTheEmployeesTheOperatorMayNotSee) {
    // User 2 is the clerk. The first statement grants the right to view the two windows, the
    // second bars employee Z03; both are in place before the clerk logs in.
    Sql("insert into GL_GNQX (UserID, GnID) select 2, GnID from GL_Gn where GnScript in "
        "('(工资)项目工资统计表_查阅', '(工资)项目部门工资统计表_查阅')\n"
        "insert into GL_Qxkz (UserID, kzlx, kzdm) values (2, '2', 'Z03')");
    TMainForm& main = Login(Clerk);
    // The same condition the windows are to apply: 8080.75 less Z03's 1200 leaves 6880.75.
    const auto seen = [](const Pay& p) { return std::string(p.zydm) != "Z03"; };
    const double total = Sum(seen).first;

    auto& items = OpenThroughConditions<TFormGzTjb>(main, "NGZTJB", "项目工资统计表");
    auto rows = Grid(items, "gzx");
    EXPECT_EQ(rows["基本工资"]["ze"], Money(total));
    EXPECT_EQ(rows["基本工资"]["rs"], "2");  // Z01 and Z02; Z04's pay is stopped
    // 6880.75 / 2 is 3440.375, exactly half a cent, so the window has to round as Money does.
    EXPECT_EQ(rows["基本工资"]["rjs"], Money(total / 2));

    auto& byDept = OpenThroughConditions<TFormXmBmgyFxb>(main, "NXMBMFX", "项目部门工资统计表");
    byDept.ComboBoxxmmc->SetText("基本工资");
    byDept.RefreshReport();
    rows = Grid(byDept, "bm");
    // Of the two people in 0101 only Z02 is left, so run 1 falls from 2300.50 to 1100.50.
    EXPECT_EQ(rows["0101财务科"]["CS1"], Money(1100.5));
    EXPECT_EQ(rows["0101财务科"]["ze"], Money(1100.5 + 1120));
    // Two conditions meet here: Z03 is hidden, and the wages booked on 01 are in no leaf row. That
    // leaves 2220.50 + 2650.25 = 4870.75.
    EXPECT_EQ(rows["合计"]["ze"], Money(Sum([&](const Pay& p) { return seen(p) && std::string(p.bmdm) != "01"; }).first));
}

TEST_F(WageStatisticsWindows, TheCategoryStatisticsListEveryCategoryAndKeepTheirFilterOverARefresh) {
    TMainForm& main = Login(Admin);
    auto& form = OpenThroughConditions<TFormJTHzLbGzTjb>(main, "NHZLBGZTJ", "汇总类别工资统计表");
    auto rows = Grid(form, "lbmc");
    // Two categories and the total row.
    ASSERT_EQ(form.ShownRows(), 3);
    EXPECT_EQ(rows["普通工资类别"]["jbgz"], Money(Sum(Everyone).first));
    // The category without wage rows has its row of zeros and adds nothing to the total.
    EXPECT_EQ(rows["临时工资"]["jbgz"], "0.00");
    EXPECT_EQ(rows["合计"]["jbgz"], Money(Sum(Everyone).first));
    const int jbgz = form.THStringGridFxb->ColumnIndexByName("jbgz");
    // Fatal, because the index is used on the column collection next and would be -1 for a missing
    // column.
    ASSERT_GE(jbgz, 0);
    EXPECT_EQ(form.THStringGridFxb->GridCols().Items(jbgz)->Caption(), "工资.基本工资");
    EXPECT_FALSE(form.SpeedItem("SpeedItemUndo").Enabled());

    // The same text as lower and upper bound makes a range of one value. The total row's text lies
    // outside it, so the filter drops that row too and one row remains.
    dialogs_.OnModal("FormPFilter", [](vcl::TCustomForm& f) {
        auto& d = static_cast<common::TFormPFilter&>(f);
        d.THStringGridFilter->SetCells(common::TFormPFilter::ColLowArea, 1, "临时工资");
        d.THStringGridFilter->SetCells(common::TFormPFilter::ColUpArea, 1, "临时工资");
        d.BitBtnOK->Click();
    });
    form.SpeedItem("SpeedItemFilter").Click();
    EXPECT_EQ(form.ShownRows(), 1);
    EXPECT_EQ(Grid(form, "lbmc").count("临时工资"), 1u);
    EXPECT_TRUE(form.SpeedItem("SpeedItemUndo").Enabled());
    EXPECT_TRUE(form.MenuItem("MPop_FilterUndo").Enabled());
    // The filter holds over the rows of a refresh, until it is undone.
    form.SpeedItem("refresh").Click();
    // The refresh builds the rows anew, so a count of 1 shows that the filter was applied again
    // and not merely left on the old rows.
    EXPECT_EQ(form.ShownRows(), 1);
    testsupport::KeepPicture(form, "paydesk-categorystatistics-filtered.png");
    form.MenuItem("MExec_FilterUndo").Click();
    EXPECT_EQ(form.ShownRows(), 3);
    EXPECT_FALSE(form.SpeedItem("SpeedItemUndo").Enabled());

    // The menu command again: the same window, refreshed with the dialog's runs.
    dialogs_.OnModal("FormFfndCSTj", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormFfndCSTj&>(f);
        d.SpinEditStartCs->SetText("2");
        d.BitBtnOk->Click();
    });
    main.MenuItem("NHZLBGZTJ").Click();
    // Compared by address: the command reuses the open window and makes no second one, so the
    // reference form stays good.
    EXPECT_EQ(dynamic_cast<TFormJTHzLbGzTjb*>(main.FindMDIChild("汇总类别工资统计表")), &form);
    // With the first run set to 2 only that run is summed: 3480.00.
    EXPECT_EQ(Grid(form, "lbmc")["合计"]["jbgz"], Money(Sum(Everyone, 2, 2).first));
    testsupport::KeepPicture(form, "paydesk-categorystatistics.png");
}

TEST_F(WageStatisticsWindows, TheGrowthSetsEachRunAgainstTheYearBeforeForTheDepartmentInItsBox) {
    // Net pay as the basic pay; last year only Z01 and Z04 were paid, both runs.
    Sql("update GZ_GZ set sfhj = jbgz\n"
        "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, sfhj) values "
        "(' ', '2000', '01', '普通工资类别', '01', '总部', '1', '在编', 'Z01', '张三', '20000311', 1, 800)\n"
        "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, sfhj) values "
        "(' ', '2000', '01', '普通工资类别', '01', '总部', '1', '在编', 'Z01', '张三', '20000312', 2, 900)\n"
        "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, sfhj) values "
        "(' ', '2000', '01', '普通工资类别', '02', '车间', '1', '在编', 'Z04', '赵六', '20000311', 1, 1300.25)\n"
        "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, sfhj) values "
        "(' ', '2000', '01', '普通工资类别', '02', '车间', '1', '在编', 'Z04', '赵六', '20000312', 2, 1000)");
    // Last year's rows and the net pay are written before the window is opened. The expected sums
    // can still come from Staff, since the net pay was set equal to the basic pay.
    TMainForm& main = Login(Admin);
    // The dialog's department: an unknown code is refused, an empty box means every department.
    dialogs_.OnModal("FormBmGzZzFxbTj", [this](vcl::TCustomForm& f) {
        // One handler plays both attempts. The refused code leaves the dialog open, so the second
        // click on the same button, with an empty box, is the one that ends it.
        auto& d = dynamic_cast<TFormBmGzZzFxbTj&>(f);
        EXPECT_GT(d.mwComboTreeDept->Items().Count(), 0);
        d.mwComboTreeDept->SetText("77");
        d.SpinEditStartCs->SetText("1");
        d.BitBtnOk->Click();
        EXPECT_THAT(Texts(), ::testing::ElementsAre("没有这样的部门,请重新输入！"));
        d.mwComboTreeDept->SetText("");
        testsupport::KeepPicture(d, "paydesk-departmentgrowth-conditions.png");
        d.BitBtnOk->Click();
    });
    main.MenuItem("NBMGZZZ").Click();
    auto& form = *dynamic_cast<TFormBmGzZzFxb*>(main.FindMDIChild("部门工资增长分析表"));
    auto rows = Grid(form, "CS");
    // One row for each of the two runs and the total.
    ASSERT_EQ(form.ShownRows(), 3);
    const double thisYear = Sum(Everyone).first;
    const double run1 = Sum(Everyone, 1, 1).first;
    EXPECT_EQ(rows["第1次"]["SnRs"], "2");
    EXPECT_EQ(rows["第1次"]["Bnrs"], "4");
    EXPECT_EQ(rows["第1次"]["GzzeSn"], Money(800 + 1300.25));
    EXPECT_EQ(rows["第1次"]["GzzeBn"], Money(run1));
    // Averages divide by the people paid in the run: 4600.75 / 4 = 1150.19.
    EXPECT_EQ(rows["第1次"]["PjgzBn"], Money(run1 / 4));
    EXPECT_EQ(rows["合计"]["GzzeSn"], Money(800 + 900 + 1300.25 + 1000));
    // The average checked next is 8080.75 over seven wage rows, 1154.39. The mean of the two runs'
    // averages, 1150.19 and 1160.00, would give 1155.09 and be wrong.
    EXPECT_EQ(rows["合计"]["GzzeBn"], Money(thisYear));
    // The total's averages are the averages of the total.
    EXPECT_EQ(rows["合计"]["PjgzBn"], Money(thisYear / Sum(Everyone).second));
    // Growth is shown with three decimals, so Money does not fit. From 4000.25 to 8080.75 it is
    // 4080.50 / 4000.25 * 100 = 102.006.
    char growth[32];
    std::snprintf(growth, sizeof growth, "%.3f", (thisYear - 4000.25) / 4000.25 * 100);
    EXPECT_EQ(rows["合计"]["zezzl"], growth);
    testsupport::KeepPicture(form, "paydesk-departmentgrowth.png");

    // Department 02 typed in the box.
    form.mwComboTreeDept->SetText("02");
    form.SpeedItem("refresh").Click();
    rows = Grid(form, "CS");
    // The refresh completes a typed code to code and name.
    EXPECT_EQ(form.mwComboTreeDept->Text(), "02 车间");
    EXPECT_EQ(rows["第2次"]["GzzeSn"], "1000.00");
    EXPECT_EQ(rows["第2次"]["GzzeBn"], "1350.00");
    // From 1000 to 1350 is a growth of 35 percent.
    EXPECT_EQ(rows["第2次"]["zezzl"], "35.000");
    // A department chosen in the dialog is the window's.
    dialogs_.OnModal("FormBmGzZzFxbTj", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormBmGzZzFxbTj&>(f);
        d.mwComboTreeDept->SetText("01");
        d.SpinEditStartCs->SetText("1");
        d.BitBtnOk->Click();
    });
    main.MenuItem("NBMGZZZ").Click();
    // The open window takes over the dialog's department in place of the 02 typed before.
    EXPECT_EQ(form.mwComboTreeDept->Text(), "01 总部");
    // Last year nobody in 0101 was paid, so department 01 has Z01's two runs alone: 1700.00.
    EXPECT_EQ(Grid(form, "CS")["合计"]["GzzeSn"], Money(800 + 900));
    // A department that does not exist is refused and builds nothing.
    dialogs_.ClearMessages();
    form.mwComboTreeDept->SetText("77");
    form.SpeedItem("refresh").Click();
    EXPECT_THAT(Texts(), ::testing::ElementsAre("没有这样的部门,请重新输入！"));
}

// This window opens without a condition dialog, so its conditions are set in its own bar. The test
// builds the summary, changes the mode, closes the window and opens it again to see what was kept.
TEST_F(WageStatisticsWindows, ThePayoutSummaryTotalsByEmployeeThenByTheChosenModeKeptToTheNextOpening) {
    TMainForm& main = Login(Admin);
    main.MenuItem("NHZTJ").Click();
    auto* form = dynamic_cast<TFormGZHZTJB*>(main.FindMDIChild("工资汇总统计表"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    // The departments stand under "所有部门", which the box shows: every department.
    ASSERT_NE(form->mwComboTreeDept->Items().GetFirstNode(), nullptr);
    EXPECT_EQ(form->mwComboTreeDept->Items().GetFirstNode()->Text(), "所有部门");
    EXPECT_EQ(form->mwComboTreeDept->Text(), "所有部门");
    const std::string layout = common::ProgramGridLayoutFile("GZHZTJBFmt.ini");
    // A layout left by an earlier run would bring its own mode and widths, so the file goes before
    // the first refresh. It is removed again at the end to keep it from later tests.
    std::filesystem::remove(layout);
    form->SpinEditStartCs->SetText("1");
    form->SpeedItem("refresh").Click();
    auto rows = Grid(*form, "zydm");
    EXPECT_EQ(rows["Z01"]["jbgz"], Money(1000 + 1010));
    // cc counts the runs an employee was paid in: Z03 has one, and the total row adds up to the
    // seven wage rows.
    EXPECT_EQ(rows["Z03"]["cc"], "1");
    EXPECT_EQ(rows["合计"]["jbgz"], Money(Sum(Everyone).first));
    EXPECT_EQ(rows["合计"]["cc"], std::to_string(Sum(Everyone).second));

    // Grouped by department code (exactly each code) with the basic pay summed.
    dialogs_.OnModal("FormDList", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormDList&>(f);
        d.ListBox1->SetSelected(d.ListBox1->Items().IndexOf("部门代码"), true);
        d.ButtonToGroups->Click();
        // Looked up anew after the first move, since taking 部门代码 out may have shifted the
        // positions in the list.
        d.ListBox1->SetSelected(d.ListBox1->Items().IndexOf("基本工资"), true);
        d.ButtonToSums->Click();
        d.BitBtnOk->Click();
    });
    form->SpeedItem("SpeedItemFS").Click();
    EXPECT_EQ(form->LabelHZFS->Caption(), "部门代码");
    EXPECT_THAT(form->Mode.Sums, ::testing::ElementsAre("基本工资")) << ::testing::PrintToString(Texts());
    rows = Grid(*form, "bmdm");
    // Grouping by code does not roll up: 01 shows its own 2010.00 and 0101 its 3420.50 in a row
    // apart, unlike the department summaries.
    EXPECT_EQ(rows["01"]["jbgz"], Money(Sum([](const Pay& p) { return std::string(p.bmdm) == "01"; }).first));
    EXPECT_EQ(rows["0101"]["jbgz"], Money(Sum([](const Pay& p) { return std::string(p.bmdm) == "0101"; }).first));
    EXPECT_EQ(rows["合计"]["jbgz"], Money(Sum(Everyone).first));
    testsupport::KeepPicture(*form, "paydesk-payoutsummary.png");
    // The grid's column widths are kept over the closing.
    form->THStringGridFxb->SetColWidths(form->THStringGridFxb->ColumnIndexByName("jbgz"), 133);
    form->Close();
    // The closed window is destroyed once the messages are processed. Without this the search
    // below could still find it; the old form pointer must not be used from here on.
    vcl::Application->ProcessMessages();
    ASSERT_EQ(main.FindMDIChild("工资汇总统计表"), nullptr);

    // The next opening shows the mode again.
    main.MenuItem("NHZTJ").Click();
    form = dynamic_cast<TFormGZHZTJB*>(main.FindMDIChild("工资汇总统计表"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->LabelHZFS->Caption(), "部门代码");
    EXPECT_EQ(form->Mode.Sums, std::vector<std::string>{"基本工资"});
    // No refresh has been asked for yet, so the width and the grouping column checked next come
    // from what was kept at the closing.
    EXPECT_EQ(form->THStringGridFxb->ColWidths(form->THStringGridFxb->ColumnIndexByName("jbgz")), 133);
    EXPECT_GE(form->THStringGridFxb->ColumnIndexByName("bmdm"), 0);
    form->Close();
    vcl::Application->ProcessMessages();
    std::filesystem::remove(layout);
}

TEST_F(WageStatisticsWindows, TheGroupItemSummaryShowsEachCompanyWithItsBranchesAndCountsThemOnceInTheTotal) {
    std::string sql = "update GL_Ztcs set ztlb='G'\n"
                      "insert into PUBGSZL (gsdm, gsmc, gsqc) values ('001', '一公司', '一公司')\n"
                      "insert into PUBGSZL (gsdm, gsmc, gsqc) values ('001001', '一分公司', '一分公司')\n"
                      "insert into PUBGSZL (gsdm, gsmc, gsqc) values ('002', '二公司', '二公司')\n";
    // Numbers the employee codes G1 to G3, so each wage row has its own employee.
    int n = 0;
    for (const auto& [gsdm, jbgz] : std::vector<std::pair<std::string, double>>{{"001", 500}, {"001", 250.5}, {"001001", 300}})
        sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz) values ('" +
               gsdm + "', '2001', '01', '普通工资类别', '01', '总部', '1', '在编', 'G" + std::to_string(++n) +
               "', '甲', '20010311', 1, " + std::to_string(jbgz) + ")\n";
    Sql(sql);
    TMainForm& main = Login(Admin);
    auto& form = OpenThroughConditions<TFormJTGSgzxmhzb>(main, "NJTGZXMHZ", "集团公司工资项目汇总表");
    auto rows = Grid(form, "Gsmc");
    // The company row contains its branch: 500 + 250.50 + 300 = 1050.50, with the branch's 300.00
    // shown once more in its own row.
    EXPECT_EQ(rows["一公司"]["jbgz"], "1050.50");
    EXPECT_EQ(rows["一分公司"]["jbgz"], "300.00");
    // The company without wage rows is left out.
    EXPECT_EQ(rows.count("二公司"), 0u);
    double total = 0;
    // The branch is already inside its company and 合计 is the total itself; adding either would
    // count wages twice. atof can read the cells because they carry no thousands separators.
    for (const auto& [name, cells] : rows)
        if (name != "一分公司" && name != "合计") total += std::atof(cells.at("jbgz").c_str());
    EXPECT_EQ(rows["合计"]["jbgz"], Money(total));
    testsupport::KeepPicture(form, "paydesk-groupitemsummary.png");
}

// The item statistics and the item and department statistics filter their rows through the
// filter dialog (the tool bar's 筛选) and show every row again on 恢复 (the grid's popup menu).
TEST_F(WageStatisticsWindows, TheItemStatisticsFilterTheirRowsAndUndoTheFilter) {
    TMainForm& main = Login(Admin);
    struct Case {
        const char *menu, *caption, *filterItem, *typed, *key, *kept;
    } cases[] = {{"NGZTJB", "项目工资统计表", "工资项", "基本", "gzx", "基本工资"},
                 {"NXMBMFX", "项目部门工资统计表", "部门", "0101", "bm", "0101财务科"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Taken as the common base, whose rows, speed items and menu are enough for this check, so
        // one loop serves both window classes.
        auto& form = OpenThroughConditions<TFormStatisticsFrame>(main, c.menu, c.caption);
        const int all = form.ShownRows();
        // With one row or none the filter could drop nothing and the test would prove nothing.
        ASSERT_GT(all, 1);
        EXPECT_FALSE(form.SpeedItem("SpeedItemUndo").Enabled());
        // The dialog's answer is registered before the click that opens it. Each typed text occurs
        // in one row's key and not in the total's, so a single row is left.
        common::testing::AnswerFilterWithLike(dialogs_, c.filterItem, c.typed);
        form.SpeedItem("SpeedItemFilter").Click();
        EXPECT_EQ(form.ShownRows(), 1);
        EXPECT_EQ(Grid(form, c.key).count(c.kept), 1u);
        EXPECT_TRUE(form.MenuItem("MPop_FilterUndo").Enabled());
        form.MenuItem("MPop_FilterUndo").Click();
        EXPECT_EQ(form.ShownRows(), all);
        EXPECT_FALSE(form.SpeedItem("SpeedItemUndo").Enabled());
    }
}

// The department and category wage list keeps its column widths and order per order in a
// layout file of its own: kept over a closing, apart for the two orders.
TEST_F(WageStatisticsWindows, TheDeptCategoryListKeepsItsGridLayoutPerOrder) {
    // The flag is global to the program. The destructor puts it back even when a fatal assertion
    // leaves the test early, so later tests do not start saving layouts.
    struct TSaving {
        bool was = common::GblAutoSaveGridFormat;
        ~TSaving() { common::GblAutoSaveGridFormat = was; }
    } saving;
    common::GblAutoSaveGridFormat = true;
    TMainForm& main = Login(Admin);
    auto* list = &OpenThroughConditions<TFormBmLbGzGCFxb>(main, "NBMLBGZGC", "部门类别工资一览表");
    // Gives -1 for a missing column, which no expected width can equal.
    const auto width = [](TFormBmLbGzGCFxb& form, const char* column) {
        const int at = form.THStringGridFxb->ColumnIndexByName(column);
        return at < 0 ? -1 : form.THStringGridFxb->ColWidths(at);
    };
    const int shown = width(*list, "jbgz");
    ASSERT_GT(shown, 0);
    common::TTHStringGrid& grid = *list->THStringGridFxb;
    const int at = grid.ColumnIndexByName("jbgz");
    // The width is set on the column's description and on the grid itself, so both agree when the
    // layout is saved. The index must be used before MoveColumn, after which it points at another
    // column.
    grid.GridCols().Items(at)->SetWidth(shown + 77);
    grid.SetColWidths(at, shown + 77);
    grid.MoveColumn(at, 2);
    list->Close();
    // The pointer is set to the newly opened window; the reference grid belongs to the closed one
    // and must not be used any more.
    list = &OpenThroughConditions<TFormBmLbGzGCFxb>(main, "NBMLBGZGC", "部门类别工资一览表");
    EXPECT_EQ(width(*list, "jbgz"), shown + 77);
    EXPECT_EQ(list->THStringGridFxb->ColumnIndexByName("jbgz"), 2);
    // The cells follow their moved column.
    EXPECT_EQ(Grid(*list, "bmmc")["合计"]["jbgz"], Money(Sum(Everyone).first));
    list->SpeedItem("SpeedItemLB").Click();
    // The order by type has had no layout changed, so it shows the width measured at first and not
    // the one widened by 77.
    EXPECT_EQ(width(*list, "jbgz"), shown);
}

}  // namespace
}  // namespace paydesk::testing

namespace paydesk::testing {
namespace {

// The page texts of a statistics window's preview, trimmed.
std::vector<std::string> PreviewTexts(TFormStatisticsFrame& window) {
    vcl::Printer().SetPrinterIndex(static_cast<int>(vcl::Printer().Printers().size()) - 1);
    // Set before the click, as a modal preview would keep the test from going on.
    window.FormPrintZB->Printer().SetPreviewFormModal(false);
    window.SpeedItem("SpeedItemPreview").Click();
    std::vector<std::string> texts;
    // Without a first page the result is an empty list, so a caller's Contains check fails in
    // plain words.
    if (auto page = window.FormPrintZB->Printer().GetPage(1))
        for (const std::string& t : common::testing::PageTexts(*page)) texts.push_back(std::string(base::Trim(t)));
    // The texts are copied by now. Freeing the preview keeps the previews of tests that print
    // several windows from piling up.
    if (common::TWPreviewFrm* preview = window.FormPrintZB->Printer().PreviewForm()) vcl::Free(preview);
    return texts;
}

// Each statistics window prints its own signature lines and, above the grid, its condition bar
// as it stands: the code boxes with their labels, the year and the runs.
TEST_F(WageStatisticsWindows, TheStatisticsPrintTheirSignaturesAndTheirConditionBar) {
    TMainForm& main = Login(Admin);
    const std::string clerk = "制表:" + Session().gvCZY.Name;
    struct Case {
        TFormStatisticsFrame* window;
        std::vector<std::string> header;
    };
    auto& list = OpenThroughConditions<TFormBmLbGzGCFxb>(main, "NBMLBGZGC", "部门类别工资一览表");
    auto& types = OpenThroughConditions<TFormZyLxGzHZb>(main, "NZyLxGzHzb", "职员类型工资汇总表");
    auto& depts = OpenThroughConditions<TFormBmGzHZb>(main, "NBmGzHzb", "部门工资汇总表");
    auto& items = OpenThroughConditions<TFormGzTjb>(main, "NGZTJB", "项目工资统计表");
    // The signature lines, the code boxes' labels and texts, and the year.
    const auto header = [](auto& w, std::vector<std::string> texts) {
        // A generic lambda, since the windows are different classes that merely share these member
        // names. A box without text prints nothing to look for and is skipped.
        for (const auto* box : {w.mwComboTreeDept, w.mwComboTreeSort})
            if (std::string text(base::Trim(box->Text())); !text.empty()) texts.push_back(text);
        texts.push_back(std::string(base::Trim(w.SpinEdityear->Text())));
        for (const char* bar : {"年第", "至", "次"}) texts.push_back(bar);
        return texts;
    };
    // Built after all four windows are open, so each header holds the texts their boxes show at
    // that moment.
    const std::vector<Case> cases = {
        {&list, header(list, {"批准:", "审核:        复核:", clerk, "部门", "类型"})},
        {&types, header(types, {"单位主管:", "审核:        复核:", clerk, "部门", "类型"})},
        {&depts, header(depts, {"单位主管:", "审核:        复核:", clerk, "部门", "类型"})},
        {&items, header(items, {"单位:" + Session().gvHSDWMC, "部门：", "类别："})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->Caption());
        const std::vector<std::string>& expected = c.header;
        const std::vector<std::string> texts = PreviewTexts(*c.window);
        // Each text is sought by itself, so the order on the page is not checked.
        for (const std::string& text : expected) EXPECT_THAT(texts, ::testing::Contains(text)) << ::testing::PrintToString(texts);
    }
    // Only the beginning is compared, because the date behind it changes from day to day.
    EXPECT_THAT(PreviewTexts(items), ::testing::Contains(::testing::StartsWith("打印日期:")));
}

// The employee item statistics filtered: the print holds every row the filter keeps, the total
// row only when the filter keeps it, and the page sums add the employees' rows alone.
TEST_F(WageStatisticsWindows, TheFilteredEmployeeItemStatisticsPrintEveryRowTheyShow) {
    TMainForm& main = Login(Admin);
    const std::string total = "合计";
    // Three kinds of result: "Z0" keeps the four employees without the total, "Z04" a single
    // employee, and "合" the total row alone.
    for (const char* typed : {"Z0", "Z04", "合"}) {
        SCOPED_TRACE(typed);
        dialogs_.OnModal("FormXmBmLbgyfxbTj", [](vcl::TCustomForm& f) {
            auto& d = dynamic_cast<TFormXmBmLbgyfxbTj&>(f);
            d.ComboBoxXMmc->SetText("基本工资");
            d.SpinEditStartCs->SetText("1");
            d.BitBtnOk->Click();
        });
        main.MenuItem("NXMFX").Click();
        auto* form = dynamic_cast<TFormXmBmLbgyfxb*>(main.FindMDIChild("职员项目工资统计表"));
        ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
        // The rows the filter keeps, from the rows written; the page sums the employees' totals.
        std::vector<std::string> kept;
        double sum = 0;
        for (const Pay& p : Staff)
            if (std::string(p.zydm).find(typed) != std::string::npos) {
                kept.push_back(p.zydm);
                // An unpaid run is 0 and adds nothing: "Z0" gives 8080.75 and "Z04" gives 2650.25.
                sum += p.run1 + p.run2;
            }
        const bool totalKept = total.find(typed) != std::string::npos;
        common::testing::AnswerFilterWithLike(dialogs_, "职员代码", typed);
        form->SpeedItem("SpeedItemFilter").Click();
        // Fatal, as the checks of the print make sense only when the window itself shows the
        // expected rows.
        ASSERT_EQ(form->ShownRows(), static_cast<int>(kept.size()) + (totalKept ? 1 : 0));

        const std::vector<std::string> texts = PreviewTexts(*form);
        for (const Pay& p : Staff) {
            const bool shown = std::find(kept.begin(), kept.end(), p.zydm) != kept.end();
            // Exactly one for a kept row, so both a lost row and one printed twice are caught.
            EXPECT_EQ(std::count(texts.begin(), texts.end(), p.zydm), shown ? 1 : 0) << p.zydm;
        }
        EXPECT_EQ(std::count(texts.begin(), texts.end(), total), totalKept ? 1 : 0);
        // "页小计", the employees counted, the sums of the two runs and of 总额 (none is blank).
        const auto pageSum = std::find(texts.begin(), texts.end(), "页小计");
        // The cells behind the label are read by position: 1 is the count, 2 and 3 the runs, 4 the
        // 总额. This makes sure that all four are there.
        ASSERT_LT(pageSum + 4, texts.end());
        EXPECT_EQ(pageSum[1], std::to_string(kept.size()));
        // With "合" no employee is on the page: the count prints as "0" but the sum is blank.
        EXPECT_EQ(pageSum[4], kept.empty() ? "" : base::FloatToStrF(sum, base::ffNumber, 18, 2));
        form->Close();
        // The window must be gone before the next pass, or the menu command could meet it with its
        // filter still set.
        vcl::Application->ProcessMessages();
    }
}

}  // namespace
}  // namespace paydesk::testing

namespace paydesk::testing {
namespace {

// Only 张三 (Z01, 总部, 在编) is paid: 基本工资 in both runs.
class OneEmployeeStatisticsWindows : public WageStatisticsWindows {
protected:
    // The base set is written first and then cut down to Z01, so codes and settings stay the same
    // as in the other tests.
    void SetUp() override {
        WageStatisticsWindows::SetUp();
        Sql("delete from GZ_GZ where zydm <> 'Z01'\ndelete from GZ_Zyxx where zydm <> 'Z01'");
    }
};

// The grid rows a preview of the window writes on its first page.
std::set<int> PrintedRows(TFormStatisticsFrame& window) {
    std::set<int> rows;
    // Called for a cell at a time; the set folds the cells of one row into one entry.
    window.FormPrintZB->BeforeWriteCell = [&rows](vcl::TObject*, std::string&, int, int row, const std::string&) {
        rows.insert(row);
    };
    PreviewTexts(window);
    // The callback holds a reference to the local set, which ends with this function, so it must
    // not stay on the window.
    window.FormPrintZB->BeforeWriteCell = nullptr;
    return rows;
}

// A statistics window whose result has fewer rows than the grid keeps prints the rows shown and
// none of the grid's empty rows: a single row is printed once.
TEST_F(OneEmployeeStatisticsWindows, TheStatisticsPrintOnlyTheRowsTheyShow) {
    TMainForm& main = Login(Admin);
    struct Case {
        const char *menu, *caption;
        const char *filterItem, *typed;  // a filter kept over the rows, or none
        int rows;
    } cases[] = {
        // One company, without branches.
        {"NJTGZXMHZ", "集团公司工资项目汇总表", nullptr, nullptr, 1},
        // 基本工资, the only item paid.
        {"NGZTJB", "项目工资统计表", "工资项", "基本", 1},
        // 张三's department.
        {"NXMBMFX", "项目部门工资统计表", "部门", "01", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto& form = OpenThroughConditions<TFormStatisticsFrame>(main, c.menu, c.caption);
        // A null filterItem means the result has a single row already and no filter is set.
        if (c.filterItem) {
            common::testing::AnswerFilterWithLike(dialogs_, c.filterItem, c.typed);
            form.SpeedItem("SpeedItemFilter").Click();
        }
        ASSERT_EQ(form.ShownRows(), c.rows);
        // Rows 1 up to the number shown. Any empty grid row written to the page would add a
        // further number and break the equality.
        std::set<int> expected;
        for (int r = 1; r <= c.rows; ++r) expected.insert(r);
        EXPECT_EQ(PrintedRows(form), expected);
    }
}

}  // namespace
}  // namespace paydesk::testing
