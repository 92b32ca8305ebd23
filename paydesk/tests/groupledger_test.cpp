// The group pay-out summary and the employee wage ledger from the main menu over a real
// payroll set: each opens through its condition dialog, shows the sums worked out here from
// the rows the test wrote, chooses again in its own boxes, prints, and is pictured.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/print/records/printfolder.h"
#include "paydesk/reportforms/formbmxm.h"
#include "paydesk/reportforms/formjtgsgzffhzb.h"
#include "paydesk/reportforms/formjtgsgzffhzbtj.h"
#include "paydesk/reportforms/formselectzy.h"
#include "paydesk/reportforms/formzygztz.h"
#include "paydesk/reportforms/formzygztztj.h"
#include "paydesk/reports/employeeledger.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/inifile.h"
#include "platform/base/strutils.h"
#include "platform/vcl/printer.h"
#include "testsupport/childprocess.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

// One payroll row, used twice: Write turns it into a GZ_GZ record, and the group summary test adds
// up the same rows in C++ to get the figures it expects. The grid is therefore checked against
// sums that do not come from the window. The codes are plain pointers, meant for string literals.
struct Row {
    const char *gsdm, *zydm;
    int run;
    double jbgz, sfhj;
};

class GroupAndLedgerWindows : public PayDeskFixture {
protected:
    // Replaces the whole payroll, so only the given rows can count in a sum. The run goes in
    // twice, as ffcs and as the last digit of the pay date: run 2 gives 20010312, so a run must be
    // a single digit. Department, type and name are the same for every row, whatever the employee
    // code.
    void Write(const std::vector<Row>& rows) {
        std::string sql = "delete from GZ_GZ\n";
        for (const Row& r : rows)
            sql += std::string("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, "
                               "ffcs, jbgz, sfhj) values ('") +
                   r.gsdm + "', '2001', '01', '普通工资类别', '01', '总部', '1', '在编', '" + r.zydm + "', '甲', '2001031" +
                   std::to_string(r.run) + "', " + std::to_string(r.run) + ", " + std::to_string(r.jbgz) + ", " +
                   std::to_string(r.sfhj) + ")\n";
        Sql(sql);
    }

    // The grid's rows by their first column, each with its cells by column name.
    static std::map<std::string, std::map<std::string, std::string>> Grid(TFormStatisticsFrame& form) {
        // Keyed by the trimmed first column, so two rows with the same name would fall together
        // and make the map smaller than the grid. Row 0 holds the titles, so reading starts at 1.
        std::map<std::string, std::map<std::string, std::string>> rows;
        common::TTHStringGrid& grid = *form.THStringGridFxb;
        for (int r = 1; r <= form.ShownRows(); ++r)
            for (int c = 0; c < grid.ColCount(); ++c)
                rows[base::Trimmed(grid.Cells(0, r))][grid.GridCols().Items(c)->ColName()] = base::Trimmed(grid.Cells(c, r));
        return rows;
    }

    // Two decimals without thousands separators, as the grid shows them: 2500.0 / 3 becomes
    // 833.33. Printed pages do use separators, so texts looked for there are written out by hand.
    static std::string Money(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return text;
    }

    // Prints the window's grid to a PDF and gives its text.
    std::string PrintedText(TFormStatisticsFrame& form, const std::string& name) {
        testsupport::TempFolder out;
        const std::string pdf = out.Path() + "/" + name + ".pdf";
        // Printer indexes start at 0, so size - 1 picks the last one in the list. The file name
        // must be set before the click, which does the printing.
        vcl::Printer().SetPrinterIndex(static_cast<int>(vcl::Printer().Printers().size()) - 1);
        vcl::Printer().SetOutputFileName(pdf);
        form.SpeedItem("SpeedItemPrint").Click();
        // The printer object is shared, so the name is emptied again for whatever prints next.
        vcl::Printer().SetOutputFileName({});
        EXPECT_TRUE(std::filesystem::exists(pdf));
        // The "-" sends the text to standard output, where it is caught as text.out, and -layout
        // keeps the columns in place.
        testsupport::ProgramOutcome text = testsupport::RunProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"}, out.Path());
        EXPECT_EQ(text.status, 0) << text.err;
        // The first page as a picture, kept for looking at.
        if (const char* keep = std::getenv("TAVO_SCREENSHOTS"))
            testsupport::RunProgram({"/usr/bin/pdftoppm", "-png", "-r", "70", "-singlefile", pdf,
                                     std::string(keep) + "/paydesk-" + name + "-pdf"},
                                    out.Path());
        return text.out;
    }
};

TEST_F(GroupAndLedgerWindows, TheGroupPayoutSummaryShowsEachCompanyPerRunWithItsBranchAndCountsItOnceInTheTotal) {
    // Company codes nest by prefix: 001001 is a branch of 001. Company 003 gets no payroll rows,
    // so it must not appear in the summary.
    Sql("update GL_Ztcs set ztlb='G'\ndelete from PUBGSZL\n"
        "insert into PUBGSZL (gsdm, gsmc, gsqc) values ('001', '一公司', '一公司')\n"
        "insert into PUBGSZL (gsdm, gsmc, gsqc) values ('001001', '一分公司', '一分公司')\n"
        "insert into PUBGSZL (gsdm, gsmc, gsqc) values ('002', '二公司', '二公司')\n"
        "insert into PUBGSZL (gsdm, gsmc, gsqc) values ('003', '三公司', '三公司')\n");
    // For 基本工资 in run 1, 001 has 500 + 250.5 and its branch 300, so the line of 一公司 shows 1050.50.
    // Over the year it shows 1880.50, and all companies together make 3290.75.
    const std::vector<Row> rows = {{"001", "G1", 1, 500, 450},    {"001", "G2", 1, 250.5, 200}, {"001", "G1", 2, 510, 460},
                                   {"001001", "G3", 1, 300, 280}, {"001001", "G3", 3, 320, 300}, {"002", "G4", 2, 700, 650},
                                   {"002", "G4", 3, 710.25, 660}};
    Write(rows);
    TMainForm& main = Login(Admin);
    // The handler is set before the menu click, because the condition dialog runs and closes
    // within that click.
    dialogs_.OnModal("FormJTGSgzFfHzbTJ", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormJTGSgzFfHzbTJ&>(f);
        EXPECT_EQ(base::Trimmed(d.SpinEdityear->Text()), "2001");
        d.ComboBoxXMmc->SetText("基本工资");
        testsupport::KeepPicture(d, "paydesk-grouppayout-conditions.png");
        d.BitBtnOk->Click();
    });
    main.MenuItem("NJTGZFFHZ").Click();
    auto* form = dynamic_cast<TFormJTGSgzFfHzb*>(main.FindMDIChild("集团公司工资发放汇总表"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_THAT(Texts(), ::testing::IsEmpty());
    // Run 0 stands for all runs together, and net switches from jbgz to sfhj.
    const auto sum = [&](const std::function<bool(const Row&)>& take, int run, bool net = false) {
        double s = 0;
        for (const Row& r : rows)
            if ((run == 0 || r.run == run) && take(r)) s += net ? r.sfhj : r.jbgz;
        return s;
    };
    // The branch counts in its own line and again in that of 一公司, which takes every code starting
    // with 001. The total therefore adds the rows themselves and not the lines: adding the lines
    // would count the branch's 620 twice and give 3910.75 for 3290.75.
    const std::map<std::string, std::function<bool(const Row&)>> companies = {
        {"一公司", [](const Row& r) { return std::string(r.gsdm).starts_with("001"); }},
        {"一分公司", [](const Row& r) { return std::string(r.gsdm) == "001001"; }},
        {"二公司", [](const Row& r) { return std::string(r.gsdm) == "002"; }},
        {"合计", [](const Row&) { return true; }},
    };
    // The first pass reads the item chosen in the dialog. The end of the body then switches the
    // box to 实发合计 and refreshes, so the second pass reads net pay from the same window.
    for (bool net : {false, true}) {
        auto grid = Grid(*form);
        // Three runs in the year: 第1次 to 第3次 and 总额; the company without rows is left out.
        EXPECT_EQ(form->THStringGridFxb->ColCount(), 5);
        EXPECT_EQ(grid.size(), 4u);
        for (const auto& [name, take] : companies) {
            // A company not paid in a run must show 0.00 and not a blank: the branch has no row in
            // run 2, and 二公司 none in run 1.
            for (int run = 1; run <= 3; ++run)
                EXPECT_EQ(grid[name]["CS" + std::to_string(run)], Money(sum(take, run, net))) << name << run;
            EXPECT_EQ(grid[name]["ze"], Money(sum(take, 0, net))) << name;
        }
        if (!net) {
            testsupport::KeepPicture(*form, "paydesk-grouppayout.png");
            // Printed in the first pass only, while the grid still holds 基本工资, because the
            // expected texts name that item and its total.
            const std::string printed = PrintedText(*form, "grouppayout");
            for (const char* seen : {"集团公司工资发放汇总表", "项目名称", "基本工资", "一分公司", "合计", "3,290.75"})
                EXPECT_THAT(printed, ::testing::HasSubstr(seen));
        }
        // Another item chosen in the window's box.
        form->ComboBoxXMmc->SetText("实发合计");
        form->SpeedItem("refresh").Click();
    }
    // An item name that names no wage item refreshes nothing.
    form->ComboBoxXMmc->SetText("无此项目");
    form->SpeedItem("refresh").Click();
    EXPECT_THAT(Texts(), ::testing::Contains("没有这样的工资项。"));
    // A second opening keeps one window and one entry per item in its box.
    const int items = form->ComboBoxXMmc->Items().Count();
    dialogs_.OnModal("FormJTGSgzFfHzbTJ", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormJTGSgzFfHzbTJ&>(f);
        d.ComboBoxXMmc->SetText("基本工资");
        d.BitBtnOk->Click();
    });
    main.MenuItem("NJTGZFFHZ").Click();
    EXPECT_EQ(form->ComboBoxXMmc->Items().Count(), items);
    EXPECT_EQ(main.FindMDIChild("集团公司工资发放汇总表"), form);
}

class LedgerWindow : public GroupAndLedgerWindows {
protected:
    void SetUp() override {
        // Departments and employees are cleared first, so the picker lists exactly these two. They
        // differ in department and type, while Write gives every payroll row 总部 and 在编. The labels
        // 车间 and 聘用 expected for Z02 can thus come only from the employee's own record.
        Sql("delete from GZ_Zyxx\ndelete from PubBmxx\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '总部')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '02', '车间')\n"
            "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gztf) values "
            "(' ', '01', '普通工资类别', '01', '总部', '1', '在编', 'Z01', '张三', 'ZS', '否')\n"
            "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gztf) values "
            "(' ', '01', '普通工资类别', '02', '车间', '2', '聘用', 'Z02', '李四', 'LS', '否')\n");
        // Z01 is not paid in run 2.
        Write({{" ", "Z01", 1, 1000, 900}, {" ", "Z01", 3, 1500, 1234.5}, {" ", "Z02", 1, 800, 700},
               {" ", "Z02", 2, 810, 710}, {" ", "Z02", 3, 820, 720}});
    }

    // Opens the ledger for one employee through the condition dialog. The payroll rows, and the
    // choice file if a test needs one, must be written before the call, because the window is
    // filled during it.
    TFormZyGzTz& Open(TMainForm& main, const std::string& code) {
        dialogs_.OnModal("FormZyGzTzTj", [code](vcl::TCustomForm& f) {
            auto& d = dynamic_cast<TFormZyGzTzTj&>(f);
            d.WEditbm->SetText(code);
            testsupport::KeepPicture(d, "paydesk-ledger-conditions.png");
            d.BitBtnOk->Click();
        });
        main.MenuItem("NZYGZTZ").Click();
        auto* form = dynamic_cast<TFormZyGzTz*>(main.FindMDIChild("职员工资台账"));
        EXPECT_NE(form, nullptr) << ::testing::PrintToString(Texts());
        return *form;
    }

    // The name depends on the session's database name, so the tests ask for it after Login.
    std::string ChoiceFile() { return reports::LedgerChoiceFileName(common::PrintFolder(), Session().gvDbName); }
};

TEST_F(LedgerWindow, TheLedgerShowsEachItemPerRunWithZeroForARunNotPaidAndTheAverageOverEveryRun) {
    TMainForm& main = Login(Admin);
    // A choice kept from before would narrow the rows, and the count of 21 below needs the full
    // list.
    std::filesystem::remove(ChoiceFile());
    TFormZyGzTz& form = Open(main, "Z01");
    auto grid = Grid(form);
    EXPECT_EQ(grid["基本工资"]["CS1"], "1000.00");
    EXPECT_EQ(grid["基本工资"]["CS2"], "0.00");
    EXPECT_EQ(grid["基本工资"]["CS3"], "1500.00");
    EXPECT_EQ(grid["基本工资"]["ze"], "2500.00");
    // Z01 was paid in two of the three runs, yet the divisor is 3: 2500 / 3 gives 833.33, where
    // dividing by the paid runs would give 1250.
    EXPECT_EQ(grid["基本工资"]["pjz"], Money(2500.0 / 3));
    EXPECT_EQ(grid["实发合计"]["ze"], Money(900 + 1234.5));
    EXPECT_EQ(grid["实发合计"]["pjz"], Money((900 + 1234.5) / 3));
    // Every numeric item above item 10 is a row: 基本工资 to 个人所得税.
    EXPECT_EQ(form.ShownRows(), 21);
    EXPECT_EQ(form.LabelBM->Caption(), "部门：总部");
    EXPECT_EQ(form.LabelLB->Caption(), "类别：在编");
    testsupport::KeepPicture(form, "paydesk-ledger.png");
    const std::string printed = PrintedText(form, "ledger");
    for (const char* seen : {"职员工资台账", "张三", "部门：总部", "类别：在编", "基本工资", "2,500.00", "833.33"}) EXPECT_THAT(printed, ::testing::HasSubstr(seen));

    // The picker of the window: typing a code moves the list to it; OK gives the employee.
    dialogs_.OnModal("FormSelect_ZY", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormSelect_ZY&>(f);
        EXPECT_EQ(d.Employees().size(), 2u);
        // Part of a code is enough to move the list: "Z0" fits both employees and lands on the
        // first, Z01.
        d.EditZY->SetText("Z0");
        EXPECT_EQ(d.Current()->Code, "Z01");
        d.EditZY->SetText("Z02");
        EXPECT_EQ(base::Trimmed(d.EditZY->Text()), "Z02");
        testsupport::KeepPicture(d, "paydesk-employee-picker.png");
        d.BitBtnok->Click();
    });
    form.WEditbm->SimulateButtonClick();
    EXPECT_EQ(base::Trimmed(form.WEditbm->Text()), "Z02");
    EXPECT_EQ(base::Trimmed(form.WEditXM->Text()), "李四");
    EXPECT_EQ(form.LabelBM->Caption(), "部门：车间");
    // Picking an employee changes the boxes and labels; the grid is read after a refresh. For Z02
    // the runs give 800 + 810 + 820 = 2430.
    form.SpeedItem("refresh").Click();
    EXPECT_EQ(Grid(form)["基本工资"]["ze"], "2430.00");

    // Cancelling the picker empties both boxes and the labels.
    dialogs_.OnModal("FormSelect_ZY", [](vcl::TCustomForm& f) { f.SetModalResult(vcl::mrCancel); });
    // The name box opens the same picker as the code box, so this covers the second way in.
    form.WEditXM->SimulateButtonClick();
    EXPECT_EQ(base::Trimmed(form.WEditbm->Text()), "");
    EXPECT_EQ(form.LabelLB->Caption(), "类别：");
}

TEST_F(LedgerWindow, TheKeptItemChoiceNamesTheRowsAndAChoiceOfNoItemSaysSo) {
    TMainForm& main = Login(Admin);
    // The choice is kept as a list of quoted column names. sfhj is put first on purpose, so that
    // the row order can show which list decides it.
    base::TIniFile(ChoiceFile()).WriteString("OPTIONS", "ZYGZTZSelect", "'sfhj','jbgz'");
    TFormZyGzTz& form = Open(main, "Z02");
    // In the item list's order, not the order kept.
    auto grid = Grid(form);
    EXPECT_EQ(form.ShownRows(), 2);
    EXPECT_EQ(base::Trimmed(form.THStringGridFxb->Cells(0, 1)), "基本工资");
    EXPECT_EQ(grid["实发合计"]["ze"], "2130.00");
    EXPECT_EQ(form.LabelLB->Caption(), "类别：聘用");

    // This text names no wage item, but its tail would make a query condition true for every item
    // if it were joined in as written. No rows at all shows that it counts only as names.
    base::TIniFile(ChoiceFile()).WriteString("OPTIONS", "ZYGZTZSelect", "'nothing') or (1=1");
    Open(main, "Z02");
    // The first reference is read again, which relies on the second opening filling the same
    // window.
    EXPECT_EQ(form.ShownRows(), 0);
    EXPECT_THAT(Texts(), ::testing::Contains(::testing::HasSubstr("没有可列入台账的工资项")));
    // Removed so that the choice does not reach a later test that expects the full list.
    std::filesystem::remove(ChoiceFile());
}

TEST_F(LedgerWindow, TheConditionsRefuseAnEmployeeThatIsNotThereAndAnEmptyPickersList) {
    TMainForm& main = Login(Admin);
    // All the checks run inside this handler, while the condition dialog is open. The picker opens
    // on top of it, so its own handler is set from in here, just before the button is pressed.
    dialogs_.OnModal("FormZyGzTzTj", [this](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormZyGzTzTj&>(f);
        d.WEditbm->SetText("Z99");
        d.BitBtnOk->Click();
        EXPECT_THAT(Texts(), ::testing::Contains("对不起，没有这样的职员或你无权查看该职员数据，请重新输入。"));
        EXPECT_EQ(base::Trimmed(d.WEditbm->Text()), "");
        // A department without employees: an empty list and search box; OK asks for a text.
        d.SMaskEditBMDM->SetText("03 无人部门");
        dialogs_.OnModal("FormSelect_ZY", [this](vcl::TCustomForm& p) {
            auto& picker = dynamic_cast<TFormSelect_ZY&>(p);
            EXPECT_TRUE(picker.Employees().empty());
            EXPECT_EQ(picker.EditZY->Text(), "");
            picker.BitBtnok->Click();
            EXPECT_THAT(Texts(), ::testing::Contains("对不起，请输入职员的信息。"));
            // Z01 exists, but in department 01. The picker was opened for 03, so the code is
            // refused there as well. Each refusal leaves the picker open, and it closes only
            // through the cancel at the end.
            picker.EditZY->SetText("Z01");
            picker.BitBtnok->Click();
            EXPECT_THAT(Texts(), ::testing::Contains("对不起，没有这样的职员或你无权查看该职员数据，请重新输入。"));
            picker.SetModalResult(vcl::mrCancel);
        });
        d.WEditbm->SimulateButtonClick();
        EXPECT_EQ(d.PickedDept, "");
        d.SetModalResult(vcl::mrCancel);
    });
    main.MenuItem("NZYGZTZ").Click();
    // A cancelled condition dialog must not leave a ledger window behind.
    EXPECT_EQ(main.FindMDIChild("职员工资台账"), nullptr);
}

// The department item statistics' command stays hidden; its opener shows the one page, which
// computes nothing.
TEST_F(GroupAndLedgerWindows, TheDepartmentItemPageOpensOnceFromItsOpenerAndStaysEmpty) {
    TMainForm& main = Login(Admin);
    EXPECT_FALSE(main.MenuItem("NBMXM").Visible());
    EXPECT_FALSE(main.MenuItem("NBMXM").Enabled());
    // The opener is run directly, since the menu command cannot be clicked. Running it twice must
    // still end in a single window.
    for (int i = 0; i < 2; ++i) RunOpener("OpenDepartmentItemStatistics", "部门项目工资统计表", "");
    auto* form = dynamic_cast<TFormBMXM*>(main.FindComponent("FormBMXM"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_THAT(Texts(), ::testing::IsEmpty());
    EXPECT_EQ(main.FindMDIChild("部门项目统计表"), form);
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
    std::vector<std::string> titles;
    // Cells takes the column first and then the row, so this walks along the title row. Cells(0,
    // 1) below is the first cell under the titles.
    for (int c = 0; c < form->WStringgrid1->ColCount(); ++c) titles.push_back(form->WStringgrid1->Cells(c, 0));
    EXPECT_THAT(titles, ::testing::ElementsAre("部门代码", "部门名称", "借方科目", "贷方科目", "金额"));
    EXPECT_EQ(form->WStringgrid1->Cells(0, 1), "");
    testsupport::KeepPicture(*form, "paydesk-departmentitems.png");
}

}  // namespace
}  // namespace paydesk::testing
