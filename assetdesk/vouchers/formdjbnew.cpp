/*
 * Runs the voucher workbench window and its depreciation allocation page. OpenVoucherWorkbench
 * checks rights and dates, then shows the window; showing it reads the month's state and rows, or
 * the change register in mode 1. The checked radio button decides which query runs, which grid is
 * visible and which grid is printed, while both grids share one data set. Whether the voucher
 * command is available depends on that choice, on the rows found and on voucherMade_, so the
 * voucher state has to be read before the rows.
 */
#include "assetdesk/vouchers/formdjbnew.h"

#include <algorithm>

#include "assetdesk/cards/cardlookups.h"
#include "common/controls/gridlayout.h"
#include "common/controls/menuitems.h"
#include "common/controls/toolbarsize.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "assetdesk/vouchers/assetvouchers.h"
#include "assetdesk/vouchers/depreciationallocation.h"
#include "assetdesk/vouchers/formselectpzlx.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/messagebox.h"
#include "common/vouchers/vouchertext.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/expandprint2.h"
#include "common/session/datamodulepubvexo.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/place.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"

namespace assetdesk {

namespace {

constexpr int AllocationRight = 58;   // (固资)折旧分配表
constexpr int CompilationRight = 62;  // (固资)凭证编制

// Checks the form only, not the calendar: 20241399 passes. It ensures that the later cuts into
// year and month find their digits.
bool EightDigits(const std::string& date) {
    return date.size() == 8 && std::all_of(date.begin(), date.end(), [](char c) {
               return c >= '0' && c <= '9';
           });
}

struct TColumnDef {
    const char* Field;
    const char* Caption;
    int Width;
    bool Amount;
};

// The columns of an allocation grid, amounts drawn with thousands separators and two decimals.
void BuildAllocationColumns(vcl::TComponent* owner, common::TTHDBGrid* grid, const char* name,
                            std::initializer_list<TColumnDef> columns) {
    // Every column is added twice with the same settings, to GridCols and to GridItems, and the
    // grid's columns are built once both lists are complete.
    auto* filter = new common::TTHFilter(owner);
    filter->SetName(name);
    filter->DBGrid = grid;
    for (const TColumnDef& c : columns)
        for (common::TGridCol* column : {filter->GridCols().Add(), filter->GridItems().Add()}) {
            column->SetColName(c.Field);
            column->SetCaption(c.Caption);
            column->SetWidth(c.Width);
            column->SetDataTypePro(c.Amount ? common::dpCurrency : common::dpString);
            if (c.Amount) {
                column->SetAlignment(vcl::taRightJustify);
                column->SetDataWidth(20);
                column->SetDataDec(2);
            }
        }
    filter->BuildGridColumns();
}

}  // namespace

// Returns a reference to a static, so callers can set the mode as well as read it.
int& VoucherWorkbenchMode() {
    static int mode = 0;
    return mode;
}

// The order matters: data sets are bound first, then both pages are built, and ApplyMode comes
// last because it uses the tabs, the notebook and both menus.
TFormDjbNew::TFormDjbNew(vcl::TComponent* owner, int mode) : vcl::TForm(owner), mode_(mode) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("FormDJBNew");
    SetBounds(0, 0, 820, 540);
    data::TCustomRemoteServer* connection = &TDataModuleConnect::Instance().Connection();
    common::BindToProvider(ClientDataSetZjfpb, connection, "ProviderTempBrel");
    for (data::TClientDataSet* set :
         {&ClientDataSet_BDBGrid, &ClientDataSet_BDBdbtreeLB, &ClientDataSet_BDBdbtreeBM})
        common::BindToProvider(*set, connection, "ProviderTempBrel");
    DataSourceZjfp1.SetDataSet(&ClientDataSetZjfpb);
    DataSource_BDBGrid.SetDataSet(&ClientDataSet_BDBGrid);

    TabSetDJB = new vcl::TTabSet(this);
    TabSetDJB->SetName("TabSetDJB");
    TabSetDJB->SetParent(this);
    TabSetDJB->SetAlign(vcl::alBottom);
    TabSetDJB->SetHeight(24);
    TabSetDJB->Tabs().Add("折旧分配表");
    TabSetDJB->Tabs().Add("变动单登记簿");
    NotebookDJB = new vcl::TNotebook(this);
    NotebookDJB->SetName("NotebookDJB");
    NotebookDJB->SetParent(this);
    NotebookDJB->SetAlign(vcl::alClient);
    // Clearing first makes fpb page 0 and bdd page 1, the same order as the tabs;
    // BuildAllocationPage fetches its page by that index.
    NotebookDJB->Pages().Clear();
    NotebookDJB->Pages().Add("fpb");
    NotebookDJB->Pages().Add("bdd");
    BuildAllocationPage();
    BuildRegisterPage();
    TabSetDJB->OnChange = [this](vcl::TObject*, int tab, bool& allow) {
        allow = true;
        ShowPage(tab);
    };

    const TAssetSession& s = Session();
    common::TOtherItems& items = FormPrintZjfp->OtherItems();
    items.Clear();
    // Seven items are created so that positions 5 and 6 exist; positions 1 to 4 keep the settings
    // they are created with.
    for (int i = 0; i < 7; ++i) items.Add();
    items.Items(0).DataType = common::ptTitle;
    items.Items(0).Text = "折旧分配表";
    items.Items(5).DataType = common::ptPrintMan;
    items.Items(5).Text = "打印人:" + s.GOperator.Name;
    items.Items(6).DataType = common::ptCompany;
    items.Items(6).Text = "单位:" + s.GszUnitName;
    // The grids read no saved layout while the window lives: the grids of a page never shown
    // leave a layout without columns when the window goes, which would hide every column of
    // that page at its next showing.
    savedAutoSaveGridFormat_ = common::GblAutoSaveGridFormat;
    // This flag is global, so its former value is kept in savedAutoSaveGridFormat_ and put back by
    // the destructor.
    common::GblAutoSaveGridFormat = false;
    ApplyMode();

    OnShow = [this](vcl::TObject*) {
        // Mode 1 fills the register only while registerLoaded_ is false. The other modes read the
        // allocation again at each showing.
        if (mode_ == 1) {
            if (!registerLoaded_) InitChangeRegister();
            return;
        }
        vcl::Screen->SetCursor(vcl::crHourGlass);
        // Must run before the load, which uses voucherMade_ to decide whether the voucher command
        // is enabled.
        ReadAllocationState();
        LoadDepreciationAllocation();
        vcl::Screen->SetCursor(vcl::crDefault);
    };
    // Closing frees the window, so the next opening builds a new one in the mode then asked for.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
}

TFormDjbNew::~TFormDjbNew() {
    common::GblAutoSaveGridFormat = savedAutoSaveGridFormat_;
    // The data sources are members and are destroyed right after this body, while the grids belong
    // to the form as components and go later. Detaching them here keeps them from reaching a
    // source that no longer exists.
    for (common::TTHDBGrid* grid : {DBGridZjfpLb, DBGridZjfpBm, THDBGrid_BDBSHN, THDBGrid_BDBSHY,
                                    THDBGrid_BDBPZN, THDBGrid_BDBPZY})
        grid->SetDataSource(nullptr);
}

void TFormDjbNew::BuildAllocationPage() {
    vcl::TPage* page = NotebookDJB->Page(0);
    // Creates SpeedBarZjfpb, which the next line places on the page.
    BuildAllocationCommands();
    SpeedBarZjfpb->SetParent(page);
    auto* top = vcl::Place<vcl::TPanel>(this, page, "PanelFpb", 0, 0, 800, 34);
    top->SetAlign(vcl::alTop);
    top->SetCaption("");
    RBDept = vcl::Place<vcl::TRadioButton>(this, top, "RBDept", 8, 8, 100, 20, "按部门分配");
    RBSort = vcl::Place<vcl::TRadioButton>(this, top, "RBSort", 116, 8, 100, 20, "按类别分配");
    // Checked before the click handlers are attached, so that this does not start a load while the
    // grids and the print form do not exist yet.
    RBDept->SetChecked(true);
    for (vcl::TRadioButton* rb : {RBDept, RBSort})
        rb->OnClick = [this](vcl::TObject*) { LoadDepreciationAllocation(); };
    LabelFprq = vcl::PlaceFixedLabel(this, top, "LabelFprq", 260, 8, 160, 20, "");

    auto grid = [this, page](const char* name) {
        auto* g = new common::TTHDBGrid(this);
        g->SetName(name);
        g->SetParent(page);
        g->SetAlign(vcl::alClient);
        g->SetReadOnly(true);
        g->SetRowsHeight(18);
        g->OnKeyDown = [this](vcl::TObject*, std::uint16_t& key, vcl::TShiftState) {
            // Tab leaves the grid for the radio buttons; setting the key to 0 marks it as handled,
            // so the grid does not act on it too.
            if (key == vcl::VK_TAB) {
                RBDept->SetFocus();
                key = 0;
            }
        };
        return g;
    };
    DBGridZjfpLb = grid("DBGridZjfpLb");
    DBGridZjfpBm = grid("DBGridZjfpBm");
    BuildAllocationColumns(this, DBGridZjfpLb, "THFilterZjfpLb",
                           {{"lbdm", "类别编码", 80, false},
                            {"lbmc", "类别名称", 200, false},
                            {"zj", "折旧额", 120, true}});
    BuildAllocationColumns(this, DBGridZjfpBm, "THFilterZjfpBm",
                           {{"bmdm", "部门编码", 80, false},
                            {"bmmc", "部门名称", 160, false},
                            {"kmdm", "折旧科目代码", 100, false},
                            {"kmmc", "科目名称", 160, false},
                            {"zj", "折旧额", 120, true}});
    // Matches the initial choice of RBDept. From then on LoadDepreciationAllocation switches the
    // two grids.
    DBGridZjfpLb->SetVisible(false);
    // One source serves both grids, so at any time the rows fit the columns of just one of them,
    // and the other has to stay hidden.
    for (common::TTHDBGrid* g : {DBGridZjfpLb, DBGridZjfpBm}) g->SetDataSource(&DataSourceZjfp1);

    FormPrintZjfp = new common::TFormPrint(this);
    FormPrintZjfp->SetName("FormPrintZjfp");
    FormPrintZjfp->SetOrientation(vcl::poPortrait);
    ExpandPrint21 = new common::TExpandPrint2(this);
    ExpandPrint21->SetName("ExpandPrint21");
    // Extended output goes through the same print form and so follows the grid last set there.
    ExpandPrint21->ASprint = FormPrintZjfp;
}

void TFormDjbNew::BuildAllocationCommands() {
    SpeedBarZjfpb = common::NewSpeedBar(this, "SpeedBarZjfpb", 44);
    // Wraps commands without arguments into the click handler form that the speed bar expects.
    auto button = [this](const char* section, const char* name, const char* caption,
                         std::function<void()> click) {
        return SpeedBarZjfpb->AddButton(section, name, caption,
                                        [click](vcl::TObject*) { click(); });
    };
    // The toolbar passes fromMenu as false and prints directly, whereas the menu entries pass true
    // and go through the print setup first.
    SpeedItemPreview = button("File", "SpeedItemPreview", "预览",
                              [this] { PrintAllocation(true, false); });
    SpeedItemPrint = button("File", "SpeedItemPrint", "打印",
                            [this] { PrintAllocation(false, false); });
    SpeedItemPZ = button("edit", "SpeedItemPZ", "凭证", [this] { MakeDepreciationVoucherClick(); });
    SpeedItem4 = button("Exit", "SpeedItem4", "帮助", [] { vcl::Application->HelpContext(10340); });
    SpeedItem6 = button("Exit", "SpeedItem6", "退出", [this] { Close(); });
    SpeedBarZjfpb->ArrangeItems();

    MainMenu_FPB = new vcl::TMainMenu(this);
    MainMenu_FPB->SetName("MainMenu_FPB");
    vcl::TMenuItem* file = common::AddMenuItem(this, MainMenu_FPB->Items(), "NFile", "文件(&F)", "", nullptr);
    NFile_preview = common::AddMenuItem(this, file, "NFile_preview", " 打印预览(&R)", "",
                                [this](vcl::TObject*) { PrintAllocation(true, true); });
    NFile_print = common::AddMenuItem(this, file, "NFile_print", " 打印(&P)", "",
                              [this](vcl::TObject*) { PrintAllocation(false, true); });
    N7 = common::AddMenuItem(this, file, "N7", "扩展打印输出", "",
                     [this](vcl::TObject*) { ExpandPrint21->Execute(); });
    // Takes the speed item itself instead of a handler, as the voucher entry below does, so the
    // toolbar has to be built before the menu.
    common::AddMenuItem(this, file, "NFile_exit", "退出(&X)", "", SpeedItem6);
    vcl::TMenuItem* run = common::AddMenuItem(this, MainMenu_FPB->Items(), "NExce", "执行(&E)", "", nullptr);
    NExce_Pz = common::AddMenuItem(this, run, "NExce_Pz", " 凭证(&M)", "", SpeedItemPZ);
    // Stays off until a load has found rows for which a voucher may be made.
    SetVoucherCommandEnabled(false);
}

void TFormDjbNew::ApplyMode() {
    static const char* const captions[] = {"折旧分配表", "卡片变动登记簿", "凭证编制"};
    // The clamp only protects the caption index; the lines below compare the mode as given.
    SetCaption(captions[std::clamp(mode_, 0, 2)]);
    // Only mode 2 offers both pages. Modes 0 and 1 hide the tabs and stay on the page chosen here.
    TabSetDJB->SetVisible(mode_ == 2);
    TabSetDJB->SetTabIndex(mode_ == 1 ? 1 : 0);
    NotebookDJB->SetActivePage(mode_ == 1 ? "bdd" : "fpb");
    SetMenu(mode_ == 1 ? MainMenu_BDB : MainMenu_FPB);
}

// Each page has its own main menu, so page and menu change together. Going back to the allocation
// page does not read it again.
void TFormDjbNew::ShowPage(int tab) {
    if (tab == 1) {
        NotebookDJB->SetActivePage("bdd");
        SetMenu(MainMenu_BDB);
        InitChangeRegister();
    } else {
        NotebookDJB->SetActivePage("fpb");
        SetMenu(MainMenu_FPB);
    }
}

// The toolbar button and the menu entry are set together so that they cannot disagree.
void TFormDjbNew::SetVoucherCommandEnabled(bool on) {
    SpeedItemPZ->SetEnabled(on);
    NExce_Pz->SetEnabled(on);
}

void TFormDjbNew::ReadAllocationState() {
    const std::string& date = Session().GszBusinessDate;
    LabelFprq->SetCaption(date.substr(0, 4) + "年" + date.substr(4, 2) + "月");
    // Reset before the lookup, so a failed one leaves it false after the message and does not keep
    // an earlier answer.
    voucherMade_ = false;
    try {
        voucherMade_ = TCardLookups(cards_.Context()).MonthDepreciationVoucherMade(date);
    } catch (const base::Exception&) {
        common::SysMessageBox("打开数据库失败！", common::ErrorMessage,
                              common::SysButtons({common::smOK}));
    }
}

// Reads the view of the checked radio button from the server, adds a total row on the client and
// then decides on the voucher command. It runs at showing and at each click on a radio button.
void TFormDjbNew::LoadDepreciationAllocation() {
    const TAssetSession& s = Session();
    const bool byDepartment = RBDept->Checked();
    DBGridZjfpBm->SetVisible(byDepartment);
    DBGridZjfpLb->SetVisible(!byDepartment);
    // The print form follows the visible grid, which also serves the extended output that does not
    // go through PrintAllocation.
    FormPrintZjfp->SetGrid(byDepartment ? DBGridZjfpBm : DBGridZjfpLb);
    // Switched off first, so the early return after a failed read leaves the command unavailable.
    SetVoucherCommandEnabled(false);
    data::TClientDataSet& rows = ClientDataSetZjfpb;
    rows.Close();
    try {
        rows.SetData(rows.DataRequest(data::Variant(
            byDepartment ? DepartmentDepreciationQuery(s.GszCompanyCode, s.GszBusinessDate)
                         : CategoryDepreciationQuery(s.GszCompanyCode, s.GszBusinessDate))));
    } catch (const base::Exception&) {
        rows.Close();
        common::SysMessageBox("打开数据库失败！", common::ErrorMessage,
                              common::SysButtons({common::smOK}));
        return;
    }
    std::vector<double> amounts;
    // Collected before the total row is appended, so that row neither enters the sum nor counts as
    // a row in hasRows.
    for (rows.First(); !rows.Eof(); rows.Next()) amounts.push_back(rows.FieldByName("zj").AsFloat());
    const bool hasRows = !amounts.empty();
    const long long total = AllocationTotalTenThousandths(amounts);
    // The total is in ten-thousandths, so the row appears only above 0.001. Amounts of 100.25 and
    // 50.5 give 1002500 + 505000 = 1507500, shown as 150.75.
    if (total > 10) {
        // Appended to the client data set only and not sent to the server here. The caption goes
        // into the name column of the current view, whose field differs between the two queries.
        rows.Append();
        rows.FieldByName(byDepartment ? "bmmc" : "lbmc").SetAsString(AllocationTotalCaption);
        rows.FieldByName("zj").SetAsFloat(static_cast<double>(total) / 10000);
        rows.Post();
    }
    // Appending leaves the cursor on the total row, so it is moved back to the top.
    rows.First();
    // The command needs the department view, no voucher for the month yet and at least one row.
    // Switching to the category view therefore turns it off and switching back can turn it on
    // again.
    SetVoucherCommandEnabled(byDepartment && !voucherMade_ && hasRows);
}

void TFormDjbNew::MakeDepreciationVoucherClick() {
    const TAssetSession& s = Session();
    // Cancelling the type choice or failing to make the voucher ends here, with voucherMade_ and
    // the command unchanged.
    if (!SelectVoucherType()) return;
    if (!MakeAssetVoucher("BMZJ", s.GszBusinessDate, "", s.GszCompanyCode, "")) return;
    // Set only after success, so that a later reload by a radio button does not enable the command
    // again.
    voucherMade_ = true;
    if (common::SysMessageBox("是否需要立即修改凭证？", common::InformationMessage,
                              common::SysButtons({common::smYes, common::smNo})) == vcl::mrYes) {
        ShowCompiledVoucher(s.GszCompanyCode, s.GszBusinessDate, "");
    }
    SetVoucherCommandEnabled(false);
}

void TFormDjbNew::PrintAllocation(bool preview, bool fromMenu) {
    // Set again from the radio button so that the output matches the view on screen.
    FormPrintZjfp->SetGrid(RBDept->Checked() ? DBGridZjfpBm : DBGridZjfpLb);
    // Leaving the setup dialog without confirming stops the output.
    if (fromMenu && !FormPrintZjfp->PrintSetup()) return;
    if (preview)
        FormPrintZjfp->Preview();
    else
        FormPrintZjfp->Print();
}

void OpenVoucherWorkbench(int mode) {
    // Stored before the checks, so it holds the mode last asked for even when the opening is
    // refused.
    VoucherWorkbenchMode() = mode;
    const TAssetSession& s = Session();
    // Modes 0 and 2 each need their own right; mode 1 is not checked for one here.
    if (mode == 0 && !HasAnyRight({AllocationRight}, "对不起，你没有查询折旧分配表的权限。"))
        return;
    if (mode == 2 && !HasAnyRight({CompilationRight}, "对不起,您没有编制凭证的权限。")) return;
    auto tell = [](const std::string& text) {
        common::SysMessageBox(text, common::InformationMessage, common::SysButtons({common::smOK}));
    };
    // Both dates must have eight digits before the window exists, because the allocation page cuts
    // year and month out of the business date by position.
    if (!EightDigits(s.FszStartDate)) {
        tell("系统启用日期\":" + s.FszStartDate +
             "\"没有初始化,\r请更正启用日期后，再进行本项操作。");
        return;
    }
    if (!EightDigits(s.GszBusinessDate)) {
        tell("系统业务日期\":" + s.GszBusinessDate +
             "\"没有初始化,\r请更正业务日期后，再进行本项操作。");
        return;
    }
    // A depreciation calculation window that is still open is released before the workbench
    // appears.
    if (vcl::TCustomForm* run = vcl::Screen->FindForm("FormCalculateZJSpeed")) run->Release();
    vcl::TCustomForm* main = vcl::Application->MainForm();
    vcl::TCustomForm* open = vcl::Screen->FindForm("FormDJBNew");
    // At most one workbench exists. One already open is brought forward with the mode it was built
    // with; the requested mode shapes only a new window.
    if (!open) open = new TFormDjbNew(main, mode);
    open->Show();
    open->BringToFront();
}

}  // namespace assetdesk
