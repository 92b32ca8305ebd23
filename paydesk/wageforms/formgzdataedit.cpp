/*
 * Edits one employee's wage items at a time on a modal page. The page works directly on the
 * editor's own rows, so moving here also moves the editor's grid. BuildItems lays out the lines
 * once, FillFromRow copies the current row into them as text, and SaveClick collects the text and
 * writes it back. filling_ keeps the page's own updates from looking like typing, and modified_
 * tells whether typed text has yet to be saved. A separate employee list serves the search boxes.
 */
#include "paydesk/wageforms/formgzdataedit.h"

#include <algorithm>
#include <cctype>

#include "common/session/datamodulepubvexo.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wageforms/formgzbj.h"
#include "paydesk/wages/editorrows.h"
#include "paydesk/wages/recordpage.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// The grid's hidden columns: FieldName, FieldType, FieldLen, FieldDec.
enum { ColName, ColValue, ColField, ColType, ColLen, ColDec };

using base::Trimmed;

// Columns that identify the employee or the payment and so get no line on the page. The list is
// separate from the editor's IsFixedColumn and differs from it: "sfzh" is only here, "yfhj" only
// there.
bool NotOnPage(const std::string& column) {
    static const char* const excluded[] = {"bmdm", "bmmc", "lxdm", "zydm",   "zyxm",   "lxmc",
                                           "jsff", "yhdm", "grzh", "ffcs",   "ffdate", "yskmdm",
                                           "yskmmc", "sfzh", "zw", "zc"};
    return std::any_of(std::begin(excluded), std::end(excluded),
                       [&](const char* name) { return base::SameText(name, column); });
}

// A column the rows do not have gives an empty text instead of an exception, so the header can
// still be built without it.
std::string FieldText(data::TDataSet& rows, const char* column) {
    data::TField* field = rows.FindField(column);
    return field ? Trimmed(field->AsString()) : std::string();
}

}  // namespace

// Keeps references to the editor and its data set, so both must outlive the dialog. The lines are
// built before the first fill, because FillFromRow finds its fields through the names stored in
// the grid.
TFormGZDataEdit::TFormGZDataEdit(vcl::TComponent* owner, TFormGZBJ& editor)
    : vcl::TForm(owner), editor_(editor), rows_(editor.ClientDataSetGZBJ) {
    SetName("FormGZDataEdit");
    SetCaption("工资项目数据页编辑");
    SetBorderStyle(vcl::bsDialog);
    SetBounds(0, 0, 520, 500);
    SetPosition(vcl::poScreenCenter);
    common::BindToProvider(employees_, TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                           "ProviderStaticBrel");
    LabelHeader = vcl::Place<vcl::TLabel>(this, this, "LabelHeader", 12, 8, 490, 36, "");
    LabelHeader->SetWordWrap(true);
    vcl::Place<vcl::TLabel>(this, this, "LabelZYXM", 12, 52, 40, 18, "姓名");
    Edit_ZYXM = vcl::Place<vcl::TEdit>(this, this, "Edit_ZYXM", 52, 48, 110, 22);
    vcl::Place<vcl::TLabel>(this, this, "LabelZYDM", 172, 52, 40, 18, "代码");
    Edit_ZYDM = vcl::Place<vcl::TEdit>(this, this, "Edit_ZYDM", 212, 48, 110, 22);
    vcl::Place<vcl::TLabel>(this, this, "LabelZYZJ", 332, 52, 50, 18, "助记码");
    Edit_ZYZJ = vcl::Place<vcl::TEdit>(this, this, "Edit_ZYZJ", 382, 48, 110, 22);
    // The boxes are both display and search input. Without the filling_ test, showing an
    // employee's name would itself start a search.
    for (vcl::TEdit* box : {Edit_ZYXM, Edit_ZYDM, Edit_ZYZJ})
        box->OnChange = [this, box](vcl::TObject*) {
            if (!filling_) Search(box);
        };
    WStringgrid_XM = new vcl::TStringGrid(this);
    WStringgrid_XM->SetName("WStringgrid_XM");
    WStringgrid_XM->SetParent(this);
    WStringgrid_XM->SetBounds(12, 80, 490, 300);
    WStringgrid_XM->SetColCount(6);
    WStringgrid_XM->SetFixedCols(1);
    WStringgrid_XM->SetFixedRows(0);
    WStringgrid_XM->SetColWidths(ColName, 160);
    WStringgrid_XM->SetColWidths(ColValue, 300);
    // A width of -1 hides these columns, but their cells can still be read. They carry each line's
    // field name, type, length and decimals for checking keys and saving.
    for (int col = ColField; col <= ColDec; ++col) WStringgrid_XM->SetColWidths(col, -1);
    vcl::TGridOptions options = WStringgrid_XM->Options();
    options.Include(vcl::goEditing);
    WStringgrid_XM->SetOptions(options);
    WStringgrid_XM->OnSetEditText = [this](vcl::TObject*, int, int, const std::string&) {
        if (!filling_) modified_ = true;
    };
    // Enter goes down one line. On the last line, with the check box ticked, it saves and goes on
    // to the next employee, but stays put if the save is refused. Setting the key to 0 swallows
    // it, so the cell editor never sees Enter or a refused character.
    WStringgrid_XM->OnKeyPress = [this](vcl::TObject*, char& key) {
        const int row = WStringgrid_XM->Row();
        if (key == '\r') {
            key = 0;
            if (row + 1 < WStringgrid_XM->RowCount()) {
                WStringgrid_XM->SetRow(row + 1);
            } else if (CheckBoxAutoSave->Checked() && ButtonSave->Enabled()) {
                if (SaveClick()) MoveBy(1);
            }
            return;
        }
        if (!KeyAccepted(row, key)) key = 0;
    };
    ListBox_ZY = vcl::Place<vcl::TListBox>(this, this, "ListBox_ZY", 52, 70, 200, 100);
    ListBox_ZY->SetVisible(false);
    ListBox_ZY->OnDblClick = [this](vcl::TObject*) { ChooseMatch(ListBox_ZY->ItemIndex()); };
    CheckBoxAutoSave = vcl::Place<vcl::TCheckBox>(this, this, "CheckBoxAutoSave", 12, 388, 300,
                                                  20, "最后一行回车时自动保存切换");
    ButtonPrior = vcl::Place<vcl::TButton>(this, this, "ButtonPrior", 12, 420, 90, 26, "上一职员(&P)");
    ButtonNext = vcl::Place<vcl::TButton>(this, this, "ButtonNext", 110, 420, 90, 26, "下一职员(&N)");
    ButtonSave = vcl::Place<vcl::TButton>(this, this, "ButtonSave", 208, 420, 90, 26, "保存(&S)");
    ButtonCancel = vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 306, 420, 90, 26, "取消(&C)");
    ButtonExit = vcl::Place<vcl::TButton>(this, this, "ButtonExit", 404, 420, 90, 26, "退出(&E)");
    ButtonPrior->OnClick = [this](vcl::TObject*) { MoveBy(-1); };
    ButtonNext->OnClick = [this](vcl::TObject*) { MoveBy(1); };
    ButtonSave->OnClick = [this](vcl::TObject*) { SaveClick(); };
    // Fills the lines again from the data set row, which drops whatever was typed since the last
    // save.
    ButtonCancel->OnClick = [this](vcl::TObject*) { FillFromRow(); };
    ButtonExit->SetModalResult(vcl::mrCancel);

    const TPaySession& s = Session();
    // Lists the employees with a wage row in the current run. The inner join leaves out those
    // without a record in GZ_Zyxx, which supplies zjm for the third search box. The list ignores
    // the editor's department choice, so it can hold people its rows do not.
    TDataModuleClient::Select(
        employees_, "select G.zydm, G.zyxm, Z.zjm from GZ_GZ G, GZ_Zyxx Z where G.gsdm = " +
                        base::QuotedStr(s.gvGSDM) + " and G.lbdm = " + base::QuotedStr(s.gvLBDM) +
                        " and G.ffnd = " + base::QuotedStr(s.gvFFND) +
                        " and G.ffcs = " + std::to_string(s.gvJZCS) +
                        " and Z.gsdm = G.gsdm and Z.zydm = G.zydm order by G.zydm");
    BuildItems();
    FillFromRow();
}

// Walks the grid's columns rather than the items, so the lines follow the column order on screen
// and hidden columns are skipped. An item whose gs holds text is left out as well. The collected
// pointers refer to the editor's item list, which must not change while this runs.
void TFormGZDataEdit::BuildItems() {
    std::vector<const wages::TWageItem*> page;
    common::TTHDBGrid& grid = *editor_.THDBGridGZBJ;
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        common::TColumn* column = grid.Columns().Items(i);
        if (column->Width() < 0 || NotOnPage(column->FieldName())) continue;
        for (const wages::TWageItem& item : editor_.Items())
            if (base::SameText(item.fieldName, column->FieldName()) && Trimmed(item.gs).empty())
                page.push_back(&item);
    }
    // The grid keeps at least one row even without items. That row's field name stays empty, which
    // FillFromRow and SaveClick take as a line to pass over, and saving is disabled.
    WStringgrid_XM->SetRowCount(std::max<int>(1, static_cast<int>(page.size())));
    for (std::size_t row = 0; row < page.size(); ++row) {
        const int r = static_cast<int>(row);
        WStringgrid_XM->SetCells(ColName, r, page[row]->name);
        WStringgrid_XM->SetCells(ColField, r, page[row]->fieldName);
        WStringgrid_XM->SetCells(ColType, r, page[row]->fieldType);
        WStringgrid_XM->SetCells(ColLen, r, std::to_string(page[row]->fieldLen));
        WStringgrid_XM->SetCells(ColDec, r, std::to_string(page[row]->fieldDec));
    }
    ButtonSave->SetEnabled(!page.empty());
}

// Reads everything from the current row of rows_, so it is called after each move, save or cancel.
// It ends with modified_ false, as the page then matches the row.
void TFormGZDataEdit::FillFromRow() {
    filling_ = true;
    LabelHeader->SetCaption("工资类别：" + FieldText(rows_, "lbmc") + "  职员类别：" +
                            FieldText(rows_, "lxmc") + "  应发工资：" + FieldText(rows_, "yfhj") +
                            "  扣款合计：" + FieldText(rows_, "kkhj") + "  实发工资：" +
                            FieldText(rows_, "sfhj"));
    Edit_ZYXM->SetText(FieldText(rows_, "zyxm"));
    Edit_ZYDM->SetText(FieldText(rows_, "zydm"));
    std::string mnemonic;
    if (wages::LocateCode(employees_, "zydm", FieldText(rows_, "zydm")))
        mnemonic = Trimmed(employees_.FieldByName("zjm").AsString());
    Edit_ZYZJ->SetText(mnemonic);
    for (int row = 0; row < WStringgrid_XM->RowCount(); ++row) {
        const std::string column = WStringgrid_XM->Cells(ColField, row);
        data::TField* field = column.empty() ? nullptr : rows_.FindField(column);
        WStringgrid_XM->SetCells(ColValue, row, field ? field->AsString() : "");
    }
    // The buttons follow the position among the visible rows: with 10 rows, Prior is off at row 1
    // and Next is off at row 10.
    ButtonPrior->SetEnabled(rows_.RecNo() > 1);
    ButtonNext->SetEnabled(rows_.RecNo() < rows_.RecordCount());
    modified_ = false;
    filling_ = false;
}

bool TFormGZDataEdit::KeyAccepted(int row, char key) const {
    const std::string type = WStringgrid_XM->Cells(ColType, row);
    const std::string text = WStringgrid_XM->Cells(ColValue, row);
    const int length = base::StrToIntDef(WStringgrid_XM->Cells(ColLen, row), 0);
    const int decimals = base::StrToIntDef(WStringgrid_XM->Cells(ColDec, row), 0);
    // The cast matters because isdigit is undefined for negative values, which a char outside
    // ASCII can have.
    const bool digit = std::isdigit(static_cast<unsigned char>(key)) != 0;
    if (type == "N") {
        if (!digit && key != '-' && key != '.' && key != '\b') return false;
        if (key == '\b') return true;
        const std::size_t point = text.find('.');
        if (key == '.') return decimals != 0 && point == std::string::npos;
        const std::string before = point == std::string::npos ? text : text.substr(0, point);
        if (static_cast<int>(before.size()) >= length) return false;
        if (decimals >= 2 && point != std::string::npos &&
            static_cast<int>(text.size() - point - 1) >= decimals)
            return false;
        return true;
    }
    if (type == "I") {
        if (!digit && key != '-' && key != '\b') return false;
        return key == '\b' || static_cast<int>(text.size()) < length;
    }
    return true;
}

// Passes field name, type and text of each line to SaveRecordPage, where an empty error means
// success. On failure the typed text and modified_ stay, so the operator can correct and retry. On
// success the page is filled again, which also brings the header totals up to date.
bool TFormGZDataEdit::SaveClick() {
    std::vector<wages::TPageValue> values;
    for (int row = 0; row < WStringgrid_XM->RowCount(); ++row) {
        const std::string column = WStringgrid_XM->Cells(ColField, row);
        if (column.empty()) continue;
        values.push_back({column, WStringgrid_XM->Cells(ColType, row),
                          WStringgrid_XM->Cells(ColValue, row)});
    }
    const std::string error = wages::SaveRecordPage(rows_, values);
    if (!error.empty()) {
        ShowMessageBox("职员工资数据保存失败：\r\n" + error, pmWarning);
        return false;
    }
    modified_ = false;
    FillFromRow();
    return true;
}

// Returns false only when the operator chose to save and the save failed, which stops the move.
// Answering no clears modified_, and the refill after the move replaces the typed text.
bool TFormGZDataEdit::AskToSave() {
    if (!modified_) return true;
    if (ShowMessageBox("当前职员的工资数据已修改，是否保存?", pmInformation, pbYesNo) ==
        vcl::mrYes)
        return SaveClick();
    modified_ = false;
    return true;
}

// Takes -1 or 1 from the buttons. The question comes before the move, because saving writes to the
// current row and would otherwise reach the wrong employee. The cursor then returns to the first
// line's value cell.
void TFormGZDataEdit::MoveBy(int distance) {
    if (!AskToSave()) return;
    rows_.MoveBy(distance);
    FillFromRow();
    WStringgrid_XM->SetRow(0);
    WStringgrid_XM->SetCol(ColValue);
}

// Emptying one box clears the whole page, with filling_ set so that clearing the other boxes does
// not start further searches. Any other text filters the employee list by the column belonging to
// that box and shows the matches below it.
void TFormGZDataEdit::Search(vcl::TEdit* box) {
    const std::string text = box->Text();
    if (text.empty()) {
        ListBox_ZY->SetVisible(false);
        filling_ = true;
        for (vcl::TEdit* other : {Edit_ZYXM, Edit_ZYDM, Edit_ZYZJ}) other->SetText("");
        for (int row = 0; row < WStringgrid_XM->RowCount(); ++row)
            WStringgrid_XM->SetCells(ColValue, row, "");
        LabelHeader->SetCaption("");
        filling_ = false;
        return;
    }
    const char* column = box == Edit_ZYXM ? "zyxm" : box == Edit_ZYDM ? "zydm" : "zjm";
    const std::string filter = wages::EmployeeFindFilter(column, text);
    employees_.SetFiltered(false);
    employees_.SetFilter(filter);
    employees_.SetFiltered(!filter.empty());
    ListBox_ZY->Items().Clear();
    for (employees_.First(); !employees_.Eof(); employees_.Next())
        ListBox_ZY->Items().Add(Trimmed(employees_.FieldByName("zyxm").AsString()) + "  " +
                                Trimmed(employees_.FieldByName("zydm").AsString()));
    // The filter is needed only to build the list. It is lifted at once so that later lookups by
    // code search all employees.
    employees_.SetFiltered(false);
    if (ListBox_ZY->Items().Count() > 0) {
        ListBox_ZY->SetBounds(box->Left(), box->Top() + box->Height(), 200, 100);
        ListBox_ZY->SetVisible(true);
        ListBox_ZY->BringToFront();
    } else {
        ListBox_ZY->SetVisible(false);
    }
}

// Takes the code from the list entry: for "Name  0012" the part from the first blank is "  0012",
// and removing the blanks leaves "0012". An index of -1, meaning nothing selected, is ignored.
void TFormGZDataEdit::ChooseMatch(int index) {
    if (index < 0 || index >= ListBox_ZY->Items().Count()) return;
    const std::string entry = ListBox_ZY->Items()[index];
    const std::size_t blank = entry.find(' ');
    std::string code = blank == std::string::npos ? "" : entry.substr(blank);
    std::erase(code, ' ');
    ListBox_ZY->SetVisible(false);
    if (!wages::LocateCode(employees_, "zydm", code)) {
        ShowMessageBox("工资数据表中没有该职员工资数据。", pmWarning);
        return;
    }
    // A second lookup is needed because the editor's rows can be narrower than the employee list.
    // A hit moves the editor's current row, which FillFromRow then shows; a miss leaves the page
    // as it is.
    if (!wages::LocateCode(rows_, "zydm", code)) {
        ShowMessageBox("职员数据表中没有该职员。", pmWarning);
        return;
    }
    FillFromRow();
}

}  // namespace paydesk
