/*
 * Lists employees whose pay totals changed between two runs, with a headcount above the grid, and
 * opens the window after a rights check and a condition dialog. Columns describes the grid for the
 * shared change report, and RowsShown recounts the people from the rows on display.
 */
#include "paydesk/reportforms/formrybdqkfxb.h"

#include <memory>
#include <string>

#include "paydesk/reportforms/formchangereporttj.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/vcl/application.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "人员变动情况分析表";

}  // namespace

TFormRYBDQKFXB::TFormRYBDQKFXB(vcl::TComponent* owner)
    : TFormChangeReport(owner, reports::TChangeReport::StaffChange, "FormRYBDQKFXB", WindowCaption, 10270) {
    LabelHJ = AddLabel("LabelHJ", "人数合计：", 260, 12);
    PrintControl(LabelHJ);
    DoCreate();
}

std::vector<TStatColumn> TFormRYBDQKFXB::Columns() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const reports::TReportScope s = StatisticsScope();
    // Gross and net may carry different decimals; each setting serves its own three columns:
    // before, now and difference.
    const int gross = reports::ItemDecimals(db, s, "yfhj");
    const int net = reports::ItemDecimals(db, s, "sfhj");
    return {{"zydm", "职员代码", false, 0, 100},       {"zyxm", "职员姓名", false, 0, 100},
            {"syyfhj", "上月应发合计", true, gross, 120}, {"byyfhj", "本月应发合计", true, gross, 120},
            {"yfhjce", "应发合计差额", true, gross, 120}, {"sysfhj", "上月实发合计", true, net, 120},
            {"bysfhj", "本月实发合计", true, net, 120},   {"sfhjce", "实发合计差额", true, net, 120}};
}

void TFormRYBDQKFXB::RowsShown() {
    // A failed load keeps the count shown before.
    if (LoadFailed) return;
    // The count needs the kind of each row, not the real employee code, so a fixed marker is
    // enough: "\xFF" for a total row, "zydm" for a person. Five shown rows ending in the total
    // give four "zydm" and one "\xFF", hence 4人.
    std::vector<std::string> codes;
    for (int row = 1; row <= ShownRows(); ++row)
        codes.push_back(IsTotalRow(row) ? std::string("\xFF") : std::string("zydm"));
    LabelHJ->SetCaption("人数合计：" + std::to_string(reports::StaffHeadcount(codes)) + "人");
}

void OpenStaffChangeAnalysisConditions() {
    if (!Session().Right(FunctionRightIndex("(工资)人员变动情况分析表_查阅"))) {
        ShowMessageBox("对不起，您没有查阅人员变动情况分析表的权限。", pmInformation);
        return;
    }
    std::unique_ptr<TFormChangeReportTj, vcl::FreeDeleter> dialog(new TFormChangeReportTj(
        vcl::Application->MainForm(), reports::TChangeReport::StaffChange, "FormRYBDQKFXBTJ", WindowCaption, 10362));
    // The window reads the dialog's boxes during ShowStep, while the dialog still exists; it is
    // released on return.
    if (dialog->ShowModal() == vcl::mrOk) StatisticsWindow<TFormRYBDQKFXB>(WindowCaption).ShowStep(*dialog);
}

}  // namespace paydesk
