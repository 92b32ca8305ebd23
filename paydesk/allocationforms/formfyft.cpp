/*
 * Runs the wage cost allocation window, an MDI child with one grid for the wage total and one per
 * further allocation type, and turns the grids into ledger vouchers. When shown, it loads the
 * types, finds the latest pay run, builds a page for each accrual type and fills the grids through
 * one query scope taken from the session, the selected run, the user's rights and the department
 * choice. The account columns are the editable part; their codes are checked against the ledger
 * when typed and written back on closing and before vouchers are made. Making vouchers goes in a
 * fixed order: check amounts and accounts, save, remove earlier vouchers after a confirmation,
 * write one voucher per grid, mark the allocation rows, then offer the new vouchers for editing.
 * Accrual pages and grids are kept in parallel lists counted from 1, and the page captions double
 * as type names.
 */
#include "paydesk/allocationforms/formfyft.h"

#include <algorithm>

#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/pickers/formselectkm.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/gllookup.h"
#include "common/vouchers/formpz.h"
#include "paydesk/allocation/allocationvoucher.h"
#include "paydesk/allocationforms/allocationopeners.h"
#include "paydesk/allocationforms/formftlxset.h"
#include "paydesk/allocationforms/formselecthsbm.h"
#include "paydesk/allocationforms/payrollvoucherbox.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/wages/payrolldatabase.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr int EditRight = 24;     // (工资)费用分摊_编辑
constexpr int ViewRight = 25;     // (工资)费用分摊_查阅
constexpr int VoucherRight = 26;  // (工资)凭证_编制
// Also the key by which OpenCostAllocation finds a window that is already open, so the form's
// caption and this text have to stay the same.
constexpr const char* WindowCaption = "工资费用分摊";
constexpr const char* DatabaseFailure =
    "操作数据库出错！可能是因为汇总数据项目太多引起的，请尝试只选择必要的项目进行汇总.";
// Default report title; PrintPage replaces it for one printout and then puts it back.
constexpr const char* Title = "工资分摊一览表";

using base::QuotedStr;
using allocation::WageTotalType;

// Opens a payroll database over the client module's remote server. The argument picks the second
// provider; voucher making passes another one than the grids do.
wages::TProviderPayrollDatabase Database(const char* statements = "ProviderDynamicGart") {
    return wages::TProviderPayrollDatabase(*TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                                           "ProviderStaticGart", statements);
}

using base::Trimmed;

// Looks the code up among the accounts of the current company only. The code goes into the query
// as it stands, so callers trim it first. A query failure is thrown on to the caller and not
// reported as a missing account.
bool AccountCodeExists(wages::IPayrollDatabase& db, const std::string& code) {
    data::DataPacket rows = db.Select("select count(*) n from GL_Kmxx where gsdm = " + QuotedStr(Session().gvGSDM) +
                                      " and kmdm = " + QuotedStr(code));
    return !rows.Rows.empty() && wages::PacketValue(rows, 0, "n").AsInteger() > 0;
}

// Starts from an empty string, so a lookup that writes nothing reads as a blank cell.
std::string Cell(common::TTHStringGrid& grid, int row, const std::string& name) {
    std::string text;
    grid.GetCellByName(row, name, text);
    return text;
}

// The comparison ignores case because the two grid layouts spell the debit column differently:
// "Coljfkm" in the wage total grid, "coljfkm" in the accrual grids.
bool IsAccountColumn(const std::string& name) {
    return base::SameText(name, "Coljfkm") || base::SameText(name, "Coldfkm");
}

}  // namespace

TFormFyft::TFormFyft(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormFyft");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(10150);
    SetBounds(0, 0, 860, 560);
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    SetMenu(MainMenu1);
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "NFile", "文件(&F)");
    vcl::NewMenuItem(this, file, "NPreview", " 打印预览(&R)", [this] { PrintPage(true, true); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+R"));
    vcl::NewMenuItem(this, file, "NPrint", " 打印(&P)", [this] { PrintPage(false, true); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+P"));
    vcl::NewMenuItem(this, file, "NExport", " 数据输出", [this] {
        FormPrintZB->SetGrid(THStringGridGzze);
        ExpandPrintZB->Execute();
    });
    vcl::NewMenuItem(this, file, "NExit", " 退出(&X)")->SetShortCut(vcl::TextToShortCut("Ctrl+X"));
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenu1->Items(), "NRun", "执行(&R)");
    vcl::NewMenuItem(this, run, "NExec_Pz", " 凭证(&M)", [this] { SpeedItemPZClick(); })
        ->SetShortCut(vcl::TextToShortCut("F8"));
    vcl::NewMenuItem(this, run, "NDept", " 核算部门选择(&B)", [] { OpenAccountingDepartmentChoice(); })
        ->SetShortCut(vcl::TextToShortCut("F4"));
    vcl::NewMenuItem(this, run, "NTypes", " 工资总额及计提基数(&S)", [] { OpenAllocationTypes(); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+S"));

    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1");
    const auto item = [this](const char* section, const char* name, const char* caption, std::function<void()> action) {
        SpeedBar1->AddButton(section, name, caption, [action](vcl::TObject*) { action(); });
    };
    item("File", "SpeedItemPreview", "预览", [this] { PrintPage(true, false); });
    item("File", "SpeedItemPrint", "打印", [this] { PrintPage(false, false); });
    PopupMenuParam = new vcl::TPopupMenu(this);
    PopupMenuParam->SetName("PopupMenuParam");
    vcl::NewMenuItem(this, PopupMenuParam->Items(), "PDept", " 核算部门选择", [] { OpenAccountingDepartmentChoice(); });
    vcl::NewMenuItem(this, PopupMenuParam->Items(), "PTypes", " 工资总额及计提基数", [] { OpenAllocationTypes(); });
    item("Edit", "SpeedItemParam", "参数", [this] {
        // Popup expects screen coordinates, so the point just below the toolbar is converted
        // first.
        const vcl::TPoint at = SpeedBar1->ClientToScreen({SpeedBar1->Left(), SpeedBar1->Height()});
        PopupMenuParam->Popup(at.X, at.Y);
    });
    item("Edit", "SpeedItemPZ", "凭证", [this] { SpeedItemPZClick(); });
    item("Exit", "SpeedItemHelp", "帮助", [] { vcl::Application->HelpContext(10150); });
    item("Exit", "SpeedItemExit", "退出", [this] { Close(); });
    SpeedBar1->ArrangeItems();

    auto* top = vcl::Place<vcl::TPanel>(this, this, "PanelTop", 0, 44, 860, 70);
    top->SetAlign(vcl::alTop);
    LabelTitle = vcl::Place<vcl::TLabel>(this, top, "LabelTitle", 330, 6, 200, 24, Title);
    LabelTitle->Font().SetHeight(-18);
    LabelFFnd = vcl::Place<vcl::TLabel>(this, top, "LabelFFnd", 12, 42, 160, 18, "");
    vcl::Place<vcl::TLabel>(this, top, "LabelMonth", 200, 42, 80, 18, "分摊次数：");
    ComboBox_month = vcl::Place<vcl::TComboBox>(this, top, "ComboBox_month", 280, 38, 100, 22);
    ComboBox_month->SetStyle(vcl::csDropDownList);
    ComboBox_month->OnChange = [this](vcl::TObject*) { ComboBox_monthChange(); };
    CheckBoxPZ = vcl::Place<vcl::TCheckBox>(this, top, "CheckBoxPZ", 420, 40, 240, 20, "根据贷方科目汇总生成凭证");

    PageControl1 = vcl::Place<vcl::TPageControl>(this, this, "PageControl1", 0, 114, 860, 440);
    PageControl1->SetAlign(vcl::alClient);
    TabSheetGzze = new vcl::TTabSheet(this);
    TabSheetGzze->SetName("TabSheetGzze");
    TabSheetGzze->SetPageControl(PageControl1);
    TabSheetGzze->SetCaption("     工资总额    ");
    THStringGridGzze = new common::TTHStringGrid(this);
    THStringGridGzze->SetName("THStringGridGzze");
    THStringGridGzze->SetParent(TabSheetGzze);
    BuildGrid(*THStringGridGzze, true);
    // Slot 0 stays null so that accrual pages and grids are numbered from 1 to AccrualCount. Loops
    // over these lists start at 1 and must not touch slot 0.
    AccrualPages.push_back(nullptr);
    AccrualGrids.push_back(nullptr);

    FormPrintZB = new common::TFormPrint(this);
    FormPrintZB->SetName("FormPrintZB");
    FormPrintZB->ReportTitle = Title;
    ExpandPrintZB = new common::TExpandPrint2(this);
    ExpandPrintZB->SetName("ExpandPrintZB");
    ExpandPrintZB->ASprint = FormPrintZB;
    // The log entry opened here is closed in the destructor, so it spans the life of the window.
    LogNo = BeginOperationLog("查阅工资分摊。");
    OnShow = [this](vcl::TObject*) { FormShow(); };
    // The grids are saved before the department choice is dropped, because SaveGrids reads that
    // choice through Scope; the other way round the save would run with a different scope. caFree
    // then destroys the form, which is why nobody else deletes it.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        SaveGrids();
        if (!KeepDepartmentChoice) DropAccountingDepartmentChoice();
        action = vcl::caFree;
    };
    DoCreate();
}

TFormFyft::~TFormFyft() { EndOperationLog(LogNo); }

// Finds a toolbar button by the name given to it in the constructor; renaming a button there means
// changing the callers too.
vcl::TSpeedItem& TFormFyft::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormFyft::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

// Lays out one grid from a column table and attaches the handlers that both kinds share. Columns
// with width -1 are hidden and carry the department and category codes, which FillGrid writes and
// GridRows reads back. The column names are the contract between these methods; the captions are
// only for display.
void TFormFyft::BuildGrid(common::TTHStringGrid& grid, bool total) {
    struct TColumn {
        const char* caption;
        const char* name;
        int width;
        common::TTHDataTypePro type;
        int dataWidth, dataDec;
        bool readOnly, button;
    };
    using common::dpCurrency;
    using common::dpDecimal;
    using common::dpString;
    static const std::vector<TColumn> wageTotal = {
        {"部门", "ColBm", 110, dpString, 0, 0, true, false},
        {"类别", "ColLb", 110, dpString, 0, 0, true, false},
        {"工资总额", "Colgzze", 110, dpCurrency, 20, 2, true, false},
        {"借方科目", "Coljfkm", 110, dpString, 0, 0, false, true},
        {"贷方科目", "Coldfkm", 110, dpString, 0, 0, false, true},
        {"部门代码", "Colbmdm", -1, dpString, 0, 0, true, false},
        {"类别代码", "Collbdm", -1, dpString, 0, 0, true, false},
        {"凭证", "ColPz", -1, dpString, 0, 0, true, false}};
    static const std::vector<TColumn> accrual = {
        {"部门", "ColBm", 110, dpString, 0, 0, true, false},
        {"类别", "ColLb", 110, dpString, 0, 0, true, false},
        {"计提基数", "ColJtjs", 110, dpCurrency, 20, 2, true, false},
        {"提取比例%", "ColTqbl", 80, dpDecimal, 6, 3, true, false},
        {"提取额", "ColTqe", 110, dpCurrency, 20, 2, true, false},
        {"借方科目", "coljfkm", 90, dpString, 0, 0, false, true},
        {"贷方科目", "Coldfkm", 90, dpString, 0, 0, false, true},
        {"部门代码", "Colbmdm", -1, dpString, 0, 0, true, false},
        {"类别代码", "ColLbdm", -1, dpString, 0, 0, true, false},
        {"凭证", "Colpz", -1, dpString, 0, 0, true, false}};
    const std::vector<TColumn>& columns = total ? wageTotal : accrual;
    grid.SetAlign(vcl::alClient);
    grid.SetColCount(static_cast<int>(columns.size()));
    // One heading row and one data row are the minimum, so an empty grid still has a blank row 1.
    // Other methods therefore test the text in row 1, not the row count, to see whether there is
    // data.
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        common::TGridCol* col = grid.GridCols().Items(static_cast<int>(c));
        col->SetCaption(columns[c].caption);
        col->SetColName(columns[c].name);
        col->SetDataTypePro(columns[c].type);
        // A data width of 0 means the column keeps the grid's own settings; the amount and rate
        // columns set theirs, for example 6 digits with 3 decimals for the rate.
        if (columns[c].dataWidth) {
            col->SetDataWidth(columns[c].dataWidth);
            col->SetDataDec(columns[c].dataDec);
        }
        col->SetReadOnly(columns[c].readOnly);
        col->SetLoadButton(columns[c].button);
        grid.SetColWidths(static_cast<int>(c), columns[c].width);
    }
    // The handlers hold the grid by reference. That works because the grids belong to the form and
    // are not destroyed while it lives.
    grid.OnEdited = [this, &grid](vcl::TObject*) { CellEdited(grid); };
    // The picker of an account cell: the code chosen, or empty when it is cancelled.
    grid.OnLoadButtonClick = [&grid](vcl::TObject*) {
        // Limits the picker to payroll use and the current company, the same company
        // AccountCodeExists checks against.
        common::TPickerScope scope = common::GLPickerScope();
        scope.Payroll = true;
        scope.CompanyCode = Session().gvGSDM;
        grid.SetCells(grid.Col(), grid.Row(), common::TFormSelectKM::SelectAccount(scope, "", ""));
    };
    // While CellValid is false the selection can't move, so the user stays on the cell with the
    // unknown account until it is corrected or emptied. CellEdited sets the flag.
    grid.OnSelectCell = [this](vcl::TObject*, int, int, bool& canSelect) { canSelect = CellValid; };
}

// Builds the query scope afresh on each call, so a change of pay run or department choice takes
// effect at the next fill, save or voucher run. The year is the first four characters of the
// business date, so 20240315 gives 2024. An empty PayRun becomes run 0.
allocation::TAllocationScope TFormFyft::Scope() const {
    allocation::TAllocationScope scope;
    scope.gsdm = Session().gvGSDM;
    scope.lbdm = Session().gvLBDM;
    scope.ffnd = Session().gvYWRQ.substr(0, 4);
    scope.run = std::atoi(PayRun.c_str());
    std::string rights;
    // Joins the non-empty rights conditions for department, category and a third column with
    // "and". If only the first and third give one, the result is "A and B"; if none does, the
    // string stays empty and adds no restriction.
    for (const auto& [kind, column] : {std::pair{"0", "bmdm"}, {"L", "lxdm"}, {"2", "zydm"}}) {
        const std::string condition = BuildRightsFilter(kind, column);
        if (!condition.empty()) rights += (rights.empty() ? "" : " and ") + condition;
    }
    scope.rightsCondition = rights;
    // The department list is set only while a choice exists. An unset list and an empty one
    // differ: SpeedItemPZClick adds no department condition for the first and a condition for the
    // second.
    if (const TFormSelectHSBM* choice = AccountingDepartmentChoice()) scope.departments = choice->Departments();
    return scope;
}

// Prepares the window in an order that matters: the types decide which pages exist, the pay run
// decides what the grids load, and the rights come last because they only take abilities away.
// CreateAccrualPages appends pages without clearing old ones, so this is meant to run once per
// window.
void TFormFyft::FormShow() {
    try {
        auto db = Database();
        types_ = allocation::LoadAllocationTypes(db, Session().gvGSDM, Session().gvLBDM);
    } catch (const base::Exception&) {
        ShowMessageBox(DatabaseFailure, pmInformation);
    }
    // hasTotal_ records whether a wage total type is defined. It controls the first tab and
    // whether that grid takes part in filling, saving and voucher making.
    hasTotal_ = std::any_of(types_.begin(), types_.end(),
                            [](const auto& t) { return Trimmed(t.ftlx) == WageTotalType; });
    TabSheetGzze->SetTabVisible(hasTotal_);
    // A type without a definition only brings a warning; loading continues with the others.
    for (const allocation::TAllocationType& type : types_)
        if (type.gzze.empty())
            ShowMessageBox(Trimmed(type.ftlx) == WageTotalType ? "\"工资总额\"未定义！"
                                                               : "\"" + Trimmed(type.ftlx) + "\"计提基数未定义！",
                           pmWarning);
    // The number of runs is the session's current run if GZ_Month has a row for it, otherwise 0.
    // With run 3 recorded, the list offers runs 1 to 3, index 2 is selected and PayRun becomes
    // "3"; without the row the list is empty and PayRun is "0".
    int runs = 0;
    bool counted = true;
    try {
        auto db = Database();
        data::DataPacket month = db.Select("select count(*) n from GZ_Month where gsdm = " +
                                           QuotedStr(Session().gvGSDM) + " and lbdm = " +
                                           QuotedStr(Session().gvLBDM) + " and jzcs = " +
                                           std::to_string(Session().gvJZCS));
        if (!month.Rows.empty() && wages::PacketValue(month, 0, "n").AsInteger() > 0) runs = Session().gvJZCS;
    } catch (const base::Exception&) {
        ShowMessageBox(DatabaseFailure, pmInformation);
        counted = false;
    }
    ComboBox_month->Items().Clear();
    for (int r = 1; r <= runs; ++r) ComboBox_month->Items().Add("第" + std::to_string(r) + "次");
    if (runs > 0) ComboBox_month->SetItemIndex(runs - 1);
    PayRun = std::to_string(runs);
    LabelFFnd->SetCaption("发放年度：" + Session().gvYWRQ.substr(0, 4) + " 年");
    // Voucher making stays off until there is data to make vouchers from; if the run query failed,
    // the grids are not loaded and it remains off.
    EnableVoucher(false);
    if (counted) {
        FillWageTotalGrid();
        CreateAccrualPages();
        FillAccrualGrids();
        // Row 1 shows a department name as soon as a grid has data, so that cell tells whether
        // there is something to allocate. Without a wage total type the first accrual grid
        // decides, and AccrualCount is tested first because AccrualGrids[1] may not exist.
        EnableVoucher(!Cell(*THStringGridGzze, 1, "ColBm").empty() ||
                      (!hasTotal_ && AccrualCount > 0 && !Cell(*AccrualGrids[1], 1, "ColBm").empty()));
    }
    ApplyRights();
}

// Switches the toolbar button and the F8 menu item together, as both start the same voucher run.
void TFormFyft::EnableVoucher(bool on) {
    SpeedItem("SpeedItemPZ").SetEnabled(on);
    MenuItem("NExec_Pz").SetEnabled(on);
}

// Only withdraws abilities and never grants them, so it has to follow each EnableVoucher call that
// depends on data. Without the edit right the grids become read-only and vouchers are off too;
// with it, the voucher right is still needed.
void TFormFyft::ApplyRights() {
    if (!Session().Right(EditRight)) {
        THStringGridGzze->SetReadOnly(true);
        for (int i = 1; i <= AccrualCount; ++i) AccrualGrids[i]->SetReadOnly(true);
        EnableVoucher(false);
    }
    if (!Session().Right(VoucherRight)) EnableVoucher(false);
}

// Takes the run number out of the chosen text and reloads the grids for it. The voucher command is
// offered only for the last entry in the list, the current run; earlier runs can be looked at.
void TFormFyft::ComboBox_monthChange() {
    const std::string text = ComboBox_month->Text();
    const std::size_t at = text.find("第");
    std::string digits;
    // Skips 3 bytes because "第" takes three in UTF-8, then collects digits up to the first other
    // character: "第12次" gives "12". Without the marker, reading starts at the beginning of the
    // text.
    for (std::size_t i = at == std::string::npos ? 0 : at + 3; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        digits += text[i];
    PayRun = digits;
    const bool current = ComboBox_month->ItemIndex() == ComboBox_month->Items().Count() - 1;
    FillWageTotalGrid();
    FillAccrualGrids();
    EnableVoucher(current && !Cell(*THStringGridGzze, 1, "ColBm").empty());
    ApplyRights();
}

// Loads one type into one grid. The grid is first cut down to a single blank row, so after an
// error or an empty result it shows no rows of the previous run. Database exceptions are left to
// the callers, which report them.
void TFormFyft::FillGrid(common::TTHStringGrid& grid, const allocation::TAllocationType& type, bool total) {
    grid.SetRowCount(2);
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, 1, "");
    std::string error;
    std::vector<allocation::TAllocationRow> rows;
    {
        auto db = Database();
        const std::vector<wages::TWageItem> items = wages::LoadWageItems(db, Session().gvGSDM, Session().gvLBDM);
        rows = allocation::AllocationRows(db, items, type, Scope(), error);
    }
    if (!error.empty()) {
        ShowMessageBox(error, pmError);
        return;
    }
    // One more row than the data, for the heading: 5 allocation rows give 6 grid rows. With no
    // data the blank row has to stay, so the count is left at 2.
    if (!rows.empty()) grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const allocation::TAllocationRow& r = rows[i];
        const int row = static_cast<int>(i) + 1;
        grid.SetCellByName(row, "Colbmdm", r.bmdm);
        grid.SetCellByName(row, total ? "Collbdm" : "ColLbdm", r.lxdm);
        grid.SetCellByName(row, "ColLb", r.lxmc);
        // Shows the department name only where the code differs from the row before: codes 01, 01,
        // 02 show name, blank, name. The hidden code is written on each row, so saving doesn't
        // depend on the visible name, while CheckAccounts has to carry the name forward.
        const bool newDepartment = i == 0 || Trimmed(rows[i - 1].bmdm) != Trimmed(r.bmdm);
        grid.SetCellByName(row, "ColBm", newDepartment ? r.bmmc : std::string());
        if (total) {
            grid.SetCellFloatByName(row, "Colgzze", r.amount);
        } else {
            // Bases and amounts that are not positive stay blank in accrual grids, and HasAmounts
            // takes a blank cell as no amount.
            if (r.base > 0) grid.SetCellFloatByName(row, "ColJtjs", r.base);
            // The rate is held as a fraction and shown as a percentage: 0.14 appears as 14.
            grid.SetCellFloatByName(row, "ColTqbl", type.tqbl * 100);
            if (r.amount > 0) grid.SetCellFloatByName(row, "ColTqe", r.amount);
        }
        grid.SetCellByName(row, "Coljfkm", r.jfkm);
        grid.SetCellByName(row, "Coldfkm", r.dfkm);
    }
}

void TFormFyft::FillWageTotalGrid() {
    if (!hasTotal_) return;
    for (const allocation::TAllocationType& type : types_)
        if (Trimmed(type.ftlx) == WageTotalType) {
            try {
                FillGrid(*THStringGridGzze, type, true);
            } catch (const base::Exception&) {
                ShowMessageBox(DatabaseFailure, pmInformation);
            }
        }
}

// Adds a page and a grid for each type other than the wage total, in the order of types_. Both
// lists grow together, so index i is the same type in each.
void TFormFyft::CreateAccrualPages() {
    for (const allocation::TAllocationType& type : types_) {
        if (Trimmed(type.ftlx) == WageTotalType) continue;
        ++AccrualCount;
        auto* page = new vcl::TTabSheet(this);
        page->SetName("TabSheet" + std::to_string(AccrualCount));
        page->SetPageControl(PageControl1);
        // The caption is also the key back to the type: FillAccrualGrids and ShownGrids trim the
        // padding and use the rest as the type name. Text added to it would break that match.
        page->SetCaption(" " + Trimmed(type.ftlx) + " ");
        auto* grid = new common::TTHStringGrid(this);
        grid->SetName("StringGrid" + std::to_string(AccrualCount));
        grid->SetParent(page);
        BuildGrid(*grid, false);
        AccrualPages.push_back(page);
        AccrualGrids.push_back(grid);
    }
}

// Matches each page to its type by name and refills its grid. An exception ends the whole loop, so
// the pages after the failing one are not loaded.
void TFormFyft::FillAccrualGrids() {
    try {
        for (int i = 1; i <= AccrualCount; ++i) {
            const std::string name = Trimmed(AccrualPages[i]->Caption());
            for (const allocation::TAllocationType& type : types_)
                if (Trimmed(type.ftlx) == name) FillGrid(*AccrualGrids[i], type, false);
        }
    } catch (const base::Exception&) {
        ShowMessageBox("程序运行出现异常。", pmInformation);
    }
}

// Validates an account cell after editing. Other columns and an empty cell pass, since an account
// may be left open until vouchers are made. A failed query falls through to the same message as an
// unknown code, because the code could not be confirmed.
void TFormFyft::CellEdited(common::TTHStringGrid& grid) {
    CellValid = true;
    const int col = grid.Col();
    if (col < 0 || col >= grid.ColCount() || !IsAccountColumn(grid.GridCols().Items(col)->ColName())) return;
    const std::string code = Trimmed(grid.Cells(col, grid.Row()));
    if (code.empty()) return;
    try {
        auto db = Database();
        if (AccountCodeExists(db, code)) return;
    } catch (const base::Exception&) {
    }
    CellValid = false;
    ShowMessageBox("对不起，没有这样的科目!", pmInformation);
}

// Reads a grid back into allocation rows, the reverse of FillGrid. With validOnly, used for
// saving, an account code that doesn't exist is blanked and the row is kept. Voucher making passes
// false because CheckAccounts has already tested the codes.
std::vector<allocation::TAllocationRow> TFormFyft::GridRows(common::TTHStringGrid& grid, bool total, bool validOnly) {
    std::vector<allocation::TAllocationRow> rows;
    // A blank department code in row 1 means the grid holds only its placeholder row, which must
    // not be saved as data.
    if (Trimmed(Cell(grid, 1, "Colbmdm")).empty()) return rows;
    auto db = Database();
    for (int r = 1; r < grid.RowCount(); ++r) {
        allocation::TAllocationRow row;
        row.bmdm = Cell(grid, r, "Colbmdm");
        row.lxdm = Cell(grid, r, total ? "Collbdm" : "ColLbdm");
        row.bmmc = Cell(grid, r, "ColBm");
        row.lxmc = Cell(grid, r, "ColLb");
        grid.GetCellFloatByName(r, total ? "Colgzze" : "ColTqe", row.amount);
        row.jfkm = Trimmed(Cell(grid, r, "Coljfkm"));
        row.dfkm = Trimmed(Cell(grid, r, "Coldfkm"));
        if (validOnly) {
            if (!row.jfkm.empty() && !AccountCodeExists(db, row.jfkm)) row.jfkm.clear();
            if (!row.dfkm.empty() && !AccountCodeExists(db, row.dfkm)) row.dfkm.clear();
        }
        rows.push_back(row);
    }
    return rows;
}

// Returns the grids in use, wage total first, and fills types with the matching type names at the
// same positions. The names are appended, so callers pass an empty vector to keep the indexes
// aligned.
std::vector<common::TTHStringGrid*> TFormFyft::ShownGrids(std::vector<std::string>& types) {
    std::vector<common::TTHStringGrid*> grids;
    if (hasTotal_) {
        grids.push_back(THStringGridGzze);
        types.push_back(WageTotalType);
    }
    for (int i = 1; i <= AccrualCount; ++i) {
        grids.push_back(AccrualGrids[i]);
        types.push_back(Trimmed(AccrualPages[i]->Caption()));
    }
    return grids;
}

// Writes the account choices of the shown grids back, on closing and before vouchers are made.
// Without the edit right it returns silently. The first failure stops the loop, so later grids are
// not attempted.
void TFormFyft::SaveGrids() {
    if (!Session().Right(EditRight)) return;
    try {
        std::vector<std::string> types;
        const std::vector<common::TTHStringGrid*> grids = ShownGrids(types);
        auto db = Database();
        for (std::size_t g = 0; g < grids.size(); ++g) {
            const std::vector<allocation::TAllocationRow> rows = GridRows(*grids[g], grids[g] == THStringGridGzze, true);
            if (rows.empty()) continue;
            const std::string failure = allocation::SaveAllocationRows(db, Scope(), types[g], rows);
            if (!failure.empty()) {
                ShowMessageBox(DatabaseFailure, pmInformation);
                return;
            }
        }
    } catch (const base::Exception&) {
        ShowMessageBox(DatabaseFailure, pmInformation);
    }
}

// One amount cell with text that reads as a number is enough for voucher making to go on; the size
// of the number is not looked at.
bool TFormFyft::HasAmounts() {
    std::vector<std::string> types;
    for (common::TTHStringGrid* grid : ShownGrids(types)) {
        const char* column = grid == THStringGridGzze ? "Colgzze" : "ColTqe";
        for (int r = 1; r < grid->RowCount(); ++r) {
            double value = 0;
            if (!Trimmed(Cell(*grid, r, column)).empty() && grid->GetCellFloatByName(r, column, value)) return true;
        }
    }
    ShowMessageBox("凭证编制需要分摊数据", pmWarning);
    return false;
}

// Stops at the first row whose debit or credit account is blank or unknown, and names the type,
// department and category so that the user can find it.
bool TFormFyft::CheckAccounts() {
    std::vector<std::string> types;
    const std::vector<common::TTHStringGrid*> grids = ShownGrids(types);
    auto db = Database();
    for (std::size_t g = 0; g < grids.size(); ++g) {
        common::TTHStringGrid& grid = *grids[g];
        // An accrual page without rows is skipped; its blank placeholder row would otherwise be
        // reported as lacking accounts.
        if (&grid != THStringGridGzze && Trimmed(Cell(grid, 1, "ColBm")).empty()) continue;
        const std::string type = &grid == THStringGridGzze ? std::string(WageTotalType) : types[g];
        std::string department;
        for (int r = 1; r < grid.RowCount(); ++r) {
            // The name stands only on the first row of a department, so the last one seen is kept
            // for the rows below it.
            if (!Trimmed(Cell(grid, r, "ColBm")).empty()) department = Trimmed(Cell(grid, r, "ColBm"));
            const std::string who = department + Trimmed(Cell(grid, r, "ColLb"));
            for (const auto& [column, side] : {std::pair{"Coljfkm", "借方"}, {"Coldfkm", "贷方"}}) {
                const std::string code = Trimmed(Cell(grid, r, column));
                if (code.empty()) {
                    ShowMessageBox(type + "分摊：" + who + "\"" + side + "\"科目没有定义。", pmWarning);
                    return false;
                }
                if (!AccountCodeExists(db, code)) {
                    ShowMessageBox(type + "分摊： " + who + "定义的\"" + side + code + "\"科目不存在。", pmWarning);
                    return false;
                }
            }
        }
    }
    return true;
}

// Makes the vouchers for the shown grids. Nothing is written until amounts and accounts pass. The
// grids are then saved, so the edited accounts are stored even if the user cancels at the question
// about existing vouchers.
void TFormFyft::SpeedItemPZClick() {
    if (!HasAmounts() || !CheckAccounts()) return;
    SaveGrids();
    const allocation::TAllocationScope scope = Scope();
    try {
        auto db = Database("ProviderDynamicDosk");
        std::string chosen;
        // Limits the run to the chosen departments: 01 and 02 give " and bmdm in ('01', '02')". An
        // empty choice still puts one literal in the list, since "in ()" is not valid SQL. The
        // same condition serves the check for existing vouchers and the final marking, so both
        // cover the same rows.
        if (scope.departments) {
            for (const std::string& code : *scope.departments) chosen += (chosen.empty() ? "" : ", ") + QuotedStr(code);
            chosen = " and bmdm in (" + (chosen.empty() ? std::string("''") : chosen) + ")";
        }
        // Rows with ybpz = '1' were marked by an earlier run of this method, so a count above 0
        // means vouchers have been made for these departments.
        data::DataPacket made = db.Select("select count(*) n from GZ_Gzft where gsdm = " + QuotedStr(scope.gsdm) +
                                          " and lbdm = " + QuotedStr(scope.lbdm) + " and ybpz = '1'" + chosen);
        if (!made.Rows.empty() && wages::PacketValue(made, 0, "n").AsInteger() > 0) {
            if (ShowMessageBox("当前部门中涉及已编制凭证的部门，点击“取消”可重新选择核算部门，\r\n"
                               "或点击“确定”，在系统自动删除该分摊类型所有凭证后重新编制凭证。",
                               pmConfirmation, pbOKCancel) != vcl::mrOk)
                return;
            data::DataPacket month = db.Select("select jzdate from GZ_Month where gsdm = " + QuotedStr(scope.gsdm) +
                                               " and lbdm = " + QuotedStr(scope.lbdm) +
                                               " and jzcs = " + std::to_string(Session().gvJZCS));
            // A missing row and a blank jzdate are treated alike: both are passed on as "0".
            std::string runDate = month.Rows.empty() ? std::string() : Trimmed(wages::PacketText(month, 0, "jzdate"));
            if (runDate.empty()) runDate = "0";
            const std::string refused = allocation::DeleteAllocationVouchers(db, scope, runDate);
            // A non-empty answer is the reason the old vouchers could not be removed. Leaving here
            // keeps new vouchers from being added beside them.
            if (!refused.empty()) {
                ShowMessageBox(refused, pmInformation);
                return;
            }
        }
        // Slot 0 is reserved for the wage total and each accrual grid appends one, so slot i
        // belongs to AccrualPages[i]. With a total and two accrual types the slots are 0, 1 and 2;
        // without a total, slot 0 stays blank.
        Vouchers.assign(1, {});
        std::vector<std::string> types;
        const std::vector<common::TTHStringGrid*> grids = ShownGrids(types);
        for (std::size_t g = 0; g < grids.size(); ++g) {
            const bool total = grids[g] == THStringGridGzze;
            if (!total) Vouchers.emplace_back();
            allocation::TVoucherOptions options;
            options.date = Session().gvYWRQ;
            // Period "0" stands for no open period; no voucher number is requested then. The
            // number is fetched inside the loop, just before its voucher is written, so that each
            // voucher asks for its own.
            options.period = allocation::FirstOpenPeriod(db, options.date);
            if (options.period != "0")
                options.number = common::NextGLVoucherNumber(scope.gsdm, options.period, "GZ", Session().gvPZLXMC);
            options.operatorId = Session().gvCZY.ID;
            options.operatorName = Session().gvCZY.Name;
            options.summarizeCredit = CheckBoxPZ->Checked();
            std::string message;
            const bool made = allocation::WriteAllocationVoucher(db, scope, types[g], GridRows(*grids[g], total, false),
                                                                 options, message);
            // A failed wage total ends the run before the rows are marked, while a failed accrual
            // page is reported and the next one tried. The slot of a failed page stays blank, and
            // the size of Vouchers less 1 gives the page to name.
            if (!made) {
                if (!message.empty()) ShowMessageBox(message, pmInformation);
                if (total) return;
                ShowMessageBox(AccrualPages[Vouchers.size() - 1]->Caption() + "不能生成凭证，请检查", pmInformation);
                continue;
            }
            Vouchers.back() = {options.number, options.period};
        }
        // Marks the rows only after the loop, so an exception or a failed wage total leaves them
        // unmarked. The next run finds this mark and asks before replacing the vouchers.
        db.Execute("update GZ_Gzft set ybpz = '1' where gsdm = " + QuotedStr(scope.gsdm) + " and lbdm = " +
                   QuotedStr(scope.lbdm) + chosen);
    } catch (const base::Exception&) {
        ShowMessageBox("编制凭证时出现异常。", pmInformation);
        return;
    }
    const bool edit = ShowMessageBox("凭证编制完毕,是否需要修改本次编制的凭证?", pmConfirmation, pbYesNo) == vcl::mrYes;
    SpeedItem("SpeedItemPZ").SetEnabled(false);
    if (edit) EditNewVouchers();
}

// Opens the vouchers just made, found by pairs of number and period because the pair is what
// Vouchers records. Two vouchers give "(pzh = '0007' and kjqj = '3') or (pzh = '0008' and kjqj =
// '3')"; blank slots are passed over.
void TFormFyft::EditNewVouchers() {
    std::string keys;
    for (const TPzR& v : Vouchers)
        if (!v.Number.empty())
            keys += (keys.empty() ? "" : " or ") + ("(pzh = " + QuotedStr(v.Number) + " and kjqj = " + QuotedStr(v.Period) + ")");
    // Without a recorded voucher the query would contain an empty "()", so it is not sent.
    if (keys.empty()) return;
    data::TClientDataSet list;
    common::BindToProvider(list, TDataModuleClient::Instance().ClientDataSet1.RemoteServer(), "ProviderStaticDosk");
    try {
        // Narrows the list further to payroll vouchers of the current business date whose sh is
        // blank. If none is left, the method ends without a message.
        TDataModuleClient::Select(list, "select * from GL_Pzml where gsdm = " + QuotedStr(Session().gvGSDM) +
                                            " and pzly = 'GZ' and zt = 1 and pzrq = " + QuotedStr(Session().gvYWRQ) +
                                            " and (sh is null or rtrim(sh) = '') and (" + keys + ") order by pzh");
    } catch (const base::Exception&) {
        ShowMessageBox("打开数据库失败！", pmError);
        return;
    }
    if (list.IsEmpty()) return;
    // The payroll profile is installed before the voucher window opens, so that it is in place
    // when the window starts.
    InstallPayrollVoucherProfile();
    common::TFormPZ::OpenVoucher(common::TFormPZ::ModeEdit, list);
}

// Prints or previews the active page. The menu commands pass setup and stop if that dialog is
// cancelled; the toolbar buttons go straight to the output.
void TFormFyft::PrintPage(bool preview, bool setup) {
    if (setup && !FormPrintZB->PrintSetup()) return;
    vcl::TTabSheet* page = PageControl1->ActivePage();
    // The wage total grid is the default and is replaced only when the active page is one of the
    // accrual pages.
    common::TTHStringGrid* grid = THStringGridGzze;
    for (int i = 1; i <= AccrualCount; ++i)
        if (AccrualPages[i] == page) grid = AccrualGrids[i];
    FormPrintZB->SetGrid(grid);
    // The title comes from the tab, so the page "工资总额" prints as "工资总额分摊一览表". The default is
    // restored afterwards because the data output command uses the same print object.
    FormPrintZB->ReportTitle = Trimmed(page ? page->Caption() : std::string()) + "分摊一览表";
    if (preview)
        FormPrintZB->Preview();
    else
        FormPrintZB->Print();
    FormPrintZB->ReportTitle = Title;
}

// Checks the view right first, then brings an open window forward instead of creating a second
// one. A new form is not deleted here; it frees itself on closing.
void OpenCostAllocation() {
    if (!Session().Right(ViewRight)) {
        ShowMessageBox("对不起，您没有查阅工资分摊的权限。", pmInformation);
        return;
    }
    if (common::BringChildForward(WindowCaption)) return;
    auto* form = new TFormFyft(common::ChildOwner());
    form->Show();
}

}  // namespace paydesk
