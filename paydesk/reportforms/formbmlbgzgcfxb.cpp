/*
 * Lists wage sums by department and employee type, grouped by either one, and supplies the column
 * and cell builders that the department summary uses too. ShowStep loads the dialog's conditions
 * and starts in department order; the 类别 button switches between the two orders. Order decides the
 * grouping asked of the query, the sequence of the two text columns and the layout file. The
 * button's caption, the level group and Order form one state and have to change together.
 */
#include "paydesk/reportforms/formbmlbgzgcfxb.h"

#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/paysession.h"
#include "platform/vcl/place.h"
#include "platform/vcl/application.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "部门类别工资一览表";

std::string BoxText(const reports::TCodeName& code) {
    return code.Code.empty() ? std::string() : code.Code + " " + code.Name;
}

}  // namespace

// Builds the headings in the sequence that SummaryCells follows: texts, number of people, items.
// Two texts and three items make 2 + 1 + 3 = 6 columns.
std::vector<TStatColumn> SummaryColumns(const std::vector<TStatColumn>& texts,
                                        const std::vector<reports::TGZFields>& items) {
    std::vector<TStatColumn> columns = texts;
    columns.push_back({"rs", "人数", false, 0, 50});
    for (const reports::TGZFields& item : items)
        columns.push_back({item.FieldName, item.Name, true, item.FieldDec, 80});
    return columns;
}

std::vector<std::vector<std::string>> SummaryCells(const std::vector<reports::TSummaryRow>& rows,
                                                   const std::vector<std::string>& texts,
                                                   const std::vector<reports::TGZFields>& items) {
    std::vector<std::vector<std::string>> cells;
    for (const reports::TSummaryRow& row : rows) {
        std::vector<std::string> line;
        // Only "bmmc" gives the department; every other name gives the employee type, so a further
        // kind of text column needs its own case here.
        for (const std::string& text : texts) line.push_back(text == "bmmc" ? row.Dept : row.Type);
        line.push_back(std::to_string(row.People));
        // Stops at the shorter of the two lists, because each amount needs its item's decimals:
        // three values with two items give two amounts.
        for (std::size_t i = 0; i < row.Values.size() && i < items.size(); ++i)
            line.push_back(AmountText(row.Values[i], items[i].FieldDec));
        cells.push_back(std::move(line));
    }
    return cells;
}

TFormBmLbGzGCFxb::TFormBmLbGzGCFxb(vcl::TComponent* owner)
    : TFormStatisticsFrame(owner, "FormBmLbGzGCFxb", WindowCaption, 10250) {
    mwComboTreeDept = AddCodeBox("mwComboTreeDept", "部门", 8, 150, "BM");
    mwComboTreeSort = AddCodeBox("mwComboTreeSort", "类型", 204, 120, "ZYLX");
    GroupBoxFilter = vcl::Place<vcl::TGroupBox>(this, PanelCondition, "GroupBoxFilter", 370, 0, 146, 38);
    GroupBoxFilter->SetCaption("部门");
    RadioButtonSY = vcl::Place<vcl::TRadioButton>(this, GroupBoxFilter, "RadioButtonSY", 6, 16, 44, 18, "所有");
    RadioButtonYJ = vcl::Place<vcl::TRadioButton>(this, GroupBoxFilter, "RadioButtonYJ", 52, 16, 44, 18, "一级");
    RadioButtonMX = vcl::Place<vcl::TRadioButton>(this, GroupBoxFilter, "RadioButtonMX", 98, 16, 44, 18, "明细");
    // Checked before the click handlers are attached, since setting Checked can itself raise
    // OnClick and would refresh before any conditions are there.
    RadioButtonSY->SetChecked(true);
    // A change of level takes effect at once, without 刷新.
    for (vcl::TRadioButton* button : {RadioButtonSY, RadioButtonYJ, RadioButtonMX})
        button->OnClick = [this](vcl::TObject*) { RefreshReport(); };
    AddSpeedItem("SpeedItemXM", "项目", [this] { SpeedItemXMClick(); });
    AddSpeedItem("SpeedItemLB", "类别", [this] { SpeedItemLBClick(); });
    vcl::NewMenuItem(this, &MenuItem("MExec"), "MExec_XM", " 项目(&M)", [this] { SpeedItemXMClick(); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+M"));
    FormPrintZB->OtherItems().Items(0).Text = "批准:        ";
    FormPrintZB->OtherItems().Items(1).Text = "审核:        复核:        ";
    PrintConditionBar({FindComponent("LabelmwComboTreeDept"), mwComboTreeDept, FindComponent("LabelmwComboTreeSort"),
                       mwComboTreeSort},
                      "制表:" + Session().gvCZY.Name);
    DoCreate();
}

void TFormBmLbGzGCFxb::ShowStep(const TFormGzFfbTj& conditions) {
    Department = conditions.Department;
    EmployeeType = conditions.EmployeeType;
    // The boxes must carry the choices, as CheckConditions reads both codes back from them.
    mwComboTreeDept->SetText(BoxText(Department));
    mwComboTreeSort->SetText(BoxText(EmployeeType));
    TakeRange(*conditions.SpinEditYear, *conditions.SpinEditStartCS, *conditions.SpinEditEndCS);
    Items = DefaultStatisticsItems();
    // Puts the order, the button and the level group back together, in case the window was left in
    // type order.
    Order = "BM";
    SpeedItem("SpeedItemLB").SetCaption("类别");
    GroupBoxFilter->SetEnabled(true);
    RefreshReport();
}

void TFormBmLbGzGCFxb::SpeedItemLBClick() {
    // The caption names the order that the next click leads to, so it also tells the present one:
    // "类别" means the list is now by department. The level group is locked in type order, but its
    // chosen button stays and BuildReport still passes that level.
    const bool toTypes = SpeedItem("SpeedItemLB").Caption() == "类别";
    SpeedItem("SpeedItemLB").SetCaption(toTypes ? "部门" : "类别");
    GroupBoxFilter->SetEnabled(!toTypes);
    Order = toTypes ? "LX" : "BM";
    RefreshReport();
}

void TFormBmLbGzGCFxb::SpeedItemXMClick() {
    if (ChooseStatisticsItems(Items)) RefreshReport();
}

bool TFormBmLbGzGCFxb::CheckConditions() {
    // The type is checked only when the department is accepted, so at most one refusal appears.
    return CheckCodeNameBox(*mwComboTreeDept, "BM", "", "没有这样的部门,请重新输入！", Department) &&
           CheckCodeNameBox(*mwComboTreeSort, "ZYLB", "", "没有这样的职员类别,请重新输入！", EmployeeType);
}

void TFormBmLbGzGCFxb::BuildReport() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    // 所有 needs no test of its own; it is what remains when neither 一级 nor 明细 is chosen.
    const reports::TDeptLevel level = RadioButtonYJ->Checked()   ? reports::TDeptLevel::Top
                                      : RadioButtonMX->Checked() ? reports::TDeptLevel::Leaf
                                                                 : reports::TDeptLevel::All;
    const auto rows = reports::DeptCategoryWageList(db, StatisticsScope(), Order, Department.Code,
                                                    EmployeeType.Code, Items, Range(), level);
    const TStatColumn dept{"bmmc", "部门", false, 0, 120}, type{"lxmc", "职员类型", false, 0, 80};
    // The grouping column comes first. Headings and cell names are swapped together, because the
    // cells are matched to the columns by position.
    if (Order == "LX")
        ShowRows(SummaryColumns({type, dept}, Items), SummaryCells(rows, {"lxmc", "bmmc"}, Items));
    else
        ShowRows(SummaryColumns({dept, type}, Items), SummaryCells(rows, {"bmmc", "lxmc"}, Items));
}

std::string TFormBmLbGzGCFxb::LayoutFile() const {
    // The order adds 1 to a base of 3 or 1, so the two column sequences, and the two sorts of
    // category, each keep a layout of their own.
    const int number = (reports::RealCategory(StatisticsScope()) ? 3 : 1) + (Order == "LX" ? 1 : 0);
    return "BMLBGZGCFXBFmt" + std::to_string(number) + ".ini";
}

void OpenDeptCategoryWageList(const TFormGzFfbTj& conditions) {
    // The dialog's conditions are applied at every opening, which also brings the window back to
    // department order.
    StatisticsWindow<TFormBmLbGzGCFxb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk
