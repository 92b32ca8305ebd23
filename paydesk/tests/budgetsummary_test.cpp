// The budget-subject unit summary from the main menu over half a year of pay runs in which an
// employee moves to another department and budget subject, one leaves and one joins: the sums
// per subject and department, and per subject rolled up a level, are worked out here from the
// rows the test wrote.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "paydesk/reportforms/formbb_yskmdwhzb.h"
#include "paydesk/reportforms/formyskmdwhzbload.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/strutils.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

struct Pay {
    std::string bmdm, yskmdm;
    double jbgz;
};

const char* const Codes[] = {"Z01", "Z02", "Z03", "Z04"};

// Z01 in 01 on 0101 with a rise every run; Z02 in 0101 on 0102 moves to 02 on 0201 at run 4;
// Z03 in 0101 on 0101 leaves after run 4; Z04 joins 02 on 0201 at run 3.
std::optional<Pay> PayOf(int employee, int run) {
    switch (employee) {
        case 0: return Pay{"01", "0101", 1000.0 + 10 * run};
        case 1: return run < 4 ? Pay{"0101", "0102", 1100.5} : Pay{"02", "0201", 1200};
        case 2:
            if (run > 4) return std::nullopt;
            return Pay{"0101", "0101", 900};
        default:
            if (run < 3) return std::nullopt;
            return Pay{"02", "0201", 800.25};
    }
}

std::string Money(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

class BudgetSummaryWindow : public PayDeskFixture {
protected:
    void SetUp() override {
        std::string sql = "delete from PubBmxx\nupdate GL_Ztcs set bmbmfa = '2-2'\n"
                          "delete from GL_Fzxlb where lbdm = '4'\ndelete from GL_Fzxzl where lbdm = '4'\n"
                          "insert into GL_Fzxlb (lbdm, gsdm, lbmc, lbfj) values ('4', '', '预算科目', '2-2')\n"
                          "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '总部')\n"
                          "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0101', '财务科')\n"
                          "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '02', '车间')\n";
        for (auto [code, name] : {std::pair{"01", "工资福利"}, {"0101", "基本工资"}, {"0102", "津贴补贴"},
                                  {"02", "商品服务"}, {"0201", "办公费"}})
            sql += std::string("insert into GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, f1, f2) values ('4', '") + code + "', ' ', '" +
                   name + "', '', '')\n";
        for (int e = 0; e < 4; ++e)
            for (int run = 1; run <= 6; ++run)
                if (const auto p = PayOf(e, run))
                    sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, "
                           "jbgz, yskmdm, yskmmc) values (' ', '2001', '01', '普通工资类别', '" + p->bmdm +
                           "', '1', '在编', '" + Codes[e] + "', '职员', '20010310', " + std::to_string(run) + ", " +
                           std::to_string(p->jbgz) + ", '" + p->yskmdm + "', '科目')\n";
        Sql(sql);
    }

    // The dialog answered with the runs and the detail box, and pressed; the dialog's messages
    // land in Texts().
    void AnswerConditions(int first, int last, bool detail, std::function<void(TyskmdwhzbloadForm&)> more = {}) {
        dialogs_.OnModal("yskmdwhzbloadForm", [=](vcl::TCustomForm& f) {
            auto& d = dynamic_cast<TyskmdwhzbloadForm&>(f);
            testsupport::KeepPicture(d, "paydesk-budgetsummary-conditions.png");
            d.SpinEditYear->SetText("2001");
            d.SpinEditBeginMonth->SetText(std::to_string(first));
            d.SpinEditEndMonth->SetText(std::to_string(last));
            d.CheckBoxMX->SetChecked(detail);
            if (more) more(d);
            d.BitBtnOk->Click();
            if (d.ModalResult() != vcl::mrOk) d.BitBtnCancel->Click();
        });
    }

    // The grid's rows by subject and department code.
    static std::map<std::string, std::map<std::string, std::string>> Grid(TFormStatisticsFrame& form) {
        std::map<std::string, std::map<std::string, std::string>> rows;
        common::TTHStringGrid& grid = *form.THStringGridFxb;
        for (int r = 1; r <= form.ShownRows(); ++r) {
            std::string subject, dept;
            grid.GetCellByName(r, "yskmdm", subject);
            grid.GetCellByName(r, "bmdm", dept);
            const std::string key = std::string(base::Trim(subject)) + "/" + std::string(base::Trim(dept));
            for (int c = 0; c < grid.ColCount(); ++c)
                rows[key][grid.GridCols().Items(c)->ColName()] = std::string(base::Trim(grid.Cells(c, r)));
        }
        return rows;
    }

    // jbgz over runs first..last of the rows whose subject begins with `subject` and whose
    // department is `dept` (any for empty).
    static double Sum(const std::string& subject, const std::string& dept, int first, int last) {
        double sum = 0;
        for (int e = 0; e < 4; ++e)
            for (int run = first; run <= last; ++run)
                if (const auto p = PayOf(e, run);
                    p && p->yskmdm.rfind(subject, 0) == 0 && (dept.empty() || p->bmdm == dept))
                    sum += p->jbgz;
        return sum;
    }
};

TEST_F(BudgetSummaryWindow, SumsEachSubjectAndDepartmentAndRollsTheSubjectsUp) {
    TMainForm& main = Login(Admin);
    AnswerConditions(2, 5, true);
    main.MenuItem("NYSKMDWHZB").Click();
    auto* form = dynamic_cast<TFormBB_yskmdwhzb*>(main.FindMDIChild("预算科目单位汇总表"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_EQ(form->LabelRQ->Caption(), "2001年第2次至5次");
    auto rows = Grid(*form);
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"0101", "01"}, {"0101", "0101"}, {"0102", "0101"}, {"0201", "02"}};
    EXPECT_EQ(rows.size(), cells.size());
    for (const auto& [subject, dept] : cells)
        EXPECT_EQ(rows[subject + "/" + dept]["jbgz"], Money(Sum(subject, dept, 2, 5))) << subject << "/" << dept;
    EXPECT_EQ(rows["0201/02"]["yskmmc"], "办公费");
    testsupport::KeepPicture(*form, "paydesk-budgetsummary.png");

    // Rolled up to the first level, every department summed.
    form->ComboBoxDMFJ->SetItemIndex(0);
    form->CheckBoxMX->SetChecked(false);
    form->SpeedItem("refresh").Click();
    rows = Grid(*form);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows["01/"]["jbgz"], Money(Sum("01", "", 2, 5)));
    EXPECT_EQ(rows["01/"]["yskmmc"], "工资福利");
    EXPECT_EQ(rows["02/"]["jbgz"], Money(Sum("02", "", 2, 5)));

    // Opened again: the window stands as it is.
    AnswerConditions(1, 1, true);
    main.MenuItem("NYSKMDWHZB").Click();
    EXPECT_EQ(main.FindMDIChild("预算科目单位汇总表"), form);
    EXPECT_EQ(form->LabelRQ->Caption(), "2001年第2次至5次");
    EXPECT_EQ(Grid(*form).size(), 2u);
}

// The lists the dialog sends: an empty one asks for codes; more than 500 codes are refused,
// never sent as every code.
TEST_F(BudgetSummaryWindow, TheDialogRefusesAnEmptyListAndOneTooLong) {
    std::string sql;
    for (int i = 0; i < 500; ++i)
        sql += "insert into GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, f1, f2) values ('4', '9" + std::to_string(1000 + i) +
               "', ' ', '科目', '', '')\n";
    Sql(sql);
    TMainForm& main = Login(Admin);
    AnswerConditions(1, 2, true, [](TyskmdwhzbloadForm& d) {
        EXPECT_EQ(d.ListView1->Items().Count(), 505);
        d.BitBtnOk->Click();
        EXPECT_NE(d.ModalResult(), vcl::mrOk);
        d.ListView1->Items().Item(0)->SetSelected(true);
        d.ListView1->Items().Item(504)->SetSelected(true);
        vcl::RequireTyped<vcl::TBitBtn>(d, "BitBtnDeleteSubject").Click();
        EXPECT_EQ(d.ListView1->Items().Count(), 503);
        d.BitBtnOk->Click();
        EXPECT_NE(d.ModalResult(), vcl::mrOk);
        vcl::RequireTyped<vcl::TBitBtn>(d, "BitBtnClearSubject").Click();
    });
    main.MenuItem("NYSKMDWHZB").Click();
    EXPECT_THAT(Texts(), ::testing::ElementsAre("选择的预算科目太多，一次最多汇总500个预算科目!",
                                                "选择的预算科目太多，一次最多汇总500个预算科目!",
                                                "请选择预算科目!"));
    EXPECT_EQ(main.FindMDIChild("预算科目单位汇总表"), nullptr);
}

}  // namespace
}  // namespace paydesk::testing
