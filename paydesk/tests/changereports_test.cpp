// The change reports from the main menu over a year of pay runs in which an employee moves
// department, one leaves and one joins: each opens through its condition dialog and shows, for
// a run against the run before, the figures worked out here from the rows the test wrote.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "common/controls/formpfilter.h"
#include "common/print/tests/printfixture.h"
#include "paydesk/reportforms/form_zyxxbd.h"
#include "paydesk/reportforms/formchangereporttj.h"
#include "paydesk/reportforms/formgzhzbdb.h"
#include "paydesk/reportforms/formgzydfxb.h"
#include "paydesk/reportforms/formrybdqkfxb.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/printer.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

struct Pay {
    std::string bmdm;
    double jbgz, yfhj, sfhj;
};

constexpr int Runs = 6;
const char* const Codes[] = {"Z01", "Z02", "Z03", "Z04"};
const char* const Names[] = {"甲", "乙", "丙", "丁"};

// Z01 in 01 with a rise every run; Z02 in 0101 moves to 02 at run 4; Z03 in 0101 leaves after
// run 4; Z04 joins 02 at run 3 and keeps his pay.
std::optional<Pay> PayOf(int employee, int run) {
    switch (employee) {
        case 0: return Pay{"01", 1000.0 + 10 * run, 1200.0 + 10 * run, 1150.0 + 10 * run};
        case 1: return Pay{run < 4 ? "0101" : "02", run < 4 ? 1100.0 : 1200.5, 1300, run < 4 ? 1250.0 : 1240.0};
        case 2:
            if (run > 4) return std::nullopt;
            return Pay{"0101", 900, 950, 900};
        default:
            if (run < 3) return std::nullopt;
            return Pay{"02", 800, 850, 820};
    }
}

std::string Money(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

bool InDepartment(const std::optional<Pay>& p, const std::string& dept) {
    return p && p->bmdm.rfind(dept, 0) == 0;
}

class ChangeReportWindows : public PayDeskFixture {
protected:
    void SetUp() override {
        std::string sql = "delete from PubBmxx\nupdate GL_Ztcs set bmbmfa = '2-2'\n"
                          "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '总部')\n"
                          "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0101', '财务科')\n"
                          "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '02', '车间')\n";
        for (int e = 0; e < 4; ++e)
            for (int run = 1; run <= Runs; ++run)
                if (const auto p = PayOf(e, run))
                    sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, "
                           "ffcs, jbgz, yfhj, sfhj) values (' ', '2001', '01', '普通工资类别', '" +
                           p->bmdm + "', '1', '在编', '" + Codes[e] + "', '" + Names[e] + "', '20010310', " +
                           std::to_string(run) + ", " + std::to_string(p->jbgz) + ", " + std::to_string(p->yfhj) +
                           ", " + std::to_string(p->sfhj) + ")\n";
        Sql(sql);
    }

    // The dialog answered with the run (and the department), OK pressed.
    void AnswerConditions(const char* dialog, int run, const std::string& department = {}) {
        dialogs_.OnModal(dialog, [run, department](vcl::TCustomForm& f) {
            auto& d = dynamic_cast<TFormChangeReportTj&>(f);
            testsupport::KeepPicture(d, std::string("paydesk-") + d.Name() + ".png");
            if (d.ComboBoxXMmc) d.ComboBoxXMmc->SetText("基本工资");
            if (d.mwComboTreeDept) d.mwComboTreeDept->SetText(department);
            d.SpinEditStartCs->SetText(std::to_string(run));
            d.BitBtnOk->Click();
        });
    }

    // The next filter dialog: on the item's row the bounds typed, made fuzzy, confirmed.
    void AnswerFilter(const std::string& item, const std::string& low, const std::string& up) {
        dialogs_.OnModal("FormPFilter", [item, low, up](vcl::TCustomForm& f) {
            auto& d = dynamic_cast<common::TFormPFilter&>(f);
            common::TTHStringGrid& g = *d.THStringGridFilter;
            int row = -1;
            for (int r = 1; r < g.RowCount(); ++r)
                if (g.Cells(common::TFormPFilter::ColItem, r) == item) row = r;
            ASSERT_GT(row, 0) << item;
            // The dialog keeps the last filter's rows: they are emptied first.
            for (int r = 1; r < g.RowCount(); ++r) {
                g.SetCells(common::TFormPFilter::ColLowArea, r, "");
                g.SetCells(common::TFormPFilter::ColUpArea, r, "");
                g.SetCells(common::TFormPFilter::ColIsLike, r, "");
            }
            g.SetCells(common::TFormPFilter::ColLowArea, row, low);
            g.SetCells(common::TFormPFilter::ColUpArea, row, up);
            g.SetFocus();
            g.SetRow(row);
            g.SetCol(common::TFormPFilter::ColIsLike);
            g.SimulateDblClick();
            d.BitBtnOK->Click();
        });
    }

    // The grid's rows by the text of a column, each with its cells by column name.
    static std::map<std::string, std::map<std::string, std::string>> Grid(TFormStatisticsFrame& form,
                                                                          const std::string& key) {
        std::map<std::string, std::map<std::string, std::string>> rows;
        common::TTHStringGrid& grid = *form.THStringGridFxb;
        for (int r = 1; r <= form.ShownRows(); ++r) {
            std::string name;
            grid.GetCellByName(r, key, name);
            for (int c = 0; c < grid.ColCount(); ++c)
                rows[std::string(base::Trim(name))][grid.GridCols().Items(c)->ColName()] =
                    std::string(base::Trim(grid.Cells(c, r)));
        }
        return rows;
    }

    // The trimmed texts of the first page of a preview.
    static std::vector<std::string> PreviewTexts(TFormStatisticsFrame& form) {
        vcl::Printer().SetPrinterIndex(static_cast<int>(vcl::Printer().Printers().size()) - 1);
        form.FormPrintZB->Printer().SetPreviewFormModal(false);
        form.SpeedItem("SpeedItemPreview").Click();
        std::vector<std::string> texts;
        if (auto page = form.FormPrintZB->Printer().GetPage(1))
            for (const std::string& t : common::testing::PageTexts(*page)) texts.push_back(std::string(base::Trim(t)));
        return texts;
    }

    static std::string Number(double v) { return base::FloatToStrF(v, base::ffNumber, 18, 2); }
};

TEST_F(ChangeReportWindows, TheWageChangeSetsEachEmployeesItemAgainstTheRunBefore) {
    TMainForm& main = Login(Admin);
    AnswerConditions("FormGZYDFXBTJ", 4);
    main.MenuItem("NGZYDFXB").Click();
    auto* form = dynamic_cast<TFormGZYDFXB*>(main.FindMDIChild("工资异动分析表"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    // Every department, and one of them with those below it.
    for (const std::string dept : {"", "01"}) {
        SCOPED_TRACE(dept);
        form->mwComboTreeDept->SetText(dept);
        form->RefreshReport();
        auto rows = Grid(*form, "zydm");
        double before = 0, now = 0;
        int shown = 0;
        for (int e = 0; e < 4; ++e) {
            const auto p = PayOf(e, 3), c = PayOf(e, 4);
            const double b = InDepartment(p, dept) ? p->jbgz : 0, n = InDepartment(c, dept) ? c->jbgz : 0;
            if (!InDepartment(p, dept) && !InDepartment(c, dept)) {
                EXPECT_EQ(rows.count(Codes[e]), 0u) << Codes[e];
                continue;
            }
            ++shown;
            before += b;
            now += n;
            EXPECT_EQ(rows[Codes[e]]["sygz"], Money(b)) << Codes[e];
            EXPECT_EQ(rows[Codes[e]]["bygz"], Money(n)) << Codes[e];
            EXPECT_EQ(rows[Codes[e]]["cegz"], Money(n - b)) << Codes[e];
        }
        EXPECT_EQ(form->ShownRows(), shown + 1);
        EXPECT_EQ(rows[""]["zyxm"], "合计");
        EXPECT_EQ(rows[""]["sygz"], Money(before));
        EXPECT_EQ(rows[""]["bygz"], Money(now));
    }
    testsupport::KeepPicture(*form, "paydesk-wagechange.png");

    // A filter keeping Z02 and the total row holds over a refresh; printed, the total row is
    // on the page but not in the page's sum.
    form->mwComboTreeDept->SetText("");
    form->RefreshReport();
    AnswerFilter("职员姓名", "乙", "合计");
    form->SpeedItem("SpeedItemFilter").Click();
    EXPECT_EQ(form->ShownRows(), 2);
    form->SpeedItem("refresh").Click();
    EXPECT_EQ(form->ShownRows(), 2);
    EXPECT_TRUE(form->SpeedItem("SpeedItemUndo").Enabled());
    const std::vector<std::string> texts = PreviewTexts(*form);
    EXPECT_THAT(texts, ::testing::Contains("页小计"));
    EXPECT_THAT(texts, ::testing::Contains("合计"));
    EXPECT_THAT(texts, ::testing::Contains(Number(PayOf(1, 4)->jbgz)));
    double total = 0;
    for (int e = 0; e < 4; ++e) total += PayOf(e, 4) ? PayOf(e, 4)->jbgz : 0;
    // The sums are Z02's alone (its row, the page's and the report's sum): the total row is
    // printed, never added to them.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), Number(PayOf(1, 4)->jbgz)), 3);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), Number(total)), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), Number(total + PayOf(1, 4)->jbgz)), 0);
    form->SpeedItem("SpeedItemUndo").Click();
    EXPECT_EQ(form->ShownRows(), 5);
    // A filter keeping Z02 alone prints its row and none of the grid's empty rows below it.
    AnswerFilter("职员姓名", "乙", "乙");
    form->SpeedItem("SpeedItemFilter").Click();
    ASSERT_EQ(form->ShownRows(), 1);
    const std::vector<std::string> one = PreviewTexts(*form);
    const auto pageSum = std::find(one.begin(), one.end(), "页小计");
    ASSERT_LT(pageSum + 1, one.end());
    EXPECT_EQ(pageSum[1], "1");  // the page's row count
    form->SpeedItem("SpeedItemUndo").Click();
    // Unfiltered, the total row stays off the page.
    EXPECT_THAT(PreviewTexts(*form), ::testing::Not(::testing::Contains("合计")));
}

TEST_F(ChangeReportWindows, TheSummaryChangeGivesEachItemsTotalsWithItsInsAndOuts) {
    TMainForm& main = Login(Admin);
    AnswerConditions("FormGZHZBDBTJ", 4, "01");
    main.MenuItem("NGZHZBDB").Click();
    auto* form = dynamic_cast<TFormGZHZBDB*>(main.FindMDIChild("工资汇总变动表"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_EQ(std::string(base::Trim(form->mwComboTreeDept->Text())), "01 总部");
    for (int run : {4, 5}) {
        SCOPED_TRACE(run);
        form->SpinEditStartCs->SetText(std::to_string(run));
        form->RefreshReport();
        auto rows = Grid(*form, "name");
        struct Item {
            const char* name;
            double Pay::*field;
        };
        for (const Item& item : {Item{"基本工资", &Pay::jbgz}, Item{"实发合计", &Pay::sfhj}}) {
            double before = 0, now = 0, in = 0, out = 0;
            for (int e = 0; e < 4; ++e) {
                const auto p = PayOf(e, run - 1), c = PayOf(e, run);
                const double b = InDepartment(p, "01") ? (*p).*item.field : 0;
                const double n = InDepartment(c, "01") ? (*c).*item.field : 0;
                before += b;
                now += n;
                (n > b ? in : out) += n > b ? n - b : b - n;
            }
            EXPECT_EQ(rows[item.name]["SYJS"], Money(before)) << item.name;
            EXPECT_EQ(rows[item.name]["BYDR"], Money(in)) << item.name;
            EXPECT_EQ(rows[item.name]["BYDC"], Money(out)) << item.name;
            EXPECT_EQ(rows[item.name]["BYJS"], Money(now)) << item.name;
        }
    }
    testsupport::KeepPicture(*form, "paydesk-summarychange.png");
    // The department cannot be left empty in the window.
    form->mwComboTreeDept->SetText("");
    form->RefreshReport();
    EXPECT_THAT(Texts(), ::testing::Contains("对不起，部门不能为空!"));
}

TEST_F(ChangeReportWindows, TheStaffChangeCountsTheEmployeesShownNeverTheTotalRow) {
    TMainForm& main = Login(Admin);
    AnswerConditions("FormRYBDQKFXBTJ", 4);
    main.MenuItem("NRYBDQKFXB").Click();
    auto* form = dynamic_cast<TFormRYBDQKFXB*>(main.FindMDIChild("人员变动情况分析表"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    // Run 4 against run 3: Z01's rise and Z02's move change their pay; Z03 and Z04 keep theirs.
    auto rows = Grid(*form, "zydm");
    std::vector<std::string> changed;
    for (int e = 0; e < 4; ++e) {
        const auto p = PayOf(e, 3), c = PayOf(e, 4);
        if (!p || !c || p->yfhj != c->yfhj || p->sfhj != c->sfhj) changed.push_back(Codes[e]);
    }
    ASSERT_EQ(changed, (std::vector<std::string>{"Z01", "Z02"}));
    EXPECT_EQ(form->ShownRows(), 3);
    EXPECT_EQ(rows["Z02"]["sysfhj"], Money(1250));
    EXPECT_EQ(rows["Z02"]["bysfhj"], Money(1240));
    EXPECT_EQ(rows["Z02"]["sfhjce"], Money(-10));
    EXPECT_EQ(rows[""]["byyfhj"], Money(PayOf(0, 4)->yfhj + PayOf(1, 4)->yfhj));
    EXPECT_EQ(form->LabelHJ->Caption(), "人数合计：2人");
    testsupport::KeepPicture(*form, "paydesk-staffchange.png");

    // Run 5: Z03 has left.
    form->SpinEditStartCs->SetText("5");
    form->RefreshReport();
    rows = Grid(*form, "zydm");
    EXPECT_EQ(rows["Z03"]["syyfhj"], Money(950));
    EXPECT_EQ(rows["Z03"]["byyfhj"], Money(0));
    EXPECT_EQ(form->LabelHJ->Caption(), "人数合计：2人");  // Z01 and Z03

    struct Case {
        const char *item, *low, *up;
        int shown;
        const char* count;
    } cases[] = {
        {"职员代码", "Z01", "Z01", 1, "人数合计：1人"},     // one employee
        {"职员姓名", "甲", "人", 2, "人数合计：1人"},       // one employee and the total row
        {"职员姓名", "人", "人", 1, "人数合计：0人"},       // the total row alone counts nobody
        {"职员代码", "Z01", "Z03", 2, "人数合计：2人"},     // two employees
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.low) + "…" + c.up);
        AnswerFilter(c.item, c.low, c.up);
        form->SpeedItem("SpeedItemFilter").Click();
        EXPECT_EQ(form->ShownRows(), c.shown);
        EXPECT_EQ(form->LabelHJ->Caption(), c.count);
        form->SpeedItem("SpeedItemUndo").Click();
        EXPECT_EQ(form->LabelHJ->Caption(), "人数合计：2人");
    }
}

// The change reports' rights: the summary change report has one of its own like the others,
// and the rows are those the operator may see.
TEST_F(ChangeReportWindows, TheChangeReportsAskTheirRightAndShowOnlyTheEmployeesTheOperatorMaySee) {
    TMainForm& clerk = Login(Clerk);
    for (auto [menu, refusal] : {std::pair{"NGZYDFXB", "对不起，您没有查阅工资异动分析表的权限。"},
                                 std::pair{"NGZHZBDB", "对不起，您没有查阅工资汇总变动表的权限。"},
                                 std::pair{"NRYBDQKFXB", "对不起，您没有查阅人员变动情况分析表的权限。"}}) {
        clerk.MenuItem(menu).Click();
        EXPECT_THAT(Texts(), ::testing::Contains(refusal));
    }
    EXPECT_EQ(clerk.MDIChildCount(), 1);  // the desk alone

    Sql("insert into GL_GNQX (UserID, GnID) select 2, GnID from GL_Gn where GnScript = '(工资)人员变动情况分析表_查阅'\n"
        "insert into GL_Qxkz (UserID, kzlx, kzdm) values (2, '2', 'Z02')");
    TMainForm& main = Login(Clerk);
    AnswerConditions("FormRYBDQKFXBTJ", 4);
    main.MenuItem("NRYBDQKFXB").Click();
    auto* form = dynamic_cast<TFormRYBDQKFXB*>(main.FindMDIChild("人员变动情况分析表"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    auto rows = Grid(*form, "zydm");
    EXPECT_EQ(rows.count("Z02"), 0u);
    EXPECT_EQ(rows[""]["byyfhj"], Money(PayOf(0, 4)->yfhj));
    EXPECT_EQ(form->LabelHJ->Caption(), "人数合计：1人");
}

// The recorded changes of employee data: the own company's alone, within the operator's
// rights, narrowed by the two boxes to a department and an employee type with the codes below.
TEST_F(ChangeReportWindows, TheEmployeeChangesListTheOwnCompanysRowsForTheBoxesCodes) {
    struct Change {
        const char *gsdm, *bmdm, *lxdm, *zydm;
    };
    const Change changes[] = {{" ", "02", "1", "Z01"},  {" ", "0101", "2", "Z02"}, {" ", "01", "1", "Z05"},
                              {" ", "0101", "1", "Z03"}, {"9", "01", "1", "Z09"}};
    std::string sql = "delete from GZ_Zylx\ninsert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '1', '在编', '1')\n"
                      "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '2', '聘用', '1')\n";
    for (const Change& c : changes)
        sql += std::string("insert into GZ_Zyxxbd (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, bdsj, bdlx) "
                           "values ('") + c.gsdm + "', '01', '普通工资类别', '" + c.bmdm + "', '部门', '" + c.lxdm +
               "', '类型', '" + c.zydm + "', '职员', '2001-03-05 10:30:00', '调动')\n";
    Sql(sql);
    const auto codes = [](TFormStatisticsFrame& form) {
        std::vector<std::string> seen;
        for (int r = 1; r <= form.ShownRows(); ++r) {
            std::string code;
            form.THStringGridFxb->GetCellByName(r, "zydm", code);
            seen.push_back(std::string(base::Trim(code)));
        }
        return seen;
    };
    TMainForm& main = Login(Admin);
    main.MenuItem("NZYXXBD").Click();
    auto* form = dynamic_cast<TForm_zyxxbd*>(main.FindMDIChild("职员信息变动情况表"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    // By department and employee; Z09 belongs to another company.
    EXPECT_EQ(codes(*form), (std::vector<std::string>{"Z05", "Z02", "Z03", "Z01"}));
    EXPECT_EQ(form->THStringGridFxb->GridCols().Count(), 24);
    testsupport::KeepPicture(*form, "paydesk-employeechanges.png");
    struct Case {
        const char *dept, *type;
        std::vector<std::string> seen;  // by department and employee type
    } cases[] = {{"", "", {"Z05", "Z03", "Z02", "Z01"}},
                 {"01", "", {"Z05", "Z03", "Z02"}},
                 {"01", "1", {"Z05", "Z03"}},
                 {"0101", "2", {"Z02"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dept) + "/" + c.type);
        form->mwComboTreeDept->SetText(c.dept);
        form->mwComboTreezy->SetText(c.type);
        form->SpeedItem("refresh").Click();
        EXPECT_EQ(codes(*form), c.seen);
    }
    // A bare code is completed with its name; a code not there is refused.
    EXPECT_EQ(std::string(base::Trim(form->mwComboTreeDept->Text())), "0101 财务科");
    form->mwComboTreeDept->SetText("07");
    form->SpeedItem("refresh").Click();
    EXPECT_THAT(Texts(), ::testing::Contains("没有这样的部门,请重新输入！"));
    EXPECT_EQ(codes(*form), (std::vector<std::string>{"Z02"}));
    // Opened again, it is the same window as it stands.
    main.MenuItem("NZYXXBD").Click();
    EXPECT_EQ(main.FindMDIChild("职员信息变动情况表"), form);
    EXPECT_EQ(form->ShownRows(), 1);
    // The heading names the accounting unit by its code.
    const std::vector<std::string> texts = PreviewTexts(*form);
    EXPECT_THAT(texts, ::testing::Contains("单位:" + Scalar("select hsdwdm from GL_Ztcs")));

    Sql("insert into GL_GNQX (UserID, GnID) select 2, GnID from GL_Gn where GnScript = '(工资)职员信息变动表_查阅'\n"
        "insert into GL_Qxkz (UserID, kzlx, kzdm) values (2, '2', 'Z03')");
    TMainForm& clerk = Login(Clerk);
    clerk.MenuItem("NZYXXBD").Click();
    form = dynamic_cast<TForm_zyxxbd*>(clerk.FindMDIChild("职员信息变动情况表"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_EQ(codes(*form), (std::vector<std::string>{"Z05", "Z02", "Z01"}));
}

}  // namespace
}  // namespace paydesk::testing
