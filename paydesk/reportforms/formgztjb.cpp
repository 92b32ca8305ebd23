/*
 * Shows total, head count and average for each wage item in a window built on the shared
 * statistics frame. The opener passes the condition dialog to ShowStep, which copies its choices
 * into the window and refreshes; BuildReport then queries with Department, EmployeeType and the
 * range and hands text rows to the grid. CheckConditions updates the same two members from the
 * window's own boxes.
 */
#include "paydesk/reportforms/formgztjb.h"

#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/paysession.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "项目工资统计表";

}  // namespace

TFormGzTjb::TFormGzTjb(vcl::TComponent* owner) : TFormStatisticsFrame(owner, "FormGzTjb", WindowCaption, 10240) {
    mwComboTreeDept = AddCodeBox("mwComboTreeDept", "部门：", 8, 170, "BM");
    mwComboTreeSort = AddCodeBox("mwComboTreeSort", "类别：", 230, 150, "ZYLX");
    FormPrintZB->OtherItems().Items(3).Text = "打印日期:";
    // The labels are looked up by name, "Label" plus the box's name, so both boxes must have been
    // added before this call.
    PrintConditionBar({FindComponent("LabelmwComboTreeDept"), mwComboTreeDept, FindComponent("LabelmwComboTreeSort"),
                       mwComboTreeSort});
    FormPrintZB->GridTop = 125;
    DoCreate();
}

void TFormGzTjb::ShowStep(const TFormGzFfbTj& conditions) {
    Department = conditions.Department;
    EmployeeType = conditions.EmployeeType;
    // Shown as code, space, name, such as "01 Sales"; an empty code, meaning all departments,
    // leaves the box blank.
    mwComboTreeDept->SetText(Department.Code.empty() ? "" : Department.Code + " " + Department.Name);
    mwComboTreeSort->SetText(EmployeeType.Code.empty() ? "" : EmployeeType.Code + " " + EmployeeType.Name);
    TakeRange(*conditions.SpinEditYear, *conditions.SpinEditStartCS, *conditions.SpinEditEndCS);
    RefreshReport();
}

bool TFormGzTjb::CheckConditions() {
    // A refused department ends the check, so the employee type is not looked at until the
    // department is accepted.
    return CheckCodeNameBox(*mwComboTreeDept, "BM", "", "没有这样的部门,请重新输入！", Department) &&
           CheckCodeNameBox(*mwComboTreeSort, "ZYLB", "", "没有这样的职员类别,请重新输入！", EmployeeType);
}

void TFormGzTjb::BuildReport() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const auto rows = reports::ItemWageStatistics(db, StatisticsScope(), Department.Code, EmployeeType.Code,
                                                  DefaultStatisticsItems(), Range(), Session().gvShowTF);
    std::vector<std::vector<std::string>> cells;
    // The order of the five values must match the columns given to ShowRows below.
    for (const reports::TItemStatRow& row : rows)
        cells.push_back({std::to_string(row.No), row.Item, AmountText(row.Total), std::to_string(row.People),
                         AmountText(row.Average)});
    ShowRows({{"NO", "序号", false, 0, 50},
              {"gzx", "工资项", false, 0, 120},
              {"ze", "总额", true, 2, 120},
              {"rs", "人数", false, 0, 60},
              {"rjs", "平均值", true, 2, 120}},
             cells);
}

void OpenItemWageStatistics(const TFormGzFfbTj& conditions) {
    StatisticsWindow<TFormGzTjb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk
