/*
 * Runs the payroll import in two phases with a matching step by hand in between. StartImport takes
 * the chosen category, reads the unit and imports the parameters, which leaves the item
 * correspondence in state_. FillGrid shows that correspondence for editing, and Button1Click reads
 * the edited choices back before importing the wage data. Grid row i + 1 stands for correspondence
 * row i throughout, so neither side may be reordered between the phases.
 */
#include "setkeeper/legacyimport/formupdatedata_gz.h"

#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace setkeeper::legacyimport {

TFormUpdateData_GZ::TFormUpdateData_GZ(vcl::TComponent* owner, bde::TDatabase& target)
    : TFormLegacyUpdate(owner, target, "FormUpdateData_GZ", {"ready", "correspond", "Updating"}) {
    // The table list is made shorter than in the frame to leave room for the category: the group
    // now ends at 60 + 160 = 220, above the combo box at 228, where the frame's height of 190
    // would reach 250.
    GroupBoxDBList->SetBounds(8, 60, 386, 160);
    RxCheckListBox1->SetBounds(8, 20, 370, 132);
    vcl::TWinControl* ready = Notebook1->Page(0);
    Label3 = vcl::Place<vcl::TLabel>(this, ready, "Label3", 8, 232, 120, 16, "升级到工资类别：");
    ComboBoxGZLB = vcl::Place<vcl::TComboBox>(this, ready, "ComboBoxGZLB", 130, 228, 264, 22);
    ComboBoxGZLB->SetStyle(vcl::csDropDownList);

    vcl::TWinControl* correspond = Notebook1->Page(1);
    Label1 = vcl::Place<vcl::TLabel>(this, correspond, "Label1", 8, 8, 386, 16,
                                     "请选定工资3.1和当前系统的工资项对应关系:");
    GridCorrespond = vcl::Place<common::TWStringgrid>(this, correspond, "GridCorrespond", 8, 28, 386, 224);
    GridCorrespond->SetColCount(4);
    GridCorrespond->SetFixedCols(0);
    GridCorrespond->SetFixedRows(1);
    GridCorrespond->SetOptions(GridCorrespond->Options() << vcl::goEditing);
    const char* titles[] = {"工资Vexo", "工资3.1", "", ""};
    const int widths[] = {150, 156, 0, 0};
    for (int c = 0; c < 4; ++c) {
        GridCorrespond->Column(c)->Title().SetCaption(titles[c]);
        GridCorrespond->Column(c)->SetWidth(widths[c]);
        GridCorrespond->SetCells(c, 0, titles[c]);
    }
    GridCorrespond->Column(ColItem)->SetReadOnly(true);
    GridCorrespond->Column(ColLegacy)->SetButtonStyle(common::wbsPicklist);
    // Hidden columns still take cell values, so FillGrid can keep the item's column name beside
    // each row.
    GridCorrespond->HideColumn(ColColumn);
    GridCorrespond->HideColumn(ColLegacyColumn);
    Button1 = vcl::NewButton<vcl::TButton>(this, correspond, "Button1", "确定(&O)", 204, 260, 90, 28,
                                           [this] { Button1Click(); });
    Button2 = vcl::NewButton<vcl::TButton>(this, correspond, "Button2", "退出(&E)", 304, 260, 90, 28,
                                           [this] { Close(); });
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// Runs whenever the window is shown, so the list is cleared before it is read again. The first
// category is preselected when there is one.
void TFormUpdateData_GZ::FormShow() {
    ComboBoxGZLB->Items().Clear();
    sqlserver::BatchResult categories = target_.ExecuteBatch("select lbdm, lbmc from GZ_GZLB");
    // Each entry is the code, a space and the name; StartImport takes this text apart again, so
    // the two must be changed together.
    if (const sqlserver::ResultSet* set = categories.FirstResultSet())
        for (const auto& row : set->rows)
            ComboBoxGZLB->Items().Add(TrimmedText(row[0]) + " " + TrimmedText(row[1]));
    if (ComboBoxGZLB->Items().Count() > 0) ComboBoxGZLB->SetItemIndex(0);
}

void TFormUpdateData_GZ::StartImport() {
    const std::string item =
        ComboBoxGZLB->ItemIndex() >= 0 ? ComboBoxGZLB->Items()[ComboBoxGZLB->ItemIndex()] : "";
    // The first two bytes are the code and the rest is the name, both trimmed: "01 Staff" gives
    // "01" and "Staff", and "1 Staff" gives "1" and "Staff". The size test keeps substr(2) from
    // throwing on a shorter text; with nothing selected both parts stay empty.
    state_.category = {std::string(base::TrimBlanks(item.substr(0, 2))),
                       std::string(base::TrimBlanks(item.size() > 2 ? item.substr(2) : ""))};
    if (legacyFolder_.empty()) {
        Inform("请首先指定账套数据所在目录!");
        return;
    }
    std::optional<TLegacyUnit> unit = ReadLegacyUnit(target_, legacyFolder_, PayrollUnits, *this);
    if (!unit) return;
    state_.unit = *unit;
    ShowUpdating(PayrollPhaseOneSteps);
    const bool ready = ImportPayrollParameters(target_, *this, Options(), state_);
    ShowFinished();
    // When the first phase does not succeed, the progress page stays open with its log and 完成;
    // otherwise the matching page replaces it.
    if (!ready) return;
    FillGrid();
    Notebook1->SetActivePage("correspond");
}

void TFormUpdateData_GZ::FillGrid() {
    const TCorrespondence& correspondence = state_.correspondence;
    // One row more than the items, for the titles in row 0.
    GridCorrespond->SetRowCount(static_cast<int>(correspondence.rows.size()) + 1);
    GridCorrespond->Column(ColLegacy)->PickList() = correspondence.legacyItems;
    // Marks from an earlier fill are removed, since they name cells by position and would lock the
    // wrong rows of a new correspondence.
    GridCorrespond->CellReadOnlyMarks().Clear();
    for (std::size_t i = 0; i < correspondence.rows.size(); ++i) {
        const TItemMatch& match = correspondence.rows[i];
        const int row = static_cast<int>(i) + 1;
        GridCorrespond->SetCells(ColItem, row, match.name);
        GridCorrespond->SetCells(ColLegacy, row, match.legacyItem);
        GridCorrespond->SetCells(ColColumn, row, match.column);
        // A fixed match may not be changed by the user. The mark is the text "column,row", so the
        // third item gives "1,3".
        if (match.fixed)
            GridCorrespond->CellReadOnlyMarks().Add(std::to_string(ColLegacy) + "," + std::to_string(row));
    }
}

void TFormUpdateData_GZ::Button1Click() {
    // The unit is read again before the second phase, and without one the matching page stays as
    // it is.
    std::optional<TLegacyUnit> unit = ReadLegacyUnit(target_, legacyFolder_, PayrollUnits, *this);
    if (!unit) return;
    state_.unit = *unit;
    // Only the legacy item is taken back from the grid, trimmed; name, column and the fixed flag
    // keep the values of the first phase. An emptied cell becomes an empty legacy item.
    for (std::size_t i = 0; i < state_.correspondence.rows.size(); ++i)
        state_.correspondence.rows[i].legacyItem = std::string(
            base::TrimBlanks(GridCorrespond->Cells(ColLegacy, static_cast<int>(i) + 1)));
    // The log is kept, so the lines of the first phase stay above those of the second.
    ShowUpdating(PayrollPhaseTwoSteps, true);
    if (ImportPayrollData(target_, *this, Options(), state_))
        ProgressBarAll->SetPosition(ProgressBarAll->Max());
    ShowFinished();
}

}  // namespace setkeeper::legacyimport
