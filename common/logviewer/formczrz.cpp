/*
 * Shows the table gl_czrz in a read-only grid and lets the operator filter, refresh, print and
 * delete its rows. OpenOperationLog checks the operator's right and looks for a window already
 * open before it builds the form. The constructor then connects dataset, data source, grid and
 * filter, and begins a log entry that closing the form ends. Toolbar buttons and menu items share
 * the same handlers, with a flag where the two behave differently. The dataset's filter is the
 * state they have in common: it decides both what is shown and which rows a deletion covers.
 */
#include "common/logviewer/formczrz.h"

#include "common/rights/rightflags.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/statementtransaction.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// Name is the dataset field and also the key by which the constructor finds the grid column again,
// ignoring case, to set its Width in pixels.
struct TLogColumn {
    const char* Name;
    const char* Caption;
    int Width;
};

constexpr TLogColumn LogColumns[] = {
    {"name", "操作员姓名", 50}, {"station", "工作站名", 100}, {"cznr", "操作功能名称", 100},
    {"zwrq", "业务日期", 50},   {"date", "系统日期", 50},     {"qssj", "开始时间", 50},
    {"zzsj", "结束时间", 50},
};

void Info(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK});
}

}  // namespace

TFormCZRZ::TFormCZRZ(vcl::TComponent* owner, const TDeskHost& host)
    : vcl::TForm(owner), host_(host) {
    SetName("FormCZRZ");
    // Without a main form there is no MDI parent to hold a child window, so the form keeps its
    // ordinary style.
    if (host_.MainForm) SetFormStyle(vcl::fsMDIChild);
    SetCaption(OperationLogCaption);
    SetBounds(0, 0, 720, 440);
    // The payroll client reads through a provider of its own; DeleteClick makes the same
    // distinction for writing, so the two choices belong together.
    BindToProvider(ClientDataSetCZRZ, host_.Connection,
                   host_.PayrollClient ? "ProviderStaticFume" : "ProviderSelect");
    source_.SetDataSet(&ClientDataSetCZRZ);

    // Buttons are 60 wide and their left edges step by 64 (4, 68, 132 and so on), which leaves a
    // gap of 4 between neighbours.
    auto button = [this](const char* name, const char* caption, int left,
                         std::function<void()> click) {
        return vcl::NewButton(this, this, name, caption, left, 4, 60, 28, std::move(click));
    };
    SpeedItemPrint = button("SpeedItemPrint", "打印", 4, [this] { PrintLog(false, false); });
    SpeedItemPreview = button("SpeedItemPreview", "预览", 68, [this] { PrintLog(true, false); });
    // The handler looks up THFilterCZRZ when clicked, not now, so the filter may be created
    // further down.
    SpeedItemFilter = button("SpeedItemFilter", "筛选", 132, [this] { THFilterCZRZ->Execute(); });
    SpeedItemRestore = button("SpeedItemRestore", "恢复", 196, [this] { RestoreClick(); });
    SpeedItemRefresh = button("SpeedItemRefresh", "刷新", 260, [this] { RefreshClick(); });
    SpeedItemDelete = button("SpeedItemDelete", "删除", 324, [this] { DeleteClick(false); });
    SpeedItemHelp =
        button("SpeedItemHelp", "帮助", 388, [] { vcl::Application->HelpContext(10680); });
    SpeedItemExit = button("SpeedItemExit", "退出", 452, [this] { Close(); });
    SpeedItemPrint->SetHint("打印");
    SpeedItemPreview->SetHint("打印预览");
    SpeedItemFilter->SetHint("组合条件筛选");
    SpeedItemRestore->SetHint("取消筛选结果");
    SpeedItemRefresh->SetHint("刷新数据");
    SpeedItemDelete->SetHint("删除操作日志");
    SpeedItemHelp->SetHint("打开帮助文件");
    SpeedItemExit->SetHint("退出");
    BuildCommands();

    THDBGridCZRZ = new TTHDBGrid(this);
    THDBGridCZRZ->SetName("THDBGridCZRZ");
    THDBGridCZRZ->SetParent(this);
    THDBGridCZRZ->SetBounds(4, 40, 712, 396);
    THDBGridCZRZ->SetReadOnly(true);
    THDBGridCZRZ->SetHeaderHeight(50);
    THDBGridCZRZ->SetRowsHeight(18);
    THDBGridCZRZ->OnHeaderDblClick = [](vcl::TObject*, int, bool& canLock) { canLock = true; };

    THFilterCZRZ = new TTHFilter(this);
    THFilterCZRZ->SetName("THFilterCZRZ");
    for (const TLogColumn& c : LogColumns) {
        TGridCol* col = THFilterCZRZ->GridCols().Add();
        col->SetColName(c.Name);
        col->SetCaption(c.Caption);
        col->SetWidth(c.Width);
        col->SetDataTypePro(dpString);
    }
    THFilterCZRZ->SetLeftCols(2);
    THFilterCZRZ->DBGrid = THDBGridCZRZ;
    THFilterCZRZ->OnFilter = [this](vcl::TObject*, const std::string& condition) {
        ApplyFilter(condition);
    };

    FormPrintCZRZ = new TFormPrint(this);
    FormPrintCZRZ->SetName("FormPrintCZRZ");
    FormPrintCZRZ->SetOrientation(vcl::poPortrait);
    FormPrintCZRZ->PrintRowCount = 44;

    // Ends the entry begun below in the constructor. OpenOperationLog keeps no pointer to the
    // form, so caFree is what releases it on closing.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        host_.EndLog(logRow_);
        action = vcl::caFree;
    };

    logRow_ = host_.BeginLog(OperationLogCaption);
    RefreshClick();
    THDBGridCZRZ->SetDataSource(&source_);
    // The loop after this sets widths on existing grid columns, so the columns have to be built
    // first.
    THFilterCZRZ->BuildGridColumns();
    // The filter leaves a column of 50 pixels at its field's width; these are given.
    for (int i = 0; i < THDBGridCZRZ->Columns().Count(); ++i)
        for (const TLogColumn& c : LogColumns)
            if (base::SameText(THDBGridCZRZ->Columns().Items(i)->FieldName(), c.Name))
                THDBGridCZRZ->Columns().Items(i)->SetWidth(c.Width);
}

// The grid is owned by the form and outlives the members, which are destroyed as soon as this body
// ends. Detaching it here keeps it from pointing at a source_ that is already gone.
TFormCZRZ::~TFormCZRZ() {
    THDBGridCZRZ->SetDataSource(nullptr);
}

void TFormCZRZ::BuildCommands() {
    MainMenuCZRZ = new vcl::TMainMenu(this);
    MainMenuCZRZ->SetName("MainMenuCZRZ");
    // An empty shortCut assigns no key, and the entries that only open a submenu pass an empty
    // click.
    auto add = [this](vcl::TMenuItem* parent, const char* name, const std::string& caption,
                      const char* shortCut, std::function<void()> click) {
        vcl::TMenuItem* item = vcl::NewMenuItem(this, parent, name, caption, std::move(click));
        if (*shortCut) item->SetShortCut(vcl::TextToShortCut(shortCut));
        return item;
    };
    vcl::TMenuItem* file = add(MainMenuCZRZ->Items(), "MFile", "文件(&F)", "", {});
    MPrint = add(file, "MPrint", "打印(&P)", "Ctrl+P", [this] { PrintLog(false, true); });
    MPreview = add(file, "MPreview", "打印预览(&R)", "Ctrl+R", [this] { PrintLog(true, true); });
    MExit = add(file, "MExit", "退出(&X)", "Ctrl+X", [this] { Close(); });
    vcl::TMenuItem* run = add(MainMenuCZRZ->Items(), "MRun", "执行(&R)", "", {});
    vcl::TMenuItem* filter = add(run, "MFilterMenu", "筛选(&L)", "", {});
    MFilter = add(filter, "MFilter", "筛选选项(&F)", "Ctrl+F", [this] { THFilterCZRZ->Execute(); });
    MRestore = add(filter, "MRestore", host_.PayrollClient ? "取消筛选(&N)" : "恢复(&U)", "",
                   [this] { RestoreClick(); });
    MRefresh = add(run, "MRefresh", "刷新(&R)", "F5", [this] { RefreshClick(); });
    MDelete = add(run, "MDelete", "删除操作日志(&S)", "Ctrl+D", [this] { DeleteClick(true); });
    // No filter is set at the start, so there is nothing to restore. ApplyFilter enables this pair
    // and RestoreClick disables it again; button and menu item must change together.
    SpeedItemRestore->SetEnabled(false);
    MRestore->SetEnabled(false);
    SetMenu(MainMenuCZRZ);
}

void TFormCZRZ::RefreshClick() {
    // The filter that is set stays set.
    ClientDataSetCZRZ.Close();
    // Fetches the whole table. Filtering happens in the client dataset over this data, so setting
    // or lifting a filter needs no new request.
    ClientDataSetCZRZ.SetData(
        ClientDataSetCZRZ.DataRequest(data::Variant("select * from gl_czrz")));
}

// Filtering is off while the condition is replaced, and comes back on only for a condition that is
// not empty.
void TFormCZRZ::ApplyFilter(const std::string& condition) {
    ClientDataSetCZRZ.SetFiltered(false);
    ClientDataSetCZRZ.SetFilter(condition);
    ClientDataSetCZRZ.SetFiltered(!condition.empty());
    SpeedItemRestore->SetEnabled(true);
    MRestore->SetEnabled(true);
}

void TFormCZRZ::RestoreClick() {
    ClientDataSetCZRZ.SetFiltered(false);
    ClientDataSetCZRZ.SetFilter("");
    SpeedItemRestore->SetEnabled(false);
    MRestore->SetEnabled(false);
}

// From the menu, clients other than payroll answer two questions, Yes/No and then OK/Cancel; in
// all other cases only the second is asked. Nothing is collected or deleted until these are
// passed.
void TFormCZRZ::DeleteClick(bool fromMenu) {
    if (!host_.Right(OperatorManagerRight)) {
        Info("对不起！您没有删除操作日志的权限。");
        return;
    }
    const std::string question = "当前所选所有操作记录将被彻底删除，确定继续吗？";
    if (fromMenu && !host_.PayrollClient &&
        vcl::MessageDlg(question, vcl::mtWarning, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return;
    if (vcl::MessageDlg(question, vcl::mtWarning, {vcl::mbOK, vcl::mbCancel}) != vcl::mrOk) return;
    // The rows the filter lets through, by their key; a function still open at another station
    // keeps its row, which its closing will end.
    std::vector<std::string> statements;
    for (ClientDataSetCZRZ.First(); !ClientDataSetCZRZ.Eof(); ClientDataSetCZRZ.Next()) {
        const std::string station = FieldText(ClientDataSetCZRZ, "station");
        const bool open = FieldText(ClientDataSetCZRZ, "zzsj").empty();
        // With this station being A, an open row of B is skipped, while an open row of A and a
        // finished row of B are both deleted.
        if (open && !base::SameText(station, host_.Station)) continue;
        // A row is identified by station and number together. QuotedStr doubles an apostrophe in
        // the station name, so the literal does not end early.
        statements.push_back(
            "delete from gl_czrz where station=" + base::QuotedStr(station) +
            " and No=" + std::to_string(ClientDataSetCZRZ.FieldByName("no").AsInteger()));
    }
    try {
        RunInTransaction(host_.Connection,
                         host_.PayrollClient ? "ProviderDynamicFume" : "ProviderSave", statements);
    } catch (const std::exception&) {
        Info(host_.PayrollClient ? "存盘失败，请稍候重试。" : "存盘失败，请重试。");
    }
    // Runs after a failure as well, so the grid shows what the table holds now. It also replaces
    // the data whose cursor the loop left at the end.
    RefreshClick();
}

// The menu commands go through the setup dialog first, and cancelling it stops here; the toolbar
// buttons print or preview directly.
void TFormCZRZ::PrintLog(bool preview, bool fromMenu) {
    if (fromMenu && !FormPrintCZRZ->PrintSetup()) return;
    FormPrintCZRZ->SetGrid(THDBGridCZRZ);
    FormPrintCZRZ->GridTop = 60;
    // FormPrintCZRZ lives as long as the form and is reused, so without clearing, each run would
    // add another title and set of captions to the earlier ones.
    FormPrintCZRZ->OtherItems().Clear();
    // Returns the added item so that a caller can adjust it further, as the title does with its
    // font size.
    auto item = [this](TPDataType kind, const std::string& text) {
        TOtherItem& added = FormPrintCZRZ->OtherItems().Add();
        added.DataType = kind;
        added.Text = text;
        return &added;
    };
    item(ptTitle, host_.UnitName + "操作日志")->Font.SetSize(16);
    item(ptCompany, "单位：" + host_.UnitName);
    item(ptPrintMan, "打印人：" + host_.OperatorName);
    item(ptDate, "打印日期：");
    item(ptPageNumber, "");
    FormPrintCZRZ->PreparePrint();
    if (preview) {
        FormPrintCZRZ->Preview();
        return;
    }
    if (!host_.PayrollClient) SpeedItemPrint->SetEnabled(false);
    FormPrintCZRZ->Print();
    SpeedItemPrint->SetEnabled(true);
}

void OpenOperationLog() {
    const TDeskHost& host = DeskHost();
    if (!host.Right(OperationLogRight)) {
        Info("对不起！您没有查阅信息的权限。");
        return;
    }
    // The open window is looked up by caption, so this must stay the same constant the constructor
    // passes to SetCaption.
    if (BringChildForward(host, OperationLogCaption)) return;
    (new TFormCZRZ(ChildOwner(host), host))->Show();
}

}  // namespace common
