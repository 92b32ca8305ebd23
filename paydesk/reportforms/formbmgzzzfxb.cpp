/*
 * Sets a department's wage total and average per person, run by run, against the year before.
 * ShowStep takes the range and department from the condition dialog and starts with one default
 * item; BuildReport fetches the growth rows and lays them under nine fixed columns. Items keeps
 * the user's choice between refreshes, until the next ShowStep.
 */
#include "paydesk/reportforms/formbmgzzzfxb.h"

#include "paydesk/reportforms/formbmgzzzfxbtj.h"
#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "部门工资增长分析表";

std::vector<reports::TGZFields> DefaultGrowthItems() {
    // With this single item the wage total is simply 实发合计, until the user picks others.
    return {{"实发合计", "sfhj", 2}};
}

}  // namespace

TFormBmGzZzFxb::TFormBmGzZzFxb(vcl::TComponent* owner)
    : TFormStatisticsFrame(owner, "FormBmGzZzFxb", WindowCaption, 10300) {
    mwComboTreeDept = AddCodeBox("mwComboTreeDept", "部门：", 8, 220, "BM");
    AddSpeedItem("SpeedItemXM", "项目", [this] { SpeedItemXMClick(); });
    vcl::NewMenuItem(this, &MenuItem("MExec"), "MExec_XM", " 项目(&M)", [this] { SpeedItemXMClick(); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+M"));
    vcl::NewMenuItem(this, PopupMenuZB->Items(), "MPop_XM", " 项目(&M)", [this] { SpeedItemXMClick(); });
    MenuItem("NOut").SetShortCut(vcl::TextToShortCut("Ctrl+O"));
    DoCreate();
}

void TFormBmGzZzFxb::ShowStep(const TFormBmGzZzFxbTj& conditions) {
    TakeRange(*conditions.SpinEdityear, *conditions.SpinEditStartCs, *conditions.SpinEditEndCs);
    Department = conditions.Department;
    // CheckConditions fills Department from the box, so setting the field alone would not last;
    // the box must show the same department.
    mwComboTreeDept->SetText(Department.Code.empty() ? "" : Department.Code + " " + Department.Name);
    Items = DefaultGrowthItems();
    // WageFieldList hands out a reference, so outside a real category this replaces the shared
    // list itself. It is done before the refresh, so the report and the item choice start from the
    // same item.
    if (!reports::RealCategory(StatisticsScope())) reports::WageFieldList() = Items;
    RefreshReport();
}

void TFormBmGzZzFxb::SpeedItemXMClick() {
    if (ChooseStatisticsItems(Items)) RefreshReport();
}

bool TFormBmGzZzFxb::CheckConditions() {
    return CheckCodeNameBox(*mwComboTreeDept, "BM", "", "没有这样的部门,请重新输入！", Department);
}

void TFormBmGzZzFxb::BuildReport() {
    // Without items there is nothing to add up. Here and for an empty result the method returns
    // before ShowRows and does not touch the grid itself.
    if (Items.empty()) {
        ShowMessageBox("请先选择组成工资总额计算的工资项。", pmInformation);
        return;
    }
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const auto rows = reports::DepartmentWageGrowth(db, StatisticsScope(), Department.Code, Items, Range());
    if (rows.empty()) {
        ShowMessageBox("选择条件内没有数据.", pmInformation);
        return;
    }
    // Nine columns, filled by position below: a column added or moved here needs the same change
    // in the cells. Amounts have two decimals, growth rates three.
    const std::vector<TStatColumn> columns{
        {"CS", "次数", false, 0, 80},          {"SnRs", "人数.上年", false, 0, 60},
        {"Bnrs", "人数.本年", false, 0, 60},   {"GzzeSn", "工资总额.上年", true, 2, 120},
        {"GzzeBn", "工资总额.本年", true, 2, 120}, {"zezzl", "工资总额.增长率%", true, 3, 120},
        {"PjgzSn", "平均工资.上年", true, 2, 120}, {"PjgzBn", "平均工资.本年", true, 2, 120},
        {"pjzzl", "平均工资.增长率%", true, 3, 120}};
    std::vector<std::vector<std::string>> cells;
    // The rates pass 3 explicitly to match their columns; the totals and averages rely on the
    // default of AmountText.
    for (const reports::TGrowthRow& row : rows)
        cells.push_back({row.Run, std::to_string(row.LastPeople), std::to_string(row.ThisPeople),
                         AmountText(row.LastTotal), AmountText(row.ThisTotal), AmountText(row.TotalGrowth, 3),
                         AmountText(row.LastAverage), AmountText(row.ThisAverage),
                         AmountText(row.AverageGrowth, 3)});
    ShowRows(columns, cells);
}

void OpenDepartmentGrowth(const TFormBmGzZzFxbTj& conditions) {
    StatisticsWindow<TFormBmGzZzFxb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk
