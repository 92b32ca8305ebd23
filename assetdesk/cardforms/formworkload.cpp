/*
 * Loads workload cards into a grid, lets the current month's figures be typed, cleared or filled
 * in, and saves them together. A tree click sets kind_ and pattern_, LoadAndFill reads the
 * matching cards into loaded_, and FillWorkloadGrid writes them out with card i in grid row i + 1.
 * The edits then live in the grid's text alone until SaveClick pairs them with loaded_ and hands
 * both to TWorkloadRows. periods_ holds the month worked on and saved_ tells whether edits are
 * pending. Choosing an earlier period overwrites the same rows with past figures and turns editing
 * off.
 */
#include "assetdesk/cardforms/formworkload.h"

#include <algorithm>

#include "assetdesk/cardforms/cardformcommands.h"
#include "assetdesk/cardforms/codetreepages.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/controls/commandbars.h"
#include "common/controls/dbtree.h"
#include "common/controls/toolbarsize.h"
#include "common/controls/wcolumn.h"
#include "common/controls/wstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// Both numbers index the session's FunctionRights. Either one opens the window, but the commands
// that save, clear, fill in or load all cards ask for WorkloadEntryRight again through EntryRight.
constexpr int WorkloadEntryRight = 55;
constexpr int WorkloadViewRight = 56;
// Shown as entry 0 of ComboBox_Work; PeriodChange recognises it by that index and not by the text.
constexpr const char* CurrentPeriodText = "当前期间";

// Columns of the grid.
enum { ColCard, ColName, ColTotal, ColUnit, ColBefore, ColPrevious, ColCumulative, ColEntry };

// Two fixed decimals, so 12.5 is shown as "12.50". Cell reads these texts back, which makes the
// grid's figures exact to two places only.
std::string Fixed2(double value) {
    return base::FloatToStrF(value, base::ffFixed, 18, 2);
}

}  // namespace

TForm_Workload::TForm_Workload(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("Form_Workload");
    SetCaption("工作量录入");
    SetBounds(0, 0, 820, 520);
    BuildCommands();
    BuildScreen();
    // Needed here as well as in OnShow: OpenWorkloadEntry calls LoadAndFill before Show, and that
    // load already uses periods_.
    periods_ = SetWorkloadPeriods(Session().GszBusinessDate);
    OnShow = [this](vcl::TObject*) {
        const TAssetSession& s = Session();
        ComboBox_Work->Items().Clear();
        ComboBox_Work->Items().Add(CurrentPeriodText);
        for (const std::string& period : WorkloadPeriodList(s.FszStartDate, s.GszBusinessDate))
            ComboBox_Work->Items().Add(period);
        // Index 0 is the current period, which matches the cards loaded before the window was
        // shown.
        ComboBox_Work->SetItemIndex(0);
        std::string text;
        if (s.FunctionRights.at(WorkloadEntryRight)) text += "资产增加录入";
        if (s.FunctionRights.at(WorkloadViewRight)) text += "资产增加审核";
        // The number is kept because OnClose ends the same log entry with it.
        logNumber_ = BeginOperationLog(text);
        periods_ = SetWorkloadPeriods(s.GszBusinessDate);
    };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logNumber_);
        // The window was made with new and nobody else deletes it, so closing has to free it.
        action = vcl::caFree;
    };
}

// lbSource_ and bmSource_ are members and are destroyed before the base class frees the trees the
// form owns. Detaching here keeps the trees from pointing at sources that are gone.
TForm_Workload::~TForm_Workload() {
    DBTree_worksLB->SetDataSource(nullptr);
    DBTree_worksBM->SetDataSource(nullptr);
}

void TForm_Workload::BuildCommands() {
    const common::TCommandBuilder build(this);
    // The commands come first because the buttons and menus below refer to them by name. Rows with
    // a member pointer keep the command for EnableEditing and PeriodChange, which switch it on and
    // off. The two menu print commands differ from the button ones in showing the print setup
    // first.
    build.Commands({
        {nullptr, "CommandPreview", [this] { PrintClick(true, false); }},
        {nullptr, "CommandPrint", [this] { PrintClick(false, false); }},
        {nullptr, "CommandMenuPreview", [this] { PrintClick(true, true); }},
        {nullptr, "CommandMenuPrint", [this] { PrintClick(false, true); }},
        {&CommandSave, "CommandSave", [this] { SaveClick(); }},
        {&CommandAll, "CommandAll", [this] { AllClick(); }},
        {&CommandClear, "CommandClear", [this] { ClearClick(); }},
        {&CommandAuto, "CommandAuto", [this] { AutoClick(); }},
        {nullptr, "CommandRefresh", [this] { RefreshClick(); }},
        {nullptr, "CommandHelp", [] { vcl::Application->HelpContext(10320); }},
        {nullptr, "CommandExit",
         [this] {
             if (ConfirmDiscardWorkload()) Close();
         }},
    });
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1", 44);
    const std::vector<common::TButtonRow> buttons = {
        {"File", "Speed_priview", "预览", "CommandPreview", &Speed_priview},
        {"File", "Speed_Print", "打印", "CommandPrint", &Speed_Print},
        {"Edit", "Speed_Save", "保存", "CommandSave", &Speed_Save},
        {"Edit", "Speed_all", "全部", "CommandAll", &Speed_all},
        {"Edit", "Speed_clear", "清除", "CommandClear", &Speed_clear},
        {"Edit", "Speed_auto", "自动", "CommandAuto", &Speed_auto},
        {"Edit", "SpeedItemRF", "刷新", "CommandRefresh", &SpeedItemRF},
        {"Exit", "Speed_Help", "帮助", "CommandHelp", &Speed_Help},
        {"Exit", "Speed_Exit", "退出", "CommandExit", &Speed_Exit},
    };
    build.Buttons(*SpeedBar1, buttons);

    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu1");
    const std::vector<common::TMenuRow> items = {
        {0, "N1", "文件(&F)", nullptr, nullptr},
        {1, "N_priview", "打印预览(&R)", "Ctrl+R", "CommandMenuPreview"},
        {1, "N_print", "打印(&P)", "Ctrl+P", "CommandMenuPrint"},
        {1, "N_exit", "退出(&X)", "Ctrl+X", "CommandExit"},
        {0, "N2", "执行(&E)", nullptr, nullptr},
        {1, "N_save", "存盘(&S)", "Ctrl+S", "CommandSave", &N_save},
        {1, "N_all", "全部工作量卡片(&A)", nullptr, "CommandAll", &N_all},
        {1, "N_clear", "清除当期工作量(&C)", nullptr, "CommandClear", &N_clear},
        {1, "N_auto", "自动填入当期工作量(&F)", nullptr, "CommandAuto", &N_auto},
    };
    build.Menu(*menu->Items(), items);
    auto* popup = new vcl::TPopupMenu(this);
    popup->SetName("PopupMenu1");
    SetPopupMenu(popup);
    const std::vector<common::TMenuRow> popupItems = {
        {0, "NP_all", "全部工作量卡片(&A)", nullptr, "CommandAll", &NP_all},
        {0, "NP_clear", "清除当期工作量(&C)", nullptr, "CommandClear", &NP_clear},
        {0, "NP_auto", "自动填入当期工作量(&F)", nullptr, "CommandAuto", &NP_auto},
    };
    build.Menu(*popup->Items(), popupItems);
}

void TForm_Workload::BuildScreen() {
    PageControl1 = new vcl::TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetAlign(vcl::alLeft);
    PageControl1->SetWidth(190);
    const TCodeTrees trees = AddCategoryDepartmentPages(
        this, *PageControl1, "DBTree_worksLB", {ClientDataSetLB, lbSource_}, "DBTree_worksBM",
        {ClientDataSetBM, bmSource_});
    DBTree_worksLB = trees.Category;
    DBTree_worksBM = trees.Department;
    // The letter ends up in kind_ and tells LoadWorkloadCards which tree the pattern came from;
    // 'T' stands for no restriction.
    DBTree_worksLB->OnClick = [this](vcl::TObject*) { TreeClick(DBTree_worksLB, 'L'); };
    DBTree_worksBM->OnClick = [this](vcl::TObject*) { TreeClick(DBTree_worksBM, 'B'); };

    auto* top = new vcl::TPanel(this);
    top->SetParent(this);
    top->SetAlign(vcl::alTop);
    top->SetHeight(30);
    top->SetCaption("");
    auto* label = new vcl::TLabel(this);
    label->SetParent(top);
    label->SetCaption("期间：");
    label->SetBounds(8, 7, 40, 18);
    ComboBox_Work = new vcl::TComboBox(this);
    ComboBox_Work->SetName("ComboBox_Work");
    ComboBox_Work->SetParent(top);
    ComboBox_Work->SetStyle(vcl::csDropDownList);
    ComboBox_Work->SetBounds(50, 4, 120, 22);
    ComboBox_Work->OnChange = [this](vcl::TObject*) { PeriodChange(); };

    grid_works = new common::TWStringgrid(this);
    grid_works->SetName("grid_works");
    grid_works->SetParent(this);
    grid_works->SetAlign(vcl::alClient);
    struct TColumnOf {
        const char* caption;
        int width;
        bool right;
    };
    // The rows follow the order of the Col... enum, since the loop uses the column number as
    // index. A new column needs a change in the enum, in this table and in both counts of 8.
    static const TColumnOf columns[] = {{"卡片编号", 55, false},      {"固定资产名称", 90, false},
                                        {"工作总量", 80, true},       {"工作量单位", 65, false},
                                        {"前期累计工作量", 90, true}, {"前期工作量", 70, true},
                                        {"本期累计工作量", 90, true}, {"本期工作量", 70, true}};
    grid_works->SetColCount(8);
    // The title row and one blank row. Loops over the grid skip rows without a card number, so the
    // blank one is never calculated or saved.
    grid_works->SetRowCount(2);
    grid_works->SetFixedCols(2);
    for (int col = 0; col < 8; ++col) {
        const TColumnOf& c = columns[col];
        common::TWColumn* column = grid_works->Column(col);
        column->Title().SetCaption(c.caption);
        if (c.right) column->SetAlignment(vcl::taRightJustify);
        grid_works->SetColWidths(col, c.width);
        // ColEntry is the one column left open for typing; the others are filled by the code.
        if (col != ColEntry) grid_works->SetColReadOnly(col);
    }
    // Every entry of this month's column is checked as the cell takes it.
    grid_works->OnSetEditText = [this](vcl::TObject*, int col, int, const std::string&) {
        if (col == ColEntry) GridKeyUp();
    };
    grid_works->OnClick = [this](vcl::TObject*) { GridClick(); };
    FormPrint_work = new common::TFormPrint(this);
    FormPrint_work->SetName("FormPrint_work");
    FormPrint_work->SetOrientation(vcl::poPortrait);
    FormPrint_work->PrintRowCount = 43;
    // The same two columns, card number and name, that are fixed on the screen.
    FormPrint_work->FixedCols = 2;
}

bool TForm_Workload::EntryRight(bool tell) const {
    if (Session().FunctionRights.at(WorkloadEntryRight)) return true;
    if (tell) vcl::MessageDlg("对不起，您无权编辑工作量。", vcl::mtInformation, {vcl::mbOK});
    return false;
}

// Commands and grid are switched together, so a period that can't be typed into can't be cleared,
// filled in or saved either. The options are changed in a copy and set back, which leaves the
// grid's other options alone.
void TForm_Workload::EnableEditing(bool on) {
    for (vcl::TCommand* command : {CommandAuto, CommandClear, CommandSave}) command->SetEnabled(on);
    vcl::TGridOptions options = grid_works->Options();
    if (on)
        options.Include(vcl::goEditing);
    else
        options.Exclude(vcl::goEditing);
    grid_works->SetOptions(options);
}

void TForm_Workload::LoadAndFill() {
    TWorkloadRows rows(cards_.Context());
    try {
        // Zero means not looked up yet; the code found is kept for the later loads of this window.
        if (methodCode_ == 0) methodCode_ = rows.WorkloadMethodCode();
        loaded_ = rows.LoadWorkloadCards(kind_, pattern_, periods_, methodCode_);
    } catch (const base::EDatabaseError&) {
        // A database error is treated like an empty selection: the grid is cleared and editing
        // goes off, so figures of an earlier selection can't be edited by mistake.
        loaded_.clear();
    }
    EnableEditing(!loaded_.empty());
    FillWorkloadGrid();
}

void TForm_Workload::FillWorkloadGrid() {
    grid_works->ClearRows();
    if (loaded_.empty()) return;
    grid_works->SetRowCount(static_cast<int>(loaded_.size()) + 1);
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        const TWorkloadCard& card = loaded_[i];
        const int row = static_cast<int>(i) + 1;
        grid_works->SetCells(ColCard, row, base::IntToStr(card.kpbh));
        grid_works->SetCells(ColName, row, card.gdmc);
        grid_works->SetCells(ColTotal, row, Fixed2(card.gzzl));
        grid_works->SetCells(ColUnit, row, card.gzldw);
        // What had been worked before this month is not read but derived: with ljgzl 1200 and gzl
        // 200 the cell shows 1000.00. The floor keeps it from going below zero when gzl is the
        // larger.
        grid_works->SetCells(ColBefore, row, Fixed2(std::max(0.0, card.ljgzl - card.gzl)));
        grid_works->SetCells(ColPrevious, row, Fixed2(card.pgzl));
        grid_works->SetCells(ColCumulative, row, Fixed2(card.ljgzl));
        grid_works->SetCells(ColEntry, row, Fixed2(card.gzl));
    }
}

// Reads the displayed text, not loaded_, so it sees what was typed. Text that is no number raises
// EConvertError, which GridKeyUp catches for the entry.
double TForm_Workload::Cell(int col, int row) const {
    return ParseAmountText(grid_works->Cells(col, row)).ToDouble();
}

void TForm_Workload::SetNumber(int col, int row, double value) {
    grid_works->SetCells(col, row, Fixed2(value));
}

// Runs for each edit of the entry column. The cumulative figure is always rebuilt from ColBefore
// plus the entry and not adjusted by the difference, so repeated edits of one cell can't add up.
void TForm_Workload::GridKeyUp() {
    saved_ = false;
    const int row = grid_works->Row();
    const double before = Cell(ColBefore, row);
    const double total = Cell(ColTotal, row);
    // Puts the row back to an entry of 0, where the cumulative figure equals ColBefore, and only
    // then shows the message.
    auto refuse = [&](const char* message) {
        SetNumber(ColCumulative, row, before);
        // The open editor holds the text typed: it takes the reset too.
        if (grid_works->EditorMode() && grid_works->InplaceEditor())
            grid_works->InplaceEditor()->SetText("0");
        grid_works->SetCells(ColEntry, row, "0");
        vcl::MessageDlg(message, vcl::mtWarning, {vcl::mbYes});
    };
    double entry = 0;
    try {
        entry = Cell(ColEntry, row);
    } catch (const base::EConvertError&) {
        refuse("本期工作量只能输入数字，请重新输入。");
        return;
    }
    // Reaching the total exactly is allowed. With a total of 1000 and 900 before, an entry of 100
    // gives 1000.00 and passes, while 150 would give 1050 and is reset to 0.
    if (before + entry > total) {
        refuse("累计工作量不能大于工作总量,请重新输入。");
        return;
    }
    SetNumber(ColCumulative, row, before + entry);
}

void TForm_Workload::GridClick() {
    const int row = grid_works->Row();
    // Only warns, for the blank row of an empty grid; row 0 holds the titles.
    if (grid_works->Col() == ColEntry && row > 0 && grid_works->Cells(ColCard, row).empty())
        vcl::MessageDlg("卡片编号不能为空值，不能进行工作量操作", vcl::mtWarning, {vcl::mbYes});
}

void TForm_Workload::ClearClick() {
    if (!EntryRight(true)) return;
    periods_ = SetWorkloadPeriods(Session().GszBusinessDate);
    saved_ = false;
    for (int row = 1; row < grid_works->RowCount(); ++row) {
        if (grid_works->Cells(ColCard, row).empty()) continue;
        // The cumulative figure must be lowered while the entry is still in its cell: 1200 with an
        // entry of 200 becomes 1000.00, and then the entry is zeroed.
        SetNumber(ColCumulative, row,
                  std::max(0.0, Cell(ColCumulative, row) - Cell(ColEntry, row)));
        grid_works->SetCells(ColEntry, row, "0.00");
    }
}

void TForm_Workload::AutoClick() {
    if (!EntryRight(true)) return;
    periods_ = SetWorkloadPeriods(Session().GszBusinessDate);
    saved_ = false;
    for (int row = 1; row < grid_works->RowCount(); ++row) {
        if (grid_works->Cells(ColCard, row).empty()) continue;
        const double total = Cell(ColTotal, row), before = Cell(ColBefore, row),
                     previous = Cell(ColPrevious, row);
        // Takes last period's workload again, but never past the total. With a total of 1000 and
        // 900 before, a previous 80 gives entry 80 and cumulative 980; a previous 150 doesn't fit,
        // so the entry becomes the remaining 100 and the cumulative figure 1000.
        if (total >= before + previous) {
            SetNumber(ColCumulative, row, before + previous);
            grid_works->SetCells(ColEntry, row, grid_works->Cells(ColPrevious, row));
        } else {
            SetNumber(ColCumulative, row, total);
            SetNumber(ColEntry, row, total - before);
        }
    }
}

void TForm_Workload::SaveClick() {
    if (!EntryRight(true)) return;
    const TCardContext context = cards_.Context();
    TSystemChanges(context).UpdateStoredBusinessDate();
    // The entry still in the cell's editor is taken (and checked) first.
    grid_works->SetEditorMode(false);
    PageControl1->SetFocus();
    std::vector<TWorkloadEntry> entries;
    for (int row = 1; row < grid_works->RowCount(); ++row) {
        const std::string number = grid_works->Cells(ColCard, row);
        if (number.empty()) continue;
        // The number is compared as text made by the same IntToStr that filled the cell. The grid
        // doesn't hold the asset code or the figures as loaded, so both come from the card found.
        auto card = std::find_if(loaded_.begin(), loaded_.end(), [&](const TWorkloadCard& c) {
            return base::IntToStr(c.kpbh) == number;
        });
        if (card == loaded_.end()) continue;
        // The new cumulative and monthly figures go along with the loaded ones, so SaveWorkload
        // has both to work with.
        entries.push_back(
            {card->gddm, Cell(ColCumulative, row), Cell(ColEntry, row), card->ljgzl, card->gzl});
    }
    // The month is written for every card or, on a failure, for none.
    try {
        TWorkloadRows(context).SaveWorkload(entries, periods_);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        return;
    }
    // Reached only after the write has succeeded; after a failure the pending edits still count as
    // unsaved and ConfirmDiscardWorkload goes on asking.
    saved_ = true;
}

void TForm_Workload::AllClick() {
    if (!EntryRight(true)) return;
    periods_ = SetWorkloadPeriods(Session().GszBusinessDate);
    // The tree selection is set aside for this one load and put back afterwards, so a later
    // refresh returns to the selected category or department.
    const char kind = kind_;
    const std::string pattern = pattern_;
    kind_ = 'T';
    pattern_.clear();
    LoadAndFill();
    kind_ = kind;
    pattern_ = pattern;
    ComboBox_Work->SetFocus();
}

void TForm_Workload::RefreshClick() {
    periods_ = SetWorkloadPeriods(Session().GszBusinessDate);
    LoadAndFill();
}

// True means the caller may go on. It asks only when edits are pending, and any answer but Yes
// keeps them. It leaves saved_ alone, so a caller that drops the edits resets it itself.
bool TForm_Workload::ConfirmDiscardWorkload() {
    if (saved_) return true;
    return vcl::MessageDlg("工作量数据没有存盘，是否放弃?", vcl::mtInformation,
                           {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
}

void TForm_Workload::TreeClick(common::TDBTree* tree, char kind) {
    if (!ConfirmDiscardWorkload()) return;
    periods_ = SetWorkloadPeriods(Session().GszBusinessDate);
    saved_ = true;
    vcl::TTreeNode* node = tree->Selected();
    if (!node) return;
    ComboBox_Work->SetItemIndex(0);
    // The root stands for all cards. Below it a node with children gets "%" after its code and a
    // leaf its bare code: "01" with children gives "01%", the leaf "0102" gives "0102".
    if (!node->Parent()) {
        kind_ = 'T';
        pattern_.clear();
    } else {
        kind_ = kind;
        pattern_ = common::TDBTree::NodeCode(node) + (node->GetFirstChild() ? "%" : "");
    }
    // An earlier period may have hidden this column, and the current month is what gets loaded
    // now.
    grid_works->ShowColumn(ColBefore);
    LoadAndFill();
}

// The current period is loaded afresh. An earlier one keeps the cards in loaded_ and only rewrites
// three columns, which relies on the rows still being in the order FillWorkloadGrid gave them.
void TForm_Workload::PeriodChange() {
    const int index = ComboBox_Work->ItemIndex();
    if (index <= 0) {
        periods_ = SetWorkloadPeriods(Session().GszBusinessDate);
        grid_works->ShowColumn(ColBefore);
        CommandAll->SetEnabled(true);
        LoadAndFill();
        return;
    }
    const std::string period = ComboBox_Work->Items()[index];
    periods_ = SetWorkloadPeriods(period);
    EnableEditing(false);
    CommandAll->SetEnabled(false);
    // ColBefore is not recalculated for the earlier period, so it is hidden rather than shown with
    // this month's value.
    grid_works->HideColumn(ColBefore);
    TWorkloadRows rows(cards_.Context());
    auto shortest = [](double v) { return base::FloatToStr(v); };
    try {
        for (std::size_t i = 0; i < loaded_.size(); ++i) {
            const TWorkloadCard& card = loaded_[i];
            const int row = static_cast<int>(i) + 1;
            const double month = rows.PeriodWorkload(card.gddm, period);
            grid_works->SetCells(ColPrevious, row,
                                 shortest(rows.PreviousPeriodWorkload(card.gddm, period)));
            grid_works->SetCells(ColEntry, row, shortest(month));
            // Works back from today's cumulative figure: the workload from the chosen period on is
            // taken off and that period's own is added again. With 1200 now, 500 from the period
            // on and 100 in it, the cell shows 800.
            grid_works->SetCells(
                ColCumulative, row,
                shortest(std::max(
                    0.0,
                    card.ljgzl - rows.WorkloadFromPeriod(card.gddm, card.ksrq, period) + month)));
        }
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

void TForm_Workload::PrintClick(bool preview, bool withSetup) {
    // Cancelling the setup ends the command before anything is printed or previewed.
    if (withSetup && !FormPrint_work->PrintSetup()) return;
    FormPrint_work->SetGrid(grid_works);
    common::TOtherItems& items = FormPrint_work->OtherItems();
    // FormPrint_work lives as long as the window, so without the clearing each print would add
    // four more items and the indexes below would meet the old ones.
    items.Clear();
    for (int i = 0; i < 4; ++i) items.Add();
    items.Items(0).DataType = common::ptTitle;
    items.Items(0).Text = "固定资产工作量录入表";
    items.Items(1).DataType = common::ptCompany;
    items.Items(1).Text = "单位：" + Session().GszUnitName;
    items.Items(2).DataType = common::ptPrintMan;
    items.Items(2).Text = "打印人：" + Session().GOperator.Name;
    items.Items(3).DataType = common::ptDate;
    items.Items(3).Text = "打印日期：";
    if (preview)
        FormPrint_work->Preview();
    else
        FormPrint_work->Print();
}

void OpenWorkloadEntry() {
    if (!HasAnyRight({WorkloadEntryRight, WorkloadViewRight}, "对不起，您无权进行工作量操作。"))
        return;
    // Finds the window by the name its constructor sets; the two texts must stay equal or a second
    // window would open.
    if (BringOpenWindowToFront("Form_Workload")) return;
    auto* form = new TForm_Workload(vcl::Application->MainForm());
    // The grid is filled before the window appears. The form is not deleted here, as it frees
    // itself on closing.
    form->LoadAndFill();
    form->Show();
}

}  // namespace assetdesk
