/*
 * Shows the vouchers of a date and number range in a list window and passes the selected ones to
 * commands supplied by the caller. RefreshList runs the server query from the range boxes;
 * ApplyVoucherBoxFilter then narrows the result on the client by joining a company, a state and a
 * user condition. The tree, the tabs and the filter dialog each set their own condition and call
 * it again. The menu must be built before the pop-up and speed bar, which click its items, and all
 * of them before the first filtering, which enables and disables some of them.
 */
#include "common/vouchers/formpznotepad.h"

#include "common/controls/dbtree.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/toolbarsize.h"
#include "common/controls/thfilter.h"
#include "common/messagebox.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "common/session/glperiods.h"
#include "common/vouchers/formcheckpz.h"
#include "common/vouchers/formfindpz.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/voucherprofile.h"
#include "common/vouchers/vouchernumbers.h"
#include "common/vouchers/vouchertext.h"
#include "common/waitbox.h"
#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/place.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/application.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"

namespace common {

namespace {

// The state tabs: caption and state filter.
struct TStateTab {
    const char* Caption;
    // Condition on the client data set; an empty one adds nothing to the filter.
    const char* Filter;
};
// The position in this table is the tab index. The last state is a part of the second, so a
// voucher with zt 1 and shID -2 appears under both tabs.
constexpr TStateTab StateTabs[] = {
    {" 所有凭证 ", ""},      {" 未审核 ", "(zt=1)"}, {" 已审核 ", "(zt=2)"},
    {" 已记账 ", "(zt=3)"}, {" 已作废 ", "(zt=0)"}, {" 错误凭证 ", "(zt=1) and (shID=-2)"},
};
// Indexes into StateTabs, which have to move along when its order changes. OpenCurrent also names
// tabs 2 and 3 by number.
constexpr int VoidTab = 4, NotAuditedTab = 1;

void Ok(const std::string& text, int kind) { SysMessageBox(text, kind, SysButtons({smOK})); }

std::string DateText(const vcl::TDateTimePicker& picker) {
    return base::FormatDateTime("yyyymmdd", picker.Date());
}

// Splits "20240315" into 2024, 3 and 15. The text needs at least six characters, because substr
// throws when it starts beyond the end.
double ParseDate(const std::string& yyyymmdd) {
    int y = 0, m = 0, d = 0;
    base::TryStrToInt(yyyymmdd.substr(0, 4), y);
    base::TryStrToInt(yyyymmdd.substr(4, 2), m);
    base::TryStrToInt(yyyymmdd.substr(6, 2), d);
    base::TDateTime date = 0;
    base::TryEncodeDate(y, m, d, date);
    return date;
}

// The latest period holding a voucher of the client's source in the company (all of them in a
// group set); empty when there is none or it cannot be read.
std::string LatestVoucherPeriod() {
    const TGLParams& gl = GLParams();
    const std::string source = Trimmed(VoucherProfile().Source.substr(0, 2));
    try {
        // Periods are text of year and month, so the highest text is also the latest period.
        data::TClientDataSet& rows = TDataModuleDataPubVexo::Instance().Query(
            "select max(kjqj) kjqj from GL_PZML where pzly = " + base::QuotedStr(source) +
            " and gsdm like " + base::QuotedStr(gl.GroupAccountSet ? "%" : gl.CompanyCode + "%"));
        const std::string period = rows.IsEmpty() ? std::string() : Trimmed(FieldText(rows, "kjqj"));
        rows.Close();
        // max() returns one row with a null when no voucher matches, so an empty result set is not
        // enough of a test. Only a text of six characters is accepted as a period.
        return period.size() == 6 ? period : std::string();
    } catch (const base::Exception&) {
        TDataModuleDataPubVexo::Instance().ClientDataSetPub.Close();
        return {};
    }
}

// The number range bound: the type, blanks to ten bytes, the sequence.
std::string RangeNumber(const std::string& type, int sequence) {
    const std::string digits = std::to_string(sequence);
    // Right-aligns the sequence so that comparing numbers as text follows their value. A two-byte
    // type with 1 gets seven blanks, with 999999 two; both come to ten bytes. A type too long for
    // that gets no blanks.
    const int blanks = 10 - base::GbkLength(type) - static_cast<int>(digits.size());
    return type + std::string(blanks > 0 ? blanks : 0, ' ') + digits;
}

}  // namespace

TFormPZNotePad::TFormPZNotePad(vcl::TComponent* owner, TVoucherBoxActions actions)
    : vcl::TForm(owner), actions_(std::move(actions)) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("FormPZNotePad");
    SetCaption("凭证箱");
    SetBounds(0, 0, 800, 520);
    // The log row is kept until the window closes, when EndLog receives it.
    if (actions_.BeginLog) logRow_ = actions_.BeginLog("查阅凭证箱。");
    // RefreshList sets every one of these parameters by name before it opens the query, so the
    // names have to agree in both places.
    BindToProvider(ClientDataSetPZNotePad,
                   TDataModuleDataPubVexo::Instance().ClientDataSetPub.RemoteServer(),
                   "PQueryPZNotePad",
                   {"xj", "gsdm", "KjqjFrom", "KjqjTo", "pzly", "DateFrom", "DateTo", "PzhFrom",
                    "PzhTo", "srIDFrom", "srIDTo"});
    source_.SetDataSet(&ClientDataSetPZNotePad);
    BindToProvider(ClientDataSetGS, TDataModuleDataPubVexo::Instance().ClientDataSetPub.RemoteServer(),
                   "PQueryGS");
    companies_.SetDataSet(&ClientDataSetGS);
    BuildCommands();
    BuildPopupAndSpeedBar();

    auto* top = new vcl::TPanel(this);
    top->SetName("PanelSpace");
    top->SetParent(this);
    top->SetAlign(vcl::alTop);
    top->SetHeight(32);
    top->SetCaption("");
    vcl::PlaceLabel(this, top, 8, 8, "凭证日期");
    DateFrom = vcl::Place<vcl::TDateTimePicker>(this, top, "DateTimePickerFrom", 64, 4, 100, 22);
    DateTo = vcl::Place<vcl::TDateTimePicker>(this, top, "DateTimePickerTo", 172, 4, 100, 22);
    vcl::PlaceLabel(this, top, 288, 8, "凭证号");
    SpinEditPZHFrom = vcl::Place<vcl::TSpinEdit>(this, top, "SpinEditPZHFrom", 336, 4, 72, 22);
    SpinEditPZHTo = vcl::Place<vcl::TSpinEdit>(this, top, "SpinEditPZHTo", 416, 4, 72, 22);
    for (vcl::TSpinEdit* spin : {SpinEditPZHFrom, SpinEditPZHTo}) {
        spin->SetMinValue(1);
        spin->SetMaxValue(999999);
    }
    SpinEditPZHFrom->SetValue(1);
    SpinEditPZHTo->SetValue(999999);
    // Whichever number box is left last wins: leaving the lower one lifts the upper, leaving the
    // upper one lowers the lower. The range is thus in order by the time it is used.
    SpinEditPZHFrom->OnExit = [this](vcl::TObject*) {
        if (SpinEditPZHTo->Value() < SpinEditPZHFrom->Value())
            SpinEditPZHTo->SetValue(SpinEditPZHFrom->Value());
    };
    SpinEditPZHTo->OnExit = [this](vcl::TObject*) {
        if (SpinEditPZHTo->Value() < SpinEditPZHFrom->Value())
            SpinEditPZHFrom->SetValue(SpinEditPZHTo->Value());
    };
    // The date just changed wins and pulls the other along. If that sets off the other handler, it
    // finds equal dates and ends there.
    DateFrom->OnChange = [this](vcl::TObject*) {
        if (DateTo->Date() < DateFrom->Date()) DateTo->SetDate(DateFrom->Date());
    };
    DateTo->OnChange = [this](vcl::TObject*) {
        if (DateTo->Date() < DateFrom->Date()) DateFrom->SetDate(DateTo->Date());
    };
    vcl::PlaceLabel(this, top, 504, 8, "共计凭证数：");
    LabelPZZS = vcl::PlaceFixedLabel(this, top, "LabelPZZS", 580, 8, 60, 18, "0");

    TabSetPZZT = new vcl::TTabSet(this);
    TabSetPZZT->SetName("TabSetPZZT");
    TabSetPZZT->SetParent(this);
    TabSetPZZT->SetAlign(vcl::alBottom);
    TabSetPZZT->SetHeight(24);
    for (const TStateTab& t : StateTabs) TabSetPZZT->Tabs().Add(t.Caption);
    TabSetPZZT->SetTabIndex(0);
    // Attached after the first tab is chosen, as TabChanged needs the grid's data and the menu
    // state. The constructor calls it itself at the end.
    TabSetPZZT->OnChange = [this](vcl::TObject*, int newTab, bool& allow) {
        allow = true;
        TabChanged(newTab);
    };

    THDBGridPZNotePad = new TTHDBGrid(this);
    THDBGridPZNotePad->SetName("THDBGridPZNotePad");
    THDBGridPZNotePad->SetParent(this);
    THDBGridPZNotePad->SetAlign(vcl::alClient);
    THDBGridPZNotePad->SetReadOnly(true);
    // SelectedVouchers and the marking commands work on whole rows and on several at once, hence
    // both options.
    THDBGridPZNotePad->SetOptions(THDBGridPZNotePad->Options() +
                                  TDBGridOptions{dgRowSelect, dgMultiSelect});
    THDBGridPZNotePad->SetRowsHeight(18);
    // A double click passes false, which lets audited and posted vouchers open for reading only.
    THDBGridPZNotePad->OnDblClick = [this](vcl::TObject*) { OpenCurrent(false); };
    THDBGridPZNotePad->SetPopupMenu(PopupMenuPZNotePad);
    THDBGridPZNotePad->OnDrawColumnCell = [this](vcl::TObject*, const vcl::TRect& rect, int,
                                                 TColumn* column, vcl::TGridDrawState) {
        DrawPreparerCell(rect, column);
    };
    THFilterPZNotePad = new TTHFilter(this);
    THFilterPZNotePad->SetName("THFilterPZNotePad");
    THFilterPZNotePad->DBGrid = THDBGridPZNotePad;
    // Only the user's own condition changes; the company and state conditions stay in force.
    THFilterPZNotePad->OnFilter = [this](vcl::TObject*, const std::string& condition) {
        userFilter_ = condition;
        ApplyVoucherBoxFilter();
    };
    BuildColumns();
    THDBGridPZNotePad->SetDataSource(&source_);
    BuildCompanyTree();

    // The first and last day of the latest period with vouchers of the client, else of the
    // general ledger's current period.
    std::string period = LatestVoucherPeriod();
    if (period.empty()) period = GLParams().CurrentPeriod;
    int number = 0;
    base::TryStrToInt(period.substr(4, 2), number);
    // The bounds are two dates in one text, so March 2024 would be "2024030120240331". A shorter
    // answer means the period is unknown, and the business date then serves for both ends.
    const std::string bounds = PeriodBounds(period.substr(0, 4), number);
    if (bounds.size() >= 16) {
        DateFrom->SetDate(ParseDate(bounds.substr(0, 8)));
        DateTo->SetDate(ParseDate(bounds.substr(8, 8)));
    } else {
        DateFrom->SetDate(ParseDate(actions_.BusinessDate));
        DateTo->SetDate(ParseDate(actions_.BusinessDate));
    }
    // Needs the dates set above. TabChanged follows it to put the state commands into the right
    // condition for the first tab.
    RefreshList();
    TabChanged(0);
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        if (actions_.EndLog) actions_.EndLog(logRow_);
        ClientDataSetGS.Close();
        ClientDataSetPZNotePad.Close();
        // The form is created with new and no one keeps it, so closing has to free it.
        action = vcl::caFree;
    };
}

TFormPZNotePad::~TFormPZNotePad() {
    // The data sources are members and are destroyed before the base form, which owns the grid and
    // the tree. Both controls must let go of them first. The tree exists only in a group account
    // set.
    THDBGridPZNotePad->SetDataSource(nullptr);
    if (DBTreeGS) DBTreeGS->SetDataSource(nullptr);
}

// Creates the commands once as menu items and keeps the pointers, because the pop-up, the speed
// bar and the enabling code all refer to them.
void TFormPZNotePad::BuildCommands() {
    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenuPZNotePad");
    auto add = [this](vcl::TMenuItem* parent, const char* name, const char* caption,
                      const char* shortCut, std::function<void()> click) {
        return vcl::NewMenuItem(this, parent, name, caption, shortCut, std::move(click));
    };
    auto* file = add(menu->Items(), "MFile", "凭证(&P)", "", [] {});
    MOpen = add(file, "MOpen", "打开凭证(&E)", "F10", [this] { OpenCurrent(true); });
    // The caller's action does the work on the selected rows. The list is then read again in any
    // case, since the state of the vouchers may have changed.
    MVoid = add(file, "MVoid", "凭证作废(&B)", "", [this] {
        if (actions_.Void) actions_.Void(SelectedVouchers(), actions_.BusinessDate);
        RefreshList();
    });
    MRestore = add(file, "MRestore", "凭证还原(&O)", "", [this] {
        if (actions_.Restore) actions_.Restore(SelectedVouchers(), actions_.BusinessDate);
        RefreshList();
    });
    MDelete = add(file, "MDelete", "删除作废凭证(&D)", "", [this] { DeleteVoidedVouchers(); });
    // The item appears only when the caller brings a command of its own.
    if (actions_.OwnCommand)
        MOwnCommand = add(file, "MOwnCommand", actions_.OwnCommandCaption.c_str(), "", [this] {
            actions_.OwnCommand();
            RefreshList();
        });
    // The check runs over the opened list, so without one the command does nothing.
    MTrialAudit = add(file, "MTrialAudit", "凭证试审核(&T)", "", [this] {
        if (ClientDataSetPZNotePad.Active()) RunVoucherTrialAudit(ClientDataSetPZNotePad);
    });
    MExit = add(file, "MExit", "退出(&X)", "Ctrl+X", [this] { Close(); });
    auto* edit = add(menu->Items(), "MEdit", "选择(&S)", "", [] {});
    MToggle = add(edit, "MToggle", "选择/取消当前记录(&C)", "", [this] { Select(TSelect::Toggle); });
    MSelectAll = add(edit, "MSelectAll", "全选(&H)", "", [this] { Select(TSelect::All); });
    MSelectNone = add(edit, "MSelectNone", "取消选择(&U)", "", [this] { Select(TSelect::None); });
    MInvert = add(edit, "MInvert", "选择取反(&V)", "", [this] { Select(TSelect::Invert); });
    MFind = add(edit, "MFind", "凭证查找(&F)", "Ctrl+F", [this] { FindVoucher(); });
    MFilter = add(edit, "MFilter", "筛选选项(&F)", "", [this] { THFilterPZNotePad->Execute(); });
    // Drops the user's condition alone; the chosen company and tab still limit the list.
    MClearFilter = add(edit, "MClearFilter", "取消筛选(&N)", "", [this] {
        userFilter_.clear();
        ApplyVoucherBoxFilter();
    });
    MRefresh = add(edit, "MRefresh", "刷新(&R)", "F5", [this] { RefreshList(); });
    // Printing the list is not offered: the commands stand in the menu without an action.
    MPreview = add(file, "MPreview", "打印预览(&R)", "Ctrl+R", [] {});
    MPrint = add(file, "MPrint", "打印(&P)", "Ctrl+P", [] {});
    SetMenu(menu);
}

void TFormPZNotePad::BuildPopupAndSpeedBar() {
    PopupMenuPZNotePad = new vcl::TPopupMenu(this);
    PopupMenuPZNotePad->SetName("PopupMenuPZNotePad");
    // A pop-up item runs what its main-menu twin runs.
    auto twin = [this](const char* name, const char* caption, vcl::TMenuItem* item) {
        return vcl::NewMenuItem(this, PopupMenuPZNotePad->Items(), name, caption,
                                [item] { item->Click(); });
    };
    twin("POpen", "打开凭证(&O)", MOpen);
    twin("PToggle", "选择/取消当前记录(&C)", MToggle);
    twin("PSelectAll", "全选(&H)", MSelectAll);
    twin("PSelectNone", "取消选择(&U)", MSelectNone);
    twin("PInvert", "选择取反(&V)", MInvert);
    twin("PFind", "凭证查找(&F)", MFind);
    twin("PFilter", "筛选选项(&L)", MFilter);
    // Kept, unlike the other twins, because ApplyVoucherBoxFilter enables and disables it.
    PClearFilter = twin("PClearFilter", "恢复筛选(&N)", MClearFilter);
    twin("PRefresh", "刷新(&R)", MRefresh);

    SpeedBarPZNotePad = NewSpeedBar(this, "SpeedBarPZNotePad");
    auto button = [this](const char* section, const char* name, const char* caption,
                         std::function<void()> click) {
        return SpeedBarPZNotePad->AddButton(section, name, caption,
                                            [click](vcl::TObject*) { click(); });
    };
    button("File", "SpeedOpen", "打开", [this] { MOpen->Click(); });
    button("File", "SpeedTrialAudit", "试审", [this] { MTrialAudit->Click(); });
    button("File", "SpeedPreview", "预览", [] {});
    button("File", "SpeedPrint", "打印", [] {});
    button("Edit", "SpeedFind", "查找", [this] { MFind->Click(); });
    button("Edit", "SpeedFilter", "筛选", [this] { MFilter->Click(); });
    // Kept for the same purpose as the pop-up item: it is available only while a user condition is
    // set.
    SpeedClearFilter_ = button("Edit", "SpeedClearFilter", "恢复", [this] { MClearFilter->Click(); });
    button("Edit", "SpeedRefresh", "刷新", [this] { MRefresh->Click(); });
    button("Exit", "SpeedHelp", "帮助", [] { vcl::Application->HelpContext(10365); });
    button("Exit", "SpeedExit", "退出", [this] { Close(); });
    SpeedBarPZNotePad->ArrangeItems();
    SpeedBarPZNotePad->OnDblClick = [this](vcl::TObject*) { ToggleToolBarSize(*SpeedBarPZNotePad); };
}

// Only a group account set has several companies to choose from. Otherwise DBTreeGS is not
// created, which the destructor allows for.
void TFormPZNotePad::BuildCompanyTree() {
    if (!GLParams().GroupAccountSet) return;
    PanelTree = new vcl::TPanel(this);
    PanelTree->SetName("PanelTree");
    PanelTree->SetParent(this);
    PanelTree->SetAlign(vcl::alLeft);
    PanelTree->SetWidth(180);
    PanelTree->SetCaption("");
    auto* splitter = new vcl::TSplitter(this);
    splitter->SetName("SplitterTree");
    splitter->SetParent(this);
    splitter->SetAlign(vcl::alLeft);
    DBTreeGS = new TDBTree(this);
    DBTreeGS->SetName("DBTreeGS");
    DBTreeGS->SetParent(PanelTree);
    DBTreeGS->SetAlign(vcl::alClient);
    // The data field holds the code, the code-name field the name.
    DBTreeGS->SetDataField("gsdm");
    DBTreeGS->SetFieldCodeName("gsmc");
    DBTreeGS->SetRootName("集团总公司");
    try {
        // The rule that splits a code into levels has to be known before Rebuild sorts the
        // companies into the tree.
        DBTreeGS->SetFieldCodeRule(GLParams().CompanyCodeRule);
        ClientDataSetGS.Open();
        // In order of code a company comes before those whose longer codes begin with its own.
        ClientDataSetGS.SetIndexFieldNames("gsdm");
        DBTreeGS->SetDataSource(&companies_);
        DBTreeGS->Rebuild();
        DBTreeGS->FullExpand();
    } catch (const base::Exception&) {
        ClientDataSetGS.Close();
        Ok("打开数据库失败！", ErrorMessage);
    }
    // Attached last, so that filling the tree does not filter a list that is not open yet. After a
    // failed query the window goes on with an empty tree.
    DBTreeGS->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) { CompanyChanged(); };
}

void TFormPZNotePad::CompanyChanged() {
    vcl::TTreeNode* node = DBTreeGS->Selected();
    const std::string code = node ? Trimmed(TDBTree::NodeCode(node)) : std::string();
    // The root, or no selection, stands for all companies and removes the condition.
    if (!node || !node->Parent() || code.empty())
        companyFilter_.clear();
    else
        companyFilter_ = "(GSDM=" + base::QuotedStr(code + "*") + ")";
    ApplyVoucherBoxFilter();
}

// Repaints the two name columns with the trimmed name. For other columns, empty names or a closed
// list it returns early and leaves the cell as the grid drew it.
void TFormPZNotePad::DrawPreparerCell(const vcl::TRect& rect, TColumn* column) {
    if (!column || !ClientDataSetPZNotePad.Active()) return;
    const std::string field = base::LowerCase(column->FieldName());
    if (field != "sr" && field != "sh") return;
    std::string name = Trimmed(FieldText(ClientDataSetPZNotePad, field));
    if (name.empty()) return;
    if (VoucherProfile().WidenAdministratorName && name == "系统管理") name = "系统管理员";
    vcl::TCanvas& canvas = THDBGridPZNotePad->Canvas();
    // Clears what is already in the cell; otherwise the new text would lie over the old.
    canvas.FillRect(rect);
    // Centres the text vertically: in a cell 18 high with text 12 high it starts 9 - 6 = 3 below
    // the top.
    canvas.TextRect(rect, rect.Left, rect.Top + rect.Height() / 2 - canvas.TextHeight("^_") / 2,
                    name);
}

void TFormPZNotePad::BuildColumns() {
    // One row of the column table, from which both the list column and the filter item are made.
    struct TCol {
        const char* Name;
        const char* Caption;
        int Width;
        TTHDataTypePro Type;
    };
    const TCol cols[] = {
        {"Kjqj", "会计期间", 50, dpString}, {"Pzly", "凭证来源", 50, dpString},
        {"Pzh", "凭 证 号", 50, dpDateA},   {"pzrq", "凭证日期", 50, dpString},
        {"PZZY", "摘   要", 100, dpString}, {"PZJE", "合计金额", 80, dpCurrency},
        {"Fjzs", "附件张数", 50, dpDecimal}, {"sr", "制单人", 50, dpString},
        {"srrq", "输入日期", 50, dpString}, {"sh", "审核人", 50, dpString},
        {"shrq", "审核日期", 50, dpString}, {"jzr", "记账人", 50, dpString},
        {"jzrq", "记账日期", 50, dpString}, {"gsdm", "公司代码", 50, dpString},
    };
    for (const TCol& c : cols) {
        // In a single-company set the code would be the same story on every row, so the column is
        // left out.
        if (std::string(c.Name) == "gsdm" && !GLParams().GroupAccountSet) continue;
        // Each entry goes into two collections, the visible columns and the fields offered for
        // filtering. Filling them together keeps names, captions and types the same in both.
        for (TGridCol* column : {THFilterPZNotePad->GridCols().Add(),
                                 THFilterPZNotePad->GridItems().Add()}) {
            column->SetColName(c.Name);
            column->SetCaption(c.Caption);
            column->SetWidth(c.Width);
            column->SetDataTypePro(c.Type);
            if (c.Type == dpCurrency) {
                column->SetAlignment(vcl::taRightJustify);
                column->SetDataWidth(20);
                column->SetDataDec(2);
            } else if (c.Type == dpDecimal) {
                column->SetAlignment(vcl::taRightJustify);
                column->SetDataWidth(4);
                column->SetDataDec(0);
            }
        }
    }
    THFilterPZNotePad->BuildGridColumns();
}

// Reads the list again from the range boxes; until then changes in them have no effect. It closes
// the old result, sets the parameters, opens the query and applies the filter.
void TFormPZNotePad::RefreshList() {
    data::TClientDataSet& list = ClientDataSetPZNotePad;
    list.Close();
    // The marks are bookmarks into the result just closed and would mean nothing in the new one.
    THDBGridPZNotePad->SelectedRows().Clear();
    CurrentVoucherType() = actions_.VoucherType;
    const std::string type = Trimmed(actions_.VoucherType);
    auto set = [&list](const char* name, const std::string& value) {
        list.Params().ParamByName(name).SetAsString(value);
    };
    set("gsdm", GLParams().GroupAccountSet ? "%" : GLParams().CompanyCode + "%");
    set("KjqjFrom", "199201");
    set("KjqjTo", "209913");
    set("pzly", Trimmed(VoucherProfile().Source.substr(0, 2)));
    set("DateFrom", DateText(*DateFrom));
    set("DateTo", DateText(*DateTo));
    set("PzhFrom", RangeNumber(type, SpinEditPZHFrom->Value()));
    set("PzhTo", RangeNumber(type, SpinEditPZHTo->Value()));
    // These bounds, like the periods above, are set wide. The narrowing comes from company,
    // source, dates and voucher numbers.
    list.Params().ParamByName("srIDFrom").SetAsInteger(-1);
    list.Params().ParamByName("srIDTo").SetAsInteger(99999);
    set("xj", "0");
    try {
        list.Open();
        // The order by company, period, source and number matters beyond the display:
        // SelectedVouchers returns rows in it, and deleting starts from its end.
        list.SetIndexFieldNames("gsdm;kjqj;pzly;pzh");
    } catch (const base::Exception&) {
        list.Close();
        Ok("打开数据库失败！", ErrorMessage);
    }
    // Also runs after a failed query, so that the count goes back to 0.
    ApplyVoucherBoxFilter();
}

// Joins the conditions that are not empty, for instance (GSDM='01*') AND (zt=1). With none the
// filter is empty and all rows show.
void TFormPZNotePad::ApplyVoucherBoxFilter() {
    std::string filter;
    for (const std::string& part : {companyFilter_, stateFilter_, userFilter_})
        if (!part.empty()) filter += (filter.empty() ? "" : " AND ") + part;
    data::TClientDataSet& list = ClientDataSetPZNotePad;
    // Off while the text changes, so the new condition takes effect in one step when it is
    // switched on again.
    list.SetFiltered(false);
    list.SetFilter(filter);
    list.SetFiltered(true);
    MClearFilter->SetEnabled(!userFilter_.empty());
    PClearFilter->SetEnabled(!userFilter_.empty());
    SpeedClearFilter_->SetEnabled(!userFilter_.empty());
    int rows = 0;
    if (list.Active()) {
        // Walking the rows counts only those that pass the filter. It leaves the cursor on the
        // first row, so the former position is lost with each filtering.
        for (list.First(); !list.Eof(); list.Next()) ++rows;
        list.First();
    }
    LabelPZZS->SetCaption(std::to_string(rows));
}

// Sets the state condition and allows only the commands that fit it: voiding on the not-audited
// tab, restoring and deleting on the void tab. The selected rows then all have the right state.
void TFormPZNotePad::TabChanged(int tab) {
    tab_ = tab;
    stateFilter_ = StateTabs[tab].Filter;
    ApplyVoucherBoxFilter();
    MDelete->SetEnabled(tab == VoidTab);
    MRestore->SetEnabled(tab == VoidTab);
    MVoid->SetEnabled(tab == NotAuditedTab);
}

void TFormPZNotePad::OpenCurrent(bool fromMenu) {
    data::TClientDataSet& list = ClientDataSetPZNotePad;
    if (!list.Active() || list.IsEmpty()) return;
    // The cursor may stand behind the last row, where there is no voucher to open.
    if (list.Eof()) list.Last();
    // The menu command opens for editing on every tab. A double click opens read-only on the
    // audited and posted tabs, 2 and 3.
    const bool readOnly = !fromMenu && (tab_ == 2 || tab_ == 3);
    TFormPZ::OpenVoucher(readOnly ? TFormPZ::ModeReadOnly : TFormPZ::ModeEdit, list);
}

void TFormPZNotePad::FindVoucher() {
    data::TClientDataSet& list = ClientDataSetPZNotePad;
    // Start values for the search: the current period and sequence 1 right-aligned to ten
    // characters, the shape that RangeNumber gives without a type.
    std::string period = GLParams().CurrentPeriod, source, number = std::string(9, ' ') + "1";
    // They are replaced only when the cursor has been moved onto a row. Right after filtering it
    // is at Bof, so the start values stay.
    if (list.Active() && !list.IsEmpty() && !list.Bof() && !list.Eof()) {
        period = FieldText(list, "kjqj");
        source = FieldText(list, "pzly");
        number = FieldText(list, "pzh");
    }
    if (list.Active()) ShowFindVoucherDialog(list, GLParams().CompanyCode, period, number, source);
}

TBoxVoucher TFormPZNotePad::CurrentVoucher() {
    data::TClientDataSet& l = ClientDataSetPZNotePad;
    // Filled by position, so the order has to match the members of TBoxVoucher.
    return {FieldText(l, "gsdm"), FieldText(l, "kjqj"), FieldText(l, "pzly"),
            FieldText(l, "pzh"),  FieldText(l, "pzrq"), FieldText(l, "pzzy"),
            FieldText(l, "BZ")};
}

// Collects the marked rows by walking the list, so they come in list order and not in the order of
// clicking. Rows hidden by the filter are not visited. The bookmark brings the cursor back
// afterwards.
std::vector<TBoxVoucher> TFormPZNotePad::SelectedVouchers() {
    std::vector<TBoxVoucher> rows;
    data::TClientDataSet& list = ClientDataSetPZNotePad;
    if (!list.Active()) return rows;
    if (list.IsEmpty()) return rows;
    TBookmarkList& selected = THDBGridPZNotePad->SelectedRows();
    const data::TBookmark here = list.GetBookmark();
    for (list.First(); !list.Eof(); list.Next())
        if (selected.CurrentRowSelected()) rows.push_back(CurrentVoucher());
    list.GotoBookmark(here);
    return rows;
}

// Toggle touches the current row alone. The other three walk through the rows that pass the filter
// and return to the starting row.
void TFormPZNotePad::Select(TSelect how) {
    data::TClientDataSet& list = ClientDataSetPZNotePad;
    if (!list.Active() || list.IsEmpty()) return;
    TBookmarkList& selected = THDBGridPZNotePad->SelectedRows();
    if (how == TSelect::Toggle) {
        selected.SetCurrentRowSelected(!selected.CurrentRowSelected());
        return;
    }
    const data::TBookmark here = list.GetBookmark();
    for (list.First(); !list.Eof(); list.Next())
        selected.SetCurrentRowSelected(how == TSelect::All    ? true
                                       : how == TSelect::None ? false
                                                              : !selected.CurrentRowSelected());
    list.GotoBookmark(here);
}

// Deletes the marked vouchers after up to three hurdles: the caller's permission, the number check
// and the user's confirmation. A missing MayDelete counts as permission.
void TFormPZNotePad::DeleteVoidedVouchers() {
    if (actions_.MayDelete && !actions_.MayDelete()) return;
    const std::vector<TBoxVoucher> selected = SelectedVouchers();
    if (selected.empty()) {
        Ok("请首先选择需要删除的凭证。", WarningMessage);
        return;
    }
    if (!GLParams().DeleteAnyVoucher) {
        ShowWaitBox(0, "正在检查是否允许删除！");
        // The check gets the next free number for the voucher it asks about, by company, period,
        // source and type. That lets it tell whether the selection reaches up to the highest
        // number.
        const bool allowed = VoidedVouchersDeletable(
            selected, actions_.BusinessDate, [](const TBoxVoucher& last) {
                return NextGLVoucherNumber(last.Company, Trimmed(last.Period),
                                           Trimmed(last.Source),
                                           Trimmed(VoucherTypePart(last.Number)));
            });
        HideWaitBox();
        if (!allowed) {
            Ok("只能删除本月编制且各种类型最大号开始的若干连续凭证。", WarningMessage);
            return;
        }
    }
    if (SysMessageBox("凭证删除后，将无法再恢复，确定删除吗？", WarningMessage,
                      SysButtons({smYes, smNo})) != vcl::mrYes)
        return;
    ShowWaitBox(0, "正在删除！");
    // Goes from the last row to the first, so the highest numbers of a run disappear first. If one
    // fails, the rest stay and no gap arises inside the run. A missing Delete action is treated
    // like a failed one.
    for (auto v = selected.rbegin(); v != selected.rend(); ++v)
        if (!actions_.Delete || !actions_.Delete(*v)) {
            HideWaitBox();
            Ok("存盘失败，请稍候重试。", ErrorMessage);
            break;
        }
    // Needed after a failure as well, because vouchers deleted before it are gone.
    RefreshList();
    HideWaitBox();
}

// Keeps one voucher list per main window: an open one is brought back, from its minimised state if
// need be, and the actions passed in are then not used.
void OpenVoucherBoxForm(vcl::TCustomForm* main, TVoucherBoxActions actions) {
    if (main) {
        for (int i = 0; i < main->MDIChildCount(); ++i) {
            vcl::TCustomForm* open = main->MDIChildren(i);
            // Matches the name that the constructor gives the form, in upper case so that spelling
            // does not matter.
            if (base::UpperCase(open->Name()) == "FORMPZNOTEPAD") {
                if (open->WindowState() == vcl::wsMinimized) open->SetWindowState(vcl::wsNormal);
                open->Show();
                return;
            }
        }
    }
    // Not deleted here: the form's OnClose asks for it to be freed.
    auto* form = new TFormPZNotePad(main, std::move(actions));
    form->Show();
}

}  // namespace common
