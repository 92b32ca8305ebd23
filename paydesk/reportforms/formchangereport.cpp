/*
 * Runs one change report inside the statistics frame: it takes over the dialog's conditions, sends
 * them to the report's procedure and turns the answer into grid rows. ShowStep copies year, run
 * and department into the window's own boxes and refreshes; CheckConditions resolves the
 * department box into Department, which BuildReport then reads together with the year and run
 * texts. Derived classes supply the columns and say whether a total row ends the answer.
 * BuildReport blanks that row's code, and the print code recognises the row by this blank.
 */
#include "paydesk/reportforms/formchangereport.h"

#include "paydesk/reportforms/formchangereporttj.h"
#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

// The department box starts at 250 instead of 8 for the wage change report, which leaves the left
// of the condition line free. Columns is pure virtual, so nothing here may build the report; the
// first build comes with ShowStep, once the derived object is complete.
TFormChangeReport::TFormChangeReport(vcl::TComponent* owner, reports::TChangeReport report,
                                     const std::string& name, const std::string& caption, int helpContext)
    : TFormStatisticsFrame(owner, name, caption, helpContext), Report(report) {
    ShowSingleRun();
    mwComboTreeDept = AddCodeBox("mwComboTreeDept", "部门：", report == reports::TChangeReport::WageChange ? 250 : 8,
                                 200, "BM");
    mwComboTreeDept->SetHeight(24);
    SpinEdityear->OnKeyPress = [](vcl::TObject*, char& key) { DigitsOnly(key); };
    // The heading repeats the condition line.
    for (vcl::TComponent* control : {FindComponent("LabelmwComboTreeDept"),
                                     static_cast<vcl::TComponent*>(mwComboTreeDept->Edit()), FindComponent("SpinEdityear"),
                                     FindComponent("LabelYear"), FindComponent("SpinEditStartCs"), FindComponent("Labelci")})
        PrintControl(control);
    // Clearing the flag keeps the procedure's total out of the page sum. With rows of 100 and 200
    // and a total row of 300, the page would otherwise sum to 600 instead of 300.
    FormPrintZB->BeforeSUM = [this](vcl::TObject*, bool& sum, int, int row, const std::string&) {
        if (IsTotalRow(row)) sum = false;
    };
}

void TFormChangeReport::ShowStep(const TFormChangeReportTj& conditions) {
    // The bounds come before the text, so that the year is set against the dialog's range and not
    // against an earlier one.
    SpinEdityear->SetMinValue(conditions.SpinEdityear->MinValue());
    SpinEdityear->SetMaxValue(conditions.SpinEdityear->MaxValue());
    // Equal bounds leave a single year, so there is nothing to choose and the box is disabled.
    SpinEdityear->SetEnabled(conditions.SpinEdityear->MinValue() != conditions.SpinEdityear->MaxValue());
    const std::string year(base::Trim(conditions.SpinEdityear->Text()));
    SpinEdityear->SetText(year);
    // Without runs for the year the previous maximum stays, since a maximum of 0 would lie below
    // the first run.
    if (const int runs = reports::QueryMaxPayRun(year); runs > 0) SpinEditStartCs->SetMaxValue(runs);
    SpinEditStartCs->SetText(std::string(base::Trim(conditions.SpinEditStartCs->Text())));
    // The frame has boxes for a span; the end repeats the start because the report covers one run.
    SpinEditEndCs->SetText(SpinEditStartCs->Text());
    mwComboTreeDept->Items().Clear();
    reports::FillCodeTreeCombo("BM", *mwComboTreeDept);
    // The text is composed as code, spacing, name, as CheckCodeNameBox will read it back. A dialog
    // without a department box leaves this box empty.
    mwComboTreeDept->SetText(conditions.mwComboTreeDept
                                 ? conditions.Department.Code + reports::Spaces(1) + conditions.Department.Name
                                 : std::string());
    RefreshReport();
}

// An empty box is refused only for a report that needs a department. The code left in Department
// is the one BuildReport sends, so this has to succeed before a build.
bool TFormChangeReport::CheckConditions() {
    if (NeedsDepartment() && std::string(base::Trim(mwComboTreeDept->Text())).empty()) {
        ShowMessageBox("对不起，部门不能为空!", pmInformation);
        mwComboTreeDept->SetFocus();
        return false;
    }
    return CheckCodeNameBox(*mwComboTreeDept, "BM", "", "没有这样的部门,请重新输入！", Department);
}

void TFormChangeReport::PrintControl(vcl::TComponent* control) {
    common::TOtherItem& item = FormPrintZB->OtherItems().Add();
    item.DataType = common::ptNormal;
    item.SetComponent(control);
}

// Rows count from 1, as row 0 is the heading, so ShownRows() is also the index of the last row.
// The test is a blank zydm cell: a detail row with a blank code would be taken for the total as
// well.
bool TFormChangeReport::IsTotalRow(int row) const {
    if (!EndsWithTotal() || row < 1 || row > ShownRows()) return false;
    std::string code;
    THStringGridFxb->GetCellByName(row, "zydm", code);
    return std::string(base::Trim(code)).empty();
}

// Reads the rights modes and conditions first, then makes a single call and formats its rows in
// the order of Columns, so each cell's position matches its heading.
void TFormChangeReport::BuildReport() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const reports::TReportScope s = StatisticsScope();
    const int operatorID = Session().gvCZY.ID;
    const std::vector<TStatColumn> columns = Columns();
    const std::string modes = reports::DataRightsModes(db, operatorID);
    reports::TChangeConditions c{std::string(base::Trim(SpinEdityear->Text())),
                                 std::string(base::Trim(SpinEditStartCs->Text())), Department.Code, ItemField()};
    data::DataPacket answer;
    try {
        answer = db.Select(reports::ChangeReportCall(Report, s, operatorID, modes, c));
    } catch (const base::EDatabaseError&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        LoadFailed = true;
        // The grid is emptied but keeps its headings: those of the last build, or the new ones
        // when there was none yet.
        ShowRows(columns_.empty() ? columns : columns_, {});
        return;
    }
    LoadFailed = false;
    std::vector<std::vector<std::string>> rows;
    for (std::size_t r = 0; r < answer.Rows.size(); ++r) {
        std::vector<std::string> cells;
        for (const TStatColumn& column : columns) {
            if (column.Amount) {
                const data::Variant value = wages::PacketValue(answer, r, column.Name);
                // A null amount becomes zero and is formatted with the column's decimals like the
                // others.
                cells.push_back(AmountText(value.IsNull() ? base::Currency() : value.AsCurrency(), column.Decimals));
                continue;
            }
            std::string text = wages::PacketText(answer, r, column.Name);
            // The total row's code is shown blank.
            if (column.Name == "zydm" && reports::IsChangeTotalRow(text)) text.clear();
            cells.push_back(text);
        }
        rows.push_back(std::move(cells));
    }
    ShowRows(columns, rows);
}

// Without a total row, page sums are turned off altogether. Otherwise the footers are set and the
// last shown row is tested: of 10 unfiltered rows, row 10 is the candidate.
void TFormChangeReport::PreparePrint() {
    if (!EndsWithTotal()) {
        FormPrintZB->PrintSum = false;
        return;
    }
    SetPageSumFooters();
    // Unfiltered, the total row closes the rows and stays off the pages; a filter prints every
    // row it keeps.
    PrintShownRows(!Filtered() && IsTotalRow(ShownRows()));
}

}  // namespace paydesk
