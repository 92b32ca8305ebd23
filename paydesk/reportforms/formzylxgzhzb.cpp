/*
 * Builds and drives the window that sums the chosen wage items per employee type. Confirmed
 * conditions enter through ShowStep, which fills the boxes, the range and the items and then asks
 * for a refresh. Department, EmployeeType and Items are the shared state: BuildReport takes its
 * query and its columns from them, so they must be set before a refresh.
 */
#include "paydesk/reportforms/formzylxgzhzb.h"

#include "paydesk/reportforms/formbmlbgzgcfxb.h"
#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/paysession.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "职员类型工资汇总表";

}  // namespace

TFormZyLxGzHZb::TFormZyLxGzHZb(vcl::TComponent* owner)
    : TFormStatisticsFrame(owner, "FormZyLxGzHZb", WindowCaption, 10254) {
    mwComboTreeDept = AddCodeBox("mwComboTreeDept", "部门", 8, 170, "BM");
    mwComboTreeSort = AddCodeBox("mwComboTreeSort", "类型", 230, 150, "ZYLX");
    AddSpeedItem("SpeedItemXM", "项目", [this] { SpeedItemXMClick(); });
    vcl::NewMenuItem(this, &MenuItem("MExec"), "MExec_XM", " 项目(&M)", [this] { SpeedItemXMClick(); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+M"));
    FormPrintZB->OtherItems().Items(0).Text = "单位主管:        ";
    FormPrintZB->OtherItems().Items(1).Text = "审核:        复核:        ";
    // The captions are looked up by name, "Label" plus the box's name, so a box renamed above must
    // be renamed here as well.
    PrintConditionBar({FindComponent("LabelmwComboTreeDept"), mwComboTreeDept, FindComponent("LabelmwComboTreeSort"),
                       mwComboTreeSort},
                      "制表:" + Session().gvCZY.Name);
    FormPrintZB->GridTop = 120;
    DoCreate();
}

// A filled box reads code, blank, name: code "01" and name "A" give "01 A", while an empty code
// gives an empty box. Items go back to the defaults on each call, dropping an earlier choice, and
// the refresh comes last because it needs all of these.
void TFormZyLxGzHZb::ShowStep(const TFormGzFfbTj& conditions) {
    Department = conditions.Department;
    EmployeeType = conditions.EmployeeType;
    mwComboTreeDept->SetText(Department.Code.empty() ? "" : Department.Code + " " + Department.Name);
    mwComboTreeSort->SetText(EmployeeType.Code.empty() ? "" : EmployeeType.Code + " " + EmployeeType.Name);
    TakeRange(*conditions.SpinEditYear, *conditions.SpinEditStartCS, *conditions.SpinEditEndCS);
    Items = DefaultStatisticsItems();
    RefreshReport();
}

void TFormZyLxGzHZb::SpeedItemXMClick() {
    if (ChooseStatisticsItems(Items)) RefreshReport();
}

// The department is checked first, and a failure there ends the check, so the operator gets one
// message at a time.
bool TFormZyLxGzHZb::CheckConditions() {
    return CheckCodeNameBox(*mwComboTreeDept, "BM", "", "没有这样的部门,请重新输入！", Department) &&
           CheckCodeNameBox(*mwComboTreeSort, "ZYLB", "", "没有这样的职员类别,请重新输入！", EmployeeType);
}

void TFormZyLxGzHZb::BuildReport() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const auto rows = reports::EmployeeTypeWageSummary(db, StatisticsScope(), Department.Code,
                                                       EmployeeType.Code, Items, Range());
    // "lxmc" must be spelled alike in the column and in the cells, and both calls need the same
    // Items, or values and headings no longer match.
    ShowRows(SummaryColumns({{"lxmc", "职员类型", false, 0, 100}}, Items),
             SummaryCells(rows, {"lxmc"}, Items));
}

void OpenEmployeeTypeWageSummary(const TFormGzFfbTj& conditions) {
    StatisticsWindow<TFormZyLxGzHZb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk
