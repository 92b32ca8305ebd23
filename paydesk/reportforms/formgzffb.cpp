/*
 * Shows the wage payout sheet of one wage category in an MDI child window, where its rows can be
 * found, filtered, sorted, printed and exported. OpenPayoutSheet passes the dialog's conditions to
 * ShowStep, directly on an open window or through the constructor of a new one. ShowStep fills the
 * boxes, builds the column lists and ends in RefreshSheet, which checks the boxes before
 * QueryPayoutSheet loads the rows into ClientDataSetGzx. Grid, filter, sorter, find window and
 * print engine work on that one dataset, so a filter also changes what is printed. The department
 * print commands write a department into the box before each print.
 */
#include "paydesk/reportforms/formgzffb.h"

#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/session/datamodulepubvexo.h"
#include "common/waitbox.h"
#include "paydesk/reportforms/formgzffbfind.h"
#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reportforms/tickcodeboxes.h"
#include "paydesk/reports/payoutsheet.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/codetrees/codeleveltree.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paycodes.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/codetrees/ticktree.h"
#include "paydesk/wageforms/formsortorder.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"
#include "platform/vcl/screen.h"

namespace paydesk {

namespace {

// Doubles as the key by which OpenPayoutSheet finds an open sheet among the MDI children, so the
// form's caption has to stay equal to it.
constexpr const char* WindowCaption = "工资发放表";
// Stands in the box when no single department is chosen; the checks and the tick-code lookup are
// given the same text, so the box has to show exactly this.
constexpr const char* AllDepartments = "所有部门";
constexpr const char* AllTypes = "所有职员类别";

using base::Trimmed;

// The code part of a "code name" text: "0102 Sales" gives "0102". Without a space find returns
// npos and the whole trimmed text comes back; an empty text gives an empty code.
std::string CodeOf(const std::string& text) {
    const std::string t = Trimmed(text);
    return t.substr(0, t.find(' '));
}

}  // namespace

// Builds menus, toolbar, boxes, grid, filter, sorter and print engine in that order, since later
// parts are wired to earlier ones, and loads the sheet at the end through ShowStep. The form is
// therefore already filled when the constructor returns.
TFormGzFfb::TFormGzFfb(vcl::TComponent* owner, const TFormGzFfbTj& conditions) : vcl::TForm(owner) {
    SetName("FormGzFfb");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetWindowState(vcl::wsMaximized);
    SetHelpContext(10210);
    SetBounds(0, 0, 800, 540);
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1");

    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "MFile", "文件(&F)");
    // The menu commands pass withSetup as true and go through the print setup first; the toolbar
    // buttons of the same names pass false and print or preview at once.
    vcl::NewMenuItem(this, file, "MFile_Preview", "预览打印(&R)", [this] { PrintSheet(true, true); });
    vcl::NewMenuItem(this, file, "MFile_Print", "打印(&P)", [this] { PrintSheet(false, true); });
    vcl::NewMenuItem(this, file, "MFile_PrintDetail", "分部门（明细）打印", [this] { PrintPerDetailDepartment(); });
    vcl::NewMenuItem(this, file, "MFile_PrintFirst", "分部门（一级）打印", [this] { PrintPerFirstLevelDepartment(); });
    vcl::NewMenuItem(this, file, "MFile_PrintTicked", "按选择部门分页打印", [this] { PrintTickedDepartments(); });
    vcl::NewMenuItem(this, file, "MFile_Export", "数据输出(&O)", [this] { ExpandPrint21->Execute(); });
    vcl::NewMenuItem(this, file, "MFile_Exit", "退出(&X)", [this] { Close(); });
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenu1->Items(), "MRun", "执行(&E)");
    // "GzFfb" is the key under which this form registers its dataset with SetPayoutFindTarget
    // below; the two have to match for the find window to reach these rows.
    vcl::NewMenuItem(this, run, "MFind", "查找(&L)", [] { OpenPayoutFind("GzFfb"); });
    vcl::TMenuItem* filter = vcl::NewMenuItem(this, run, "MFilterGroup", "筛选");
    vcl::NewMenuItem(this, filter, "MFilter", "筛选选项(&F)", [this] { FilterSheet(); });
    vcl::NewMenuItem(this, filter, "MUndo", "恢复(&U)", [this] { UndoFilter(); });
    vcl::NewMenuItem(this, run, "MRefresh", "刷新(&R)", [this] { RefreshSheet(); });
    SetMenu(MainMenu1);
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PFind", "查找(&L)", [] { OpenPayoutFind("GzFfb"); });
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PFilter", "筛选(&F)", [this] { FilterSheet(); });
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PUndo", "恢复(&U)", [this] { UndoFilter(); });
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PRefresh", "刷新(&R)", [this] { RefreshSheet(); });

    // One toolbar button: its section, component name, caption and command. UpdateCommands looks
    // some of these buttons up again by name, so a renamed button has to be renamed there as well.
    struct TButton {
        const char* section;
        const char* name;
        const char* caption;
        std::function<void()> action;
    };
    const TButton buttons[] = {
        {"File", "SpeedItemPreview", "预览", [this] { PrintSheet(true, false); }},
        {"File", "SpeedItemPrint", "打印", [this] { PrintSheet(false, false); }},
        {"Execute", "SpeedItemFind", "查找", [] { OpenPayoutFind("GzFfb"); }},
        {"Execute", "SpeedItemFilter", "筛选", [this] { FilterSheet(); }},
        {"Execute", "SpeedItemUndo", "恢复", [this] { UndoFilter(); }},
        {"Execute", "SpeedItemRefresh", "刷新", [this] { RefreshSheet(); }},
        {"Execute", "SpeedItemSort", "排序", [this] { SortSheet(); }},
        {"Execute", "SpeedItemHelp", "帮助", [] { vcl::Application->HelpContext(10210); }},
        {"Exit", "SpeedItemExit", "退出", [this] { Close(); }},
    };
    for (const TButton& b : buttons) {
        // The handler captures its own copy of the action, because the buttons array is a local
        // that is gone once the constructor returns, long before a button is pressed.
        const auto action = b.action;
        SpeedBar1->AddButton(b.section, b.name, b.caption, [action](vcl::TObject*) { action(); });
    }
    SpeedBar1->ArrangeItems();

    PanelTop = new vcl::TPanel(this);
    PanelTop->SetName("PanelTop");
    PanelTop->SetParent(this);
    PanelTop->SetAlign(vcl::alTop);
    PanelTop->SetHeight(104);
    PanelTop->SetCaption("");
    vcl::TWinControl* top = PanelTop;
    LabelTitle = vcl::Place<vcl::TLabel>(this, top, "LabelTitle", 300, 6, 200, 28, WindowCaption);
    LabelTitle->Font().SetHeight(-22);
    LabelTitle->Font().SetStyle({vcl::fsBold});
    LabelGZLB = vcl::Place<vcl::TLabel>(this, top, "LabelGZLB", 300, 40, 240, 18, "工资类别：");
    LabelDept = vcl::PlaceFixedLabel(this, top, "LabelDept", 12, 74, 30, 18, "部门");
    mwComboTreeDept = vcl::Place<common::TmwComboTree>(this, top, "mwComboTreeDept", 44, 70, 180, 24);
    LabelSort = vcl::PlaceFixedLabel(this, top, "LabelSort", 234, 74, 30, 18, "类别");
    mwComboTreeSort = vcl::Place<common::TmwComboTree>(this, top, "mwComboTreeSort", 266, 70, 150, 24);
    SpinEdityear = vcl::Place<vcl::TSpinEdit>(this, top, "SpinEdityear", 428, 70, 64, 24);
    LabelYear = vcl::PlaceLabel(this, top, 496, 74, "年");
    LabelYear->SetName("LabelYear");
    SpinEditStartCs = vcl::Place<vcl::TSpinEdit>(this, top, "SpinEditStartCs", 596, 70, 46, 24);
    Labeldao = vcl::PlaceFixedLabel(this, top, "Labeldao", 646, 74, 10, 18, "-");
    SpinEditEndCs = vcl::Place<vcl::TSpinEdit>(this, top, "SpinEditEndCs", 658, 70, 46, 24);
    Labelci = vcl::PlaceFixedLabel(this, top, "Labelci", 708, 74, 16, 18, "次");
    LabelRS = vcl::Place<vcl::TLabel>(this, top, "LabelRS", 730, 74, 70, 18, "人数:0");
    // Both boxes can be typed in as well as picked from, so key presses pass through DigitsOnly
    // and the text is checked when the box loses the focus.
    for (common::TmwComboTree* box : {mwComboTreeDept, mwComboTreeSort}) {
        box->SetReadOnly(false);
        box->Edit()->OnKeyPress = [](vcl::TObject*, char& key) { DigitsOnly(key); };
        MakeTickCodeBox(this, *box);
    }
    mwComboTreeDept->OnExit = [this](vcl::TObject*) { CheckDepartment(); };
    mwComboTreeSort->OnExit = [this](vcl::TObject*) { CheckEmployeeType(); };
    // Needs the three spin edits to exist, and has to exist itself before ShowStep runs, because
    // RefreshSheet calls its year and run checks.
    runBoxes_ = std::make_unique<TPayRunBoxes>(SpinEdityear, SpinEditStartCs, SpinEditEndCs);

    // Borrows the remote server of the shared client module's dataset, so the sheet's queries use
    // the connection that is already set up there.
    common::BindToProvider(ClientDataSetGzx, TDataModuleClient::Instance().ClientDataSetStaticGart.RemoteServer(),
                           "ProviderStaticGart");
    source_.SetDataSet(&ClientDataSetGzx);
    THDBGridGzFfb = vcl::Place<common::TTHDBGrid>(this, this, "THDBGridGzFfb", 0, 148, 800, 392);
    THDBGridGzFfb->SetAlign(vcl::alClient);
    THDBGridGzFfb->SetDataSource(&source_);
    THDBGridGzFfb->SetReadOnly(true);
    THDBGridGzFfb->SetPopupMenu(PopupMenu1);
    THDBGridGzFfb->SetPermenentIndex("a");
    // Repaints currency cells with two decimals, right-aligned and centred vertically. With the
    // cell's right edge at 200 and a text 50 wide, the text starts at 200 - 50 - 3 = 147. Null
    // fields, columns without a field and other column types return before anything is painted.
    THDBGridGzFfb->OnDrawColumnCell = [this](vcl::TObject*, const vcl::TRect& rect, int, common::TColumn* column,
                                             vcl::TGridDrawState) {
        data::TField* field = column ? column->Field() : nullptr;
        if (!field || field->IsNull() || column->DataTypePro() != common::dpCurrency) return;
        const std::string text = base::FloatToStrF(field->AsFloat(), base::ffNumber, 18, 2);
        vcl::TCanvas& canvas = THDBGridGzFfb->Canvas();
        canvas.FillRect(rect);
        canvas.TextRect(rect, rect.Right - canvas.TextWidth(text) - 3,
                        (rect.Top + rect.Bottom - canvas.TextHeight(text)) / 2, text);
    };
    THFilterGzFfb = new common::TTHFilter(this);
    THFilterGzFfb->SetName("THFilterGzFfb");
    THFilterGzFfb->SetRules(common::frPayDesk);
    // Filtering is switched off while the condition is replaced and on again afterwards. The
    // condition stays in the Filter property, which UpdateCommands and PreparePrintColumns read to
    // tell whether the sheet is filtered.
    THFilterGzFfb->OnFilter = [this](vcl::TObject*, const std::string& condition) {
        ClientDataSetGzx.SetFiltered(false);
        ClientDataSetGzx.SetFilter(condition);
        ClientDataSetGzx.SetFiltered(true);
    };
    WSort1 = new common::TWSort(this);
    WSort1->SetName("WSort1");
    WSort1->SetDatasetSort(&ClientDataSetGzx);
    WSort1->SetTHDBGrid(THDBGridGzFfb);
    WSort1->SetPermenentIndex("a");

    const TPaySession& s = Session();
    FormPrintZb = new common::TFormPrint(this);
    FormPrintZb->SetName("FormPrintZb");
    FormPrintZb->SetGrid(THDBGridGzFfb);
    FormPrintZb->PrintRowCount = 40;
    FormPrintZb->PrintSum = true;
    FormPrintZb->SumRowCountBottom = 1;
    // A starting value; PreparePrintColumns sets it again before each print according to the
    // filter.
    FormPrintZb->ExclusionRecord = 1;
    FormPrintZb->SetOrientation(vcl::poPortrait);
    FormPrintZb->GridTop = 120;
    // The position in this list matters: SetPrintTexts and the title font below address entries by
    // index, with 4 the title and 9 the ptCheckMan entry. An entry inserted before those shifts
    // them. Entries with a control are tied to it, which is how the boxes get into the page
    // heading.
    const std::pair<common::TPDataType, vcl::TComponent*> items[] = {
        {common::ptCompany, nullptr},          {common::ptPrintMan, nullptr},
        {common::ptPageNumber, nullptr},       {common::ptDateTime, nullptr},
        {common::ptTitle, nullptr},            {common::ptNormal, LabelDept},
        {common::ptNormal, mwComboTreeDept->Edit()}, {common::ptNormal, LabelSort},
        {common::ptNormal, mwComboTreeSort->Edit()}, {common::ptCheckMan, nullptr},
        {common::ptNormal, SpinEdityear},      {common::ptNormal, LabelYear},
        {common::ptNormal, SpinEditStartCs},   {common::ptNormal, Labeldao},
        {common::ptNormal, SpinEditEndCs},     {common::ptNormal, Labelci},
        {common::ptNormal, LabelRS},           {common::ptNormal, LabelGZLB},
    };
    for (const auto& [kind, control] : items) {
        common::TOtherItem& item = FormPrintZb->OtherItems().Add();
        item.DataType = kind;
        if (control) item.SetComponent(control);
    }
    // Has to follow the loop above, since it writes into entries 0, 1, 4 and 9 that the loop has
    // just added.
    SetPrintTexts();
    FormPrintZb->OtherItems().Items(4).Font.SetName("KaiTi");
    FormPrintZb->OtherItems().Items(4).Font.SetHeight(-19);
    FormPrintZb->OtherItems().Items(4).Font.SetStyle({vcl::fsBold});
    FormPrintZb->OtherItems().Items(4).Font.SetColor(vcl::clBlue);
    ExpandPrint21 = new common::TExpandPrint2(this);
    ExpandPrint21->SetName("ExpandPrint21");
    ExpandPrint21->ASprint = FormPrintZb;

    // Registers the dataset for the find commands; the destructor takes the registration back.
    SetPayoutFindTarget("GzFfb", &ClientDataSetGzx);
    OnResize = [this](vcl::TObject*) { LayoutPage(); };
    // Closing ends the log entry opened below and resets LogNo to -1, its value when no entry is
    // open. caFree then makes the form delete itself, so pointers to it are invalid after a close.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(LogNo);
        LogNo = -1;
        action = vcl::caFree;
    };
    LogNo = BeginOperationLog(std::string("查阅") + WindowCaption + "。");
    (void)s;
    DoCreate();
    ShowStep(conditions);
}

TFormGzFfb::~TFormGzFfb() {
    // The dataset is a member and dies with the form. The destructor body runs before the members
    // are destroyed, so the find window loses its target while the dataset still exists.
    SetPayoutFindTarget("GzFfb", nullptr);
}

// Finds a toolbar button by the component name given in the constructor, so the form needs no
// field for each button.
vcl::TSpeedItem& TFormGzFfb::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormGzFfb::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

// Runs at construction and again before each print, so the unit name and the operator come from
// the session as it stands at that moment.
void TFormGzFfb::SetPrintTexts() {
    const TPaySession& s = Session();
    FormPrintZb->OtherItems().Items(0).Text = "单位主管:" + reports::Spaces(20);
    FormPrintZb->OtherItems().Items(1).Text = "审核:     复核:" + reports::Spaces(20);
    FormPrintZb->OtherItems().Items(4).Text = s.gvHSDWMC + WindowCaption;
    FormPrintZb->OtherItems().Items(9).Text = "制表:" + s.gvCZY.Name + "   打印时间:";
}

void TFormGzFfb::LayoutPage() {
    // Centres the title in the panel: a client width of 800 and a label width of 200 give a left
    // edge of 300. The category label then follows the title's left edge.
    LabelTitle->SetLeft((PanelTop->ClientWidth() - LabelTitle->Width()) / 2);
    LabelGZLB->SetLeft(LabelTitle->Left());
}

// Works for a new window and for one already open: whatever the earlier conditions left in the
// boxes, column lists and filter columns is replaced before the rows are queried again.
void TFormGzFfb::ShowStep(const TFormGzFfbTj& conditions) {
    const TPaySession& s = Session();
    LabelGZLB->SetCaption("工资类别：" + s.gvLBMC);
    Department = conditions.Department;
    EmployeeType = conditions.EmployeeType;
    Year = Trimmed(conditions.SpinEditYear->Text());
    StartRun = Trimmed(conditions.SpinEditStartCS->Text());
    EndRun = Trimmed(conditions.SpinEditEndCS->Text());
    SpinEdityear->SetMinValue(conditions.SpinEditYear->MinValue());
    SpinEdityear->SetMaxValue(conditions.SpinEditYear->MaxValue());
    // With equal limits there is just one year to choose, so the box is locked.
    SpinEdityear->SetEnabled(SpinEdityear->MinValue() != SpinEdityear->MaxValue());
    SpinEdityear->SetText(Year);
    // The upper limit of the runs depends on the year, so it is asked for the year just taken
    // over. A result of 0 or less leaves the present limits as they are.
    if (const int runs = reports::QueryMaxPayRun(Year); runs > 0) {
        SpinEditStartCs->SetMaxValue(runs);
        SpinEditEndCs->SetMaxValue(runs);
    }
    SpinEditStartCs->SetText(StartRun);
    SpinEditEndCs->SetText(EndRun);

    // The conditions arrive as const, while the filling of the boxes takes modifiable datasets,
    // hence the casts. The datasets still belong to the conditions form.
    data::TClientDataSet& departments = const_cast<data::TClientDataSet&>(conditions.ClientDataSetBm);
    data::TClientDataSet& types = const_cast<data::TClientDataSet&>(conditions.ClientDataSetZYLX);
    FillTickCodeBox(*mwComboTreeDept, departments, "bmdm", "bmmc", s.gvBMBMFA, AllDepartments);
    FillTickCodeBox(*mwComboTreeSort, types, "lxdm", "lxmc", s.gvLXFJ, AllTypes);
    // Set after the trees are filled. An empty code means no restriction and shows the "all" text;
    // otherwise code and name are joined by one space, the form that CodeOf splits again.
    mwComboTreeDept->SetText(Department.Code.empty() ? AllDepartments : Department.Code + " " + Department.Name);
    mwComboTreeSort->SetText(EmployeeType.Code.empty() ? AllTypes : EmployeeType.Code + " " + EmployeeType.Name);
    mwComboTreeDept->SetHeight(24);
    mwComboTreeSort->SetHeight(24);

    try {
        data::TClientDataSet items;
        common::BindToProvider(items, ClientDataSetGzx.RemoteServer(), "ProviderStaticGart");
        // The wage items belong to a company and a category, so the sheet's columns are derived
        // anew at each opening instead of being fixed in the code.
        TDataModuleClient::Select(items, "select name, FieldName, FieldType, FieldDec from Gz_YsGzx where gsdm=" +
                                             base::QuotedStr(s.gvGSDM) + " and lbdm=" + base::QuotedStr(s.gvLBDM));
        // Old filter columns are removed first, or a second ShowStep would add the items again
        // beside them; deleting an item also takes it out of the collection, which ends the loop.
        // The call then yields the filter columns and the two select lists that QueryPayoutSheet
        // puts into its statement. Without items the former lists stay.
        if (items.RecordCount() > 0) {
            while (THFilterGzFfb->GridCols().Count() > 0) delete THFilterGzFfb->GridCols().Items(0);
            std::string columns;
            reports::BuildSumSelectList(items, *THFilterGzFfb, SumSelectList, columns);
            ColumnList = Trimmed(columns);
        }
        THFilterGzFfb->DBGrid = THDBGridGzFfb;
        THFilterGzFfb->BuildGridColumns();
    } catch (const base::Exception&) {
        // A failure here ends ShowStep before RefreshSheet, so no sheet is queried with column
        // lists that were not completed.
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        return;
    }
    // Comes last because the query reads the boxes and the column lists set above.
    RefreshSheet();
}

// Runs when the box is left and again at the start of each refresh, so a text written by the print
// commands is checked just like a typed one. The result is also kept in DepartmentValid.
bool TFormGzFfb::CheckDepartment() {
    DepartmentValid =
        CheckCodeNameBox(*mwComboTreeDept, "BM", AllDepartments, "没有这样的部门,请重新输入！", Department);
    return DepartmentValid;
}

bool TFormGzFfb::CheckEmployeeType() {
    EmployeeTypeValid =
        CheckCodeNameBox(*mwComboTreeSort, "ZYLB", AllTypes, "没有这样的职员类别,请重新输入！", EmployeeType);
    return EmployeeTypeValid;
}

void TFormGzFfb::RefreshSheet() {
    // The checks stop at the first failure, so later boxes are not checked and the query is not
    // run.
    if (!CheckDepartment() || !CheckEmployeeType() || !runBoxes_->CheckYear() || !runBoxes_->CheckRuns()) return;
    // Year and runs are copied from the boxes after they passed the checks; QueryPayoutSheet reads
    // these copies, not the boxes.
    Year = Trimmed(SpinEdityear->Text());
    StartRun = Trimmed(SpinEditStartCs->Text());
    EndRun = Trimmed(SpinEditEndCs->Text());
    ClientDataSetGzx.DisableControls();
    vcl::Screen->SetCursor(vcl::crHourGlass);
    common::ShowWaitBox(3, "正在装入数据，请稍候...");
    // Undoes the disabled controls, the hourglass and the wait box in its destructor, so they are
    // also undone when the query leaves by an exception. UpdateCommands comes last and sees the
    // dataset as the query left it.
    struct TRestore {
        TFormGzFfb& form;
        ~TRestore() {
            form.ClientDataSetGzx.EnableControls();
            form.THDBGridGzFfb->Invalidate();
            vcl::Screen->SetCursor(vcl::crDefault);
            common::HideWaitBox();
            form.UpdateCommands();
        }
    } restore{*this};
    QueryPayoutSheet();
}

// Gathers session, boxes, rights and column lists into one TPayoutQuery and loads the result.
// Expects Year, StartRun and EndRun from RefreshSheet and the column lists from ShowStep.
void TFormGzFfb::QueryPayoutSheet() {
    const TPaySession& s = Session();
    reports::TPayoutQuery q;
    q.gsdm = s.gvGSDM;
    q.lbdm = s.gvLBDM;
    q.year = Year;
    q.startRun = StartRun;
    q.endRun = EndRun;
    q.departments = TickBoxCodes(*mwComboTreeDept, AllDepartments);
    q.types = TickBoxCodes(*mwComboTreeSort, AllTypes);
    // The user's rights on departments, employee types and employees are built again for each
    // query and go into the statement next to the chosen codes, so they narrow the sheet whatever
    // is ticked.
    q.departmentRights = BuildRightsFilter("0", "bmdm");
    q.typeRights = BuildRightsFilter("L", "lxdm");
    q.employeeRights = BuildRightsFilter("2", "zydm");
    q.columnList = ColumnList;
    q.sumSelectList = SumSelectList;
    // Filter and sort order of the former sheet are dropped before the new rows arrive; they would
    // otherwise carry over, and the head count below would cover just the filtered rows.
    ClientDataSetGzx.SetFiltered(false);
    ClientDataSetGzx.SetFilter("");
    ClientDataSetGzx.SetIndexFieldNames("");
    try {
        TDataModuleClient::Select(ClientDataSetGzx, reports::PayoutSheetStatement(q));
    } catch (const base::Exception&) {
        // Closing the dataset leaves no rows of the earlier query under the new conditions, and
        // UpdateCommands then disables find and filter because the dataset is inactive.
        ClientDataSetGzx.Close();
        LabelRS->SetCaption("人数:0");
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        return;
    }
    LabelYear->SetCaption("年");
    // A pay date is shown for a single run, where the first row can speak for the sheet; more than
    // one record means there is a detail row besides the total. The date is cut as YYYYMMDD:
    // "20240315" gives "年03月15日". Anything shorter than eight characters leaves the plain "年".
    if (StartRun == EndRun && ClientDataSetGzx.RecordCount() > 1 && ClientDataSetGzx.FindField("ffDate")) {
        ClientDataSetGzx.First();
        const std::string date = Trimmed(ClientDataSetGzx.FieldByName("ffDate").AsString());
        if (date.size() >= 8) LabelYear->SetCaption("年" + date.substr(4, 2) + "月" + date.substr(6, 2) + "日");
    }
    const int rows = ClientDataSetGzx.RecordCount();
    // The total row is not a person: 26 records give 25, and an empty result gives 0 instead of
    // -1.
    LabelRS->SetCaption("人数:" + std::to_string(rows > 0 ? rows - 1 : 0));
    ClientDataSetGzx.First();
}

void TFormGzFfb::UpdateCommands() {
    const bool rows = ClientDataSetGzx.Active() && !ClientDataSetGzx.IsEmpty();
    // Goes by the filter text, not by the rows. A filter that matches nothing leaves the sheet
    // empty and disables find and filter, yet undo stays enabled and can bring the rows back.
    const bool filtered = !ClientDataSetGzx.Filter().empty();
    for (const char* name : {"SpeedItemFind", "SpeedItemFilter"}) SpeedItem(name).SetEnabled(rows);
    for (const char* name : {"MFind", "MFilter", "PFind", "PFilter"}) MenuItem(name).SetEnabled(rows);
    SpeedItem("SpeedItemUndo").SetEnabled(filtered);
    for (const char* name : {"MUndo", "PUndo"}) MenuItem(name).SetEnabled(filtered);
}

void TFormGzFfb::FilterSheet() {
    THFilterGzFfb->Execute();
    // The dialog may have set a filter through OnFilter, so the undo commands have to be brought
    // up to date.
    UpdateCommands();
}

void TFormGzFfb::UndoFilter() {
    // Removes the filter locally, without a new query; the rows are still in the client dataset.
    ClientDataSetGzx.SetFiltered(false);
    ClientDataSetGzx.SetFilter("");
    UpdateCommands();
}

void TFormGzFfb::SortSheet() {
    // Column a is set as the leading key again before each choice of order, so the columns picked
    // in the dialog sort the rows only within it.
    WSort1->SetPermenentIndex("a");
    ChooseSortOrder(*WSort1);
}

// Rebuilds the print columns from the grid's present layout and gives each a page footer. Returns
// false after a message when one of the first two is a number column, since their footers are
// taken by the subtotal caption and the row count.
bool TFormGzFfb::PreparePrintColumns() {
    FormPrintZb->BuildColumnsFromGrid();
    common::TColumnItems& columns = FormPrintZb->ColumnItems();
    // An index past the last column counts as not numeric, so a grid with fewer than two columns
    // passes both checks below.
    auto number = [&](int i) {
        return i < columns.Count() &&
               (columns.Items(i).DataType == common::fpDecimal || columns.Items(i).DataType == common::fpCurrency);
    };
    if (number(0)) {
        ShowMessageBox("表的第一列会导致分页小计错误，\r\n请重新设置第一列。", pmInformation);
        return false;
    }
    if (number(1)) {
        ShowMessageBox("表的第二列会导致分页小计错误，\r\n请重新设置第二列。", pmInformation);
        return false;
    }
    for (int i = 0; i < columns.Count(); ++i) {
        common::TColumnItem& item = columns.Items(i);
        // A print column without a matching grid column gets an empty key. It then matches neither
        // of the two excluded names and is summed if it is numeric.
        const int gridColumn = item.GridColumn;
        const std::string key =
            gridColumn >= 0 && gridColumn < THDBGridGzFfb->Columns().Count()
                ? base::UpperCase(Trimmed(THDBGridGzFfb->Columns().Items(gridColumn)->FieldName()))
                : std::string();
        if (i == 0) {
            item.FootValueType = common::vtStaticText;
            item.FootText = "页小计";
        } else if (i == 1) {
            // Shows the number of rows on the page beside the caption in the first column.
            item.FootValueType = common::vtCount;
        } else if (number(i) && key != "FFCS" && key != "SFZH") {
            item.FootValueType = common::vtSum;
        } else {
            item.FootValueType = common::vtNon;
        }
    }
    // The total row is the sheet's last; a filtered sheet holds none.
    FormPrintZb->ExclusionRecord = ClientDataSetGzx.Filter().empty() ? 1 : 0;
    return true;
}

bool TFormGzFfb::PrintSheet(bool preview, bool withSetup) {
    // A false from the setup ends the call with nothing printed, so the caller gets false here as
    // well as for unsuitable columns.
    if (withSetup && !FormPrintZb->PrintSetup()) return false;
    if (!PreparePrintColumns()) return false;
    SetPrintTexts();
    FormPrintZb->GridTop = 120;
    if (preview)
        FormPrintZb->Preview();
    else
        FormPrintZb->Print();
    return true;
}

// One print job for each node without children, at any depth. The text put into the box drives the
// whole step: RefreshSheet checks it and queries by it, and the page heading prints it.
void TFormGzFfb::PrintPerDetailDepartment() {
    for (vcl::TTreeNode* node = mwComboTreeDept->Items().GetFirstNode(); node; node = node->GetNext()) {
        if (node->HasChildren()) continue;
        mwComboTreeDept->SetText(node->Text());
        RefreshSheet();
        PrintSheet(false, false);
    }
}

void TFormGzFfb::PrintPerFirstLevelDepartment() {
    // The first level stands under the root "所有部门".
    vcl::TTreeNode* root = mwComboTreeDept->Items().GetFirstNode();
    if (!root) return;
    // Visits direct children of the root only. With 01 and 02 under the root and 0101 under 01,
    // this prints 01 and 02, while the detail command prints 0101 and 02.
    for (int i = 0; i < root->Count(); ++i) {
        mwComboTreeDept->SetText(root->Item(i)->Text());
        RefreshSheet();
        PrintSheet(false, false);
    }
}

// Unlike the two commands above, this one does not query for each department: it filters the rows
// already loaded and prints each ticked department from them.
void TFormGzFfb::PrintTickedDepartments() {
    for (vcl::TTreeNode* node = mwComboTreeDept->Items().GetFirstNode(); node; node = node->GetNext()) {
        // Skips nodes without a parent, since the root stands for all departments and has no code
        // to filter by.
        if (!node->Parent()) continue;
        mwComboTreeDept->SetText(node->Text());
        if (!Ticked(node)) continue;
        ClientDataSetGzx.SetFiltered(false);
        // Compares for equality, so rows booked on a department below the ticked one are not
        // included. The filter text also tells PreparePrintColumns that the total row is absent.
        ClientDataSetGzx.SetFilter("bmdm=" + base::QuotedStr(CodeOf(node->Text())));
        ClientDataSetGzx.SetFiltered(true);
        PrintSheet(false, false);
    }
    // Puts the box back to all departments and queries again, which also clears the last
    // department's filter.
    mwComboTreeDept->SetText(AllDepartments);
    RefreshSheet();
}

void OpenPayoutSheet(const TFormGzFfbTj& conditions) {
    // The right is tested before any window is looked up, so without it an open sheet is neither
    // refilled nor brought to the front.
    if (!Session().Right(FunctionRightIndex("(工资)工资发放条_查阅"))) {
        ShowMessageBox("对不起，您无权进入该模块！", pmInformation);
        return;
    }
    common::TDeskHost host;
    host.MainForm = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm());
    // Without a main form, without a child of that caption, or with a child of another class the
    // cast gives null and a new sheet is made below.
    if (auto* open = dynamic_cast<TFormGzFfb*>(host.MainForm ? host.MainForm->FindMDIChild(WindowCaption) : nullptr)) {
        open->ShowStep(conditions);
        open->Show();
        open->BringToFront();
        return;
    }
    // The constructor already runs ShowStep, so the new form just needs showing. It is not deleted
    // here, because its OnClose frees it.
    auto* form = new TFormGzFfb(common::ChildOwner(host), conditions);
    form->Show();
}

}  // namespace paydesk
