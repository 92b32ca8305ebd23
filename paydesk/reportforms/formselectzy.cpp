/*
 * Picks one employee from a list read from the report database. SelectEmployee makes the dialog,
 * hands it the department filter and runs it modally; showing it loads the list and fills the
 * grid. From then on grid and search box follow each other: typing moves the row, moving the row
 * rewrites the box, and one shared flag keeps either from answering the other's change. OK takes
 * the grid's current row, not the typed text, and looks it up in the database again before
 * closing.
 */
#include "paydesk/reportforms/formselectzy.h"

#include <memory>

#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormSelect_ZY::TFormSelect_ZY(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSelect_ZY");
    SetCaption("选择职员");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 400, 420);
    Labelzy = vcl::PlaceFixedLabel(this, this, "Labelzy", 16, 20, 64, 18, "职员编码");
    EditZY = vcl::Place<vcl::TEdit>(this, this, "EditZY", 84, 16, 180, 24);
    EditZY->OnChange = [this](vcl::TObject*) { EditZYChange(); };
    DBGrid1 = vcl::Place<vcl::TStringGrid>(this, this, "DBGrid1", 16, 52, 368, 250);
    DBGrid1->SetColCount(3);
    DBGrid1->SetRowCount(2);
    DBGrid1->SetFixedCols(0);
    DBGrid1->SetFixedRows(1);
    DBGrid1->SetOptions({vcl::goFixedVertLine, vcl::goFixedHorzLine, vcl::goVertLine, vcl::goHorzLine,
                         vcl::goRowSelect});
    const struct {
        const char* title;
        int width;
    } columns[] = {{"职员编号", 86}, {"职员姓名", 108}, {"职员类型", 150}};
    for (int c = 0; c < 3; ++c) {
        DBGrid1->SetCells(c, 0, columns[c].title);
        DBGrid1->SetColWidths(c, columns[c].width);
    }
    DBGrid1->OnSelectCell = [this](vcl::TObject*, int, int row, bool&) {
        // Row 0 holds the titles and an empty list leaves one blank row, so a row outside 1 to the
        // list's size has no employee.
        if (positioning_ || row < 1 || row > static_cast<int>(list_.size())) return;
        const reports::TLedgerEmployee& e = list_[static_cast<std::size_t>(row - 1)];
        // Setting the text raises OnChange, which would search and move the row again. With two
        // employees of the same name, picking the second would jump back to the first; the flag
        // silences EditZYChange meanwhile.
        positioning_ = true;
        EditZY->SetText(RadioButtondm->Checked() ? e.Code : e.Name);
        positioning_ = false;
        EditZY->SetFocus();
    };
    DBGrid1->OnDblClick = [this](vcl::TObject*) { BitBtnokClick(); };
    auto* box = vcl::Place<vcl::TGroupBox>(this, this, "GroupBox1", 16, 310, 368, 48);
    box->SetText("查询选项");
    RadioButtondm = vcl::Place<vcl::TRadioButton>(this, box, "RadioButtondm", 16, 20, 120, 20);
    RadioButtondm->SetText("按职员编码");
    // Set before OnClick is assigned, so that presetting the choice does not run the handler.
    RadioButtondm->SetChecked(true);
    RadioButtondm->OnClick = [this](vcl::TObject*) {
        Labelzy->SetCaption("职员编码");
        RowToSearchBox();
    };
    RadioButtonxm = vcl::Place<vcl::TRadioButton>(this, box, "RadioButtonxm", 180, 20, 120, 20);
    RadioButtonxm->SetText("按职员姓名");
    RadioButtonxm->OnClick = [this](vcl::TObject*) {
        Labelzy->SetCaption("职员姓名");
        RowToSearchBox();
    };
    BitBtnok = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnok", "确定(&O)", 60, 370, 88, 28,
                                            [this] { BitBtnokClick(); });
    BitBtnok->SetDefault(true);
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 156, 370, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 252, 370, 88, 28,
                                              [] { vcl::Application->HelpContext(10227); });
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// Grid row 1 is list entry 0. The pointer goes into list_ and holds only until FormShow loads the
// list again.
const reports::TLedgerEmployee* TFormSelect_ZY::Current() const {
    const int row = DBGrid1->Row();
    if (row < 1 || row > static_cast<int>(list_.size())) return nullptr;
    return &list_[static_cast<std::size_t>(row - 1)];
}

// A failed load is reported and leaves list_ as it was, which is empty on the first show; the grid
// is then filled from that.
void TFormSelect_ZY::FormShow() {
    try {
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        list_ = reports::LedgerEmployees(db, reports::SessionReportScope(), DeptFilter);
    } catch (const base::Exception& e) {
        ShowMessageBox(std::string(reports::DatabaseTrouble) + e.what(), pmInformation);
    }
    // The fixed title row needs an ordinary row below it, so there are at least two: 0 or 1
    // employees give 2 rows, 5 give 6.
    DBGrid1->SetRowCount(std::max<int>(2, static_cast<int>(list_.size()) + 1));
    // With an empty list the loop below writes nothing, and row 1 would keep its former text.
    for (int c = 0; c < 3; ++c) DBGrid1->SetCells(c, 1, "");
    for (std::size_t r = 0; r < list_.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        DBGrid1->SetCells(0, row, list_[r].Code);
        DBGrid1->SetCells(1, row, list_[r].Name);
        DBGrid1->SetCells(2, row, list_[r].Type);
    }
    // Row and text are set by the form here, not by the operator, so both handlers are kept quiet.
    positioning_ = true;
    DBGrid1->SetRow(1);
    EditZY->SetText(list_.empty() ? "" : list_.front().Code);
    positioning_ = false;
    EditZY->SetFocus();
    EditZY->SelectAll();
}

// Scans the whole list, so it does not depend on the list's order. With the codes 001, 003 and
// 010, typing 002 leads to 003, while 011 finds nothing and leaves the row alone. Of equal keys
// the first one stands.
void TFormSelect_ZY::EditZYChange() {
    if (positioning_ || list_.empty()) return;
    const std::string text = base::Trimmed(EditZY->Text());
    const bool byCode = RadioButtondm->Checked();
    // The nearest entry at or after the text by the key chosen: the least key not below it.
    int best = -1;
    for (std::size_t r = 0; r < list_.size(); ++r) {
        const std::string& key = byCode ? list_[r].Code : list_[r].Name;
        if (key < text) continue;
        const int at = static_cast<int>(r);
        // For the first candidate there is no best entry yet; bestKey then refers to the candidate
        // itself, so that list_[-1] is not read.
        const std::string& bestKey = best < 0 ? key : byCode ? list_[best].Code : list_[best].Name;
        if (best < 0 || key < bestKey) best = at;
    }
    if (best < 0) return;
    // Without the flag OnSelectCell would write the found key over the text being typed.
    positioning_ = true;
    DBGrid1->SetRow(best + 1);
    positioning_ = false;
}

void TFormSelect_ZY::RowToSearchBox() {
    if (const reports::TLedgerEmployee* e = Current()) {
        positioning_ = true;
        EditZY->SetText(RadioButtondm->Checked() ? e->Code : e->Name);
        positioning_ = false;
    }
    EditZY->SetFocus();
}

// The current row's code is read again within the operator's scope, as the list may be older than
// the data. The name must match too, so a code that now belongs to someone else is refused.
bool TFormSelect_ZY::ConfirmEmployee() {
    if (base::Trimmed(EditZY->Text()).empty()) {
        ShowMessageBox("对不起，请输入职员的信息。", pmInformation);
        return false;
    }
    const reports::TLedgerEmployee* current = Current();
    std::optional<reports::TLedgerEmployee> found;
    try {
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        if (current) found = reports::FindLedgerEmployee(db, reports::SessionReportScope(), true, current->Code);
    } catch (const base::Exception& e) {
        ShowMessageBox(std::string(reports::DatabaseTrouble) + e.what(), pmInformation);
        return false;
    }
    // found is filled only when there is a current row, so a null current ends at the first test
    // and its name is not read.
    if (!found || found->Name != current->Name) {
        ShowMessageBox("对不起，没有这样的职员或你无权查看该职员数据，请重新输入。", pmInformation);
        return false;
    }
    Chosen = *found;
    return true;
}

void TFormSelect_ZY::BitBtnokClick() {
    if (ConfirmEmployee()) {
        SetModalResult(vcl::mrOk);
        return;
    }
    EditZY->SetFocus();
}

// dept goes both ways: the filter on entry, the employee's department on OK, empty after a cancel.
// A caller that needs the filter again must keep its own copy. The filter is set before ShowModal
// because showing the dialog loads the list.
void SelectEmployee(std::string& code, std::string& name, std::string& type, std::string& dept) {
    std::unique_ptr<TFormSelect_ZY, vcl::FreeDeleter> picker(new TFormSelect_ZY(vcl::Application->MainForm()));
    picker->DeptFilter = dept;
    const bool ok = picker->ShowModal() == vcl::mrOk;
    code = ok ? picker->Chosen.Code : "";
    name = ok ? picker->Chosen.Name : "";
    type = ok ? picker->Chosen.Type : "";
    dept = ok ? picker->Chosen.Dept : "";
}

}  // namespace paydesk
