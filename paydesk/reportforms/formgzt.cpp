/*
 * Shows the pay slips of one pay run in a grid, and finds, filters, sorts and prints them.
 * FormShow reads the wage item definitions and derives from them both the grid columns and two
 * select lists, one for employee rows and one for the total row. refreshClick then checks the code
 * boxes, and LoadPaySlips joins the two lists into one query under SlipCondition. ClientDataSetGzT
 * serves twice, first for the definitions and then for the slips, so the first use must be closed
 * before the second starts. Printing reads the layout file afresh and works from the grid and the
 * loaded rows.
 */
#include "paydesk/reportforms/formgzt.h"

#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/print/preview/formpageset.h"
#include "common/print/records/printfolder.h"
#include "common/session/datamodulepubvexo.h"
#include "common/waitbox.h"
#include "paydesk/reportforms/formgzffbfind.h"
#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reportforms/payrunboxes.h"
#include "paydesk/reportforms/formgztconfig.h"
#include "paydesk/reports/paysliplayout.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/wageforms/formsortorder.h"
#include "paydesk/wageforms/payslipprint.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "工资条";
constexpr int HelpContextId = 10220;
constexpr const char* NoItems = "原始工资项表中没有没有定义形成工资表的工资项,工资表不能查询。";

using base::QuotedStr;

// The layout of the last print, kept while the program runs.
reports::TPaySlipLayout& CurrentPaySlipLayout() {
    static reports::TPaySlipLayout layout;
    return layout;
}

// The same path serves printing, the department counts and the format dialog, so all three work on
// one file per print folder and database name.
std::string LayoutFileName() {
    return reports::PaySlipLayoutFileName(common::PrintFolder(), Session().gvDbName);
}

// Reads the layout file over the layout in memory; a damaged file is reported and the
// print defaults take the layout's place.
void LoadPaySlipLayout() {
    std::string message;
    if (reports::LoadPaySlipLayout(LayoutFileName(), CurrentPaySlipLayout(), message)) return;
    ShowMessageBox(message, pmInformation);
    // Nothing of an earlier file outlives a damaged one: the slips print in the defaults.
    CurrentPaySlipLayout() = {};
    reports::ApplyPaySlipDefaults(CurrentPaySlipLayout());
}

// Adds a condition that may be blank, as a rights filter can be: "a=1" with "" stays "a=1", and
// with "b=2" it becomes "a=1 and b=2". No brackets are added, so a part with a top-level "or" has
// to bring its own.
std::string Joined(const std::string& condition, const std::string& more) {
    if (base::Trim(more).empty()) return condition;
    return condition + " and " + more;
}

}  // namespace

TFormGzt::TFormGzt(vcl::TComponent* owner, const TPaySlipSelection& selection)
    : vcl::TForm(owner), selection_(selection) {
    SetName("FormGzt");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(HelpContextId);
    SetBounds(0, 0, 880, 560);

    // Adds a menu item and, unless `key` is null, its shortcut.
    const auto menu = [this](vcl::TMenuItem* parent, const char* name, const char* caption, const char* key,
                             std::function<void()> action) {
        vcl::TMenuItem* item = vcl::NewMenuItem(this, parent, name, caption, std::move(action));
        if (key) item->SetShortCut(vcl::TextToShortCut(key));
    };
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    SetMenu(MainMenu1);
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "MFile", "文件(&F)");
    // The menu commands pass true for `setup` and show the printer setup first; the speed bar
    // buttons pass false and start at once.
    menu(file, "MFile_Preview", " 预览打印(&R)", "Ctrl+R", [this] { PrintSlips(true, true); });
    menu(file, "MFile_Print", " 打印(&P)", "Ctrl+P", [this] { PrintSlips(false, true); });
    menu(file, "N2", " 打印格式设定", nullptr, [this] { N2Click(); });
    menu(file, "MFile_Exit", " 退出(&X)", nullptr, [this] { Close(); });
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenu1->Items(), "MExec", "执行(&E)");
    menu(run, "MExec_Locate", " 查找(&L)", "Ctrl+L", [this] { Find(); });
    menu(run, "MExec_FilterOption", " 筛选选项(&F)", "Ctrl+F", [this] { Filter(); });
    menu(run, "MExec_FilterUndo", " 恢复(&U)", nullptr, [this] { UndoFilter(); });
    menu(run, "MExec_refresh", " 刷新(&R)", "F5", [this] { refreshClick(); });
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    menu(PopupMenu1->Items(), "PopFind", " 查找(&L)", nullptr, [this] { Find(); });
    menu(PopupMenu1->Items(), "PopFilter", " 筛选(&F)", nullptr, [this] { Filter(); });
    menu(PopupMenu1->Items(), "PopUndo", " 恢复(&U)", nullptr, [this] { UndoFilter(); });
    menu(PopupMenu1->Items(), "PopRefresh", " 刷新(&R)", nullptr, [this] { refreshClick(); });

    SpeedBarZZ = common::NewSpeedBar(this, "SpeedBarZZ");
    const auto item = [this](const char* section, const char* name, const char* caption, std::function<void()> action) {
        // The action is captured by value, because the parameter is gone by the time the button is
        // clicked.
        SpeedBarZZ->AddButton(section, name, caption, [action](vcl::TObject*) { action(); });
    };
    item("File", "SpeedItemPreview", "预览", [this] { PrintSlips(true, false); });
    item("File", "SpeedItemPrint", "打印", [this] { PrintSlips(false, false); });
    item("Edit", "SpeedItemFind", "查找", [this] { Find(); });
    item("Edit", "SpeedItemFilter", "筛选", [this] { Filter(); });
    item("Edit", "SpeedItemUndo", "恢复", [this] { UndoFilter(); });
    item("Edit", "refresh", "刷新", [this] { refreshClick(); });
    item("Edit", "SpeedItem2", "排序", [this] {
        WSort1->SetTHDBGrid(THDBGridGzFfT_Show);
        ChooseSortOrder(*WSort1);
    });
    item("Exit", "SpeedItem1", "帮助", [] { vcl::Application->HelpContext(HelpContextId); });
    item("Exit", "SpeedItem6", "退出", [this] { Close(); });
    SpeedBarZZ->ArrangeItems();

    auto* top = vcl::Place<vcl::TPanel>(this, this, "PanelTop", 0, 44, 880, 76);
    top->SetAlign(vcl::alTop);
    top->SetCaption("");
    LabelTitle = vcl::Place<vcl::TLabel>(this, top, "LabelTitle", 400, 4, 80, 28, WindowCaption);
    LabelTitle->Font().SetHeight(-20);
    // The title stays centred with the window.
    top->OnResize = [this, top](vcl::TObject*) {
        if (top->Width() > LabelTitle->Width()) LabelTitle->SetLeft((top->Width() - LabelTitle->Width()) / 2);
    };
    vcl::Place<vcl::TLabel>(this, top, "LabelDept", 12, 44, 36, 20, "部门");
    mwComboTreeDept = vcl::Place<common::TmwComboTree>(this, top, "mwComboTreeDept", 50, 40, 200, 24);
    vcl::Place<vcl::TLabel>(this, top, "LabelSort", 268, 44, 36, 20, "类别");
    mwComboTreeSort = vcl::Place<common::TmwComboTree>(this, top, "mwComboTreeSort", 306, 40, 200, 24);
    for (common::TmwComboTree* box : {mwComboTreeDept, mwComboTreeSort}) TakeTypedCodes(*box);
    LabelFFCs = vcl::Place<vcl::TLabel>(this, top, "LabelFFCs", 540, 44, 220, 20, "发放次数");

    // Both datasets use the remote server of the client module's dataset and the same provider, so
    // they must be bound before the first Select on them.
    common::BindToProvider(ClientDataSetGzT, TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                           "ProviderStaticGart");
    common::BindToProvider(ClientDataSetBMFZXX, TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                           "ProviderStaticGart");
    // The grid reads the slips through this source. Closing and reopening ClientDataSetGzT
    // therefore changes the grid without wiring it again.
    source_.SetDataSet(&ClientDataSetGzT);
    THDBGridGzFfT_Show = vcl::Place<common::TTHDBGrid>(this, this, "THDBGridGzFfT_Show", 0, 120, 880, 440);
    THDBGridGzFfT_Show->SetAlign(vcl::alClient);
    THDBGridGzFfT_Show->SetReadOnly(true);
    THDBGridGzFfT_Show->SetDataSource(&source_);
    THDBGridGzFfT_Show->SetPopupMenu(PopupMenu1);
    THDBGridGzFfT_Show->OnDrawColumnCell = [this](vcl::TObject*, const vcl::TRect& rect, int, common::TColumn* column,
                                                  vcl::TGridDrawState) {
        if (column) DrawCell(rect, *column);
    };
    THFilterGZT = new common::TTHFilter(this);
    THFilterGZT->SetName("THFilterGZT");
    THFilterGZT->SetRules(common::frPayDesk);
    // Filtering is off while the expression changes and goes on again afterwards, so the rows are
    // tested against the new condition. UndoFilter clears the same two settings.
    THFilterGZT->OnFilter = [this](vcl::TObject*, const std::string& condition) {
        ClientDataSetGzT.SetFiltered(false);
        ClientDataSetGzT.SetFilter(condition);
        ClientDataSetGzT.SetFiltered(true);
    };
    WSort1 = new common::TWSort(this);
    WSort1->SetName("WSort1");
    WPrinterZB = new common::TWPrinter(this);
    WPrinterZB->SetName("WPrinterZB");

    // Makes the rows reachable for the find dialog under the key that Find passes. The destructor
    // has to undo this, since the registry keeps the bare address of a member of this form.
    SetPayoutFindTarget("GzT", &ClientDataSetGzT);
    // The number identifies the log entry that the destructor closes, so the entry spans the life
    // of the window.
    logNo_ = BeginOperationLog("查阅工资条的权限。");
    OnShow = [this](vcl::TObject*) { FormShow(selection_); };
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
    DoCreate();
}

// The body runs before the members are destroyed, so the find target is gone while
// ClientDataSetGzT still exists.
TFormGzt::~TFormGzt() {
    SetPayoutFindTarget("GzT", nullptr);
    EndOperationLog(logNo_);
}

// Buttons and menu items are looked up by the names the constructor gave them. A renamed item must
// also be renamed in UpdateCommandStates.
vcl::TSpeedItem& TFormGzt::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormGzt::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

// Runs on the first show and again from OpenPaySlips when the window is already open, so whatever
// it fills has to be emptied first.
void TFormGzt::FormShow(const TPaySlipSelection& selection) {
    // From OnShow the argument is selection_ itself and this changes nothing; from OpenPaySlips it
    // brings in the new choice.
    selection_ = selection;
    const auto shown = [](const reports::TCodeName& c) {
        return c.Code.empty() ? std::string() : c.Code + reports::Spaces(1) + c.Name;
    };
    mwComboTreeDept->SetText(shown(selection_.Department));
    mwComboTreeSort->SetText(shown(selection_.EmployeeType));
    // Emptied before filling, or a second show would list the codes twice.
    mwComboTreeDept->Items().Clear();
    mwComboTreeSort->Items().Clear();
    reports::FillCodeTreeCombo("BM", *mwComboTreeDept);
    reports::FillCodeTreeCombo("ZYLX", *mwComboTreeSort);
    if (mwComboTreeDept->Edit()->CanFocus()) mwComboTreeDept->Edit()->SetFocus();
    const TPaySession& s = Session();
    bool built = false;
    try {
        // The item definitions of the company and category pass through the slip dataset. They are
        // closed again below, before the grid is built and the slips are loaded.
        TDataModuleClient::Select(ClientDataSetGzT, "Select name,FieldName,FieldType,FieldDec From Gz_YsGzx Where  Gsdm=" +
                                                        QuotedStr(s.gvGSDM) + " and lbdm=" + QuotedStr(s.gvLBDM));
        if (!ClientDataSetGzT.IsEmpty()) {
            // The item columns are made anew, so that each item is shown once however often
            // the view is shown.
            THFilterGZT->GridCols().Clear();
            detailList_.clear();
            totalList_.clear();
            reports::BuildSumSelectList(ClientDataSetGzT, *THFilterGZT, totalList_, detailList_);
            // A column is as wide as its caption, and numbers get room for amounts.
            for (int c = 0; c < THFilterGZT->GridCols().Count(); ++c) {
                common::TGridCol* col = THFilterGZT->GridCols().Items(c);
                // A caption of GBK length 8 gives 8 * 7 + 14 = 70. A text column is then 70 wide,
                // as 70 exceeds its minimum of 64, while a number column takes its minimum of 84.
                const int caption = static_cast<int>(base::GbkLength(col->Caption())) * 7 + 14;
                col->SetWidth(std::max(caption, col->DataTypePro() == common::dpString ? 64 : 84));
            }
        }
        ClientDataSetGzT.Close();
        THFilterGZT->DBGrid = THDBGridGzFfT_Show;
        THFilterGZT->BuildGridColumns();
        // Set as the last step, so a failure at any point above ends in the message and no slips
        // are loaded.
        built = true;
    } catch (const base::Exception&) {
        ClientDataSetGzT.Close();
    }
    if (!built) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        return;
    }
    refreshClick();
}

// Builds the row condition shared by the slip query and the department counts, so both cover the
// same rows. Codes match by prefix: department "01" gives bmdm like '01%', which takes in "0101"
// as well. The rights filters for departments, employee types and employees narrow it further,
// whatever the user chose.
std::string TFormGzt::SlipCondition() const {
    const TPaySession& s = Session();
    std::string condition = "Gsdm=" + QuotedStr(s.gvGSDM);
    if (!base::Trim(s.gvLBDM).empty()) condition += " and lbdm=" + QuotedStr(s.gvLBDM);
    if (!selection_.Department.Code.empty())
        condition += " and bmdm like " + QuotedStr(selection_.Department.Code + "%");
    condition = Joined(condition, BuildRightsFilter("0", "bmdm"));
    if (!selection_.EmployeeType.Code.empty())
        condition += " and Lxdm like " + QuotedStr(selection_.EmployeeType.Code + "%");
    condition = Joined(condition, BuildRightsFilter("L", "lxdm"));
    // The year is compared as text and the run as a number, so "03" becomes 3; a run text that
    // does not start with a number becomes 0.
    condition += " and ffnd=" + QuotedStr(selection_.Year) + " and ffcs=" +
                 std::to_string(std::atoi(selection_.Run.c_str()));
    return Joined(condition, BuildRightsFilter("2", "zydm"));
}

// Takes over codes typed into the boxes before loading. Each check writes into selection_, from
// which SlipCondition reads, so both must pass before the query is built.
void TFormGzt::refreshClick() {
    if (!CheckCodeNameBox(*mwComboTreeDept, "BM", "", DepartmentRefusal, selection_.Department)) return;
    if (!CheckCodeNameBox(*mwComboTreeSort, "ZYLB", "", TypeRefusal, selection_.EmployeeType)) return;
    common::ShowWaitBox(0, "正在装入数据，请稍候...");
    // The destructor repaints the grid, updates the commands and hides the wait box on each way
    // out of LoadPaySlips, early returns and exceptions included.
    struct TDone {
        TFormGzt& form;
        ~TDone() {
            form.THDBGridGzFfT_Show->Invalidate();
            form.UpdateCommandStates();
            common::HideWaitBox();
        }
    } done{*this};
    LoadPaySlips();
}

void TFormGzt::LoadPaySlips() {
    // The detail list is empty when no item definitions were found at the first show. There is
    // then nothing to select, and the window closes.
    if (detailList_.empty()) {
        ShowMessageBox(NoItems, pmInformation);
        Close();
        return;
    }
    // Both halves of the query use this condition. The extra column `a` is 0 for employees and 1
    // for the total, so sorting by it first puts the total row last. The two select lists must
    // agree in number and order of columns, and the result must contain bmdm and zydm for the
    // sort.
    const std::string condition = SlipCondition();
    // Every employee's row and the total row; "union all", so that no two equal rows merge.
    const std::string sql = "(select  " + detailList_ + ",0 a From Gz_GZ Where " + condition + ") union all (select " +
                            totalList_ + ",1 a from GZ_Gz Where " + condition + ") order by a,bmdm,zydm";
    // A reload drops the user's filter, so the new rows come up unfiltered; the caller then
    // updates the undo commands to match.
    ClientDataSetGzT.Close();
    ClientDataSetGzT.SetFilter("");
    ClientDataSetGzT.SetFiltered(false);
    try {
        TDataModuleClient::Select(ClientDataSetGzT, sql);
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        ClientDataSetGzT.Close();
        return;
    }
    ClientDataSetGzT.First();
    // With no row there is no pay date to show, and the caption keeps its former text.
    if (ClientDataSetGzT.Eof()) return;
    const data::TField* date = ClientDataSetGzT.FindField("ffdate");
    const std::string ffdate = date ? date->AsString() : std::string();
    // Cuts two characters out of the date, or gives an empty text if it is too short. "20240315"
    // yields "03" at 4 and "15" at 6; with year "2024" and run "1" the caption reads
    // 2024年03月15日第1次.
    const auto part = [&ffdate](std::size_t from) { return ffdate.size() >= from + 2 ? ffdate.substr(from, 2) : std::string(); };
    LabelFFCs->SetCaption(selection_.Year + "年" + part(4) + "月" + part(6) + "日第" + selection_.Run + "次");
}

void TFormGzt::UpdateCommandStates() {
    const bool open = ClientDataSetGzT.Active();
    // Find and filter are disabled only for an open dataset without rows; a closed one leaves them
    // enabled.
    const bool usable = !open || !ClientDataSetGzT.IsEmpty();
    for (const char* name : {"SpeedItemFind", "SpeedItemFilter"}) SpeedItem(name).SetEnabled(usable);
    for (const char* name : {"MExec_Locate", "MExec_FilterOption", "PopFind", "PopFilter"})
        MenuItem(name).SetEnabled(usable);
    // Undo depends on the filter text, not on the row count, so it stays available when a filter
    // matches nothing.
    const bool filtered = !base::Trim(ClientDataSetGzT.Filter()).empty();
    SpeedItem("SpeedItemUndo").SetEnabled(filtered);
    MenuItem("MExec_FilterUndo").SetEnabled(filtered);
    MenuItem("PopUndo").SetEnabled(filtered);
}

void TFormGzt::Find() {
    OpenPayoutFind("GzT");
}

void TFormGzt::Filter() {
    // An accepted condition arrives through the OnFilter handler set in the constructor, so the
    // command states are updated after Execute.
    THFilterGZT->Execute();
    UpdateCommandStates();
}

void TFormGzt::UndoFilter() {
    ClientDataSetGzT.SetFilter("");
    ClientDataSetGzT.SetFiltered(false);
    UpdateCommandStates();
}

// Redraws currency cells with two decimals. Other columns, blank values and texts that are no
// number return early and keep the drawing they have.
void TFormGzt::DrawCell(const vcl::TRect& rect, common::TColumn& column) {
    data::TField* field = column.Field();
    if (column.DataTypePro() != common::dpCurrency || !field || base::Trim(field->AsString()).empty()) return;
    double value = 0;
    try {
        value = field->AsFloat();
    } catch (const base::Exception&) {
        return;
    }
    // Thousands are grouped: 1234.5 is drawn as "1,234.50" under the usual English separators.
    const std::string text = base::FloatToStrF(value, base::ffNumber, 18, 2);
    vcl::TCanvas& canvas = THDBGridGzFfT_Show->Canvas();
    // The cell is cleared first, so no earlier text shows through. The text ends 3 pixels before
    // the right edge and is centred vertically: with the edge at 100 and a text 40 wide, it starts
    // at 57.
    canvas.FillRect(rect);
    canvas.TextRect(rect, rect.Right - canvas.TextWidth(text) - 3,
                    (rect.Top + rect.Bottom - canvas.TextHeight(text)) / 2, text);
}

// Counts the slips per department when the layout asks for paging by department; otherwise the
// dataset is left closed.
void TFormGzt::LoadDepartmentCounts() {
    reports::TPaySlipLayout layout;
    std::string ignored;
    // Read into a local layout, and the message is dropped, because PrintSlips has already loaded
    // the file and reported any damage.
    reports::LoadPaySlipLayout(LayoutFileName(), layout, ignored);
    // The cast matters because toupper is undefined for negative char values. Both 'y' and 'Y'
    // turn paging on.
    if (std::toupper(static_cast<unsigned char>(layout.PageByDepartment)) != 'Y') {
        ClientDataSetBMFZXX.Close();  // no counts of an earlier print are used
        return;
    }
    try {
        TDataModuleClient::Select(ClientDataSetBMFZXX, "select bmdm,count(bmdm) rs from GZ_GZ  where " + SlipCondition() +
                                                           "  group by bmdm order by bmdm");
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        ClientDataSetBMFZXX.Close();
    }
}

// The output is set before the setup dialog, which receives the same printer object. Cancelling
// there returns before the layout or the counts are read. Both are loaded anew for each print, so
// a changed layout file takes effect with the next one.
void TFormGzt::PrintSlips(bool preview, bool setup) {
    WPrinterZB->SetOutPut(preview ? common::opPreview : common::opPrinter);
    if (setup && !common::ShowWPrinterSetup(*WPrinterZB)) return;
    LoadPaySlipLayout();
    LoadDepartmentCounts();
    PrintPaySlips(*THDBGridGzFfT_Show, ClientDataSetGzT, ClientDataSetBMFZXX, *WPrinterZB, CurrentPaySlipLayout());
}

void TFormGzt::N2Click() {
    std::unique_ptr<TFormGZTConfig, vcl::FreeDeleter> dialog(new TFormGZTConfig(vcl::Application, LayoutFileName()));
    for (int c = 0; c < THDBGridGzFfT_Show->Columns().Count(); ++c) {
        common::TColumn* column = THDBGridGzFfT_Show->Columns().Items(c);
        // Columns 4 pixels wide or less count as hidden and are not offered in the format dialog.
        if (column->Width() > 4) dialog->ListBox1->Items().Add(column->Title().Caption());
    }
    dialog->ShowModal();
}

void OpenPaySlips(const TPaySlipSelection& selection) {
    common::TDeskHost host;
    host.MainForm = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm());
    // An open window is reused with the new selection. This also keeps the "GzT" find key clear,
    // since it can hold the rows of just one window. FormShow is called directly, as a window
    // already visible need not raise OnShow again.
    if (auto* open = dynamic_cast<TFormGzt*>(host.MainForm ? host.MainForm->FindMDIChild("FormGzt") : nullptr)) {
        open->FormShow(selection);
        open->Show();
        open->BringToFront();
        return;
    }
    // The form frees itself on closing, so the pointer is not kept. Its first load starts from
    // Show, through OnShow.
    auto* form = new TFormGzt(common::ChildOwner(host), selection);
    form->Show();
    form->BringToFront();
}

}  // namespace paydesk
