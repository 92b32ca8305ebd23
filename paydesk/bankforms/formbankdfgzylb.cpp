/*
 * Shows the wages a bank pays out in one run of a year, first asking for bank, year and run in a
 * modal dialog and then listing the rows in a read-only grid. The opener checks the user's right,
 * shows the dialog and passes it to a new or already open report, whose TakeConditions copies the
 * choices and ends in refreshClick. That method is the only way to a load: it checks the run,
 * turns the bank's name into its code and calls LoadBankPayoutList, which builds the columns from
 * the bank's layout before it selects the rows. Menu and toolbar states follow from the data set
 * afterwards.
 */
#include "paydesk/bankforms/formbankdfgzylb.h"

#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/session/datamodulepubvexo.h"
#include "common/waitbox.h"
#include "paydesk/bank/banklayout.h"
#include "paydesk/reports/payruns.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "银行代发工资一览表";
constexpr int ReportRight = 50;  // (工资)银行代发工资一览表_查阅
constexpr const char* DatabaseTrouble =
    "操作数据库出错！可能是因为汇总数据项目太多引起的，请尝试只选择必要的项目进行汇总.";

wages::TProviderPayrollDatabase Database() {
    // The remote server is dereferenced at once, so the data module must have its connection in
    // place before a form here runs a query.
    return wages::TProviderPayrollDatabase(*TDataModuleClient::Instance().ClientDataSetStaticGart.RemoteServer(),
                                           "ProviderStaticGart", "ProviderDynamicGart");
}

// The three boxes on `parent`, the bank box filled with the company's banks.
TBankRunBoxes PlaceBoxes(vcl::TComponent* owner, vcl::TWinControl* parent, int left, int top) {
    // The struct keeps plain pointers only; the controls are created with `owner` as their owner.
    // Labels sit 4 pixels lower than the boxes so that their text lines up.
    TBankRunBoxes boxes;
    vcl::Place<vcl::TLabel>(owner, parent, "LabelBank", left, top + 4, 40, 18, "银行：");
    boxes.ComboBoxBank = vcl::Place<vcl::TComboBox>(owner, parent, "ComboBoxBank", left + 42, top, 150, 24);
    // A drop-down list accepts no free text, so the box's text is one of the loaded names or
    // empty, which refreshClick relies on when it searches for the code.
    boxes.ComboBoxBank->SetStyle(vcl::csDropDownList);
    boxes.SpinEdityear = vcl::Place<vcl::TSpinEdit>(owner, parent, "SpinEdityear", left + 200, top, 70, 24);
    vcl::Place<vcl::TLabel>(owner, parent, "LabelYear", left + 274, top + 4, 32, 18, "年第");
    boxes.SpinEditCS = vcl::Place<vcl::TSpinEdit>(owner, parent, "SpinEditCS", left + 308, top, 54, 24);
    vcl::Place<vcl::TLabel>(owner, parent, "LabelRun", left + 366, top + 4, 16, 18, "次");
    return boxes;
}

// A failed query is swallowed and leaves the box empty. The items keep the order LoadBanks
// returned, so the same index means the same bank in the dialog and in the report.
std::vector<bank::TBank> FillBanks(TBankRunBoxes& boxes) {
    std::vector<bank::TBank> banks;
    try {
        wages::TProviderPayrollDatabase db = Database();
        banks = bank::LoadBanks(db, Session().gvGSDM);
    } catch (const base::Exception&) {
    }
    boxes.ComboBoxBank->Items().Clear();
    for (const bank::TBank& b : banks) boxes.ComboBoxBank->Items().Add(b.yhname);
    if (!banks.empty()) boxes.ComboBoxBank->SetItemIndex(0);
    return banks;
}

// Bounds the year box by the first and last pay year and the run box by the year's runs.
void BoundYear(TBankRunBoxes& boxes, bool showLast) {
    // With pay years 2003 to 2006 and showLast set, the year box gets that range and shows 2006;
    // if 2006 has 12 runs, the run box gets 12 as both its maximum and its value.
    wages::TProviderPayrollDatabase db = Database();
    const auto [first, last] = reports::QueryPayYearRange(db, Session().gvGSDM, Session().gvLBDM);
    boxes.SpinEdityear->SetMinValue(first);
    boxes.SpinEdityear->SetMaxValue(last);
    // With a single pay year there is nothing to choose, so the box is locked.
    boxes.SpinEdityear->SetEnabled(first != last);
    // The year must be set before the next query, which counts the runs of whatever year the box
    // holds.
    if (showLast) boxes.SpinEdityear->SetValue(last);
    const int runs = reports::QueryMaxPayRun(db, Session().gvGSDM, Session().gvLBDM,
                                             std::to_string(boxes.SpinEdityear->Value()));
    // A count of 0 leaves the earlier maximum in place.
    if (runs > 0) boxes.SpinEditCS->SetMaxValue(runs);
    if (showLast) boxes.SpinEditCS->SetValue(runs);
}

}  // namespace

// The buttons only set the modal result; the opener reads the choices straight from Boxes after
// ShowModal returns, so the dialog has to outlive that. Banks and limits are not loaded here but
// when the dialog is shown.
TFormBankDFgzYLbTj::TFormBankDFgzYLbTj(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormBankDFgzYLbTj");
    SetCaption("条件--[银行代发工资一览表]");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 420, 150);
    Boxes = PlaceBoxes(this, this, 12, 20);
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 110, 80, 88, 28,
                                            [this] { SetModalResult(vcl::mrOk); });
    BitBtnOk->SetDefault(true);
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 210, 80, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 310, 80, 88, 28,
                                              [] { vcl::Application->HelpContext(10315); });
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// Trouble with the banks passes silently, while trouble with the year range is reported; in both
// cases the dialog stays open.
void TFormBankDFgzYLbTj::FormShow() {
    FillBanks(Boxes);
    try {
        BoundYear(Boxes, true);
    } catch (const base::Exception& e) {
        ShowMessageBox(e.Message(), pmInformation);
    }
}

// Builds the whole window before any data is asked for: the data set is bound to its provider and
// to the grid, the print items are laid out and the log entry is opened. TakeConditions has to
// come last because it runs the first load, which uses the boxes, the grid, the menu items and the
// toolbar buttons.
TFormBankDFgzYLb::TFormBankDFgzYLb(vcl::TComponent* owner, const TFormBankDFgzYLbTj& conditions)
    : vcl::TForm(owner) {
    SetName("FormBankDFgzYLb");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(10320);
    SetBounds(0, 0, 760, 500);
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1");
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "MFile", "文件(&F)");
    // The menu commands pass true for withSetup and so go through the print setup first; the
    // toolbar buttons pass false and start at once.
    vcl::NewMenuItem(this, file, "MFile_Preview", " 预览打印(&R)", [this] { PrintList(true, true); });
    vcl::NewMenuItem(this, file, "MFile_Print", " 打印(&P)", [this] { PrintList(false, true); });
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenu1->Items(), "MRun", "执行(&E)");
    vcl::NewMenuItem(this, run, "MFilter", " 筛选选项(&F)", [this] {
        Filter->Execute();
        UpdateFilterCommands();
    });
    vcl::NewMenuItem(this, run, "MUndo", " 恢复(&U)", [this] {
        // Clearing the text is enough to show all rows again, and UpdateFilterCommands judges by
        // that text whether there is anything to undo.
        ClientDataSetList.SetFilter("");
        UpdateFilterCommands();
    });
    vcl::NewMenuItem(this, run, "MRefresh", " 刷新(&R)", [this] { refreshClick(); });
    SetMenu(MainMenu1);
    struct TButton {
        const char* name;
        const char* caption;
        std::function<void()> action;
    };
    // Filter and undo click their menu items instead of repeating the handlers, so a change to the
    // menu handler reaches both.
    const TButton buttons[] = {
        {"SpeedItemPreview", "预览", [this] { PrintList(true, false); }},
        {"SpeedItemPrint", "打印", [this] { PrintList(false, false); }},
        {"SpeedItemFilter", "筛选",
         [this] { vcl::RequireTyped<vcl::TMenuItem>(*this, "MFilter").Click(); }},
        {"SpeedItemUndo", "恢复",
         [this] { vcl::RequireTyped<vcl::TMenuItem>(*this, "MUndo").Click(); }},
        {"refresh", "刷新", [this] { refreshClick(); }},
        {"SpeedItem4", "帮助", [] { vcl::Application->HelpContext(10320); }},
        {"SpeedItem6", "退出", [this] { Close(); }},
    };
    for (const TButton& b : buttons) {
        // The handler needs its own copy of the action, because the button table is local and gone
        // by the time someone clicks.
        const auto action = b.action;
        SpeedBar1->AddButton("执行", b.name, b.caption, [action](vcl::TObject*) { action(); });
    }
    SpeedBar1->ArrangeItems();
    LabelTitle = vcl::Place<vcl::TLabel>(this, this, "LabelTitle", 220, 52, 320, 26,
                                         Session().gvHSDWMC + "银行代发一览表");
    LabelTitle->Font().SetHeight(-18);
    OnResize = [this](vcl::TObject*) { LabelTitle->SetLeft((ClientWidth() - LabelTitle->Width()) / 2); };
    Boxes = PlaceBoxes(this, this, 12, 84);
    // Choosing another bank reloads at once. Leaving the year box only adjusts the run limit and
    // leaving the run box only checks it; the rows stay as they are until a refresh.
    Boxes.ComboBoxBank->OnChange = [this](vcl::TObject*) { refreshClick(); };
    Boxes.SpinEdityear->OnExit = [this](vcl::TObject*) { SpinEdityearExit(); };
    Boxes.SpinEditCS->OnExit = [this](vcl::TObject*) { CheckRun(); };
    // The list reads through the same server and static provider as the queries made with
    // Database().
    common::BindToProvider(ClientDataSetList, TDataModuleClient::Instance().ClientDataSetStaticGart.RemoteServer(),
                           "ProviderStaticGart");
    source_.SetDataSet(&ClientDataSetList);
    THDBGridJtgs_Show = vcl::Place<common::TTHDBGrid>(this, this, "THDBGridJtgs_Show", 0, 116, 760, 384);
    THDBGridJtgs_Show->SetDataSource(&source_);
    THDBGridJtgs_Show->SetReadOnly(true);
    FormPrintZb = new common::TFormPrint(this);
    FormPrintZb->SetName("FormPrintZb");
    FormPrintZb->SetGrid(THDBGridJtgs_Show);
    // The order of these kinds fixes the item indexes used later: 0 is the company, 1 the person
    // printing, 4 the title and 5 the free text. PrintList fills 4 and 5, so a kind inserted or
    // moved here means changing the indexes there too.
    for (common::TPDataType kind : {common::ptCompany, common::ptPrintMan, common::ptPageNumber,
                                    common::ptDateTime, common::ptTitle, common::ptNormal})
        FormPrintZb->OtherItems().Add().DataType = kind;
    FormPrintZb->OtherItems().Items(0).Text = "单位:" + Session().gvHSDWMC;
    FormPrintZb->OtherItems().Items(1).Text = "打印人:" + Session().gvCZY.Name;
    // Closing ends the log entry opened by the constructor, and caFree makes the form destroy
    // itself, so nobody else may delete it or keep a pointer to it.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logNumber_);
        logNumber_ = -1;
        action = vcl::caFree;
    };
    logNumber_ = BeginOperationLog("查阅银行代发工资一览表。");
    DoCreate();
    TakeConditions(conditions);
}

vcl::TSpeedItem& TFormBankDFgzYLb::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

// Serves both a new report and one that is already open. The bank is carried over by its index,
// which works because both boxes are filled by FillBanks for the session's company.
void TFormBankDFgzYLb::TakeConditions(const TFormBankDFgzYLbTj& conditions) {
    FillBanks(Boxes);
    Boxes.ComboBoxBank->SetItemIndex(conditions.Boxes.ComboBoxBank->ItemIndex());
    // The range goes in before the value, so that the year is not measured against limits left
    // over from an earlier use of the open window.
    Boxes.SpinEdityear->SetMinValue(conditions.Boxes.SpinEdityear->MinValue());
    Boxes.SpinEdityear->SetMaxValue(conditions.Boxes.SpinEdityear->MaxValue());
    Boxes.SpinEdityear->SetEnabled(conditions.Boxes.SpinEdityear->Enabled());
    Boxes.SpinEdityear->SetValue(conditions.Boxes.SpinEdityear->Value());
    try {
        wages::TProviderPayrollDatabase db = Database();
        const int runs = reports::QueryMaxPayRun(db, Session().gvGSDM, Session().gvLBDM,
                                                 std::to_string(Boxes.SpinEdityear->Value()));
        // The maximum is queried for the chosen year instead of being copied. On failure or with
        // no runs the box keeps its old maximum, and that is what CheckRun compares with during
        // the refresh.
        if (runs > 0) Boxes.SpinEditCS->SetMaxValue(runs);
    } catch (const base::Exception&) {
    }
    Boxes.SpinEditCS->SetValue(conditions.Boxes.SpinEditCS->Value());
    refreshClick();
}

bool TFormBankDFgzYLb::CheckRun() {
    // What was typed, before the box's own bounds take it back in.
    const int run = std::atoi(Boxes.SpinEditCS->Text().c_str());
    const int most = Boxes.SpinEditCS->MaxValue();
    if (run > 0 && run <= most) return true;
    if (run > most)
        ShowMessageBox("对不起，" + std::to_string(Boxes.SpinEdityear->Value()) + "年只发了" +
                           std::to_string(most) + " 次工资，请重新输入!",
                       pmInformation);
    else
        ShowMessageBox("对不起，发放工资次数为大于零的数!", pmInformation);
    Boxes.SpinEditCS->SetFocus();
    return false;
}

// Keeps the run within the newly entered year: if the box shows 12 and the new year has 3 runs,
// both maximum and value become 3. A year without runs gets the maximum 0, after which CheckRun
// refuses every run. The rows are not reloaded here.
void TFormBankDFgzYLb::SpinEdityearExit() {
    try {
        wages::TProviderPayrollDatabase db = Database();
        const int runs = reports::QueryMaxPayRun(db, Session().gvGSDM, Session().gvLBDM,
                                                 std::to_string(Boxes.SpinEdityear->Value()));
        Boxes.SpinEditCS->SetMaxValue(runs);
        if (Boxes.SpinEditCS->Value() > runs) Boxes.SpinEditCS->SetValue(runs);
    } catch (const base::Exception& e) {
        ShowMessageBox(e.Message(), pmInformation);
    }
}

// Reloads the list for what the boxes show now. A refused run returns before anything is touched,
// so the old rows stay on screen.
void TFormBankDFgzYLb::refreshClick() {
    if (!CheckRun()) return;
    // The box holds names only, so the code is looked up again by name. It stays empty if no bank
    // matches or the query fails, and the load then goes on with the empty code.
    std::string yhdm;
    try {
        wages::TProviderPayrollDatabase db = Database();
        for (const bank::TBank& b : bank::LoadBanks(db, Session().gvGSDM))
            if (b.yhname == Boxes.ComboBoxBank->Text()) yhdm = std::string(base::Trim(b.yhdm));
    } catch (const base::Exception&) {
    }
    common::ShowWaitBox(0, "正在装入数据，请稍候...");
    // Database exceptions are caught inside this call, so control comes back here to take the wait
    // box down. The run is read from the text again, the same text CheckRun has just accepted.
    LoadBankPayoutList(yhdm, std::to_string(Boxes.SpinEdityear->Value()),
                       std::atoi(Boxes.SpinEditCS->Text().c_str()));
    common::HideWaitBox();
    THDBGridJtgs_Show->Invalidate();
    UpdateFilterCommands();
}

// Works in a fixed order: the bank's layout, then the filter and grid columns made from it, then
// the rows. Each failure shows a message and closes the data set, so that no rows of an earlier
// bank remain and UpdateFilterCommands switches filtering off.
void TFormBankDFgzYLb::LoadBankPayoutList(const std::string& yhdm, const std::string& year, int run) {
    const TPaySession& s = Session();
    std::vector<bank::TReportColumn> columns;
    try {
        wages::TProviderPayrollDatabase db = Database();
        columns = bank::LoadPayoutReportColumns(db, s.gvGSDM, s.gvLBDM, yhdm);
    } catch (const base::Exception&) {
        ShowMessageBox(DatabaseTrouble, pmInformation);
        ClientDataSetList.Close();
        return;
    }
    // An empty layout is not a database error: it means that no format is defined for this bank,
    // so the message names the bank.
    if (columns.empty()) {
        ShowMessageBox(Boxes.ComboBoxBank->Text() + "：代发工资的数据格式没有定义。", pmInformation);
        ClientDataSetList.Close();
        return;
    }
    // The columns depend on the bank, so each load makes a new filter object and drops the one
    // before, along with its column lists.
    Filter = std::make_unique<common::TTHFilter>(this);
    Filter->DBGrid = THDBGridJtgs_Show;
    // Each layout item is described twice with the same settings, once in GridCols and once in
    // GridItems, so the two lists stay in step.
    for (const bank::TReportColumn& c : columns)
        for (common::TGridCol* column : {Filter->GridCols().Add(), Filter->GridItems().Add()}) {
            column->SetCaption(c.name);
            column->SetColName(c.field);
            column->SetWidth(80);
            // Type 'N' becomes a right-aligned currency column, 20 wide with 2 decimals, and 'C' a
            // left-aligned string. Another type is treated as a string too, but aligned right.
            column->SetDataTypePro(c.type == 'N' ? common::dpCurrency : common::dpString);
            column->SetAlignment(c.type == 'C' ? vcl::taLeftJustify : vcl::taRightJustify);
            if (c.type == 'N') {
                column->SetDataWidth(20);
                column->SetDataDec(2);
            }
        }
    Filter->OnFilter = [this](vcl::TObject*, const std::string& condition) {
        ClientDataSetList.SetFilter(condition);
        ClientDataSetList.SetFiltered(true);
    };
    // The column lists must be complete before the grid columns are built from them.
    Filter->BuildGridColumns();
    try {
        TDataModuleClient::Select(ClientDataSetList,
                                  bank::PayoutReportSelect(columns, s.gvGSDM, s.gvLBDM, yhdm, year, run));
    } catch (const base::Exception&) {
        ShowMessageBox(DatabaseTrouble, pmInformation);
        ClientDataSetList.Close();
    }
}

// Has to run after each load and each change of the filter. Rows in the data set also mean that
// Filter exists, since LoadBankPayoutList creates it before selecting. Undo depends on the filter
// text alone, so it stays available even when the filter leaves no row.
void TFormBankDFgzYLb::UpdateFilterCommands() {
    const bool rows = ClientDataSetList.Active() && !ClientDataSetList.IsEmpty();
    const bool filtered = !ClientDataSetList.Filter().empty();
    SpeedItem("SpeedItemFilter").SetEnabled(rows);
    vcl::RequireTyped<vcl::TMenuItem>(*this, "MFilter").SetEnabled(rows);
    SpeedItem("SpeedItemUndo").SetEnabled(filtered);
    vcl::RequireTyped<vcl::TMenuItem>(*this, "MUndo").SetEnabled(filtered);
}

// Cancelling the setup stops the job before the print items are touched.
void TFormBankDFgzYLb::PrintList(bool preview, bool withSetup) {
    if (withSetup && !FormPrintZb->PrintSetup()) return;
    // Items 4 and 5 are the title and free-text entries added in the constructor. The second is
    // put together from the boxes as they stand at printing, for example bank, two blanks, then
    // "2006年第3次".
    FormPrintZb->OtherItems().Items(4).Text = LabelTitle->Caption();
    FormPrintZb->OtherItems().Items(5).Text = "银行：" + Boxes.ComboBoxBank->Text() + "  " +
                                              std::to_string(Boxes.SpinEdityear->Value()) + "年第" +
                                              std::to_string(Boxes.SpinEditCS->Value()) + "次";
    if (preview)
        FormPrintZb->Preview();
    else
        FormPrintZb->Print();
}

// Registers the command under a name; the function itself runs on each call. The right is tested
// before the dialog appears, and a cancelled dialog ends the command without opening a report.
void RegisterBankPayoutReportOpener() {
    RegisterOpener("OpenBankPayoutListConditions", [] {
        if (!HasAnyRight({ReportRight}, "对不起，您没有查阅银行代发工资一览表的权限。")) return;
        // The dialog has no owner, so the smart pointer frees it on each way out. Both branches
        // below copy its choices while it is still alive.
        std::unique_ptr<TFormBankDFgzYLbTj, vcl::FreeDeleter> dialog(new TFormBankDFgzYLbTj(nullptr));
        if (dialog->ShowModal() != vcl::mrOk) return;
        common::TDeskHost host;
        host.MainForm = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm());
        // The open report is found by its window caption, so the constructor must go on using
        // WindowCaption; otherwise a second window would open each time. The cast turns away
        // another kind of form with the same caption.
        if (auto* open = dynamic_cast<TFormBankDFgzYLb*>(host.MainForm ? host.MainForm->FindMDIChild(WindowCaption) : nullptr)) {
            open->TakeConditions(*dialog);
            open->Show();
            return;
        }
        // The pointer is not kept: the form frees itself through its close handler.
        auto* form = new TFormBankDFgzYLb(common::ChildOwner(host), *dialog);
        form->Show();
    });
}

}  // namespace paydesk
