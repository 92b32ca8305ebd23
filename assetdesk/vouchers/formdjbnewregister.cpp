// The card change register page ("bdd") of the workbench.

#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/register/formbddjbdispkp.h"
#include "assetdesk/register/formbdsh.h"
#include "common/controls/menuitems.h"
#include "common/controls/toolbarsize.h"
#include "assetdesk/codes/codetreefill.h"
#include "assetdesk/session/session.h"
#include "assetdesk/vouchers/changeregister.h"
#include "assetdesk/vouchers/formdjbnew.h"
#include "assetdesk/vouchers/formfamadepz.h"
#include "common/controls/mwcombotree.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/controls/wedit.h"
#include "common/messagebox.h"
#include "common/vouchers/vouchertext.h"
#include "common/print/engine/formprint.h"
#include "common/session/datamodulepubvexo.h"
#include "common/waitbox.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/place.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"

namespace assetdesk {

namespace {

// Positions in the session's FunctionRights. The click handlers test them before touching any
// data: entry for deleting, audit for both auditing and undoing an audit, voucher for opening the
// voucher dialog.
constexpr int EntryRight = 51;    // (固资)卡片变动登记簿_录入
constexpr int AuditRight = 52;    // (固资)卡片变动登记簿_审核
constexpr int VoucherRight = 53;  // (固资)卡片变动登记簿_凭证
constexpr const char* RefreshingText = "正在刷新数据，请稍后...";

bool Right(int index) { return Session().FunctionRights.at(static_cast<std::size_t>(index)); }

void Tell(const std::string& text) {
    common::SysMessageBox(text, common::InformationMessage, common::SysButtons({common::smOK}));
}

// Reads a card number box. The conversion result is not checked, so n starts at 0 to give text
// that does not parse a defined value, the same 0 that InitChangeRegister puts in both boxes.
long long EditNumber(const common::TWEdit* edit) {
    std::int64_t n = 0;
    base::TryStrToInt64(std::string(base::Trim(edit->Text())), n);
    return n;
}

// The code of a tree box's text "code name"; empty at the root.
std::string TreeCode(const common::TmwComboTree* box, const char* root) {
    // For "0102 name" this gives "0102"; text without a space is returned whole, because find
    // yields npos. The root caption has no space either, so without the comparison below it would
    // be taken for a code.
    const std::string text = box->Text();
    if (text == root) return {};
    return std::string(base::Trim(text.substr(0, text.find(' '))));
}

}  // namespace

// Order matters here: BuildRegisterCommands must run first, since it creates the speed bar placed
// on the page and the PopupMenu_BDB that each grid receives below.
void TFormDjbNew::BuildRegisterPage() {
    vcl::TPage* page = NotebookDJB->Page(1);
    BuildRegisterCommands();
    SpeedBar_BDB->SetParent(page);
    BuildRegisterFilters(page);
    PageControl_BDBdata = new vcl::TPageControl(this);
    PageControl_BDBdata->SetName("PageControl_BDBdata");
    PageControl_BDBdata->SetParent(page);
    PageControl_BDBdata->SetAlign(vcl::alClient);
    auto tab = [this](const char* sheetName, const char* caption, const char* gridName,
                      common::TTHDBGrid*& grid) {
        auto* sheet = new vcl::TTabSheet(this);
        sheet->SetName(sheetName);
        sheet->SetPageControl(PageControl_BDBdata);
        sheet->SetCaption(caption);
        grid = new common::TTHDBGrid(this);
        grid->SetName(gridName);
        grid->SetParent(sheet);
        grid->SetAlign(vcl::alClient);
        grid->SetReadOnly(true);
        // Whole rows can be marked, several at a time. ChangesOf and AuditClick read those marks
        // to tell a selection from the full list.
        grid->SetOptions(grid->Options() +
                         common::TDBGridOptions{common::dgRowSelect, common::dgMultiSelect});
        grid->SetRowsHeight(18);
        grid->SetPopupMenu(PopupMenu_BDB);
        grid->OnCellClick = [this](common::TColumn*) { RegisterRowClicked(); };
        // The filter is set again once ShowCardClick returns, even when there was no row to show.
        grid->OnDblClick = [this](vcl::TObject*) {
            ShowCardClick();
            ApplyChangeRegisterFilter();
        };
        return sheet;
    };
    // The four tabs are views of one dataset, ClientDataSet_BDBGrid. Only the active tab's grid is
    // attached to the data source, and the filter decides which rows that tab shows.
    TabSheet_BDBSHN = tab("TabSheet_BDBSHN", "  未审核_变动记录  ", "THDBGrid_BDBSHN", THDBGrid_BDBSHN);
    TabSheet_BDBSHY = tab("TabSheet_BDBSHY", "  已审核_其它变动  ", "THDBGrid_BDBSHY", THDBGrid_BDBSHY);
    TabSheet_BDBPZN = tab("TabSheet_BDBPZN", "  已审核_待制凭证  ", "THDBGrid_BDBPZN", THDBGrid_BDBPZN);
    TabSheet_BDBPZY = tab("TabSheet_BDBPZY", "  已审核_已制凭证  ", "THDBGrid_BDBPZY", THDBGrid_BDBPZY);
    PageControl_BDBdata->SetActivePage(TabSheet_BDBSHN);
    // The handler uses THFilter_BDB and FormPrint_BDB, which are created further down, so it must
    // not run before this method has finished.
    PageControl_BDBdata->OnChange = [this](vcl::TObject*) { RegisterTabChanged(); };

    THFilter_BDB = new common::TTHFilter(this);
    THFilter_BDB->SetName("THFilter_BDB");
    // Field names must match the columns of the register query. The before and after values are
    // declared as strings like the rest, because LoadChangeRegister overwrites them with display
    // text.
    const struct {
        const char* Field;
        const char* Caption;
        int Width;
    } columns[] = {
        {"bddbh", "变动编号", 60},  {"gddm", "固定资产代码", 90}, {"gdmc", "固定资产名称", 110},
        {"kpbh", "卡片编号", 60},   {"ffName", "变动类型", 80},   {"BDQNR", "变动前值", 90},
        {"BDHNR", "变动后值", 90},  {"bdrq", "变动日期", 70},     {"bmyy", "变动原因", 80},
        {"jsr", "录入人", 60},      {"sxr", "审核人", 60},
    };
    // Each of the eleven columns goes into both collections with the same name, caption and width,
    // so a new column needs only one more row in the table.
    for (const auto& c : columns)
        for (common::TGridCol* col : {THFilter_BDB->GridCols().Add(), THFilter_BDB->GridItems().Add()}) {
            col->SetColName(c.Field);
            col->SetCaption(c.Caption);
            col->SetWidth(c.Width);
            col->SetDataTypePro(common::dpString);
        }
    FormPrint_BDB = new common::TFormPrint(this);
    FormPrint_BDB->SetName("FormPrint_BDB");
    FormPrint_BDB->SetOrientation(vcl::poLandscape);
}

// Builds the filter strip. Each control except the period box narrows rows that are already in
// memory, while the period box needs a new load from the server.
void TFormDjbNew::BuildRegisterFilters(vcl::TWinControl* page) {
    auto* top = vcl::Place<vcl::TPanel>(this, page, "Panel_BDBfilter", 0, 0, 800, 60);
    top->SetAlign(vcl::alTop);
    top->SetCaption("");
    vcl::PlaceLabel(this, top, 8, 8, "变动类型：");
    combobox_BDBBDLX = vcl::Place<vcl::TComboBox>(this, top, "combobox_BDBBDLX", 72, 4, 120, 22);
    combobox_BDBBDLX->SetStyle(vcl::csDropDownList);
    vcl::PlaceLabel(this, top, 204, 8, "卡片编号：始");
    WEdit_BDBKPstar = vcl::Place<common::TWEdit>(this, top, "WEdit_BDBKPstar", 284, 4, 70, 22);
    vcl::PlaceLabel(this, top, 358, 8, "(止)");
    WEdit_BDBKPend = vcl::Place<common::TWEdit>(this, top, "WEdit_BDBKPend", 388, 4, 70, 22);
    for (common::TWEdit* e : {WEdit_BDBKPstar, WEdit_BDBKPend}) {
        // Ten digits allow up to 9999999999, which is beyond a 32-bit integer (2147483647).
        // EditNumber therefore reads these boxes as 64-bit numbers.
        e->SetDataType(common::wdInteger);
        e->SetMaxLength(10);
    }
    vcl::PlaceLabel(this, top, 470, 8, "期间：");
    ComboBox_BDBDate = vcl::Place<vcl::TComboBox>(this, top, "ComboBox_BDBDate", 510, 4, 100, 22);
    ComboBox_BDBDate->SetStyle(vcl::csDropDownList);
    vcl::PlaceLabel(this, top, 8, 36, "类别：");
    mwComboTree_BDBLB = vcl::Place<common::TmwComboTree>(this, top, "mwComboTree_BDBLB", 72, 32, 200, 22);
    vcl::PlaceLabel(this, top, 284, 36, "部门：");
    mwComboTree_BDBBM = vcl::Place<common::TmwComboTree>(this, top, "mwComboTree_BDBBM", 324, 32, 200, 22);

    // While filling_ is set, code is changing the controls rather than the user. Without the test,
    // each assignment in InitChangeRegister would filter on a half-filled set of choices.
    auto refilter = [this](vcl::TObject*) {
        if (!filling_) ApplyChangeRegisterFilter();
    };
    combobox_BDBBDLX->OnChange = refilter;
    WEdit_BDBKPstar->OnChange = refilter;
    WEdit_BDBKPend->OnChange = refilter;
    mwComboTree_BDBLB->OnChange = refilter;
    mwComboTree_BDBBM->OnChange = refilter;
    ComboBox_BDBDate->OnChange = [this](vcl::TObject*) {
        if (!filling_) PeriodChanged();
    };
}

// Creates the buttons first and the menus after them, because most menu items are given a button
// as their last argument and so depend on it already existing.
void TFormDjbNew::BuildRegisterCommands() {
    SpeedBar_BDB = common::NewSpeedBar(this, "SpeedBar_BDB", 44);
    // Adapts a handler without arguments to the event signature. The inner lambda copies click,
    // since the parameter itself is gone when button returns.
    auto button = [this](const char* section, const char* name, const char* caption,
                         std::function<void()> click) {
        return SpeedBar_BDB->AddButton(section, name, caption, [click](vcl::TObject*) { click(); });
    };
    // Buttons pass false for fromMenu and go straight to the output. The print items in the main
    // menu pass true, which brings up the print setup first.
    Speed_BDBPreview = button("File", "Speed_BDBPreview", "预览", [this] { PrintRegister(true, false); });
    Speed_BDBprint = button("File", "Speed_BDBprint", "打印", [this] { PrintRegister(false, false); });
    Speed_BDBKP = button("edit", "Speed_BDBKP", "卡片", [this] { ShowCardClick(); });
    Speed_BDBSH = button("edit", "Speed_BDBSH", "审核", [this] { AuditClick(true); });
    Speed_BDBPZ = button("edit", "Speed_BDBPZ", "凭证", [this] { VouchersClick(); });
    Speed_BDBXS = button("edit", "Speed_BDBXS", "消审", [this] { AuditClick(false); });
    Speed_BDBdel = button("edit", "Speed_BDBdel", "删除", [this] { DeleteClick(); });
    // Puts the period box back on item 1, which PeriodChanged treats as the business month. The
    // flag keeps that change from starting PeriodChanged, which would load the same rows a second
    // time.
    Speed_BDBrefresh = button("edit", "Speed_BDBrefresh", "刷新", [this] {
        filling_ = true;
        ComboBox_BDBDate->SetItemIndex(1);
        filling_ = false;
        ReloadForBusinessMonth(RefreshingText);
    });
    Speed_BDBhelp = button("Exit", "Speed_BDBhelp", "帮助", [] { vcl::Application->HelpContext(10310); });
    Speed_exit = button("Exit", "Speed_exit", "退出", [this] { Close(); });
    SpeedBar_BDB->ArrangeItems();

    MainMenu_BDB = new vcl::TMainMenu(this);
    MainMenu_BDB->SetName("MainMenu_BDB");
    vcl::TMenuItem* file = common::AddMenuItem(this, MainMenu_BDB->Items(), "N_BDBFile", "文件(&F)", "", nullptr);
    // The two print items have handlers of their own instead of sharing the buttons, because they
    // differ in the fromMenu argument.
    N_BDBPreview = common::AddMenuItem(this, file, "N_BDBPreview", "打印预览(&R) ", "",
                               [this](vcl::TObject*) { PrintRegister(true, true); });
    N_BDBPrint = common::AddMenuItem(this, file, "N_BDBPrint", "打印(&P)", "",
                             [this](vcl::TObject*) { PrintRegister(false, true); });
    N_BDBExit = common::AddMenuItem(this, file, "N_BDBExit", "退出(&X)", "", Speed_exit);
    vcl::TMenuItem* run = common::AddMenuItem(this, MainMenu_BDB->Items(), "N_BDBRun", "执行(&E)", "", nullptr);
    N_BDBKP = common::AddMenuItem(this, run, "N_BDBKP", "卡片(&V)", "", Speed_BDBKP);
    N_BDBSH = common::AddMenuItem(this, run, "N_BDBSH", "审核(&C)", "", Speed_BDBSH);
    N_BDBPZ = common::AddMenuItem(this, run, "N_BDBPZ", "凭证(&M)", "", Speed_BDBPZ);
    N_BDBXS = common::AddMenuItem(this, run, "N_BDBXS", "销审(&U)", "", Speed_BDBXS);
    N_BDBDel = common::AddMenuItem(this, run, "N_BDBDel", "删除(&D)", "", Speed_BDBdel);
    N_BDBrefresh = common::AddMenuItem(this, run, "N_BDBrefresh", "刷新数据(&R)", "", Speed_BDBrefresh);

    PopupMenu_BDB = new vcl::TPopupMenu(this);
    PopupMenu_BDB->SetName("PopupMenu_BDB");
    vcl::TMenuItem* pop = PopupMenu_BDB->Items();
    NP_BDBKP = common::AddMenuItem(this, pop, "NP_BDBKP", "显示卡片数据(&V)", "", Speed_BDBKP);
    NP_BDBSH = common::AddMenuItem(this, pop, "NP_BDBSH", "审核变动记录(&C)", "", Speed_BDBSH);
    NP_BDBPZ = common::AddMenuItem(this, pop, "NP_BDBPZ", "制做变动记录凭证(&M)", "", Speed_BDBPZ);
    NP_BDBXS = common::AddMenuItem(this, pop, "NP_BDBXS", "销审变动记录((&U)", "", Speed_BDBXS);
    NP_BDBDel = common::AddMenuItem(this, pop, "NP_BDBDel", "删除变动记录((&D)", "", Speed_BDBdel);
    NP_BDBrefresh = common::AddMenuItem(this, pop, "NP_BDBrefresh", "刷新数据(&R)", "", Speed_BDBrefresh);
}

// Each command appears as a button, a main menu item and a popup item. These setters switch the
// three together, so enable or disable a command through its setter and not on a single control.
void TFormDjbNew::SetCardCommands(bool on) {
    for (auto* c : {Speed_BDBKP}) c->SetEnabled(on);
    N_BDBKP->SetEnabled(on);
    NP_BDBKP->SetEnabled(on);
}
void TFormDjbNew::SetAuditCommands(bool on) {
    Speed_BDBSH->SetEnabled(on);
    N_BDBSH->SetEnabled(on);
    NP_BDBSH->SetEnabled(on);
}
void TFormDjbNew::SetUnauditCommands(bool on) {
    Speed_BDBXS->SetEnabled(on);
    N_BDBXS->SetEnabled(on);
    NP_BDBXS->SetEnabled(on);
}
void TFormDjbNew::SetVoucherCommands(bool on) {
    Speed_BDBPZ->SetEnabled(on);
    N_BDBPZ->SetEnabled(on);
    NP_BDBPZ->SetEnabled(on);
}
// Only RegisterRowClicked turns deletion on here, after checking the row's month; the other
// callers pass false.
void TFormDjbNew::SetDeleteCommands(bool on) {
    Speed_BDBdel->SetEnabled(on);
    N_BDBDel->SetEnabled(on);
    NP_BDBDel->SetEnabled(on);
}

// Prepares the page each time it is opened. The first call also fetches categories, departments
// and the register rows; later calls only reset the controls and reuse what is in memory.
// registerLoaded_ is set last, so a load that throws is tried again on the next call.
void TFormDjbNew::InitChangeRegister() {
    const TAssetSession& s = Session();
    if (!registerLoaded_) {
        const std::string company = " where gsdm=" + base::QuotedStr(s.GszCompanyCode);
        ClientDataSet_BDBdbtreeLB.Close();
        ClientDataSet_BDBdbtreeLB.SetData(ClientDataSet_BDBdbtreeLB.DataRequest(
            data::Variant("select * from FA_GDLB" + company + " order by lbdm")));
        ClientDataSet_BDBdbtreeBM.Close();
        ClientDataSet_BDBdbtreeBM.SetData(ClientDataSet_BDBdbtreeBM.DataRequest(
            data::Variant("select bmdm, bmmc from PUBBMXX" + company + " order by bmdm")));
        common::ShowWaitBox(0, "正在装入数据，请稍候．．．");
        // The first six characters of the date are its year and month: 20240315 gives 202403. The
        // register is loaded one such period at a time.
        LoadChangeRegister(s.GszBusinessDate.substr(0, 6));
        common::HideWaitBox();
        registerLoaded_ = true;
    }
    // Held until every control has its starting value; the single ApplyChangeRegisterFilter call
    // at the end then does the work once.
    filling_ = true;
    THFilter_BDB->DBGrid = THDBGrid_BDBSHN;
    THFilter_BDB->BuildGridColumns();
    ComboBox_BDBDate->Items().Clear();
    for (const std::string& p : ChangeRegisterPeriods(s.GszBusinessDate, s.FszStartDate))
        ComboBox_BDBDate->Items().Add(p);
    // Item 1 stands for the business month in PeriodChanged and in the refresh button. With just
    // one period in the list, item 0 is chosen instead.
    ComboBox_BDBDate->SetItemIndex(ComboBox_BDBDate->Items().Count() > 1 ? 1 : 0);
    WEdit_BDBKPstar->SetText("0");
    WEdit_BDBKPend->SetText("0");
    // Rebuilds one tree box from its rows. The text is set to the root caption last, which
    // TreeCode turns into an empty code, so the page opens without a category or department
    // restriction.
    auto fillTree = [](common::TmwComboTree* box, data::TClientDataSet& rows, const char* code,
                       const char* name, const std::string& rule, const char* root) {
        box->Items().Clear();
        FillCodeTree(box->Items(), &rows, code, name, rule, root);
        box->Tree()->FullExpand();
        box->SetText(root);
    };
    fillTree(mwComboTree_BDBLB, ClientDataSet_BDBdbtreeLB, "lbdm", "lbmc", s.FszCategoryCodeRule,
             "所有固定资产");
    fillTree(mwComboTree_BDBBM, ClientDataSet_BDBdbtreeBM, "bmdm", "bmmc", s.GszDeptCodeRule,
             "所有部门");
    PageControl_BDBdata->SetActivePage(TabSheet_BDBSHN);
    // Detached so that only the grid of the unaudited tab follows the dataset, matching the page
    // that was just made active.
    for (common::TTHDBGrid* g : {THDBGrid_BDBSHY, THDBGrid_BDBPZN, THDBGrid_BDBPZY})
        g->SetDataSource(nullptr);
    THDBGrid_BDBSHN->SetDataSource(&DataSource_BDBGrid);
    // Starting state of the unaudited tab: showing a card and deleting wait for a click on a row,
    // while undoing an audit and making vouchers belong to other tabs.
    SetAuditCommands(true);
    SetCardCommands(false);
    SetVoucherCommands(false);
    SetUnauditCommands(false);
    SetDeleteCommands(false);
    FormPrint_BDB->SetGrid(THDBGrid_BDBSHN);
    combobox_BDBBDLX->Items().Clear();
    for (const std::string& t : ChangeTypeList(s.FszAccountingKind)) combobox_BDBBDLX->Items().Add(t);
    combobox_BDBBDLX->SetItemIndex(0);
    filling_ = false;
    ApplyChangeRegisterFilter();
}

// Replaces the dataset with the rows of one period and turns their before and after values into
// display text. It leaves the dataset unfiltered, so every caller must run
// ApplyChangeRegisterFilter afterwards or the active tab would show rows of all four states.
void TFormDjbNew::LoadChangeRegister(const std::string& period) {
    data::TClientDataSet& rows = ClientDataSet_BDBGrid;
    // Disconnects the grid during the load, so it does not follow the cursor through each edited
    // row.
    DataSource_BDBGrid.SetEnabled(false);
    // The old filter must go before the loop below: rows it hid would be skipped and keep their
    // raw values.
    rows.SetFiltered(false);
    rows.SetFilter("");
    rows.Close();
    rows.SetData(rows.DataRequest(
        data::Variant(ChangeRegisterQuery(Session().GszCompanyCode, period))));
    // The values as the register shows them; the rows are never sent back.
    rows.SetLogChanges(false);
    const int rateDecimals = Session().FiRateDecimals;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string type = std::string(base::Trim(common::FieldText(rows, "bdlx")));
        // The change type is judged by its first character after trimming. A blank type is passed
        // on as the character 0, since indexing an empty string for a type would be meaningless.
        const char bdlx = type.empty() ? 0 : type[0];
        rows.Edit();
        // Both columns are converted in place, so this may run only once per load; a second pass
        // would feed display text back in as raw values.
        for (const char* column : {"bdqnr", "bdhnr"})
            rows.FieldByName(column).SetAsString(
                ChangeRegisterValueText(bdlx, common::FieldText(rows, column), rateDecimals));
        rows.Post();
    }
    rows.First();
    DataSource_BDBGrid.SetEnabled(true);
}

// Any page other than the three audited ones falls through to the unaudited grid, so the result is
// never null once the page has been built.
common::TTHDBGrid* TFormDjbNew::ActiveRegisterGrid() const {
    vcl::TTabSheet* page = PageControl_BDBdata->ActivePage();
    return page == TabSheet_BDBSHY   ? THDBGrid_BDBSHY
           : page == TabSheet_BDBPZN ? THDBGrid_BDBPZN
           : page == TabSheet_BDBPZY ? THDBGrid_BDBPZY
                                     : THDBGrid_BDBSHN;
}

// Gathers the choices from the controls and filters the loaded rows in memory, without asking the
// server.
void TFormDjbNew::ApplyChangeRegisterFilter() {
    // A tree box always shows at least its root caption once filled, so empty text means there is
    // no usable choice yet and the present filter stays.
    if (mwComboTree_BDBLB->Text().empty() || mwComboTree_BDBBM->Text().empty()) return;
    TChangeRegisterChoice choice;
    choice.TypeName = combobox_BDBBDLX->Text();
    // No chosen type counts as all types, so an empty combo box does not filter everything away.
    if (choice.TypeName.empty()) choice.TypeName = AllChangeTypes;
    choice.CardFrom = EditNumber(WEdit_BDBKPstar);
    choice.CardTo = EditNumber(WEdit_BDBKPend);
    choice.CategoryCode = TreeCode(mwComboTree_BDBLB, "所有固定资产");
    choice.DepartmentCode = TreeCode(mwComboTree_BDBBM, "所有部门");
    // The tab is part of the filter: it is what separates one dataset into unaudited, other
    // audited, awaiting voucher and with voucher.
    vcl::TTabSheet* page = PageControl_BDBdata->ActivePage();
    choice.Tab = page == TabSheet_BDBSHY   ? TRegisterTab::AuditedOther
                 : page == TabSheet_BDBPZN ? TRegisterTab::AwaitingVoucher
                 : page == TabSheet_BDBPZY ? TRegisterTab::WithVoucher
                                           : TRegisterTab::Unaudited;
    data::TClientDataSet& rows = ClientDataSet_BDBGrid;
    // Switched off while the text is replaced, then on again, so the new condition is applied in
    // one step.
    rows.SetFiltered(false);
    rows.SetFilter(ChangeRegisterFilterText(choice));
    rows.SetFiltered(true);
}

// Tells whether the active filter leaves any row. It moves the cursor to the first row to find
// out, so do not call it between a user's choice of a record and the use of that record.
bool TFormDjbNew::RegisterHasRows() {
    data::TClientDataSet& rows = ClientDataSet_BDBGrid;
    if (!rows.Active()) return false;
    rows.First();
    return !rows.Eof();
}

// Moves the data source to the grid of the new tab and sets the commands to suit. The filter has
// to be applied before RegisterHasRows, because the answer must count the rows of the new tab and
// not those of the old one.
void TFormDjbNew::RegisterTabChanged() {
    // The row clicked on the previous tab no longer counts, so the card command waits for a new
    // click.
    SetCardCommands(false);
    common::TTHDBGrid* grid = ActiveRegisterGrid();
    for (common::TTHDBGrid* g : {THDBGrid_BDBSHN, THDBGrid_BDBSHY, THDBGrid_BDBPZN, THDBGrid_BDBPZY})
        if (g != grid) g->SetDataSource(nullptr);
    THFilter_BDB->DBGrid = grid;
    THFilter_BDB->BuildGridColumns();
    grid->SetDataSource(&DataSource_BDBGrid);
    FormPrint_BDB->SetGrid(grid);
    ApplyChangeRegisterFilter();
    const bool rows = RegisterHasRows();
    vcl::TTabSheet* page = PageControl_BDBdata->ActivePage();
    // Deletion is not touched in this branch: the other tabs switch it off, so it is still off on
    // return here until a row is clicked.
    if (page == TabSheet_BDBSHN) {
        SetAuditCommands(rows);
        SetUnauditCommands(false);
        SetVoucherCommands(false);
    } else {
        SetAuditCommands(false);
        // An audit can be undone only while no voucher exists, so the tab of records with vouchers
        // is left out; vouchers can be made only from the tab awaiting them.
        SetUnauditCommands(rows && page != TabSheet_BDBPZY);
        SetVoucherCommands(rows && page == TabSheet_BDBPZN);
        SetDeleteCommands(false);
    }
}

void TFormDjbNew::RegisterRowClicked() {
    SetCardCommands(true);
    if (PageControl_BDBdata->ActivePage() != TabSheet_BDBSHN) return;
    const std::string bdrq = common::FieldText(ClientDataSet_BDBGrid, "bdrq");
    // Only a change of the current business month may be deleted. With business date 20240331, a
    // change dated 20240312 enables the command (202403 on both sides) and one dated 20240228 does
    // not. An empty date never matches.
    SetDeleteCommands(bdrq.substr(0, 6) == Session().GszBusinessDate.substr(0, 6));
}

// Loads the chosen period. Any item but the business month is for looking only: the page goes to
// the tab of records with vouchers and the editing commands are turned off.
void TFormDjbNew::PeriodChanged() {
    const int item = ComboBox_BDBDate->ItemIndex();
    if (item != 1) {
        PageControl_BDBdata->SetActivePage(TabSheet_BDBPZY);
        // Called directly, since the grid, filter and print target must follow the page that was
        // just set from code.
        RegisterTabChanged();
        SetDeleteCommands(false);
        SetAuditCommands(false);
        SetUnauditCommands(false);
        SetVoucherCommands(false);
    }
    common::ShowWaitBox(0, "正在读取数据，请稍候．．．");
    // For item 1 the month comes from the session's business date; for the others the text of the
    // item itself is passed as the period.
    LoadChangeRegister(item == 1 ? Session().GszBusinessDate.substr(0, 6) : ComboBox_BDBDate->Text());
    common::HideWaitBox();
    ApplyChangeRegisterFilter();
}

// Reloads the business month whatever the period box shows. Repaint comes first because the load
// blocks the thread, and the window would otherwise keep the remains of a closed dialog meanwhile.
void TFormDjbNew::ReloadForBusinessMonth(const char* waitText) {
    Repaint();
    common::ShowWaitBox(0, waitText);
    LoadChangeRegister(Session().GszBusinessDate.substr(0, 6));
    ApplyChangeRegisterFilter();
    common::HideWaitBox();
}

// Collects change numbers from the rows the filter lets through, so the list without a selection
// means everything visible on the active tab, not the whole period. An inactive dataset gives an
// empty list.
std::vector<int> TFormDjbNew::ChangesOf(bool selectedOnly) {
    std::vector<int> numbers;
    data::TClientDataSet& rows = ClientDataSet_BDBGrid;
    if (!rows.Active()) return numbers;
    common::TBookmarkList& selected = ActiveRegisterGrid()->SelectedRows();
    // The selection test looks at the dataset's current row, so the loop has to move the cursor;
    // the bookmark brings the user back to the row they were on.
    const data::TBookmark here = rows.GetBookmark();
    for (rows.First(); !rows.Eof(); rows.Next())
        if (!selectedOnly || selected.CurrentRowSelected())
            numbers.push_back(rows.FieldByName("bddbh").AsInteger());
    rows.GotoBookmark(here);
    return numbers;
}

std::vector<int> TFormDjbNew::SelectedChanges() { return ChangesOf(true); }
std::vector<int> TFormDjbNew::CurrentChanges() { return ChangesOf(false); }

// Audits or undoes an audit, depending on the flag, then reloads so that records move to the tab
// of their new state.
void TFormDjbNew::AuditClick(bool audit) {
    if (!Right(AuditRight)) {
        Tell(audit ? "对不起，您无权审核固定资产变动。" : "对不起，您无权销审固定资产变动。");
        return;
    }
    TSystemChanges(cards_.Context()).UpdateStoredBusinessDate();
    common::TTHDBGrid* grid = ActiveRegisterGrid();
    // Scope "1" stands for marked rows and "2" for no marks in the active grid; the form is passed
    // along with it.
    const std::string scope = grid->SelectedRows().Count() > 0 ? "1" : "2";
    vcl::TTabSheet* page = PageControl_BDBdata->ActivePage();
    if (audit)
        AuditChangeRecords(scope, this);
    else if (page == TabSheet_BDBSHY || page == TabSheet_BDBPZN)
        UnauditChangeRecords(scope, this);
    ReloadForBusinessMonth(RefreshingText);
    // If the reloaded tab is now empty, the command that was just used has nothing left to work on
    // and is switched off.
    if (!RegisterHasRows()) (audit ? SetAuditCommands(false) : SetUnauditCommands(false));
}

// Deletes the record under the cursor; other marked rows are not included. The register is
// reloaded whether the server accepted or refused, so the grid shows what is really stored.
void TFormDjbNew::DeleteClick() {
    if (!Right(EntryRight)) {
        Tell("对不起，您无权删除固定资产变动记录。");
        return;
    }
    if (!ClientDataSet_BDBGrid.Active() || ClientDataSet_BDBGrid.IsEmpty()) return;
    if (common::SysMessageBox("确定删除该变动纪录吗？", common::WarningMessage,
                              common::SysButtons({common::smYes, common::smNo})) != vcl::mrYes)
        return;
    // The reload puts the cursor on the first row, so deletion stays off until a row is clicked
    // and its month checked again.
    SetDeleteCommands(false);
    TSystemChanges(cards_.Context()).UpdateStoredBusinessDate();
    const int bddbh = ClientDataSet_BDBGrid.FieldByName("bddbh").AsInteger();
    // The server refuses too: only a record still unaudited and without a voucher goes.
    try {
        // A null bzpz counts as "no voucher". If the conditions match nothing, @@rowcount is 0 and
        // raiserror turns this into an exception; without it a refused delete would look like a
        // success. The test must directly follow the delete, as the next statement resets the
        // count.
        cards_.Database().Execute(
            "delete from FA_BDD where gsdm=" + base::QuotedStr(Session().GszCompanyCode) +
            " and bddbh=" + std::to_string(bddbh) +
            " and ysh='0' and isnull(bzpz,'0')<>'1' "
            "if @@rowcount = 0 raiserror('refused', 16, 1)");
    } catch (const base::Exception&) {
        common::SysMessageBox("该变动记录已审核或已制作凭证，不能删除。", common::WarningMessage,
                              common::SysButtons({common::smOK}));
    }
    ReloadForBusinessMonth(RefreshingText);
}

void TFormDjbNew::VouchersClick() {
    if (!Right(VoucherRight)) {
        Tell("对不起，您无权编制凭证。");
        return;
    }
    TSystemChanges(cards_.Context()).UpdateStoredBusinessDate();
    // The dialog is modal, so the load after it already sees any vouchers made inside. It runs
    // even if none were made.
    OpenChangeVoucherDialog();
    LoadChangeRegister(Session().GszBusinessDate.substr(0, 6));
    ApplyChangeRegisterFilter();
}

void TFormDjbNew::ShowCardClick() {
    data::TClientDataSet& rows = ClientDataSet_BDBGrid;
    if (!rows.Active() || rows.IsEmpty()) return;
    // The lookup goes by the asset code of the current row, not by its card number or change
    // number.
    ShowCardChangeRecords(common::FieldText(rows, "gddm"));
}

// Prints or previews the active tab as it is filtered.
void TFormDjbNew::PrintRegister(bool preview, bool fromMenu) {
    if (!RegisterHasRows()) {
        common::SysMessageBox(preview ? "没有数据，打印预览功能不能执行。" : "没有数据，打印功能不能执行。",
                              common::WarningMessage, common::SysButtons({common::smYes}));
        return;
    }
    // Cancelling the setup stops here, before any print item is changed.
    if (fromMenu && !FormPrint_BDB->PrintSetup()) return;
    vcl::TTabSheet* page = PageControl_BDBdata->ActivePage();
    common::TOtherItems& items = FormPrint_BDB->OtherItems();
    // Items from an earlier print are still in the list, so it is emptied first. The four new ones
    // must be added before they are addressed by index 0 to 3.
    items.Clear();
    for (int i = 0; i < 4; ++i) items.Add();
    items.Items(0).DataType = common::ptTitle;
    items.Items(0).Text = page == TabSheet_BDBSHY   ? "固定资产已审核_其它变动记录表"
                          : page == TabSheet_BDBPZN ? "固定资产已审核_待制凭证变动记录表"
                          : page == TabSheet_BDBPZY ? "固定资产已审核_已制凭证变动记录表"
                                                    : "固定资产未审核_变动记录表";
    items.Items(1).DataType = common::ptCompany;
    items.Items(1).Text = "单位：" + Session().GszUnitName;
    items.Items(2).DataType = common::ptPrintMan;
    items.Items(2).Text = "打印人：" + Session().GOperator.Name;
    items.Items(3).DataType = common::ptDate;
    items.Items(3).Text = "打印日期：";
    // Sets the grid again so that the output matches the title chosen above for the active page.
    FormPrint_BDB->SetGrid(ActiveRegisterGrid());
    if (preview)
        FormPrint_BDB->Preview();
    else
        FormPrint_BDB->Print();
}

}  // namespace assetdesk
