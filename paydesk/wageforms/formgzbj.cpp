/*
 * Runs the wage editing window for the open pay run. The condition dialog's choice is parked by
 * SetWageEditorChoice and picked up when the window is built, which loads the items and then the
 * rows into one client data set behind the grid. Edits gather there as pending changes until they
 * are applied, while saved_ records whether the operator should be asked before they are left
 * behind. Most commands first call EditingOff, which posts the row being typed, so that they work
 * on complete rows. Calculation, saving and the page dialog hand that same data set to the wages
 * code.
 */
#include "paydesk/wageforms/formgzbj.h"

#include <algorithm>

#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/print/exports/expandprint2.h"
#include "common/session/datamodulepubvexo.h"
#include "common/waitbox.h"
#include "paydesk/codetrees/codeleveltree.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/paycodes.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/session/sysini.h"
#include "paydesk/wageforms/formerrorjs.h"
#include "paydesk/wageforms/formgzdataedit.h"
#include "paydesk/wageforms/formgzxmth.h"
#include "paydesk/wageforms/formorder.h"
#include "paydesk/wageforms/formrules.h"
#include "paydesk/wageforms/formzyfind.h"
#include "paydesk/wages/editorrows.h"
#include "paydesk/wages/payrolldatabase.h"
#include "paydesk/wages/payruncalculation.h"
#include "paydesk/wages/wagedatareader.h"
#include "paydesk/wages/wagedataset.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// Also the key by which OpenWageDataEditor finds a window already open, so the caption set on the
// form and the one searched for must stay the same text.
constexpr const char* WindowCaption = "职员工资编辑表";
// Right numbers passed to the session. The edit right covers typing, replacing, page editing,
// filtering and calculating; the view right is only tested when the window is opened; the third
// covers undoing the rounding.
constexpr int EditRight = 18;
constexpr int ViewRight = 19;
constexpr int UndoRoundingRight = 20;
constexpr const char* NoEditRight = "对不起，您无权进行工资编辑";
constexpr const char* NoCalcRight = "对不起，您无权进行工资计算";
constexpr const char* NoUndoRight = "对不起，您无权进行尾数扣零恢复计算";
// One name for the rows' sort index, shared by the code that adds it and the code that drops it. A
// different name in one place would leave an old index in force.
constexpr const char* OrderIndex = "MYIndex";

// Created on first use and never reset here, so an editor opened without a new choice starts with
// the last one handed over.
TWageEditorChoice& PendingChoice() {
    static TWageEditorChoice choice;
    return choice;
}

// Borrowed from the client data module, which keeps ownership. The data sets and the payroll
// database wrappers of this window go through it, and callers dereference it unchecked, so the
// data module must already be connected to a server object.
data::TCustomRemoteServer* Connection() {
    return TDataModuleClient::Instance().ClientDataSet1.RemoteServer();
}

}  // namespace

void SetWageEditorChoice(const TWageEditorChoice& choice) {
    PendingChoice() = choice;
}

// The comparison ignores case, so "ffdate" matches the "ffDate" entry. Modify makes these columns
// read-only, and the constructor keeps their items out of the replaceable names; a column added
// here is closed to both.
bool TFormGZBJ::IsFixedColumn(const std::string& column) {
    static const char* const fixed[] = {"bmdm", "bmmc", "lxdm", "lxmc", "zydm",  "zyxm",
                                        "jsff", "yhdm", "grzh", "ffDate", "ffcs", "yfhj",
                                        "kkhj", "sfhj", "bykl", "sycl", "grsds"};
    return std::any_of(std::begin(fixed), std::end(fixed),
                       [&](const char* name) { return base::SameText(name, column); });
}

// The order of construction matters. BuildCommands makes the popup menu that the grid takes,
// LabelCount must exist before LoadRows updates it, and the boxes must carry their texts before
// LoadRows reads them. The operation log starts only after the rows are loaded, so a failed load
// leaves no entry open.
TFormGZBJ::TFormGZBJ(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormGZBJ");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(10070);
    SetBounds(0, 0, 900, 560);
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { FormCloseQuery(canClose); };
    // The grid lets go of the data source before the rows close, so it does not react to a closing
    // data set. caFree then has the form delete itself, which is why nobody keeps a pointer to it.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        THDBGridGZBJ->SetDataSource(nullptr);
        ClientDataSetGZBJ.Close();
        EndOperationLog(logNumber_);
        action = vcl::caFree;
    };
    common::BindToProvider(ClientDataSetGZBJ, Connection(), "DataSetProviderGZBJ");
    // Both lists use the same provider, since each sends its own select text in BuildBoxes.
    common::BindToProvider(departments_, Connection(), "ProviderStaticFume");
    common::BindToProvider(types_, Connection(), "ProviderStaticFume");
    source_.SetDataSet(&ClientDataSetGZBJ);
    BuildCommands();

    PanelDrawGZBJ = new TPanelDraw(this);
    PanelDrawGZBJ->SetName("PanelDrawGZBJ");
    PanelDrawGZBJ->SetParent(this);
    PanelDrawGZBJ->SetAlign(vcl::alTop);
    PanelDrawGZBJ->SetHeight(64);
    PanelDrawGZBJ->SetBevelOuter(vcl::bvNone);
    PanelDrawGZBJ->SetCaption("");
    LabelTitle = vcl::Place<vcl::TLabel>(this, PanelDrawGZBJ, "LabelTitle", 380, 4, 140, 28,
                                         "工资编辑");
    LabelTitle->Font().SetSize(16);
    LabelTitle->SetTransparent(true);
    LabelTitle->SetAnchors({vcl::akTop});
    vcl::Place<vcl::TLabel>(this, PanelDrawGZBJ, "LabelBM", 8, 38, 40, 18, "部门")
        ->SetTransparent(true);
    ComboBoxGZBJBM = new common::TmwComboTree(this);
    ComboBoxGZBJBM->SetName("ComboBoxGZBJBM");
    ComboBoxGZBJBM->SetParent(PanelDrawGZBJ);
    ComboBoxGZBJBM->SetBounds(48, 36, 200, 22);
    vcl::Place<vcl::TLabel>(this, PanelDrawGZBJ, "LabelZYLB", 262, 38, 60, 18, "职员类别")
        ->SetTransparent(true);
    ComboBoxGZBJZYLB = new common::TmwComboTree(this);
    ComboBoxGZBJZYLB->SetName("ComboBoxGZBJZYLB");
    ComboBoxGZBJZYLB->SetParent(PanelDrawGZBJ);
    ComboBoxGZBJZYLB->SetBounds(322, 36, 200, 22);
    LabelCount = vcl::Place<vcl::TLabel>(this, PanelDrawGZBJ, "LabelCount", 560, 38, 200, 18, "");
    LabelCount->SetTransparent(true);

    THDBGridGZBJ = new common::TTHDBGrid(this);
    THDBGridGZBJ->SetName("THDBGridGZBJ");
    THDBGridGZBJ->SetParent(this);
    THDBGridGZBJ->SetAlign(vcl::alClient);
    THDBGridGZBJ->SetPopupMenu(PopupMenu1);
    THDBGridGZBJ->OnDblClick = [this](vcl::TObject*) { PageEdit(); };
    // The rows are the run's employees: the grid neither adds a blank one (Down on the last
    // row) nor deletes one (Ctrl+Del); the employees are kept in the departments window.
    common::TDBGridOptions gridOptions = THDBGridGZBJ->Options();
    // Without this the grid would ask for confirmation of a deletion that BeforeDelete then stops
    // anyway.
    gridOptions.Exclude(common::dgConfirmDelete);
    THDBGridGZBJ->SetOptions(gridOptions);
    // Enter takes the typed amount and goes on to the next item, as Tab does.
    THDBGridGZBJ->SetAutoNext(true);
    // EAbort is the silent exception: the insert or delete is cancelled and no error message
    // appears. The handlers sit on the data set, so they also stop attempts that do not come from
    // the grid.
    ClientDataSetGZBJ.BeforeInsert = [](data::TDataSet*) { throw base::EAbort(""); };
    ClientDataSetGZBJ.BeforeDelete = [](data::TDataSet*) { throw base::EAbort(""); };
    bool showZero = false;
    ReadSysIniBool("OPTIONS", "IsGZBJShowZeo", showZero);
    if (showZero)
        THDBGridGZBJ->OnDrawColumnCell = [this](vcl::TObject*, const vcl::TRect& rect, int,
                                                common::TColumn* column, vcl::TGridDrawState) {
            DrawNumberCell(rect, *column);
        };
    THFilterGZBJ = new common::TTHFilter(this);
    THFilterGZBJ->SetName("THFilterGZBJ");
    THFilterGZBJ->SetRules(common::frPayDesk);
    THFilterGZBJ->DBGrid = THDBGridGZBJ;
    THFilterGZBJ->OnFilter = [this](vcl::TObject*, const std::string& text) {
        // Filtering is switched off while the text changes, so the rows are filtered once with the
        // final text. An empty text leaves it off and shows all loaded rows. The count follows
        // because it reports the rows that pass the filter.
        ClientDataSetGZBJ.SetFiltered(false);
        ClientDataSetGZBJ.SetFilter(text);
        ClientDataSetGZBJ.SetFiltered(!text.empty());
        UpdateCount();
    };
    FormPrint1 = new common::TFormPrint(this);
    FormPrint1->SetName("FormPrint1");
    FormPrint1->GridTop = 80;
    // PrintRows fills these four by index, 0 for the title up to 3 for the date, so the order here
    // and the order there must change together.
    for (common::TPDataType kind :
         {common::ptTitle, common::ptCompany, common::ptPrintMan, common::ptDate})
        FormPrint1->OtherItems().Add().DataType = kind;
    ExpandPrint21 = new common::TExpandPrint2(this);
    ExpandPrint21->SetName("ExpandPrint21");
    ExpandPrint21->ASprint = FormPrint1;

    // In this order: the boxes, the items, the item lists, the rows, the columns over them.
    BuildBoxes(PendingChoice());
    wages::TProviderPayrollDatabase db(*Connection());
    const TPaySession& s = Session();
    // Loaded once per window. The grid columns, the name lists and the page dialog all draw on
    // items_, so an item the operator's rights exclude here is missing from them too.
    items_ = wages::LoadWageItems(db, s.gvGSDM, s.gvLBDM, ItemRightsCondition());
    for (const wages::TWageItem& item : items_) {
        allNames_.push_back(item.name);
        if (!IsFixedColumn(item.fieldName)) replaceable_.push_back(item.name);
    }
    LoadRows();
    THDBGridGZBJ->SetDataSource(&source_);
    BuildColumns();

    saved_ = true;
    logNumber_ = BeginOperationLog("工资编辑计算");
    // Starts with just the current run; SetRunsToTax can replace the list, and Calculate passes on
    // whatever it holds at that moment.
    runsToTax_ = {s.gvJZCS};
    ApplyStoredOrder();
    DoCreate();
    ApplyColumnWidths();
}

TFormGZBJ::~TFormGZBJ() = default;

// Builds the menus and the tool bar from one table, so a command behaves the same wherever it is
// chosen. A row without a section gets no button, as with the export; a row without a menu letter
// gets only a button, as with help.
void TFormGZBJ::BuildCommands() {
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1");
    SpeedBar1->OnDblClick = nullptr;  // this bar keeps its button size
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    struct TCommand {
        const char* Section;  // of the tool bar; nullptr: a menu item only
        const char* Button;
        const char* ButtonCaption;
        const char* Menu;  // "F" file, "R" run
        const char* MenuName;
        const char* MenuCaption;
        std::function<void()> Action;
    };
    const TCommand commands[] = {
        {"文件", "SpeedItemPreview", "预览", "F", "NPreview", "打印预览(&R)",
         [this] { PrintRows(true); }},
        {"文件", "SpeedItemPrint", "打印", "F", "NPrint", "打印(&P)", [this] { PrintRows(false); }},
        {nullptr, nullptr, nullptr, "F", "NExport", "数据输出",
         [this] {
             FormPrint1->SetGrid(THDBGridGZBJ);
             ExpandPrint21->Execute();
         }},
        {"文件", "SpeedItemSave", "保存", "F", "NSave", "保存(&S)", [this] { Save(); }},
        {"执行", "SpeedItemFind", "查找", "R", "NFind", "查找职员(&L)", [this] { Find(); }},
        {"执行", "SpeedItemReplace", "替换", "R", "NReplace", "替换工资项目(&I)",
         [this] { Replace(); }},
        {"执行", "SpeedItemFilter", "筛选", "R", "NFilter", "筛选工资项目(&F)",
         [this] { FilterRows(); }},
        {"执行", "SpeedItemRestore", "恢复", "R", "NRestore", "恢复(&U)",
         [this] { RestoreRows(); }},
        {"执行", "SpeedItemRefresh", "刷新", "R", "NRefresh", "刷新纪录(&R)",
         [this] { Refresh(); }},
        {"执行", "SpeedItemOrder", "排序", "R", "NOrder", "职员显示顺序重新排列(&P)",
         [this] { Order(); }},
        {"执行", "SpeedItemEdit", "编辑", "R", "NEdit", "职员工资页编辑(&E)",
         [this] { PageEdit(); }},
        {"执行", "SpeedItemModify", "修改", "R", "NModify", "修改工资项目数据(&M)",
         [this] { Modify(); }},
        {"执行", "SpeedItemCalc", "计算", "R", "NCalc", "计算全部职员工资(&C)",
         [this] { Calculate(); }},
        {"执行", "SpeedItemTax", "扣税", "R", "NTax", "设置代扣个人收入调节税期间(&S)",
         [] { RunOpener("OpenTaxScope", "设置代扣个人收入调节税期间"); }},
        {"执行", "SpeedItemUndo", "补零", "R", "NUndo", "尾数扣零恢复", [this] { UndoRounding(); }},
        {"帮助", "SpeedItemHelp", "帮助", nullptr, nullptr, nullptr,
         [] { vcl::Application->HelpContext(10070); }},
        {"帮助", "SpeedItemExit", "退出", "F", "NExit", "退出(&X)", [this] { Close(); }},
    };
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "NFile", "文件(&F)");
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenu1->Items(), "NRun", "执行(&R)");
    for (const TCommand& c : commands) {
        if (c.Menu) {
            vcl::NewMenuItem(this, c.Menu[0] == 'F' ? file : run, c.MenuName, c.MenuCaption,
                             c.Action);
            // The popup copy needs a component name of its own, so the leading N is replaced by P:
            // "NSave" becomes "PSave". Menu names in the table must therefore start with one
            // letter that can be dropped.
            vcl::NewMenuItem(this, PopupMenu1->Items(), std::string("P") + (c.MenuName + 1),
                             c.MenuCaption, c.Action);
        }
        if (c.Section) {
            // The button's handler outlives this function, while the table and the reference c do
            // not, so it must hold its own copy of the action.
            const auto action = c.Action;
            SpeedBar1->AddButton(c.Section, c.Button, c.ButtonCaption,
                                 [action](vcl::TObject*) { action(); });
        }
    }
    SetMenu(MainMenu1);
    SpeedBar1->ArrangeItems();
}

// Fills both trees for the current company and then sets the texts, which LoadRows later turns
// into the row condition. The selects are ordered by code so that parents come before the codes
// below them. Both data sets are closed again, because only the tree items are needed afterwards.
void TFormGZBJ::BuildBoxes(const TWageEditorChoice& choice) {
    const TPaySession& s = Session();
    TDataModuleClient::Select(departments_, "select bmdm, bmmc from PubBmxx where gsdm = " +
                                                base::QuotedStr(s.gvGSDM) + " order by bmdm");
    FillTreeByCodeLevels(ComboBoxGZBJBM->Items(), &departments_, "bmdm", "bmmc", s.gvBMBMFA,
                         "所有部门");
    departments_.Close();
    TDataModuleClient::Select(types_, "select lxdm, lxmc from GZ_Zylx where gsdm = " +
                                          base::QuotedStr(s.gvGSDM) + " order by lxdm");
    FillTreeByCodeLevels(ComboBoxGZBJZYLB->Items(), &types_, "lxdm", "lxmc", s.gvLXFJ,
                         "所有职员类别");
    types_.Close();
    ComboBoxGZBJBM->SetText(choice.departmentText);
    ComboBoxGZBJZYLB->SetText(choice.typeText);
    ticked_ = choice.tickedDepartments;
}

// Paints over the cell's normal text, and returns without drawing for nulls, for other column
// types and for values that do not convert, which leaves those cells as they were. In an amount
// column 1234.5 becomes "1,234.50" and 0 becomes "0.00"; in a dpDecimal column 0 becomes "0".
void TFormGZBJ::DrawNumberCell(const vcl::TRect& rect, common::TColumn& column) {
    const common::TTHDataTypePro type = column.DataTypePro();
    data::TField* field = column.Field();
    if (!field || field->IsNull() || (type != common::dpCurrency && type != common::dpDecimal))
        return;
    double value = 0;
    try {
        value = field->AsFloat();
    } catch (const base::Exception&) {
        return;
    }
    // Zero too is drawn as a number, with separators: two decimals for amounts, none else.
    const std::string text =
        base::FloatToStrF(value, base::ffNumber, 18, type == common::dpCurrency ? 2 : 0);
    vcl::TCanvas& canvas = THDBGridGZBJ->Canvas();
    canvas.FillRect(rect);
    // Right-aligned with a gap of three pixels to the cell edge, and centred vertically on the
    // next line.
    const int x = rect.Right - canvas.TextWidth(text) - 3;
    const int y = (rect.Top + rect.Bottom - canvas.TextHeight(text)) / 2;
    canvas.TextRect(rect, x, y, text);
}

// Makes one filter column per item, in item order, and lets the filter control build the grid from
// them. ApplyColumnWidths relies on that shared order, since it pairs the two lists by position.
void TFormGZBJ::BuildColumns() {
    for (const wages::TWageItem& item : items_) {
        common::TGridCol* col = THFilterGZBJ->GridCols().Add();
        col->SetColName(item.fieldName);
        col->SetCaption(item.name);
        // Text columns get eight pixels per character within limits: length 5 gives 40 and is
        // raised to 60, length 12 gives 96, length 30 gives 240 and is cut to 160. Other types get
        // 90.
        col->SetWidth(item.fieldType == "C" ? std::clamp(item.fieldLen * 8, 60, 160) : 90);
        if (item.fieldType == "N") {
            // Only items with exactly two decimals count as amounts; DrawNumberCell uses this type
            // to choose between two decimals and none.
            col->SetDataTypePro(item.fieldDec == 2 ? common::dpCurrency : common::dpDecimal);
            col->SetDataWidth(20);  // before the decimals, which must fit the width
            col->SetDataDec(item.fieldDec);
            col->SetAlignment(vcl::taRightJustify);
        } else if (item.fieldType == "I") {
            col->SetDataTypePro(common::dpDecimal);
            col->SetDataWidth(20);
            col->SetDataDec(0);
            col->SetAlignment(vcl::taRightJustify);
        } else if (item.fieldType == "D") {
            col->SetDataTypePro(common::dpDate8);
        } else {
            col->SetDataTypePro(common::dpString);
            col->SetAlignment(vcl::taLeftJustify);
        }
    }
    THFilterGZBJ->BuildGridColumns();
}

// Stops at the shorter of the two lists, so a grid with fewer or more columns than the filter is
// never indexed past its end.
void TFormGZBJ::ApplyColumnWidths() {
    for (int i = 0; i < THDBGridGZBJ->Columns().Count() && i < THFilterGZBJ->GridCols().Count();
         ++i)
        THDBGridGZBJ->Columns().Items(i)->SetWidth(THFilterGZBJ->GridCols().Items(i)->Width());
}

// Copies the session values the wage code needs into a plain struct, built anew on each call, so a
// command sees the session and the date as they are when it runs. The start year is the first four
// characters: a value beginning "2024" gives "2024".
wages::TWageSession TFormGZBJ::WageSession() const {
    const TPaySession& s = Session();
    wages::TWageSession w;
    w.gsdm = s.gvGSDM;
    w.lbdm = s.gvLBDM;
    w.ffnd = s.gvFFND;
    w.jzcs = s.gvJZCS;
    w.ywrq = s.gvYWRQ;
    w.startYear = s.gvQYRQ.substr(0, 4);
    w.today = base::Date();
    return w;
}

// A row must pass all three filters, by employee, by employee type and by department. The parts
// are joined as text, so each has to be a complete condition by itself.
std::string TFormGZBJ::RowRightsCondition() const {
    return BuildRightsFilter("2", "zydm") + " and " + BuildRightsFilter("L", "lxdm") + " and " +
           BuildRightsFilter("0", "bmdm");
}

std::string TFormGZBJ::ItemRightsCondition() const {
    return BuildRightsFilter("M", "gzdm");
}

// Closing and reopening discards pending changes, so callers first make sure there are none or
// that the operator agreed. The ticked departments go in as a local copy, which keeps ticked_
// intact for the next load whatever the call does with its list.
void TFormGZBJ::LoadRows() {
    std::vector<std::string> ticked = ticked_;
    const std::string condition = wages::EditorChoiceCondition(ComboBoxGZBJBM->Text(), ticked,
                                                               ComboBoxGZBJZYLB->Text());
    ClientDataSetGZBJ.Close();
    ClientDataSetGZBJ.SetCommandText(
        wages::EditorRowsSelect(WageSession(), condition, RowRightsCondition()));
    ClientDataSetGZBJ.Open();
    UpdateCount();
}

void TFormGZBJ::UpdateCount() {
    LabelCount->SetCaption("职员人数：" + std::to_string(ClientDataSetGZBJ.RecordCount()) + " 人");
}

// Runs after the rows are open, as the index is built over their fields. An existing index of the
// same name is dropped first because names must be unique. With no stored fields the rows keep the
// order of the select.
void TFormGZBJ::ApplyStoredOrder() {
    const std::string fields = ReadSysIniString("OPTIONS", "IndexFields", "");
    if (base::Trim(fields).empty()) return;
    const std::string descending = ReadSysIniString("OPTIONS", "IndexDescFields", "");
    try {
        wages::DropRowsIndex(ClientDataSetGZBJ, OrderIndex);
        ClientDataSetGZBJ.AddIndex(OrderIndex, fields, data::ixCaseInsensitive, descending);
        ClientDataSetGZBJ.SetIndexName(OrderIndex);
    } catch (const base::Exception&) {
        // A stored order over fields the rows no longer have is left out.
        wages::DropRowsIndex(ClientDataSetGZBJ, OrderIndex);
    }
}

bool TFormGZBJ::Allowed(int right, const std::string& refusal) {
    if (Session().Right(right)) return true;
    ShowMessageBox(refusal, pmInformation);
    return false;
}

// Yes means going on without saving: nothing is written here and saved_ stays false, so the next
// command that checks asks again.
bool TFormGZBJ::SaveCheck() {
    if (saved_) return true;
    return ShowMessageBox("对工资数据的编辑修改如不保存,工资计算结果可能不正确,确定是继续?",
                          pmInformation, pbYesNo) == vcl::mrYes;
}

// Posting comes first, so a half-typed row becomes part of the pending changes before a command
// reads, applies or reloads the rows. Afterwards the grid takes no typing until Modify switches it
// on again. The focus moves only when the box can take it, since focusing a disabled or hidden
// control raises an error.
void TFormGZBJ::EditingOff() {
    if (ClientDataSetGZBJ.State() == data::dsEdit || ClientDataSetGZBJ.State() == data::dsInsert)
        ClientDataSetGZBJ.Post();
    common::TDBGridOptions options = THDBGridGZBJ->Options();
    options.Exclude(common::dgEditing);
    THDBGridGZBJ->SetOptions(options);
    if (ComboBoxGZBJZYLB->CanFocus()) ComboBoxGZBJZYLB->SetFocus();
}

// The row being typed is posted before the changes are applied, or it would be left out. The
// result matters to FormCloseQuery: a refused save returns false and keeps the window open.
bool TFormGZBJ::Save() {
    EditingOff();
    wages::TProviderPayrollDatabase db(*Connection());
    const std::string error = wages::ApplyWageChanges(ClientDataSetGZBJ, &db);
    if (!error.empty()) {
        // The rows the server refused stay pending: the edits are kept and not called saved.
        saved_ = false;
        ShowMessageBox("工资数据保存失败：\r\n" + error, pmWarning);
        return false;
    }
    saved_ = true;
    return true;
}

void TFormGZBJ::FormCloseQuery(bool& canClose) {
    // Both tests are needed. Modify clears saved_ before anything is typed, while Replace can
    // leave pending changes without touching saved_, which only ChangeCount shows.
    if (saved_ && ClientDataSetGZBJ.ChangeCount() == 0) return;
    switch (ShowMessageBox("工资数据已修改，退出前是否保存？", pmInformation, pbYesNoCancel)) {
        case vcl::mrYes:
            canClose = Save();
            break;
        // No leaves canClose as it was passed in, so the window closes and the pending changes go
        // with it.
        case vcl::mrNo:
            break;
        default:
            canClose = false;
    }
}

// Opens the grid for typing and counts the rows as unsaved from then on, even if nothing is typed.
// Read-only is set again on every column each time, so the fixed ones stay closed while the rest
// open up.
void TFormGZBJ::Modify() {
    if (!Allowed(EditRight, NoEditRight)) return;
    saved_ = false;
    for (int i = 0; i < THDBGridGZBJ->Columns().Count(); ++i) {
        common::TColumn* column = THDBGridGZBJ->Columns().Items(i);
        column->SetReadOnly(IsFixedColumn(column->FieldName()));
    }
    common::TDBGridOptions options = THDBGridGZBJ->Options();
    options.Include(common::dgEditing);
    THDBGridGZBJ->SetOptions(options);
    THDBGridGZBJ->SetFocus();
}

// Runs the calculation over the loaded rows, taking in the pending edits. An exception or a
// refusal ends the command with saved_ unchanged; otherwise the error lines are shown one by one,
// and saved_ then depends on whether the server accepted the results.
void TFormGZBJ::Calculate() {
    if (!Allowed(EditRight, NoCalcRight)) return;
    // Remembered now because the calculation moves the cursor through the rows.
    const int place = ClientDataSetGZBJ.RecNo();
    if (!SaveCheck()) return;
    EditingOff();
    common::ShowWaitBox(0, "正在进行工资计算,请稍候...");
    wages::TPayRunOutcome outcome;
    std::string failure;
    ClientDataSetGZBJ.DisableControls();
    try {
        // With an index on a field whose value changes, a row would jump to a new position in the
        // middle of a pass, so some rows could be met twice or not at all.
        wages::DropRowsIndex(ClientDataSetGZBJ, OrderIndex);
        wages::TProviderPayrollDatabase db(*Connection());
        wages::TPayRunSettings settings;
        settings.session = WageSession();
        settings.itemRightsCondition = ItemRightsCondition();
        settings.runsToTax = runsToTax_;
        wages::TServerWageLookups lookups(db, settings.session);
        outcome = wages::TPayRunCalculation(db, lookups, settings).Calculate(ClientDataSetGZBJ);
    } catch (const base::Exception& e) {
        // The message is only kept here, so that the controls are enabled again and the wait box
        // is gone before a message box opens, on the failing path as on the normal one.
        failure = e.Message();
    }
    ClientDataSetGZBJ.EnableControls();
    common::HideWaitBox();
    if (!failure.empty()) {
        ShowMessageBox(failure, pmError);
        return;
    }
    if (outcome.refused) {
        ShowMessageBox(outcome.message, pmInformation);
        return;
    }
    for (const std::string& line : outcome.errors) ShowCalcError(line);
    if (!outcome.applyError.empty()) {
        saved_ = false;
        ShowMessageBox("工资计算结果保存失败：\r\n" + outcome.applyError, pmWarning);
    } else {
        saved_ = true;
    }
    // Restored only when the position still exists: 12 is ignored if 10 rows remain, and 0 means
    // there was no current row.
    if (place > 0 && place <= ClientDataSetGZBJ.RecordCount()) ClientDataSetGZBJ.SetRecNo(place);
}

// Has a right of its own, apart from the edit right. Only the session is filled in the settings;
// the item condition and the runs to tax are left at their defaults.
void TFormGZBJ::UndoRounding() {
    if (!Allowed(UndoRoundingRight, NoUndoRight)) return;
    EditingOff();
    wages::TProviderPayrollDatabase db(*Connection());
    wages::TPayRunSettings settings;
    settings.session = WageSession();
    wages::TServerWageLookups lookups(db, settings.session);
    ClientDataSetGZBJ.DisableControls();
    const std::string error =
        wages::TPayRunCalculation(db, lookups, settings).UndoRounding(ClientDataSetGZBJ);
    ClientDataSetGZBJ.EnableControls();
    if (!error.empty()) ShowMessageBox("尾数扣零恢复失败：\r\n" + error, pmWarning);
}

void TFormGZBJ::Replace() {
    if (!Allowed(EditRight, NoEditRight)) return;
    EditingOff();
    {
        TFormGZXMTH dialog(this, *this);
        dialog.ShowModal();
    }
    // Clears whatever filter is on the rows after the dialog, including one the operator had set
    // before, so the grid shows all loaded rows again.
    ClientDataSetGZBJ.SetFiltered(false);
    ClientDataSetGZBJ.SetFilter("");
    UpdateCount();
}

// Also reached by a double-click on the grid. saved_ is cleared beforehand and set again only if
// the page leaves no pending change; then the rows are read afresh. With changes still pending
// there is no reload, because it would discard them.
void TFormGZBJ::PageEdit() {
    if (!Allowed(EditRight, NoEditRight)) return;
    saved_ = false;
    EditingOff();
    {
        TFormGZDataEdit page(this, *this);
        page.ShowModal();
    }
    wages::DropRowsIndex(ClientDataSetGZBJ, OrderIndex);
    if (ClientDataSetGZBJ.ChangeCount() == 0) {
        LoadRows();
        saved_ = true;
    }
}

// Searches all loaded rows, so the filter is switched off first. Its text is kept, unlike in
// RestoreRows, which clears both.
void TFormGZBJ::Find() {
    EditingOff();
    ClientDataSetGZBJ.SetFiltered(false);
    UpdateCount();
    OpenEmployeeFind(ClientDataSetGZBJ);
}

void TFormGZBJ::Order() {
    OpenDisplayOrder(ClientDataSetGZBJ);
}

// Execute shows the filter dialog; the chosen text comes back through the OnFilter handler set in
// the constructor, which applies it to the rows.
void TFormGZBJ::FilterRows() {
    if (!Allowed(EditRight, NoEditRight)) return;
    if (!SaveCheck()) return;
    EditingOff();
    THFilterGZBJ->Execute();
    UpdateCount();
}

void TFormGZBJ::RestoreRows() {
    EditingOff();
    ClientDataSetGZBJ.SetFiltered(false);
    ClientDataSetGZBJ.SetFilter("");
    UpdateCount();
}

// Reloading drops the pending changes, hence the question first. Once the rows are fresh from the
// server, nothing is left to save and saved_ can be set.
void TFormGZBJ::Refresh() {
    EditingOff();
    if (!SaveCheck()) return;
    wages::DropRowsIndex(ClientDataSetGZBJ, OrderIndex);
    LoadRows();
    saved_ = true;
}

// Preview and print share the same preparation and differ only in the last call. The row being
// typed is posted first so that it prints as shown.
void TFormGZBJ::PrintRows(bool preview) {
    EditingOff();
    if (ClientDataSetGZBJ.IsEmpty()) {
        ShowMessageBox("工资数据表库没有数据，不能打印！", pmWarning);
        return;
    }
    const TPaySession& s = Session();
    FormPrint1->SetGrid(THDBGridGZBJ);
    FormPrint1->OtherItems().Items(0).Text = "职员工资数据表";
    FormPrint1->OtherItems().Items(1).Text = "单位：" + s.gvHSDWMC;
    FormPrint1->OtherItems().Items(2).Text = "打印人：" + s.gvCZY.Name;
    FormPrint1->OtherItems().Items(3).Text = "打印日期：";
    FormPrint1->PreparePrint();
    if (preview)
        FormPrint1->Preview();
    else
        FormPrint1->Print();
}

// Looks a button up by the component name given in the command table, for example "SpeedItemSave".
// Renaming an entry there breaks callers that ask for it by name.
vcl::TSpeedItem& TFormGZBJ::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormGZBJ::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

// Any one of the three rights opens the window; commands that need more check again through
// Allowed. An editor that is already open is brought forward and keeps its own choice, so a newly
// set one waits for the next window.
void OpenWageDataEditor() {
    if (!Session().Right(EditRight) && !Session().Right(ViewRight) &&
        !Session().Right(UndoRoundingRight)) {
        ShowMessageBox("对不起，您无权进入工资编辑计算", pmInformation);
        return;
    }
    if (common::BringChildForward(WindowCaption)) return;
    common::ShowWaitBox(0, "正在装入数据,请稍候...");
    try {
        // Not deleted here: the form has an owner and frees itself on closing.
        auto* form = new TFormGZBJ(common::ChildOwner());
        form->Show();
    } catch (...) {
        // The wait box must also go when building the window fails; the exception then travels on
        // to the caller.
        common::HideWaitBox();
        throw;
    }
    common::HideWaitBox();
}

void RegisterWageFormOpeners() {
    RegisterOpener("OpenWageDataEditor", [] { OpenWageDataEditor(); });
    RegisterOpener("OpenCalculationRules", [] { OpenCalculationRules(); });
}

}  // namespace paydesk
