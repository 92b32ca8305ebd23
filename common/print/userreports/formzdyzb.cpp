/*
 * Lets the user list, define, store and run reports, with the grid as the working copy of the
 * definition on screen. ShowDefinition writes columns and condition into the grid, Columns and
 * Condition read them back, and formats_ carries by position the format fields that have no cell.
 * Picking a tree entry runs ListChange, which may save pending edits and then loads the report
 * through definitions_. The mode in mode_ decides which commands are enabled and whether the grid
 * may change; switch it through SetEditMode so that the controls follow. While suppress_ is set,
 * tree changes made by the code itself raise no question about saving.
 */
#include "common/print/userreports/formzdyzb.h"

#include <algorithm>
#include <tuple>

#include "common/controls/toolbarsize.h"
#include "common/controls/wstringgrid.h"
#include "common/print/userreports/formbbtemplet.h"
#include "common/print/userreports/formdefinecolumn.h"
#include "common/print/userreports/formwheredefine.h"
#include "common/print/userreports/reportdictionary.h"
#include "common/print/userreports/sdreport.h"
#include "common/print/userreports/userreportconnection.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// Name and title of the extra last grid column, which holds the report's condition and is not a
// data column.
constexpr const char* ConditionName = "Condition";
constexpr const char* ConditionCaption = "条件";

bool Confirmed(const std::string& question) {
    // An answer other than Yes, such as closing the box, counts as no.
    return vcl::MessageDlg(question, vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}, 0) == vcl::mrYes;
}

void Tell(const std::string& text, vcl::TMsgDlgType kind) {
    vcl::MessageDlg(text, kind, {vcl::mbOK}, 0);
}

// Positions count from 1, so the first data column is Column1 and its default caption 列_1.
std::string ColumnName(int position) {
    return "Column" + std::to_string(position);
}

std::string DefaultCaption(int position) {
    return "列_" + std::to_string(position);
}

}  // namespace

// definitions_ is built on *connection_, so connection_ has to be declared before it in the class:
// members are initialized in the order of declaration, not in the order of this list.
TFormZdyzb::TFormZdyzb(vcl::TComponent* owner, std::unique_ptr<TUserReportConnection> connection,
                       const TSDReport& entry)
    : vcl::TForm(owner),
      connection_(std::move(connection)),
      definitions_(*connection_, entry.CompanyCode, entry.SysName, entry.Category, entry.CategoryName),
      texts_(entry.Texts),
      canEdit_(entry.CanEdit),
      rowRights_(entry.RowRights),
      system_(entry.SysName),
      helpFile_(entry.HelpFile),
      helpContext_(entry.HelpContext()),
      helpColContext_(entry.HelpColContext()),
      helpWhereContext_(entry.HelpWhereContext()) {
    SetName("FormZdyzb");
    SetCaption("自定义帐表");
    SetBounds(0, 0, 760, 480);
    // An MDI child needs an MDI main form; under another main form this stays an ordinary window.
    if (vcl::Application->MainForm() && vcl::Application->MainForm()->FormStyle() == vcl::fsMDIForm)
        SetFormStyle(vcl::fsMDIChild);
    // Commands and menu come first, because SetDesignerControls below looks their items up by
    // name.
    BuildCommands();
    BuildMenu();

    TreeViewTables = vcl::Place<vcl::TTreeView>(this, this, "TreeViewTables", 0, 0, 180, 380);
    TreeViewTables->SetAlign(vcl::alLeft);
    TreeViewTables->SetReadOnly(true);
    TreeViewTables->SetHideSelection(false);
    TreeViewTables->OnChange = [this](vcl::TObject*, vcl::TTreeNode* node) { ListChange(node); };

    auto* top = vcl::Place<vcl::TPanel>(this, this, "PanelTop", 0, 0, 560, 40);
    top->SetAlign(vcl::alTop);
    top->SetBevelOuter(vcl::bvNone);
    vcl::PlaceLabel(this, top, 12, 12, "表名");
    EditBm = vcl::Place<vcl::TEdit>(this, top, "EditBm", 44, 8, 200, 22);
    vcl::PlaceLabel(this, top, 262, 12, "标题");
    EditPt = vcl::Place<vcl::TEdit>(this, top, "EditPt", 294, 8, 240, 22);

    THStringGridpbdy = vcl::Place<TWStringgrid>(this, this, "THStringGridpbdy", 0, 0, 560, 380);
    THStringGridpbdy->SetAlign(vcl::alClient);
    THStringGridpbdy->SetFixedCols(1);
    THStringGridpbdy->SetFixedRows(1);
    THStringGridpbdy->SetDefaultColWidth(110);
    THStringGridpbdy->SetDefaultRowHeight(24);
    // The grid takes no typing: its cells change through the dialogs and commands only.
    THStringGridpbdy->OnKeyPress = [](vcl::TObject*, char& key) { key = 0; };
    // Arrow keys and Tab still move the cell cursor; other keys are swallowed before the grid can
    // act on them.
    THStringGridpbdy->OnKeyDown = [](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key != vcl::VK_LEFT && key != vcl::VK_RIGHT && key != vcl::VK_UP &&
            key != vcl::VK_DOWN && key != vcl::VK_TAB)
            key = 0;
    };
    THStringGridpbdy->OnDblClick = [this](vcl::TObject*) {
        DefineCell(THStringGridpbdy->Col(), THStringGridpbdy->Row());
    };

    // Closing destroys the form, so a pointer to it must not be used after that.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
    // Gives the grid its label, data and condition columns, on which Columns and Condition rely
    // even before a report is loaded.
    ResetGrid();
    SetDesignerControls();
    DoCreate();
}

TFormZdyzb::~TFormZdyzb() {
    // Runs for a close as well, since caFree ends in this destructor; afterwards no current report
    // is set.
    SetCurrentSDReport(nullptr);
}

void TFormZdyzb::BuildCommands() {
    SpeedBar = NewSpeedBar(this, "SpeedBar", 44);
    struct TCommand {
        const char* Section;
        const char* Name;
        const char* Caption;
        void (TFormZdyzb::*Action)();
    };
    // A null Action leaves the button without a handler; help and exit receive theirs after the
    // loop, as they are not plain member calls.
    static const TCommand commands[] = {
        {"File", "SpeedItemNew", "新建", &TFormZdyzb::NewClick},
        {"File", "SpeedItemModify", "修改", &TFormZdyzb::ModifyClick},
        {"File", "SpeedItemDelete", "删除", &TFormZdyzb::DeleteClick},
        {"File", "SpeedItemSave", "保存", &TFormZdyzb::SaveClick},
        {"File", "SpeedItemCancel", "取消", &TFormZdyzb::CancelClick},
        {"desige", "SpeedItemGenerate", "生成", &TFormZdyzb::GenerateClick},
        {"desige", "SpeedItemStatement", "语句", &TFormZdyzb::StatementClick},
        {"Exit", "SpeedItemHelp", "帮助", nullptr},
        {"Exit", "SpeedItemExit", "退出", nullptr},
    };
    for (const TCommand& command : commands) {
        vcl::TNotifyEvent click;
        if (command.Action)
            click = [this, action = command.Action](vcl::TObject*) { (this->*action)(); };
        SpeedBar->AddButton(command.Section, command.Name, command.Caption, std::move(click));
    }
    SpeedItem("SpeedItemHelp")->OnClick = [this](vcl::TObject*) {
        vcl::Application->HelpContext(helpContext_);
    };
    SpeedItem("SpeedItemExit")->OnClick = [this](vcl::TObject*) { Close(); };
    SpeedBar->ArrangeItems();
}

void TFormZdyzb::BuildMenu() {
    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu1");
    struct TEntry {
        int Depth;
        const char* Name;
        const char* Caption;
        void (TFormZdyzb::*Action)();
    };
    static const TEntry entries[] = {
        {0, "File1", "文件(&F)", nullptr},
        {1, "NNew", "新建", &TFormZdyzb::NewClick},
        {1, "NModify", "修改", &TFormZdyzb::ModifyClick},
        {1, "NDelete", "删除", &TFormZdyzb::DeleteClick},
        {1, "NSave", "保存", &TFormZdyzb::SaveClick},
        {1, "NCancel", "取消", &TFormZdyzb::CancelClick},
        {1, "NLine1", "-", nullptr},
        {1, "NExit", "退出", nullptr},
        {0, "Run1", "执行(&R)", nullptr},
        {1, "NGenerate", "生成", &TFormZdyzb::GenerateClick},
        {1, "NStatement", "语句", &TFormZdyzb::StatementClick},
        {1, "NLine2", "-", nullptr},
        {1, "NAddColumn", "增加列", &TFormZdyzb::AddColumn},
        {1, "NDeleteColumn", "删除列", &TFormZdyzb::DeleteColumn},
        {1, "NDefineColumn", "定义列", nullptr},
    };
    // A stack of the open parents, with the menu's root at the bottom. For File1 at depth 0 it is
    // cut to the root and File1 is pushed; NNew at depth 1 then cuts it to root and File1 and is
    // added to File1; Run1 cuts it back to the root. An entry may lie at most one level deeper
    // than the one before it, or the resize would add null parents.
    std::vector<vcl::TMenuItem*> parents{menu->Items()};
    for (const TEntry& entry : entries) {
        auto* item = new vcl::TMenuItem(this);
        item->SetName(entry.Name);
        item->SetCaption(entry.Caption);
        parents.resize(static_cast<std::size_t>(entry.Depth) + 1);
        parents.back()->Add(item);
        parents.push_back(item);
        if (entry.Action)
            item->OnClick = [this, action = entry.Action](vcl::TObject*) { (this->*action)(); };
    }
    MenuItem("NExit")->OnClick = [this](vcl::TObject*) { Close(); };
    MenuItem("NDefineColumn")->OnClick = [this](vcl::TObject*) {
        DefineCell(THStringGridpbdy->Col(), THStringGridpbdy->Row());
    };
    SetMenu(menu);

    // The popup menu is built here but attached to the grid by SetDesignerControls, and only while
    // editing.
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    for (auto [name, caption, action] :
         {std::tuple{"PAddColumn", "增加一列", &TFormZdyzb::AddColumn},
          std::tuple{"PDeleteColumn", "删除一列", &TFormZdyzb::DeleteColumn}}) {
        auto* item = new vcl::TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        item->OnClick = [this, action](vcl::TObject*) { (this->*action)(); };
        PopupMenu1->Items()->Add(item);
    }
}

vcl::TMenuItem* TFormZdyzb::MenuItem(const std::string& name) const {
    // The name must be one given in BuildMenu.
    return &vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

vcl::TSpeedItem* TFormZdyzb::SpeedItem(const std::string& name) const {
    return &vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

// Derives the state of the commands from canEdit_, mode_ and the size of the list. Call it after a
// change to any of these. While browsing, New needs the edit right alone, and Modify and Delete
// also need an entry in the list; while editing, Save and Cancel take their place.
void TFormZdyzb::SetDesignerControls() {
    const bool editing = mode_ != dmBrowse;
    const bool any = TreeViewTables->Items().Count() > 0;
    for (const char* name : {"New", "Modify", "Delete", "Save", "Cancel"}) {
        const std::string command = name;
        bool on = canEdit_ && (editing ? (command == "Save" || command == "Cancel")
                                       : (command == "New" || ((command == "Modify" || command == "Delete") && any)));
        // The names are put together from the short command: Save gives SpeedItemSave and NSave. A
        // renamed item in the command or menu table has to keep this pattern.
        SpeedItem("SpeedItem" + command)->SetEnabled(on);
        MenuItem("N" + command)->SetEnabled(on);
    }
    for (const char* name : {"NDefineColumn", "NDeleteColumn", "NAddColumn"})
        MenuItem(name)->SetEnabled(canEdit_ && editing);
    EditBm->SetReadOnly(!editing);
    EditPt->SetReadOnly(!editing);
    THStringGridpbdy->SetPopupMenu(editing ? PopupMenu1 : nullptr);
}

void TFormZdyzb::SetEditMode(TDesignerMode mode) {
    mode_ = mode;
    SetDesignerControls();
}

// ---- The definition grid --------------------------------------------------------------------

void TFormZdyzb::ResetGrid() {
    // A blank definition still has one data column. HasFormat is false, so Columns reports zeros
    // for its format until the column dialog sets one.
    TReportColumn first;
    first.ColName = ColumnName(1);
    first.Caption = DefaultCaption(1);
    first.HasFormat = false;
    ShowDefinition({first}, "");
}

// Redraws the whole grid. Column 0 holds the row labels, the data columns follow, and the
// condition comes last: two data columns give a ColCount of 4 with the condition in column 3.
void TFormZdyzb::ShowDefinition(const std::vector<TReportColumn>& columns,
                                const std::string& condition) {
    TWStringgrid& grid = *THStringGridpbdy;
    const int n = static_cast<int>(columns.size());
    grid.SetRowCount(5);
    grid.SetColCount(n + 2);
    // Cells outlive a change of size, and the condition column gets no marks written below.
    // Without this wipe, a condition that moves into the place of a deleted data column would show
    // that column's old marks.
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, r, "");
    grid.Column(0)->SetColName("mc");
    grid.Column(0)->Title().SetCaption("名称");
    const char* labels[] = {"表达式", "排序", "汇总列", "不显示"};
    // labels has four entries and is indexed by r - 1, so the row constants have to run within 1
    // to 4.
    for (int r = RowExpression; r <= RowHidden; ++r) grid.SetCells(0, r, labels[r - 1]);
    for (int i = 0; i < n; ++i) {
        const TReportColumn& c = columns[static_cast<std::size_t>(i)];
        TWColumn* column = grid.Column(i + 1);
        column->SetColName(c.ColName);
        column->Title().SetCaption(c.Caption);
        grid.SetCells(i + 1, 0, c.Caption);
        grid.SetCells(i + 1, RowExpression, c.Expression);
        grid.SetCells(i + 1, RowSort, c.Sort ? Mark : "");
        grid.SetCells(i + 1, RowTotal, c.Collect ? Mark : "");
        grid.SetCells(i + 1, RowHidden, c.Hidden ? Mark : "");
    }
    TWColumn* last = grid.Column(n + 1);
    last->SetColName(ConditionName);
    last->Title().SetCaption(ConditionCaption);
    grid.SetCells(n + 1, 0, ConditionCaption);
    grid.SetCells(n + 1, RowExpression, condition);
    // Width, decimals, type and alignment have no cell; they are kept here by position, so grid
    // columns must not be moved without going through this method.
    formats_ = columns;
}

int TFormZdyzb::DataColumnCount() const {
    // The label and condition columns do not count; max keeps the result from going negative on a
    // smaller grid.
    return std::max(THStringGridpbdy->ColCount() - 2, 0);
}

std::vector<TReportColumn> TFormZdyzb::Columns() const {
    const TWStringgrid& grid = *THStringGridpbdy;
    std::vector<TReportColumn> columns;
    for (int i = 1; i <= DataColumnCount(); ++i) {
        TReportColumn c;
        // Starts from the stored format of the same position; name, caption, expression and marks
        // are then overwritten from the grid, which holds their current values.
        if (static_cast<std::size_t>(i - 1) < formats_.size()) c = formats_[i - 1];
        c.ColName = grid.Column(i)->ColName();
        c.Caption = grid.Column(i)->Title().Caption();
        c.Expression = grid.Cells(i, RowExpression);
        c.Sort = grid.Cells(i, RowSort) == Mark;
        c.Collect = grid.Cells(i, RowTotal) == Mark;
        c.Hidden = grid.Cells(i, RowHidden) == Mark;
        // A column without a format of its own is given zeros, whatever formats_ carried.
        if (!c.HasFormat) c.DataTypePro = c.DataWidth = c.DataDec = c.Alignment = 0;
        columns.push_back(std::move(c));
    }
    return columns;
}

std::string TFormZdyzb::Condition() const {
    // The condition sits in the last column, wherever adding or deleting data columns has moved
    // it.
    return THStringGridpbdy->Cells(THStringGridpbdy->ColCount() - 1, RowExpression);
}

void TFormZdyzb::AddColumn() {
    if (mode_ == dmBrowse) return;
    std::vector<TReportColumn> columns = Columns();
    // The new column goes behind the data columns and before the condition: with two present it
    // becomes Column3, captioned 列_3.
    const int position = static_cast<int>(columns.size()) + 1;
    TReportColumn added;
    added.ColName = ColumnName(position);
    added.Caption = DefaultCaption(position);
    added.HasFormat = false;
    columns.push_back(added);
    // Copied out first, because the redraw wipes the grid and moves the condition column.
    const std::string condition = Condition();
    ShowDefinition(columns, condition);
}

void TFormZdyzb::DeleteColumn() {
    const int col = THStringGridpbdy->Col();
    const int n = DataColumnCount();
    // Label and condition columns cannot be deleted, and at least one data column has to remain.
    if (mode_ == dmBrowse || col < 1 || col > n || n < 2) return;
    std::vector<TReportColumn> columns = Columns();
    columns.erase(columns.begin() + (col - 1));
    // The columns behind the gap move up and are renumbered. Deleting the first of 列_1, 姓名, 列_3
    // leaves 姓名 as Column1 with its caption kept and turns 列_3 into Column2 with the caption 列_2.
    // A caption counts as a default one when it begins with 列.
    for (std::size_t i = static_cast<std::size_t>(col - 1); i < columns.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        columns[i].ColName = ColumnName(position);
        if (columns[i].Caption.rfind("列", 0) == 0) columns[i].Caption = DefaultCaption(position);
    }
    const std::string condition = Condition();
    ShowDefinition(columns, condition);
}

void TFormZdyzb::DefineCell(int col, int row) {
    // The dialogs open from the expression row alone; the mark rows are set through the column
    // dialog. Column 0 holds the labels.
    if (mode_ == dmBrowse || row != RowExpression || col < 1) return;
    try {
        if (col == THStringGridpbdy->ColCount() - 1) {
            // The dialog edits this local copy, and the grid takes it over after mrOk.
            std::string condition = Condition();
            TFormWheredefine dialog(this, *connection_, system_, helpWhereContext_, condition);
            dialog.LoadDictionary();
            if (dialog.ShowModal() != vcl::mrOk) return;
            if (condition.empty())
                for (int r = RowExpression; r <= RowHidden; ++r)
                    THStringGridpbdy->SetCells(col, r, "");
            else
                THStringGridpbdy->SetCells(col, RowExpression, condition);
            return;
        }
        // Both are copies: the dialog changes column, which goes back into columns and the grid
        // after mrOk.
        std::vector<TReportColumn> columns = Columns();
        TReportColumn column = columns[static_cast<std::size_t>(col - 1)];
        column.Expression = std::string(base::Trim(column.Expression));
        // Columns has zeroed the format of such a column. The dialog starts instead from a string,
        // left-aligned, 10 wide and without decimals.
        if (!column.HasFormat) {
            column.DataTypePro = column.DataDec = column.Alignment = 0;
            column.DataWidth = 10;
        }
        TFormDefineColumn dialog(this, *connection_, system_, helpColContext_, column);
        dialog.LoadDictionary();
        if (dialog.ShowModal() != vcl::mrOk) return;
        columns[static_cast<std::size_t>(col - 1)] = column;
        // The full redraw also puts the new format into formats_, which setting the cells alone
        // would not do.
        ShowDefinition(columns, Condition());
    } catch (const base::Exception&) {
        // A dialog that fails leaves the definition as it was.
    }
}

// ---- Checks, the statement and the run ------------------------------------------------------

bool TFormZdyzb::CheckDefinition() {
    // The checks run in order and stop at the first failure with its message: title, number of
    // columns, then the expressions from left to right.
    if (base::Trim(EditPt->Text()).empty()) {
        Tell(texts_.NoTitle, vcl::mtWarning);
        return false;
    }
    // A stored report without column rows is drawn with the label and condition columns alone,
    // which gives a ColCount of 2.
    if (THStringGridpbdy->ColCount() <= 2) {
        Tell(texts_.NoColumn, vcl::mtWarning);
        return false;
    }
    for (const TReportColumn& c : Columns())
        if (base::Trim(c.Expression).empty()) {
            Tell(DesignerText(texts_.NoExpression, c.Caption), vcl::mtWarning);
            return false;
        }
    return true;
}

std::string TFormZdyzb::PreviewStatement() {
    // The condition goes in as it stands in the grid; the row rights are added in GenerateClick
    // and do not appear in this statement.
    return BuildPreviewStatement(Columns(), Condition(), DictionaryTables());
}

void TFormZdyzb::StatementClick() {
    if (!CheckDefinition()) return;
    const std::string statement = PreviewStatement();
    // An empty statement is the sign that none could be built.
    if (statement.empty()) {
        Tell(texts_.NoTable, vcl::mtError);
        return;
    }
    vcl::Application->MessageBox(statement, "生成帐表的语句", vcl::MB_OK);
}

void TFormZdyzb::GenerateClick() {
    if (!CheckDefinition()) return;
    // The run uses the definition on screen, saved or not. The runner borrows the connection, and
    // as a modal form on the stack it is gone before this form can be.
    const std::vector<TReportColumn> columns = Columns();
    TFormBBtemplet runner(this, *connection_, system_, columns,
                          WithRowRights(columns, Condition(), DictionaryTables(), rowRights_),
                          std::string(base::Trim(EditPt->Text())), report_.Name);
    runner.ShowModal();
}

// ---- The report list, loading and saving ----------------------------------------------------

void TFormZdyzb::FillReportList(const std::vector<TReportEntry>& entries) {
    TreeViewTables->Items().Clear();
    for (const TReportEntry& entry : entries) TreeViewTables->Items().Add(nullptr, entry.Name);
    // Selecting the first entry raises OnChange, and ListChange loads that report.
    if (vcl::TTreeNode* first = TreeViewTables->Items().GetFirstNode())
        TreeViewTables->SetSelected(first);
    // With an empty list nothing is selected, so the commands are refreshed here in any case.
    SetDesignerControls();
}

void TFormZdyzb::ListChange(vcl::TTreeNode* node) {
    if (!node) return;
    if (!suppress_) {
        // Answering no drops the edits, because the picked entry is loaded over them below.
        if (mode_ == dmModify && Confirmed(texts_.AskSaveChanges)) {
            // selected_ still names the entry being left, as it is moved to the new one further
            // down. That entry, not node, takes the edited name after a successful save.
            vcl::TTreeNode* previous =
                selected_ >= 0 ? TreeViewTables->Items().Item(selected_) : nullptr;
            if (SaveReport() && previous)
                previous->SetText(std::string(base::Trim(EditBm->Text())));
        } else if (mode_ == dmNew && Confirmed(texts_.AskSaveNew)) {
            if (SaveReport()) {
                // Adding the entry may raise another change event; the flag keeps it from asking
                // about the same report again.
                suppress_ = true;
                TreeViewTables->Items().Add(nullptr, std::string(base::Trim(EditBm->Text())));
                suppress_ = false;
            }
        }
    }
    selected_ = node->AbsoluteIndex();
    SetEditMode(dmBrowse);
    // Entries are matched to stored reports by name, so the text in the tree has to equal the
    // stored name.
    LoadReport(node->Text());
}

void TFormZdyzb::LoadReport(const std::string& name) {
    try {
        std::optional<TReportHeader> found = definitions_.Find(name);
        if (!found) {
            // A listed name without a stored report is shown as a blank definition with code 0.
            report_ = TReportHeader{0, name, "", ""};
            ResetGrid();
            EditPt->SetText("");
            EditBm->SetText(name);
            return;
        }
        report_ = *found;
        // The grid is blanked before the columns are read, so that a failing read does not leave
        // the previous report's columns under the new title.
        ResetGrid();
        EditPt->SetText(report_.Title);
        EditBm->SetText(report_.Name);
        std::vector<TReportColumn> columns;
        try {
            columns = definitions_.Columns(report_.Code);
        } catch (const base::Exception&) {
            Tell(texts_.ColumnsTrouble, vcl::mtInformation);
            return;
        }
        ShowDefinition(columns, report_.Condition);
    } catch (const base::Exception&) {
        Tell(texts_.DatabaseTrouble, vcl::mtInformation);
    }
}

void TFormZdyzb::NewClick() {
    if (mode_ != dmBrowse || !canEdit_) return;
    // Code 0 marks a report that has not been stored; SaveReport assigns the code.
    report_ = TReportHeader{0, texts_.NewName, "", ""};
    ResetGrid();
    SetEditMode(dmNew);
    EditBm->SetText("");
    EditPt->SetText("");
    if (EditBm->CanFocus()) EditBm->SetFocus();
}

void TFormZdyzb::ModifyClick() {
    if (mode_ != dmBrowse || !canEdit_ || TreeViewTables->Items().Count() == 0) return;
    SetEditMode(dmModify);
    if (EditPt->CanFocus()) EditPt->SetFocus();
    EditPt->SelectAll();
}

void TFormZdyzb::CancelClick() {
    if (mode_ == dmBrowse || !Confirmed(texts_.AskCancel)) return;
    SetEditMode(dmBrowse);
    // Loading the stored report again is what discards the edits; no copy of the former state is
    // kept.
    if (vcl::TTreeNode* node = TreeViewTables->Selected()) LoadReport(node->Text());
    SetDesignerControls();
}

void TFormZdyzb::SaveClick() {
    if (mode_ == dmBrowse || !CheckDefinition()) return;
    // Noted now, because selecting the new entry below runs ListChange, which sets the mode back
    // to browsing.
    const bool adding = mode_ == dmNew;
    if (!SaveReport()) return;
    const std::string name(base::Trim(EditBm->Text()));
    // Selecting the entry raises OnChange while mode_ is still dmNew; without the flag, ListChange
    // would ask to save the report just saved.
    suppress_ = true;
    if (adding) {
        vcl::TTreeNode* node = TreeViewTables->Items().Add(nullptr, name);
        selected_ = node->AbsoluteIndex();
        TreeViewTables->SetSelected(node);
    } else if (vcl::TTreeNode* node = TreeViewTables->Selected()) {
        node->SetText(name);
    }
    suppress_ = false;
    SetEditMode(dmBrowse);
    // Shows what was stored, including the changes SaveReport makes to the condition.
    LoadReport(name);
}

// Has its own checks because ListChange comes here without CheckDefinition. It returns false after
// telling the user why, and leaves the mode and the tree to its callers.
bool TFormZdyzb::SaveReport() {
    const std::vector<TReportColumn> columns = Columns();
    if (columns.empty() || base::Trim(columns.front().Expression).empty()) {
        Tell(texts_.NoDataColumn, vcl::mtError);
        return false;
    }
    // Works on a copy, so report_ stays as it was when a check or the database fails.
    TReportHeader header = report_;
    header.Name = std::string(base::Trim(EditBm->Text()));
    if (header.Name.empty()) {
        Tell(texts_.NoName, vcl::mtInformation);
        return false;
    }
    header.Title = std::string(base::Trim(EditPt->Text()));
    if (header.Title.empty()) {
        Tell(texts_.NoSavedTitle, vcl::mtInformation);
        return false;
    }
    const bool adding = mode_ == dmNew;
    try {
        // A modified report passes its own code, since its unchanged name is already stored; a new
        // one has no code yet and passes 0.
        if (definitions_.NameTaken(header.Name, adding ? 0 : header.Code)) {
            Tell(DesignerText(texts_.NameTaken, header.Name), vcl::mtInformation);
            return false;
        }
        if (adding) header.Code = definitions_.NextCode();
        // The stored condition is trimmed and uses single quotes, the SQL form of a string: bm =
        // "01" is saved as bm = '01'. The grid keeps the typed text until the report is loaded
        // again.
        header.Condition = std::string(base::Trim(Condition()));
        std::replace(header.Condition.begin(), header.Condition.end(), '"', '\'');
        definitions_.Save(adding, header, columns);
    } catch (const base::Exception&) {
        Tell(texts_.SaveFailed, vcl::mtError);
        return false;
    }
    report_ = header;
    return true;
}

void TFormZdyzb::DeleteClick() {
    vcl::TTreeNode* node = TreeViewTables->Selected();
    if (mode_ != dmBrowse || !node || !canEdit_) return;
    if (!Confirmed(DesignerText(texts_.AskDelete, node->Text()))) return;
    // Read before the node is deleted, to choose its successor in the list.
    const int index = node->AbsoluteIndex();
    // The stored rows go first: a delete that fails keeps the report and its entry.
    try {
        // A name with no stored report deletes nothing, and its entry still leaves the tree.
        if (const std::optional<TReportHeader> doomed = definitions_.Find(node->Text()))
            definitions_.Delete(doomed->Code);
    } catch (const base::Exception&) {
        Tell(texts_.DeleteFailed, vcl::mtError);
        return;
    }
    ResetGrid();
    // Deleting the selected node may move the selection, which must not lead to a question about
    // saving.
    suppress_ = true;
    node->Delete();
    suppress_ = false;
    const int count = TreeViewTables->Items().Count();
    selected_ = -1;
    // Takes the entry that moved into the gap, or the new last one: deleting index 2 of three
    // leaves two, and min(2, 1) selects index 1. The selection then loads that report through
    // ListChange.
    if (count > 0)
        TreeViewTables->SetSelected(TreeViewTables->Items().Item(std::min(index, count - 1)));
    // Also refreshes the commands, as Modify and Delete have to go off when the last entry is
    // gone.
    SetEditMode(dmBrowse);
}

std::vector<std::string> TFormZdyzb::DictionaryTables() {
    try {
        // The system narrows the tables only for a store that works by category.
        return TReportDictionary(*connection_).TableNames(ReportStoreOf(system_).ByCategory ? system_ : "");
    } catch (const base::Exception&) {
        // No dictionary names no table.
        return {};
    }
}

}  // namespace common
