/*
 * Carries a statistics report window from its conditions to grid and print. The constructor builds
 * the menus, speed bar, condition bar, grid, filter and print form; RefreshReport checks the
 * conditions and calls BuildReport for the report itself. ShowRows keeps the full set of rows and
 * passes them through the filter into the grid, so filtering and undoing need no new query.
 * Printing works from the grid, with the count of shown rows deciding how many grid rows are held
 * back. The free functions ahead of the class supply the scope, the code behind a combo text and
 * the wage items to show.
 */
#include "paydesk/reportforms/formstatisticsframe.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/controls/gridlayout.h"
#include "common/controls/toolbarsize.h"
#include "common/waitbox.h"
#include "paydesk/reportforms/formselectgzx.h"
#include "paydesk/reports/itemchoice.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"
#include "platform/vcl/screen.h"

namespace paydesk {

namespace {

using base::Trimmed;

}  // namespace

// Fixed-point text: 1234.5 with 2 decimals gives 1234.50, without thousands separators. A text
// longer than 63 characters would be cut, not written past the buffer.
std::string AmountText(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string AmountText(base::Currency value, int decimals) {
    return AmountText(value.ToDouble(), decimals);
}

reports::TReportScope StatisticsScope() {
    return reports::SessionReportScope();
}

// An empty result stands for no particular code: both an empty box and a text beginning with "所有"
// give it. Any other text is split and its code part returned.
std::string BoxCode(const common::TmwComboTree& box) {
    // The cast is needed because Text() cannot be called on a const box; the box is only read.
    const std::string text = Trimmed(const_cast<common::TmwComboTree&>(box).Text());
    if (text.empty() || text.starts_with("所有")) return {};
    return reports::SplitCodeName(text).Code;
}

// Without a real category the items come from the wage field list, loaded afresh; with one, from
// the items chosen among those available to it. A failure while reading the latter is reported and
// gives an empty list, so a caller must cope with no items.
std::vector<reports::TGZFields> DefaultStatisticsItems() {
    const reports::TReportScope s = StatisticsScope();
    if (!reports::RealCategory(s)) {
        reports::LoadWageFieldList();
        return reports::StatisticsItems(reports::WageFieldList());
    }
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    try {
        return reports::StatisticsItems(
            reports::ChosenWageItems(db, s, reports::AvailableWageItems(db, s, false)));
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        return {};
    }
}

// items is the preset and the result, and stays untouched unless the dialog ends with OK. The
// result is read from the kept dialog, hence the test for null before its ChosenItems are used.
bool ChooseStatisticsItems(std::vector<reports::TGZFields>& items) {
    const bool real = reports::RealCategory(StatisticsScope());
    const vcl::TModalResult answer = real ? SelectCategoryWageItems(items) : SelectCompanyWageItems(items);
    if (answer != vcl::mrOk || !WageItemChooser()) return false;
    items = reports::StatisticsItems(WageItemChooser()->ChosenItems);
    // Without a real category the choice also replaces the shared wage field list.
    if (!real) reports::WageFieldList() = items;
    return true;
}

TFormStatisticsFrame::TFormStatisticsFrame(vcl::TComponent* owner, const std::string& name,
                                           const std::string& caption, int helpContext, bool logged)
    : vcl::TForm(owner), caption_(caption) {
    SetName(name);
    SetCaption(caption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(helpContext);
    SetBounds(0, 0, 820, 540);

    MainMenuZb = new vcl::TMainMenu(this);
    MainMenuZb->SetName("MainMenuZb");
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenuZb->Items(), "MFile", "文件(&F)");
    // The menu's print commands ask for the print setup first (second argument true); those on the
    // speed bar pass false and go straight on.
    vcl::NewMenuItem(this, file, "MFile_Preview", " 预览打印(&R)", [this] { PrintReport(true, true); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+R"));
    vcl::NewMenuItem(this, file, "MFile_Print", " 打印(&P)", [this] { PrintReport(false, true); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+P"));
    // The handlers read the members when clicked, so ExpandPrint21 may be named here although it
    // is made further down.
    vcl::NewMenuItem(this, file, "NOut", " 数据输出", [this] { ExpandPrint21->Execute(); });
    vcl::NewMenuItem(this, file, "MFile_Exit", " 退出(&X)", [this] { Close(); });
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenuZb->Items(), "MExec", "执行(&E)");
    vcl::TMenuItem* filter = vcl::NewMenuItem(this, run, "MExec_Filter", " 筛选(&F)");
    vcl::NewMenuItem(this, filter, "MExec_FilterOption", " 筛选选项(&F)", [this] { FilterRows(); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+F"));
    vcl::NewMenuItem(this, filter, "MExec_FilterUndo", " 恢复(&U)", [this] { UndoFilter(); });
    vcl::NewMenuItem(this, run, "MExec_refresh", " 刷新(&R)", [this] { RefreshReport(); })
        ->SetShortCut(vcl::TextToShortCut("F5"));
    SetMenu(MainMenuZb);
    PopupMenuZB = new vcl::TPopupMenu(this);
    PopupMenuZB->SetName("PopupMenuZB");
    vcl::NewMenuItem(this, PopupMenuZB->Items(), "MPop_FilterOption", " 筛选(&F)", [this] { FilterRows(); });
    vcl::NewMenuItem(this, PopupMenuZB->Items(), "MPop_FilterUndo", " 恢复(&U)", [this] { UndoFilter(); });
    vcl::NewMenuItem(this, PopupMenuZB->Items(), "MPop_Refresh", " 刷新(&R)", [this] { RefreshReport(); });

    SpeedBarZZ = common::NewSpeedBar(this, "SpeedBarZZ");
    SpeedBarZZ->AddButton("File", "SpeedItemPreview", "预览", [this](vcl::TObject*) { PrintReport(true, false); });
    SpeedBarZZ->AddButton("File", "SpeedItemPrint", "打印", [this](vcl::TObject*) { PrintReport(false, false); });
    SpeedBarZZ->AddButton("Execute", "SpeedItemFilter", "筛选", [this](vcl::TObject*) { FilterRows(); });
    SpeedBarZZ->AddButton("Execute", "SpeedItemUndo", "恢复", [this](vcl::TObject*) { UndoFilter(); });
    SpeedBarZZ->AddButton("Execute", "refresh", "刷新", [this](vcl::TObject*) { RefreshReport(); });
    SpeedBarZZ->AddButton("Exit", "SpeedItem1", "帮助",
                          [helpContext](vcl::TObject*) { vcl::Application->HelpContext(helpContext); });
    SpeedBarZZ->AddButton("Exit", "SpeedItem6", "退出", [this](vcl::TObject*) { Close(); });
    SpeedBarZZ->ArrangeItems();
    SpeedBarZZ->OnDblClick = [this](vcl::TObject*) { common::ToggleToolBarSize(*SpeedBarZZ); };

    PanelTop = vcl::Place<vcl::TPanel>(this, this, "PanelTop", 0, 44, 820, 44);
    PanelTop->SetAlign(vcl::alTop);
    PanelTop->SetCaption("");
    LabelTitle = vcl::Place<vcl::TLabel>(this, PanelTop, "LabelTitle", 300, 8, 260, 28, caption);
    LabelTitle->Font().SetHeight(-22);
    LabelTitle->Font().SetStyle({vcl::fsBold});
    PanelTop->OnResize = [this](vcl::TObject*) {
        // Centres the title: a label 260 wide in a panel 820 wide starts at (820 - 260) / 2 = 280.
        // When the label is wider than the panel, the left edge stays at 0.
        LabelTitle->SetLeft(std::max(0, (PanelTop->ClientWidth() - LabelTitle->Width()) / 2));
    };
    PanelCondition = vcl::Place<vcl::TPanel>(this, this, "PanelCondition", 0, 88, 820, 40);
    PanelCondition->SetAlign(vcl::alTop);
    PanelCondition->SetCaption("");
    SpinEdityear = vcl::Place<vcl::TSpinEdit>(this, PanelCondition, "SpinEdityear", 520, 8, 64, 24);
    AddLabel("LabelYear", "年第", 588, 12);
    SpinEditStartCs = vcl::Place<vcl::TSpinEdit>(this, PanelCondition, "SpinEditStartCs", 620, 8, 46, 24);
    AddLabel("Labeldao", "至", 670, 12);
    SpinEditEndCs = vcl::Place<vcl::TSpinEdit>(this, PanelCondition, "SpinEditEndCs", 688, 8, 46, 24);
    AddLabel("Labelci", "次", 738, 12);
    // Made only now because it takes the three boxes by pointer. It serves ShowLastRun and the
    // year and run checks in RefreshReport.
    runBoxes_ = std::make_unique<TPayRunBoxes>(SpinEdityear, SpinEditStartCs, SpinEditEndCs);

    THStringGridFxb = new common::TTHStringGrid(this);
    THStringGridFxb->SetName("THStringGridFxb");
    THStringGridFxb->SetParent(this);
    THStringGridFxb->SetAlign(vcl::alClient);
    THStringGridFxb->SetReadOnly(true);
    THStringGridFxb->SetRowCount(3);
    THStringGridFxb->SetFixedRows(1);
    THStringGridFxb->SetPopupMenu(PopupMenuZB);
    THFilterGxb = new common::TTHFilter(this);
    THFilterGxb->SetName("THFilterGxb");
    THFilterGxb->SetRules(common::frPayDesk);
    THFilterGxb->SetHelpContext("Scribble10019");
    THFilterGxb->SetUseOnFilterRecord(true);
    THFilterGxb->StringGrid = THStringGridFxb;
    // The expression passed in is not used: the flag and a redraw are enough, as ShowFilteredRows
    // asks the filter about each row.
    THFilterGxb->OnFilter = [this](vcl::TObject*, const std::string&) {
        filtered_ = true;
        ShowFilteredRows();
    };

    const TPaySession& s = Session();
    FormPrintZB = new common::TFormPrint(this);
    FormPrintZB->SetName("FormPrintZB");
    FormPrintZB->SetGrid(THStringGridFxb);
    FormPrintZB->GridTop = 124;
    FormPrintZB->RowsPerPage = 41;
    FormPrintZB->FixedCols = 1;
    FormPrintZB->SetOrientation(vcl::poPortrait);
    // The order fixes the indexes used below: 0 is the company, 1 the printing operator, 4 the
    // title. A new kind belongs at the end, or those indexes must change with it.
    for (common::TPDataType kind : {common::ptCompany, common::ptPrintMan, common::ptPageNumber,
                                    common::ptDateTime, common::ptTitle})
        FormPrintZB->OtherItems().Add().DataType = kind;
    FormPrintZB->OtherItems().Items(0).Text = "单位:" + s.gvHSDWMC;
    FormPrintZB->OtherItems().Items(1).Text = "打印人:" + s.gvCZY.Name;
    FormPrintZB->OtherItems().Items(4).Text = s.gvHSDWMC + caption;
    ExpandPrint21 = new common::TExpandPrint2(this);
    ExpandPrint21->SetName("ExpandPrint21");
    ExpandPrint21->ASprint = FormPrintZB;

    // The entry begun here is ended in OnClose through the same number.
    if (logged) LogNo = BeginOperationLog("查阅" + caption + "。");
    // Saves the grid layout while the grid still exists; an empty file name means that no layout
    // is kept. caFree destroys the form on closing, so a pointer to it must not be used
    // afterwards.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        if (const std::string file = LayoutFile(); !file.empty())
            THStringGridFxb->SaveGridLayout(common::ProgramGridLayoutFile(file));
        EndOperationLog(LogNo);
        LogNo = -1;
        action = vcl::caFree;
    };
}

// Destroying runBoxes_, a unique_ptr, needs the complete type of TPayRunBoxes.
TFormStatisticsFrame::~TFormStatisticsFrame() = default;

// The key is the component name given when the button was added, so renaming a button means
// changing the lookups in UpdateFilterButtons as well. The same holds for MenuItem.
vcl::TSpeedItem& TFormStatisticsFrame::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormStatisticsFrame::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

vcl::TLabel* TFormStatisticsFrame::AddLabel(const std::string& name, const std::string& caption,
                                            int left, int top) {
    vcl::TLabel* label = vcl::PlaceLabel(this, PanelCondition, left, top, caption);
    label->SetName(name);
    return label;
}

vcl::TSpeedItem* TFormStatisticsFrame::AddSpeedItem(const std::string& name, const std::string& caption,
                                                    std::function<void()> action) {
    vcl::TSpeedItem* item = SpeedBarZZ->AddButton("Execute", name, caption,
                                                  [action](vcl::TObject*) { action(); });
    // The constructor arranged the bar before this button existed, so it has to be arranged again.
    SpeedBarZZ->ArrangeItems();
    return item;
}

// Adds one print item for each control: the report's own first, then the year and run boxes with
// their labels, found by name. The check man is added last, and only if given. Each call appends,
// so a second call would print the bar twice.
void TFormStatisticsFrame::PrintConditionBar(const std::vector<vcl::TComponent*>& own,
                                             const std::string& checkMan) {
    std::vector<vcl::TComponent*> bar = own;
    for (const char* name : {"SpinEdityear", "LabelYear", "SpinEditStartCs", "Labeldao", "SpinEditEndCs", "Labelci"})
        bar.push_back(FindComponent(name));
    for (vcl::TComponent* control : bar) {
        common::TOtherItem& item = FormPrintZB->OtherItems().Add();
        // A combo tree is printed through its inner edit box. The null test below matters because
        // FindComponent returns null for a name it does not know.
        if (auto* box = dynamic_cast<common::TmwComboTree*>(control)) control = box->Edit();
        if (control) item.SetComponent(control);
    }
    if (!checkMan.empty()) {
        common::TOtherItem& item = FormPrintZB->OtherItems().Add();
        item.DataType = common::ptCheckMan;
        item.Text = checkMan;
    }
}

// The label stands at left and the box 40 further right, so left 16 puts the box at 56. The
// label's component name is "Label" plus the box's name, and both must be unique on the form.
// Typed keys go through DigitsOnly, while the entries to choose from are filled by kind.
common::TmwComboTree* TFormStatisticsFrame::AddCodeBox(const std::string& name, const std::string& label,
                                                      int left, int width, const std::string& kind) {
    AddLabel("Label" + name, label, left, 12);
    auto* box = vcl::Place<common::TmwComboTree>(this, PanelCondition, name.c_str(), left + 40, 8, width, 24);
    box->SetReadOnly(false);
    box->Edit()->OnKeyPress = [](vcl::TObject*, char& key) { DigitsOnly(key); };
    reports::FillCodeTreeCombo(kind, *box);
    return box;
}

void TFormStatisticsFrame::ShowLastRun() {
    // The year is cut from the first four characters of gvYWRQ, so that text must begin with the
    // year.
    runBoxes_->ShowLastRun(Session().gvYWRQ.substr(0, 4));
}

// Takes over the year and runs of another set of boxes. Limits are set before the texts, so that
// each text meets the limits that belong to it. Equal year limits leave a single year, and the box
// is then disabled.
void TFormStatisticsFrame::TakeRange(const vcl::TSpinEdit& year, const vcl::TSpinEdit& start,
                                     const vcl::TSpinEdit& end) {
    SpinEdityear->SetMinValue(year.MinValue());
    SpinEdityear->SetMaxValue(year.MaxValue());
    SpinEdityear->SetEnabled(year.MinValue() != year.MaxValue());
    SpinEdityear->SetText(Trimmed(year.Text()));
    // The highest run of the year limits both run boxes; a result of 0 or less leaves their limits
    // as they are.
    if (const int runs = reports::QueryMaxPayRun(Trimmed(year.Text())); runs > 0) {
        SpinEditStartCs->SetMaxValue(runs);
        SpinEditEndCs->SetMaxValue(runs);
    }
    SpinEditStartCs->SetText(Trimmed(start.Text()));
    SpinEditEndCs->SetText(Trimmed(end.Text()));
}

// Reads the boxes without checking them: atoi gives 0 for an empty or non-numeric text.
// RefreshReport makes its checks before it calls BuildReport; other callers must see to that
// themselves.
reports::TStatRange TFormStatisticsFrame::Range() const {
    return {Trimmed(SpinEdityear->Text()), std::atoi(Trimmed(SpinEditStartCs->Text()).c_str()),
            std::atoi(Trimmed(SpinEditEndCs->Text()).c_str())};
}

void TFormStatisticsFrame::RefreshReport() {
    // The checks run from left to right and stop at the first failure: the report's own
    // conditions, then, if it checks the range, the year before the runs. The grid keeps its
    // contents then.
    if (!CheckConditions() || (ChecksRange() && (!runBoxes_->CheckYear() || !runBoxes_->CheckRuns()))) return;
    vcl::Screen->SetCursor(vcl::crHourGlass);
    common::ShowWaitBox(3, "正在装入数据，请稍候...");
    // The destructor restores the cursor and hides the wait box on every way out, also when an
    // exception other than EDatabaseError leaves this method.
    struct TRestore {
        ~TRestore() {
            vcl::Screen->SetCursor(vcl::crDefault);
            common::HideWaitBox();
        }
    } restore;
    try {
        BuildReport();
    } catch (const base::EDatabaseError&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
    }
    // Also runs after a reported database error: the buttons follow the rows kept at that moment,
    // which may still be those of the last report.
    UpdateFilterButtons();
}

void TFormStatisticsFrame::PrintReport(bool preview, bool withSetup) {
    if (withSetup && !FormPrintZB->PrintSetup()) return;
    // Sets all shown rows to be printed. PreparePrint comes after it and so has the last word on
    // the print form's settings.
    PrintShownRows(false);
    PreparePrint();
    if (preview)
        FormPrintZB->Preview();
    else
        FormPrintZB->Print();
}

// Goes by the full set of rows, not the shown ones: a filter that hides every row must still leave
// the undo commands enabled. Undo also needs a filter in force.
void TFormStatisticsFrame::UpdateFilterButtons() {
    const bool rows = !allRows_.empty();
    for (const char* name : {"SpeedItemFilter", "SpeedItemUndo"})
        SpeedItem(name).SetEnabled(rows && (std::string(name) == "SpeedItemFilter" || filtered_));
    for (const char* name : {"MExec_FilterOption", "MPop_FilterOption"}) MenuItem(name).SetEnabled(rows);
    for (const char* name : {"MExec_FilterUndo", "MPop_FilterUndo"}) MenuItem(name).SetEnabled(rows && filtered_);
}

void TFormStatisticsFrame::FilterRows() {
    if (allRows_.empty()) return;
    THFilterGxb->Execute();
    // Execute may have raised OnFilter and so set filtered_; the undo commands have to follow.
    UpdateFilterButtons();
}

// Only the flag is dropped. The conditions stay in the filter, and the rows come back from
// allRows_.
void TFormStatisticsFrame::UndoFilter() {
    filtered_ = false;
    ShowFilteredRows();
    UpdateFilterButtons();
}

void TFormStatisticsFrame::ShowRows(const std::vector<TStatColumn>& columns,
                                    const std::vector<std::vector<std::string>>& rows) {
    // Compared before columns_ is overwritten, and by size first, since std::equal reads as many
    // entries of columns_ as columns has. Only names and their order count, so a filter survives a
    // refresh that changes captions, widths or decimals.
    const bool sameColumns =
        columns.size() == columns_.size() &&
        std::equal(columns.begin(), columns.end(), columns_.begin(),
                   [](const TStatColumn& a, const TStatColumn& b) { return a.Name == b.Name; });
    columns_ = columns;
    allRows_ = rows;
    if (!sameColumns) {
        // The filter offers the report's columns; a condition over columns gone is dropped.
        common::TGridCols& offered = THFilterGxb->GridCols();
        offered.Clear();
        for (const TStatColumn& column : columns) {
            common::TGridCol* col = offered.Add();
            col->SetCaption(column.Caption);
            col->SetColName(column.Name);
            col->SetDataTypePro(column.Amount ? common::dpCurrency : common::dpString);
        }
        THFilterGxb->ForgetConditions();
        filtered_ = false;
    }
    ShowFilteredRows();
}

void TFormStatisticsFrame::ShowFilteredRows() {
    std::vector<std::vector<std::string>> rows;
    for (const std::vector<std::string>& row : allRows_) {
        // The filter asks for values by field name through this callback, without regard to case.
        // An unknown name, or a row too short to hold the column, gives nullopt.
        const bool pass = !filtered_ || THFilterGxb->AcceptsRow([&](const std::string& field) -> std::optional<std::string> {
            for (std::size_t c = 0; c < columns_.size() && c < row.size(); ++c)
                if (base::SameText(columns_[c].Name, field)) return row[c];
            return std::nullopt;
        });
        if (pass) rows.push_back(row);
    }
    FillGrid(rows);
}

// The order of steps matters: column definitions, then the kept layout, then blanking, then the
// cells. The layout may override widths and move columns, so cells written before it could end up
// under the wrong title.
void TFormStatisticsFrame::FillGrid(const std::vector<std::vector<std::string>>& rows) {
    const std::vector<TStatColumn>& columns = columns_;
    common::TTHStringGrid& grid = *THStringGridFxb;
    // Fewer columns than before: the grid keeps its column definitions unless they go first.
    if (static_cast<int>(columns.size()) < grid.GridCols().Count()) grid.GridCols().Clear();
    grid.SetColCount(std::max<int>(1, static_cast<int>(columns.size())));
    // Without columns the grid still has one, which is left unfixed.
    grid.SetFixedCols(columns.empty() ? 0 : 1);
    // One title row and at least two rows below it: 0 or 2 data rows give 3 grid rows, 5 give 6.
    grid.SetRowCount(std::max<int>(3, static_cast<int>(rows.size()) + 1));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        common::TGridCol* col = grid.GridCols().Items(static_cast<int>(c));
        col->SetCaption(columns[c].Caption);
        col->SetColName(columns[c].Name);
        col->SetReadOnly(true);
        col->SetDataTypePro(columns[c].Amount ? common::dpCurrency : common::dpString);
        if (columns[c].Amount) {
            col->SetDataWidth(20);
            col->SetDataDec(columns[c].Decimals);
            col->SetAlignment(vcl::taRightJustify);
        }
        grid.SetColWidths(static_cast<int>(c), columns[c].Width);
    }
    if (const std::string file = LayoutFile(); !file.empty())
        grid.LoadGridLayout(common::ProgramGridLayoutFile(file));
    // The fill below writes only the rows given, so text from an earlier, longer report and in the
    // blank rows must go first.
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, r, "");
    // A kept layout may have moved the columns: each cell goes to its column by name.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int at = grid.ColumnIndexByName(columns[c].Name);
        // A column not found by name goes to its own position, and a row shorter than the columns
        // leaves its last cells blank.
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (c < rows[r].size()) grid.SetCells(at < 0 ? static_cast<int>(c) : at, static_cast<int>(r) + 1, rows[r][c]);
    }
    shownRows_ = static_cast<int>(rows.size());
    // Called last, when the grid and shownRows_ agree.
    RowsShown();
}

// The print columns are built from the grid first, as the footers are set on them by position. The
// first carries the page subtotal's title, the second the row count whatever its type, and later
// ones a sum if they hold amounts. An amount that needs a sum must therefore not stand second.
void TFormStatisticsFrame::SetPageSumFooters() {
    FormPrintZB->BuildColumnsFromGrid();
    common::TColumnItems& columns = FormPrintZB->ColumnItems();
    for (int i = 0; i < columns.Count(); ++i) {
        common::TColumnItem& item = columns.Items(i);
        const bool amount = item.DataType == common::fpCurrency || item.DataType == common::fpDecimal;
        if (i == 0) {
            item.FootValueType = common::vtStaticText;
            item.FootText = "页小计";
        } else if (i == 1) {
            item.FootValueType = common::vtCount;
        } else {
            item.FootValueType = amount ? common::vtSum : common::vtNon;
        }
    }
    FormPrintZB->PrintSum = true;
    FormPrintZB->SumRowCountBottom = 1;
}

void TFormStatisticsFrame::PrintShownRows(bool withoutLast) {
    // A report without rows prints its titles over the grid's blank rows, as it shows them: a
    // run left without a data row would leave its page blank.
    if (shownRows_ == 0) {
        FormPrintZB->ExclusionRecord = 0;
        return;
    }
    // The grid has at least two rows below the title, so blank ones must be held back. One shown
    // row in a grid of 3 gives 3 - 1 - 1 = 1 excluded. Ten shown rows in a grid of 11 give 0, or 1
    // when the last row is to be left out.
    const int printed = std::max(0, shownRows_ - (withoutLast ? 1 : 0));
    FormPrintZB->ExclusionRecord = std::max(0, THStringGridFxb->RowCount() - 1 - printed);
}

// Hides the upper run box and moves the closing label to 670, where the hidden "至" stood. The
// hidden box keeps its value, and Range still reads it as Last.
void TFormStatisticsFrame::ShowSingleRun() {
    SpinEditEndCs->SetVisible(false);
    vcl::RequireTyped<vcl::TLabel>(*this, "Labeldao").SetVisible(false);
    vcl::RequireTyped<vcl::TLabel>(*this, "Labelci").SetLeft(670);
}

// Lays out a cross table: the lead columns, one column a run, the total and, if asked for, the
// average. Cells are matched by position and not checked, so labels must return one text for each
// lead column and Runs must hold one amount for each run, in order. With two lead columns, runs 3
// to 5 and the average, a line has 2 + 3 + 1 + 1 = 7 cells.
void TFormStatisticsFrame::ShowCrossRows(
    const std::vector<TStatColumn>& lead, const std::vector<reports::TCrossRow>& rows,
    const std::function<std::vector<std::string>(const reports::TCrossRow&)>& labels, int decimals,
    bool average) {
    // Read from the boxes again, so they must still hold the range for which the rows were made.
    const reports::TStatRange range = Range();
    std::vector<TStatColumn> columns = lead;
    // Run 3 becomes column CS3 titled "3次". As the name holds the run number, another range means
    // other columns, and ShowRows then drops the filter.
    for (int run = range.First; run <= range.Last; ++run)
        columns.push_back({"CS" + std::to_string(run), std::to_string(run) + "次", true, decimals, 100});
    columns.push_back({"ze", "总额", true, decimals, 110});
    if (average) columns.push_back({"pjz", "平均值", true, decimals, 110});
    std::vector<std::vector<std::string>> cells;
    for (const reports::TCrossRow& row : rows) {
        std::vector<std::string> line = labels(row);
        for (const base::Currency& cell : row.Runs) line.push_back(AmountText(cell, decimals));
        line.push_back(AmountText(row.Total, decimals));
        if (average) line.push_back(AmountText(row.Average, decimals));
        cells.push_back(std::move(line));
    }
    ShowRows(columns, cells);
}

}  // namespace paydesk
