// The group, ledger and analysis reports opened from the main menu over loopback on a year of
// 12 pay runs of 10,000 employees: the time from the condition dialog's OK (or the menu
// command, for the window without a dialog) to the filled grid, and the grid's total against
// the sum the bench wrote. It is a record, not a test; the goal is under 3 s each.

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "paydesk/reportforms/formbmgzzzfxbtj.h"
#include "paydesk/reportforms/formffndcstj.h"
#include "paydesk/reportforms/formjtgsgzffhzbtj.h"
#include "paydesk/reportforms/formstatisticsframe.h"
#include "paydesk/reportforms/formzygztztj.h"
#include "paydesk/shell/formlogin.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/shell/paydeskapp.h"
#include "paydeskfixture.h"
#include "platform/base/strutils.h"
#include "platform/vcl/forms.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Employees = 10000;
constexpr int Runs = 12;

struct TReport {
    const char* Item;      // the menu command
    const char* Window;    // the window's caption
    const char* Dialog;    // the condition dialog's name, or nullptr
    const char* Column;    // the total row's column to check, or nullptr
    double Expected = 0;
    int Row = 0;           // the row to check; 0 for the last
};

double Cell(paydesk::TFormStatisticsFrame& form, const std::string& column, int row) {
    common::TTHStringGrid& grid = *form.THStringGridFxb;
    const int col = grid.ColumnIndexByName(column);
    if (col < 0 || form.ShownRows() == 0) return -1;
    std::string text = base::Trimmed(grid.Cells(col, row > 0 ? row : form.ShownRows()));
    std::erase(text, ',');
    return std::atof(text.c_str());
}

}  // namespace

int main() {
    vcl::Application->Initialize();
    testsupport::TempFolder folder;
    paydesk::testing::PayDeskServer server;
    double yearTotal = 0;
    std::string sql;
    for (int i = 0; i < Employees; ++i) {
        const std::string bmdm = "0" + std::to_string(i % 5 + 1);
        const double jbgz = 1000 + i % 900 + 0.25;
        yearTotal += jbgz * Runs;
        sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz, sfhj) "
               "values (' ', '2001', '01', '普通工资类别', '" + bmdm + "', '部', '1', '在编', 'E" +
               std::to_string(100000 + i) + "', '职员', '20010101', 1, " + std::to_string(jbgz) + ", " +
               std::to_string(jbgz) + ")\n";
        if (i % 500 == 499) {
            server.Sql(sql);
            sql.clear();
        }
    }
    for (int run = 2; run <= Runs; ++run)
        server.Sql("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz, "
                   "sfhj) select gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, " +
                   std::to_string(run) + ", jbgz, sfhj from GZ_GZ where ffcs=1");
    server.Sql("insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gztf) values "
               "(' ', '01', '普通工资类别', '01', '部', '1', '在编', 'E100000', '职员', 'ZY', '否')");

    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerWith([](const vcl::TDialogMessage&) { return vcl::mrOk; });
    Clock::time_point start;
    const auto login = [&] {
        dialogs.OnModal("FormLogin", [](vcl::TCustomForm& form) {
            paydesk::testing::TypeLogin(dynamic_cast<paydesk::TFormLogin&>(form), paydesk::testing::Admin,
                                        "20010320");
        });
        auto app = std::make_unique<paydesk::TPayDeskApp>();
        if (!app->Start()) return std::unique_ptr<paydesk::TPayDeskApp>();
        app->MainForm()->Show();
        return app;
    };
    // Each dialog is answered with the whole year and its item or employee, the clock started
    // at its OK.
    const auto answer = [&](const char* dialog) {
        if (!dialog) return;
        dialogs.OnModal(dialog, [&](vcl::TCustomForm& f) {
            if (auto* range = dynamic_cast<paydesk::TFormFfndCSTj*>(&f)) {
                range->SpinEditStartCs->SetText("1");
                range->SpinEditEndCs->SetText(std::to_string(Runs));
                start = Clock::now();
                range->BitBtnOk->Click();
            } else if (auto* growth = dynamic_cast<paydesk::TFormBmGzZzFxbTj*>(&f)) {
                growth->SpinEditStartCs->SetText("1");
                growth->SpinEditEndCs->SetText(std::to_string(Runs));
                start = Clock::now();
                growth->BitBtnOk->Click();
            } else if (auto* group = dynamic_cast<paydesk::TFormJTGSgzFfHzbTJ*>(&f)) {
                group->ComboBoxXMmc->SetText("基本工资");
                start = Clock::now();
                group->BitBtnOk->Click();
            } else if (auto* ledger = dynamic_cast<paydesk::TFormZyGzTzTj*>(&f)) {
                ledger->WEditbm->SetText("E100000");
                start = Clock::now();
                ledger->BitBtnOk->Click();
            }
        });
    };
    int failures = 0;
    const auto time = [&](paydesk::TPayDeskApp& app, const TReport& report) {
        answer(report.Dialog);
        start = Clock::now();
        app.MainForm()->MenuItem(report.Item).Click();
        vcl::Application->ProcessMessages();
        const std::chrono::duration<double> spent = Clock::now() - start;
        auto* form = dynamic_cast<paydesk::TFormStatisticsFrame*>(app.MainForm()->FindMDIChild(report.Window));
        if (!form || form->ShownRows() == 0) {
            std::printf("%s: no rows\n", report.Window);
            ++failures;
            return;
        }
        std::printf("%s: %.3f s to %d rows (goal 3 s)", report.Window, spent.count(), form->ShownRows());
        if (report.Column) {
            const double total = Cell(*form, report.Column, report.Row);
            std::printf(", total %.2f against %.2f", total, report.Expected);
            if (std::abs(total - report.Expected) > 0.005) ++failures;
        }
        std::printf("\n");
        if (spent.count() >= 3.0) ++failures;
        if (!report.Dialog) {
            // The window without a dialog opens on the year's last run; the runs of its work
            // table (up to the open run) are refreshed into it.
            form->SpinEditStartCs->SetText("1");
            form->SpinEditEndCs->SetText("2");
            start = Clock::now();
            form->SpeedItem("refresh").Click();
            const std::chrono::duration<double> refresh = Clock::now() - start;
            const double total = Cell(*form, "jbgz", 0);
            std::printf("%s, runs 1 to 2: %.3f s to %d rows, total %.2f against %.2f\n", report.Window,
                        refresh.count(), form->ShownRows(), total, yearTotal / Runs * 2);
            if (refresh.count() >= 3.0 || std::abs(total - yearTotal / Runs * 2) > 0.005) ++failures;
        }
        form->Close();
        vcl::Application->ProcessMessages();
    };

    if (auto app = login()) {
        for (const TReport& report : {TReport{"NZYGZTZ", "职员工资台账", "FormZyGzTzTj", "ze", 1000.25 * Runs, 1},
                                      TReport{"NHZLBGZTJ", "汇总类别工资统计表", "FormFfndCSTj", "jbgz", yearTotal},
                                      TReport{"NBMGZZZ", "部门工资增长分析表", "FormBmGzZzFxbTj", "GzzeBn", yearTotal},
                                      TReport{"NHZTJ", "工资汇总统计表", nullptr, nullptr}})
            time(*app, report);
    } else {
        std::printf("the login failed\n");
        return 1;
    }
    // The group reports in a group set of two companies sharing the employees.
    server.Sql("update GL_Ztcs set ztlb='G'\ndelete from PUBGSZL\n"
               "insert into PUBGSZL (gsdm, gsmc, gsqc) values ('001', '一公司', '一公司')\n"
               "insert into PUBGSZL (gsdm, gsmc, gsqc) values ('002', '二公司', '二公司')\n"
               "update GZ_GZ set gsdm = case when zydm < 'E105000' then '001' else '002' end");
    if (auto app = login()) {
        for (const TReport& report : {TReport{"NJTGZXMHZ", "集团公司工资项目汇总表", "FormFfndCSTj", "jbgz", yearTotal},
                                      TReport{"NJTGZFFHZ", "集团公司工资发放汇总表", "FormJTGSgzFfHzbTJ", "ze", yearTotal}})
            time(*app, report);
    } else {
        std::printf("the login failed\n");
        return 1;
    }
    std::printf("%s\n", failures ? "some report missed its goal or its total" : "every report within its goal");
    return failures ? 1 : 0;
}
