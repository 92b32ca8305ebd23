/*
 * Sums the chosen wage items per department, for departments and employee types that can be ticked
 * in two code boxes. ShowStep carries the dialog's lists, choices and run range into the window,
 * resets the items and refreshes. CheckConditions reads the box texts back into Department and
 * EmployeeType, while BuildReport takes the ticked codes and the level buttons for the query. The
 * grid is laid out by the summary helpers shared with the department and category list.
 */
#include "paydesk/reportforms/formbmgzhzb.h"

#include <algorithm>

#include "paydesk/reportforms/formbmlbgzgcfxb.h"
#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reportforms/tickcodeboxes.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "部门工资汇总表";
// This text and the next stand for no restriction. They are written into the boxes and handed to
// the check and to the reading of the ticks, so all of these must use the same constant.
constexpr const char* AllDepartments = "所有部门";
constexpr const char* AllTypes = "所有职员类别";

int SchemeLevels(const std::string& scheme) {
    // A scheme such as "2-2-3" has two dashes and so three levels. An empty scheme counts as one,
    // which keeps the level box's maximum from falling below its minimum of 1.
    return scheme.empty() ? 1 : static_cast<int>(std::count(scheme.begin(), scheme.end(), '-')) + 1;
}

}  // namespace

TFormBmGzHZb::TFormBmGzHZb(vcl::TComponent* owner)
    : TFormStatisticsFrame(owner, "FormBmGzHZb", WindowCaption, 10252) {
    PanelCondition->SetHeight(76);
    mwComboTreeDept = AddCodeBox("mwComboTreeDept", "部门", 8, 160, "");
    mwComboTreeSort = AddCodeBox("mwComboTreeSort", "类型", 216, 140, "");
    // The trees get their entries in ShowStep, from the dialog's data sets.
    MakeTickCodeBox(this, *mwComboTreeDept);
    MakeTickCodeBox(this, *mwComboTreeSort);
    GroupBoxFilter = vcl::Place<vcl::TGroupBox>(this, PanelCondition, "GroupBoxFilter", 8, 36, 330, 38);
    GroupBoxFilter->SetCaption("部门");
    RadioButtonSY = vcl::Place<vcl::TRadioButton>(this, GroupBoxFilter, "RadioButtonSY", 6, 16, 44, 18, "所有");
    RadioButtonYJ = vcl::Place<vcl::TRadioButton>(this, GroupBoxFilter, "RadioButtonYJ", 52, 16, 44, 18, "一级");
    RadioButtonMX = vcl::Place<vcl::TRadioButton>(this, GroupBoxFilter, "RadioButtonMX", 98, 16, 44, 18, "明细");
    RadioButtonJC = vcl::Place<vcl::TRadioButton>(this, GroupBoxFilter, "RadioButtonJC", 146, 16, 70, 18, "指定级次");
    SpinEditJC = vcl::Place<vcl::TSpinEdit>(this, GroupBoxFilter, "SpinEditJC", 220, 12, 46, 22);
    SpinEditJC->SetMinValue(1);
    SpinEditJC->SetMaxValue(SchemeLevels(Session().gvBMBMFA));
    SpinEditJC->SetValue(1);
    RadioButtonSY->SetChecked(true);
    CheckBoxCrossHZ = vcl::Place<vcl::TCheckBox>(this, PanelCondition, "CheckBoxCrossHZ", 350, 48, 110, 20, "部门交叉汇总");
    CheckBoxCrossHZ->OnClick = [this](vcl::TObject*) { CheckBoxCrossHZClick(); };
    AddSpeedItem("SpeedItemXM", "项目", [this] { SpeedItemXMClick(); });
    vcl::NewMenuItem(this, &MenuItem("MExec"), "MExec_XM", " 项目(&M)", [this] { SpeedItemXMClick(); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+M"));
    FormPrintZB->OtherItems().Items(0).Text = "单位主管:        ";
    FormPrintZB->OtherItems().Items(1).Text = "审核:        复核:        ";
    PrintConditionBar({FindComponent("LabelmwComboTreeDept"), mwComboTreeDept, FindComponent("LabelmwComboTreeSort"),
                       mwComboTreeSort},
                      "制表:" + Session().gvCZY.Name);
    FormPrintZB->GridTop = 120;
    DoCreate();
}

void TFormBmGzHZb::ShowStep(const TFormGzFfbTj& conditions) {
    Department = conditions.Department;
    EmployeeType = conditions.EmployeeType;
    const TPaySession& s = Session();
    // The dialog arrives const, but the filling needs a data set it may change; the cast hands
    // over the dialog's own sets without a copy, so the dialog must still exist during this call.
    FillTickCodeBox(*mwComboTreeDept, const_cast<data::TClientDataSet&>(conditions.ClientDataSetBm), "bmdm", "bmmc",
                    s.gvBMBMFA, AllDepartments);
    FillTickCodeBox(*mwComboTreeSort, const_cast<data::TClientDataSet&>(conditions.ClientDataSetZYLX), "lxdm", "lxmc",
                    s.gvLXFJ, AllTypes);
    // A chosen department is shown as code, blank and name: code "0102" with name "财务科" gives
    // "0102 财务科". The text has to be set because CheckConditions reads the department from the
    // box.
    mwComboTreeDept->SetText(Department.Code.empty() ? AllDepartments : Department.Code + " " + Department.Name);
    mwComboTreeSort->SetText(EmployeeType.Code.empty() ? AllTypes : EmployeeType.Code + " " + EmployeeType.Name);
    TakeRange(*conditions.SpinEditYear, *conditions.SpinEditStartCS, *conditions.SpinEditEndCS);
    // Every showing starts from the default items, so an earlier choice made with 项目 is dropped.
    // The refresh comes last because it needs the boxes, the range and the items.
    Items = DefaultStatisticsItems();
    RefreshReport();
}

void TFormBmGzHZb::SpeedItemXMClick() {
    if (ChooseStatisticsItems(Items)) RefreshReport();
}

void TFormBmGzHZb::CheckBoxCrossHZClick() {
    // Choosing 所有 before locking the group makes BuildReport take every level while the cross
    // summary is ticked; it has no branch of its own for that box. Unticking opens the group
    // again, with 所有 still chosen.
    RadioButtonSY->SetChecked(true);
    GroupBoxFilter->SetEnabled(!CheckBoxCrossHZ->Checked());
}

bool TFormBmGzHZb::CheckConditions() {
    // The department is checked first because the cross summary test below relies on the
    // Department it fills in.
    if (!CheckCodeNameBox(*mwComboTreeDept, "BM", AllDepartments, "没有这样的部门,请重新输入！", Department))
        return false;
    if (CheckBoxCrossHZ->Checked() && Department.Code.empty()) {
        ShowMessageBox("当前部门无交叉汇总。", pmInformation);
        return false;
    }
    return CheckCodeNameBox(*mwComboTreeSort, "ZYLB", AllTypes, "没有这样的职员类别,请重新输入！", EmployeeType);
}

void TFormBmGzHZb::BuildReport() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    // Whatever is not 一级, 明细 or 指定级次 ends as All, which covers both 所有 and the cross summary.
    const reports::TDeptLevel level = RadioButtonYJ->Checked()   ? reports::TDeptLevel::Top
                                      : RadioButtonMX->Checked() ? reports::TDeptLevel::Leaf
                                      : RadioButtonJC->Checked() ? reports::TDeptLevel::AtLevel
                                                                 : reports::TDeptLevel::All;
    // The query gets the codes as lists, since several can be ticked, while Department holds a
    // single code.
    const std::vector<std::string> depts = TickBoxCodes(*mwComboTreeDept, AllDepartments);
    const std::vector<std::string> types = TickBoxCodes(*mwComboTreeSort, AllTypes);
    const auto rows = reports::DeptWageSummary(db, StatisticsScope(), depts, types, Items, Range(), level,
                                               SpinEditJC->Value());
    // Cells meet their columns by position, so the text names must come in the same order in both
    // calls.
    ShowRows(SummaryColumns({{"bmmc", "部门", false, 0, 120}}, Items), SummaryCells(rows, {"bmmc"}, Items));
}

void OpenDeptWageSummary(const TFormGzFfbTj& conditions) {
    // Each opening passes through ShowStep, so the window takes the conditions of the latest
    // dialog.
    StatisticsWindow<TFormBmGzHZb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk
