/*
 * Lists one wage item for employees across pay runs, filtered by department or employee type.
 * ShowStep copies the choices of the condition dialog into this window's own boxes and refreshes;
 * SpeedItemLBClick swaps the kind of filter and refreshes. CheckConditions translates the boxes
 * into field_ and code_, which BuildReport then queries with, so the check has to succeed before a
 * build. Printing relies on the "zydm" cell to tell the total row from the employees.
 */
#include "paydesk/reportforms/formxmbmlbgyfxb.h"

#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reportforms/formxmbmlbgyfxbtj.h"
#include "paydesk/reports/reportsession.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "职员项目工资统计表";
// Compared with the trimmed "zydm" cell while printing, so it has to equal the code that the total
// row carries.
constexpr const char* TotalCode = "合计";

}  // namespace

TFormXmBmLbgyfxb::TFormXmBmLbgyfxb(vcl::TComponent* owner)
    : TFormStatisticsFrame(owner, "FormXmBmLbgyfxb", WindowCaption, 10270) {
    AddLabel("LabelXMMC", "项目名称：", 8, 12);
    ComboBoxXMmc = vcl::Place<vcl::TComboBox>(this, PanelCondition, "ComboBoxXMmc", 76, 8, 160, 24);
    LabelCode = AddLabel("LabelCode", "部门：", 250, 12);
    mwComboTreeCode = vcl::Place<common::TmwComboTree>(this, PanelCondition, "mwComboTreeCode", 292, 8, 190, 24);
    mwComboTreeCode->SetReadOnly(false);
    mwComboTreeCode->Edit()->OnKeyPress = [](vcl::TObject*, char& key) { DigitsOnly(key); };
    AddSpeedItem("SpeedItemLB", "类别", [this] { SpeedItemLBClick(); });
    PrintConditionBar({nullptr, FindComponent("LabelXMMC"), ComboBoxXMmc, LabelCode, mwComboTreeCode});
    // The total row, printed when a filter keeps it, adds nothing to the page sums.
    FormPrintZB->BeforeSUM = [this](vcl::TObject*, bool& sum, int, int row, const std::string&) {
        std::string code;
        THStringGridFxb->GetCellByName(row, "zydm", code);
        if (base::Trim(code) == TotalCode) sum = false;
    };
    DoCreate();
}

void TFormXmBmLbgyfxb::ShowStep(const TFormXmBmLbgyfxbTj& conditions) {
    TakeRange(*conditions.SpinEdityear, *conditions.SpinEditStartCs, *conditions.SpinEditEndCs);
    ComboBoxXMmc->Items().Clear();
    reports::FillWageItemCombo(*ComboBoxXMmc);
    // The index can be carried over because FillWageItemCombo fills both this box and the
    // dialog's; filling comes first, as an index needs its entries.
    ComboBoxXMmc->SetItemIndex(conditions.ComboBoxXMmc->ItemIndex());
    Mode = "BM";
    mwComboTreeCode->Items().Clear();
    reports::FillCodeTreeCombo("BM", *mwComboTreeCode);
    mwComboTreeCode->SetText("");
    RefreshReport();
}

// The caption on the button decides the direction: while it reads "类别", a click sets mode "LB",
// relabels the box and loads the types. The old text and nodes are cleared because they belong to
// the other kind of code; the first new node, if there is one, becomes the filter.
void TFormXmBmLbgyfxb::SpeedItemLBClick() {
    const bool toTypes = SpeedItem("SpeedItemLB").Caption() == "类别";
    SpeedItem("SpeedItemLB").SetCaption(toTypes ? "部门" : "类别");
    LabelCode->SetCaption(toTypes ? "类别:" : "部门：");
    Mode = toTypes ? "LB" : "BM";
    mwComboTreeCode->SetText("");
    mwComboTreeCode->Items().Clear();
    reports::FillCodeTreeCombo(toTypes ? "ZYLX" : "BM", *mwComboTreeCode);
    if (vcl::TTreeNode* first = mwComboTreeCode->Items().GetFirstNode()) mwComboTreeCode->SetText(first->Text());
    RefreshReport();
}

// Fills field_ and code_ for BuildReport. An item name without a column puts the focus back on the
// item box and fails before the code box is looked at.
bool TFormXmBmLbgyfxb::CheckConditions() {
    field_ = reports::LookupItemFieldName(std::string(base::Trim(ComboBoxXMmc->Text())));
    if (field_.empty()) {
        ComboBoxXMmc->SetFocus();
        return false;
    }
    return Mode == "LB"
               ? CheckCodeNameBox(*mwComboTreeCode, "ZYLB", "", "没有这样的职员类别,请重新输入！", code_)
               : CheckCodeNameBox(*mwComboTreeCode, "BM", "", "没有这样的部门,请重新输入！", code_);
}

void TFormXmBmLbgyfxb::BuildReport() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const reports::TReportScope s = StatisticsScope();
    const auto rows = reports::EmployeeItemStatistics(db, s, field_, Mode, code_.Code, Range());
    // Two decimals unless RealCategory holds and the item is among the default ones: a FieldDec of
    // 0 then shows whole amounts. The field names are compared without regard to case.
    int decimals = 2;
    if (reports::RealCategory(s))
        for (const reports::TGZFields& item : DefaultStatisticsItems())
            if (base::SameText(item.FieldName, field_)) decimals = item.FieldDec;
    // The lambda supplies the two leading cells in the order of these columns. The key "zydm" is
    // also the one the print handler in the constructor reads.
    ShowCrossRows({{"zydm", "职员代码", false, 0, 100}, {"zyxm", "职员姓名", false, 0, 100}}, rows,
                  [](const reports::TCrossRow& row) { return std::vector<std::string>{row.Code, row.Name}; },
                  decimals, false);
}

void TFormXmBmLbgyfxb::PreparePrint() {
    SetPageSumFooters();
    // Unfiltered, the total row closes the rows and stays off the pages; a filter prints every
    // row it keeps.
    PrintShownRows(!Filtered());
}

void OpenEmployeeItemStatistics(const TFormXmBmLbgyfxbTj& conditions) {
    StatisticsWindow<TFormXmBmLbgyfxb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk
