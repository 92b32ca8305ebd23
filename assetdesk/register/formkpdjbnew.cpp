/*
 * Runs the card register: an MDI window listing the company's asset cards, audited on one tab and
 * unaudited on the other, with commands to find, sort, show, edit, audit, delete and print them.
 * The combo boxes or a find set the scope, LoadList turns scope, tab and sort order into a
 * statement and opens the list, and ApplyTab then sets the count and the commands to match.
 * Actions that change cards reload the list the same way. Since rows arrive in packets, printing
 * first has to fetch the rest, and the count comes from a query of its own.
 */
#include "assetdesk/register/formkpdjbnew.h"

#include "assetdesk/cards/cardcolumns.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cards/transaction.h"
#include "assetdesk/register/cardview.h"
#include "assetdesk/register/formindexsetup.h"
#include "assetdesk/register/formkpdisp.h"
#include "assetdesk/register/formkpfb.h"
#include "assetdesk/register/formkpfind.h"
#include "assetdesk/register/formkpsh.h"
#include "assetdesk/registerlist/registerlist.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/controls/commandbars.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/controls/toolbarsize.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/expandprint2.h"
#include "common/session/datamodulepubvexo.h"
#include "common/waitbox.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"

namespace assetdesk {

namespace {

// These four are positions in the session's FunctionRights, which Right reads.
constexpr int EditRight = 43;
constexpr int ViewRight = 44;
constexpr int AuditRight = 45;
constexpr int DeleteRight = 46;
constexpr const char* LoadingText = "正在装入卡片数据，请等候!";
constexpr int PacketRows = 500;  // the list's rows per request

bool Right(int index) {
    // at() throws for an index outside the table instead of reading past it.
    return Session().FunctionRights.at(index);
}

// The code of a combo box text "code name", or none for the first item.
std::string CodeOfText(const std::string& text, const char* all) {
    if (text.empty() || text == all) return {};
    // "0102 车间" gives "0102". Without a blank, find returns npos and the whole text is taken as
    // the code.
    return text.substr(0, text.find(' '));
}

}  // namespace

// The order of construction matters: BuildCommands creates the pop-up menu the grid takes, and the
// filter must know its grid before BuildColumns fills it. No list is loaded here; that waits for a
// refresh or a find.
TForm_KPDJB_new::TForm_KPDJB_new(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("Form_KPDJB_new");
    SetCaption("卡片登记簿");
    SetBounds(0, 0, 780, 520);
    // The list's statement is set on a provider of its own and its rows come a packet at a
    // time as the grid needs them: the cards of a large company never cross in one answer.
    common::BindToProvider(ClientDataSet_KPdata, &TDataModuleConnect::Instance().Connection(),
                           "ProviderPubB");
    ClientDataSet_KPdata.SetPacketRecords(PacketRows);
    source_.SetDataSet(&ClientDataSet_KPdata);
    BuildCommands();

    auto* top = new vcl::TPanel(this);
    top->SetName("PanelTop");
    top->SetParent(this);
    top->SetAlign(vcl::alTop);
    top->SetHeight(32);
    top->SetCaption("");
    auto label = [this, top](const char* caption, int left) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(top);
        l->SetCaption(caption);
        l->SetBounds(left, 8, 40, 18);
    };
    label("部门：", 8);
    ComboBoxBM = new vcl::TComboBox(this);
    ComboBoxBM->SetName("ComboBoxBM");
    ComboBoxBM->SetParent(top);
    ComboBoxBM->SetStyle(vcl::csDropDownList);
    ComboBoxBM->SetBounds(48, 4, 180, 22);
    label("类别：", 240);
    ComboBoxLB = new vcl::TComboBox(this);
    ComboBoxLB->SetName("ComboBoxLB");
    ComboBoxLB->SetParent(top);
    ComboBoxLB->SetStyle(vcl::csDropDownList);
    ComboBoxLB->SetBounds(280, 4, 180, 22);
    LabelKPNum = new vcl::TLabel(this);
    LabelKPNum->SetName("LabelKPNum");
    LabelKPNum->SetParent(top);
    LabelKPNum->SetCaption("卡片数： 0 张");
    LabelKPNum->SetBounds(480, 8, 160, 18);

    TabSetSH = new vcl::TTabSet(this);
    TabSetSH->SetName("TabSetSH");
    TabSetSH->SetParent(this);
    TabSetSH->SetAlign(vcl::alBottom);
    TabSetSH->SetHeight(24);
    TabSetSH->Tabs().Add("  已审核卡片  ");
    TabSetSH->Tabs().Add("  未审核卡片  ");
    // The first tab is set before OnChange is assigned, so building the form cannot trigger a
    // load.
    TabSetSH->SetTabIndex(0);
    TabSetSH->OnChange = [this](vcl::TObject*, int newTab, bool&) {
        // newTab is stored first because LoadList and ApplyTab both read tab_: 0 is audited, 1
        // unaudited.
        tab_ = newTab;
        // Each tab's cards are a list of their own; before a first refresh there is none.
        if (ClientDataSet_KPdata.Active()) LoadList();
        ApplyTab();
    };

    THDBGrid_KPDJByes = new common::TTHDBGrid(this);
    THDBGrid_KPDJByes->SetName("THDBGrid_KPDJByes");
    THDBGrid_KPDJByes->SetParent(this);
    THDBGrid_KPDJByes->SetAlign(vcl::alClient);
    THDBGrid_KPDJByes->SetReadOnly(true);
    // The two options are added to those the grid already has. Multiple selection is what fills
    // SelectedRows, which the audit commands and SelectedCards use.
    THDBGrid_KPDJByes->SetOptions(
        THDBGrid_KPDJByes->Options() +
        common::TDBGridOptions{common::dgRowSelect, common::dgMultiSelect});
    THDBGrid_KPDJByes->SetRowsHeight(18);
    THDBGrid_KPDJByes->SetPopupMenu(PopupMenu1);
    THDBGrid_KPDJByes->OnCellClick = [this](common::TColumn*) { GridClick(); };
    THDBGrid_KPDJByes->OnDblClick = [this](vcl::TObject*) { ShowCardClick(); };
    THFilter_KPDJB = new common::TTHFilter(this);
    THFilter_KPDJB->SetName("THFilter_KPDJB");
    THFilter_KPDJB->SetLeftCols(2);
    THFilter_KPDJB->DBGrid = THDBGrid_KPDJByes;
    // Filtering is off while the text changes, so the rows are not tested against a half-set
    // state. An empty condition leaves it off and shows the whole list again.
    THFilter_KPDJB->OnFilter = [this](vcl::TObject*, const std::string& condition) {
        ClientDataSet_KPdata.SetFiltered(false);
        ClientDataSet_KPdata.SetFilter(condition);
        ClientDataSet_KPdata.SetFiltered(!condition.empty());
    };
    FormPrint_KPDJB = new common::TFormPrint(this);
    FormPrint_KPDJB->SetName("FormPrint_KPDJB");
    FormPrint_KPDJB->SetOrientation(vcl::poPortrait);
    FormPrint_KPDJB->PrintRowCount = 44;
    ExpandPrint21 = new common::TExpandPrint2(this);
    ExpandPrint21->SetName("ExpandPrint21");
    ExpandPrint21->ASprint = FormPrint_KPDJB;

    FillCodeBoxes();
    BuildColumns();
    // The data source is attached after the columns exist, and released again in the destructor.
    THDBGrid_KPDJByes->SetDataSource(&source_);

    OnShow = [this](vcl::TObject*) { FormShow(); };
    // The log entry opened in FormShow is closed here. caFree makes the form delete itself, which
    // OpenCardRegister relies on, since it keeps no pointer.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logRow_);
        action = vcl::caFree;
    };
}

TForm_KPDJB_new::~TForm_KPDJB_new() {
    // source_ is a member and is destroyed before the base class part, so the grid is detached
    // from it first.
    THDBGrid_KPDJByes->SetDataSource(nullptr);
}

void TForm_KPDJB_new::BuildCommands() {
    const common::TCommandBuilder build(this);
    // The toolbar and the menu have print commands of their own because the menu ones open the
    // printer set-up first. Pointers are kept for the commands that are switched on and off later.
    build.Commands({
        {nullptr, "CommandPreview", [this] { PrintClick(true, false); }},
        {nullptr, "CommandPrint", [this] { PrintClick(false, false); }},
        {nullptr, "CommandMenuPreview", [this] { PrintClick(true, true); }},
        {nullptr, "CommandMenuPrint", [this] { PrintClick(false, true); }},
        {nullptr, "CommandExpandPrint",
         [this] {
             // The export works on the same grid as a print, so the packets not yet fetched must
             // be brought in before it starts.
             FetchAllRows();
             ExpandPrint21->Execute();
         }},
        {nullptr, "CommandFilter", [this] { THFilter_KPDJB->Execute(); }},
        {nullptr, "CommandRestore",
         [this] {
             // This lifts the filter on the rows already loaded; it asks the database for nothing.
             ClientDataSet_KPdata.SetFiltered(false);
             ClientDataSet_KPdata.SetFilter("");
         }},
        {nullptr, "CommandSort", [this] { SortClick(); }},
        {nullptr, "CommandRefresh", [this] { RefreshClick(); }},
        {nullptr, "CommandFind", [this] { FindClick(); }},
        {&CommandShow, "CommandShow", [this] { ShowCardClick(); }},
        {nullptr, "CommandEdit", [this] { EditCardClick(); }},
        {&CommandAudit, "CommandAudit", [this] { AuditClick(); }},
        {&CommandUnaudit, "CommandUnaudit", [this] { UnauditClick(); }},
        {&CommandDelete, "CommandDelete", [this] { DeleteClick(); }},
        {nullptr, "CommandDistribution", [] { ShowCardDistribution(); }},
        {nullptr, "CommandHelp", [] { vcl::Application->HelpContext(10300); }},
        {nullptr, "CommandExit", [this] { Close(); }},
    });
    SpeedBar = common::NewSpeedBar(this, "SpeedBar", 44);
    build.Buttons(*SpeedBar,
                  {
                      {"File", "Speed_priview", "预览", "CommandPreview", &Speed_priview},
                      {"File", "Speed_print", "打印", "CommandPrint", &Speed_print},
                      {"File", "Speed_Filter", "筛选", "CommandFilter", &Speed_Filter},
                      {"File", "Speed_restore", "恢复", "CommandRestore", &Speed_restore},
                      {"File", "SpeedItemIndax", "排序", "CommandSort", &SpeedItemIndax},
                      {"edit", "SpeedItemReF", "刷新", "CommandRefresh", &SpeedItemReF},
                      {"edit", "SpeedItemfind", "查找", "CommandFind", &SpeedItemfind},
                      {"edit", "Speed_KP", "卡片", "CommandShow", &Speed_KP},
                      {"edit", "Speed_edit", "修改", "CommandEdit", &Speed_edit},
                      {"edit", "Speed_check", "审核", "CommandAudit", &Speed_check},
                      {"edit", "Speed_Uncheck", "消审", "CommandUnaudit", &Speed_Uncheck},
                      {"edit", "Speed_del", "删除", "CommandDelete", &Speed_del},
                      {"edit", "SpeedItemFB", "分布", "CommandDistribution", &SpeedItemFB},
                      {"Exit", "Speed_help", "帮助", "CommandHelp", &Speed_help},
                      {"Exit", "Speed_exit", "退出", "CommandExit", &Speed_exit},
                  });

    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu1");
    build.Menu(*menu->Items(),
               {
                   {0, "N1", "文件(&F)", nullptr, nullptr},
                   {1, "N_prow", "打印预览(&R)", "Ctrl+R", "CommandMenuPreview", &N_prow},
                   {1, "N_print", "打印(&P)", "Ctrl+P", "CommandMenuPrint", &N_print},
                   {1, "N15", "扩展打印输出", nullptr, "CommandExpandPrint", &N15},
                   {1, "N5", "筛选(&F)", "Ctrl+F", "CommandFilter", &N5},
                   {1, "N7", "恢复(&U)", nullptr, "CommandRestore", &N7},
                   {1, "I1", "显示排序(&I)", nullptr, "CommandSort", &I1},
                   {1, "N_KPDJBexit", "退出(&X)", "Ctrl+X", "CommandExit", &N_KPDJBexit},
                   {0, "N2", "执行(&R)", nullptr, nullptr},
                   {1, "N_KP", "显示修改卡片和附属设备(&V)", nullptr, "CommandShow", &N_KP},
                   {1, "N_SH", "卡片审核(&C)", "Ctrl+F8", "CommandAudit", &N_SH},
                   {1, "N_XS", "卡片销审(&U)", nullptr, "CommandUnaudit", &N_XS},
                   {1, "N_del", "删除卡片(&D)", nullptr, "CommandDelete", &N_del},
                   {1, "N12", "包含下级部门或类别的卡片", nullptr, nullptr, &N12},
               });
    N12->SetChecked(true);
    // The item has no command and flips its own mark. LoadList reads it, so a change shows with
    // the next load and not at once.
    N12->OnClick = [this](vcl::TObject*) { N12->SetChecked(!N12->Checked()); };
    SetMenu(menu);

    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    build.Menu(*PopupMenu1->Items(),
               {
                   {0, "F1", "筛选(&F)", nullptr, "CommandFilter", &F1},
                   {0, "U1", "恢复(&U)", nullptr, "CommandRestore", &U1},
                   {0, "I2", "显示排序(&I)", nullptr, "CommandSort", &I2},
                   {0, "NP_KP", "显示修改卡片和附属设备(&V)", nullptr, "CommandEdit", &NP_KP},
                   {0, "NP_SH", "审核卡片(&C)", nullptr, "CommandAudit", &NP_SH},
                   {0, "NP_XS", "销审已审核卡片(&U)", nullptr, "CommandUnaudit", &NP_XS},
                   {0, "NP_Del", "删除未审核卡片(&D)", nullptr, "CommandDelete", &NP_Del},
               });

    // There are no rows yet, so the commands that work on a card start disabled.
    SetShowEnabled(false);
    CommandAudit->SetEnabled(false);
    CommandUnaudit->SetEnabled(false);
    CommandDelete->SetEnabled(false);
}

// The pop-up's 显示修改 item edits the card, and is offered while a card can be shown.
void TForm_KPDJB_new::SetShowEnabled(bool on) {
    CommandShow->SetEnabled(on);
    // NP_KP runs CommandEdit, so switching CommandShow does not reach it and it has to be set by
    // itself.
    NP_KP->SetEnabled(on);
}

void TForm_KPDJB_new::FillCodeBoxes() {
    const std::string company = "gsdm=" + bde::QuotedStr(Session().GszCompanyCode);
    // The two boxes are filled separately, so a failure in one gives a warning and still lets the
    // other be tried.
    auto fill = [this, &company](vcl::TComboBox* box, const char* all, const std::string& sql,
                                 const char* order) {
        try {
            TQueryRows rows =
                cards_.Database().Select(sql + " where " + company + " order by " + order);
            // An empty table leaves the box without even its "all" entry; its text is then empty,
            // which CodeOfText also reads as no restriction.
            if (rows.Empty()) return;
            box->Items().Add(all);
            // Code and name are joined with one blank, so "01 " and "车间" become "01 车间".
            // CodeOfText cuts at the first blank, so a code must not contain one itself.
            for (const auto& row : rows.rows)
                box->Items().Add(std::string(base::Trim(row[0].AsString())) + " " +
                                 std::string(base::Trim(row[1].AsString())));
            box->SetItemIndex(0);
        } catch (const base::EDatabaseError&) {
            ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        }
    };
    fill(ComboBoxBM, "全部部门", "select bmdm, bmmc from PUBBMXX", "bmdm");
    fill(ComboBoxLB, "全部类别", "select lbdm, lbmc from FA_GDLB", "lbdm");
}

// The number and name columns are fixed and come first; the rest follow the card items read from
// the database. If that read fails, the grid still gets the two fixed columns.
void TForm_KPDJB_new::BuildColumns() {
    std::vector<TCardItemRow> items;
    try {
        items = ReadCardItems(cards_.Context());
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    auto add = [this](const std::string& name, const std::string& caption, int width,
                      common::TTHDataTypePro type, vcl::TAlignment alignment, int dataWidth,
                      int decimals) {
        // The column goes into both of the filter's collections with the same settings; a setting
        // changed in one place would make them differ.
        for (common::TGridCol* column :
             {THFilter_KPDJB->GridCols().Add(), THFilter_KPDJB->GridItems().Add()}) {
            column->SetColName(name);
            column->SetCaption(caption);
            column->SetWidth(width);
            column->SetDataTypePro(type);
            column->SetAlignment(alignment);
            // A dataWidth of 0 and decimals of -1 mean the column's own defaults are left alone.
            if (dataWidth) column->SetDataWidth(dataWidth);
            if (decimals >= 0) column->SetDataDec(decimals);
        }
    };
    add("kpbh", "卡片编号", 60, common::dpDecimal, vcl::taRightJustify, 16, 0);
    add("gdmc", "固定资产名称", 80, common::dpString, vcl::taLeftJustify, 0, -1);
    for (const TCardItemRow& item : items) {
        // The two fixed columns are already there, so they are skipped whatever the case of the
        // stored name.
        if (base::SameText(item.fname, "kpbh") || base::SameText(item.fname, "gdmc")) continue;
        // The grid shows zjffmc in place of zjff, so the list's statement has to supply that
        // column.
        const std::string column = base::SameText(item.fname, "zjff") ? "zjffmc" : item.fname;
        if (item.ftype == "N") {
            int decimals = base::SameText(item.fname, "jczl")   ? Session().FiRateDecimals
                           : base::SameText(item.fname, "yzjl") ? Session().FiMonthRateDecimals
                                                                : 2;
            add(column, item.name, 60, common::dpCurrency, vcl::taRightJustify, 16, decimals);
        } else {
            add(column, item.name, 60, common::dpString,
                item.ftype == "I" ? vcl::taRightJustify : vcl::taLeftJustify, 0, -1);
        }
    }
    // The grid columns are made from the collections, so this has to follow the last add.
    THFilter_KPDJB->BuildGridColumns();
}

void TForm_KPDJB_new::FormShow() {
    sort_ = "kpbh";
    std::string text;
    // The texts add up: with both the edit and the audit right the entry reads "卡片登记簿卡片审核". The
    // view right counts when neither of those is held.
    if (Right(EditRight)) text = "卡片登记簿";
    if (Right(AuditRight)) text += "卡片审核";
    if (text.empty() && Right(ViewRight)) text = "卡片查阅";
    logRow_ = BeginOperationLog(text);
    CommandUnaudit->SetEnabled(HasRows());
    CommandAudit->SetEnabled(false);
}

bool TForm_KPDJB_new::HasRows() const {
    // Active is tested first, as a closed dataset has no rows to count.
    return ClientDataSet_KPdata.Active() && ClientDataSet_KPdata.RecordCount() > 0;
}

std::string TForm_KPDJB_new::CurrentCode() const {
    return common::FieldText(ClientDataSet_KPdata, "gddm");
}

void TForm_KPDJB_new::LoadList() {
    // The scope is rebuilt for each load from the tab, the N12 mark and the stored codes. A found
    // card replaces department and category, which then stay empty; the tab's audited state
    // applies in both cases.
    const TAssetSession& s = Session();
    TRegisterScope scope{.gsdm = s.GszCompanyCode,
                         .bmdmRule = s.GszDeptCodeRule,
                         .lbdmRule = s.FszCategoryCodeRule,
                         .below = N12->Checked(),
                         .audited = tab_ == 0};
    if (found_) {
        scope.gddm = foundCode_;
    } else {
        scope.bmdm = department_;
        scope.lbdm = category_;
    }
    try {
        // Statement and count are made before the old list is touched, so a failure in either
        // leaves the previous rows and selection on screen.
        const std::string select = RegisterListSelect(scope, TCardColumns(cards_.Context()), sort_);
        shown_ = CountRegisterCards(cards_.Database(), scope);
        // Selections belong to the rows they were made on.
        THDBGrid_KPDJByes->SelectedRows().Clear();
        ClientDataSet_KPdata.Close();
        ClientDataSet_KPdata.SetFiltered(false);
        ClientDataSet_KPdata.SetFilter("");
        // The request hands the statement to the provider and Open then fetches the first packet
        // of its rows, so the two cannot change places.
        ClientDataSet_KPdata.DataRequest(data::Variant(select));
        ClientDataSet_KPdata.Open();
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

void TForm_KPDJB_new::ApplyTab() {
    const bool audited = tab_ == 0;
    // The count comes from shown_ because the dataset may hold just the first packets: with 1800
    // cards and 500 rows per request the label must still say 1800.
    const int shown = HasRows() ? shown_ : 0;
    LabelKPNum->SetCaption("卡片数量：" + base::IntToStr(shown) + " 张");
    // Audited cards can be un-audited and unaudited ones audited, as long as there are some.
    // Deleting is switched off on the audited tab; on the other it waits for a click on a row.
    if (audited) {
        CommandDelete->SetEnabled(false);
        CommandUnaudit->SetEnabled(shown > 0);
        CommandAudit->SetEnabled(false);
    } else {
        CommandUnaudit->SetEnabled(false);
        CommandAudit->SetEnabled(shown > 0);
    }
}

void TForm_KPDJB_new::RefreshClick() {
    const std::string department = CodeOfText(ComboBoxBM->Text(), "全部部门");
    const std::string category = CodeOfText(ComboBoxLB->Text(), "全部类别");
    if (department.empty() && category.empty()) {
        // The list stays as it was, and so does the scope a tab reloads.
        vcl::MessageDlg("为避免网络的数据传输量太大,不能显示所有卡片,请选择分类", vcl::mtWarning,
                        {vcl::mbOK});
    } else {
        // The codes are stored instead of read from the boxes at each load, so a tab change or a
        // reload keeps the scope of the last refresh even if the boxes have been changed since.
        department_ = department;
        category_ = category;
        common::ShowWaitBox(0, LoadingText);
        // A former find must be dropped before the load, or LoadList would take the found code and
        // ignore the two just stored.
        found_ = false;
        LoadList();
        common::HideWaitBox();
    }
    found_ = false;
    ApplyTab();
}

void TForm_KPDJB_new::GridClick() {
    // A click on an empty or closed grid leaves the commands as they are.
    if (!HasRows() || ClientDataSet_KPdata.RecordCount() == 0) return;
    SetShowEnabled(true);
    // Tab 1 holds the unaudited cards, the ones this form offers for deletion.
    CommandDelete->SetEnabled(tab_ == 1);
}

void TForm_KPDJB_new::FindClick() {
    const std::string gddm = FindCard();
    if (gddm.empty()) return;
    // The found code stays the scope for tab changes and reloads until a refresh drops it. The tab
    // still counts, so the card is looked for among audited or unaudited cards according to it.
    found_ = true;
    foundCode_ = gddm;
    LoadList();
    ApplyTab();
}

void TForm_KPDJB_new::SortClick() {
    std::string column;
    ChooseCardSortColumn(column);
    // A cancelled dialog leaves column empty, which returns the order to kpbh. The choice takes
    // effect with the next load; the rows on screen are not rearranged.
    sort_ = column.empty() ? "kpbh" : column;
}

void TForm_KPDJB_new::ShowCardClick() {
    if (!HasRows()) return;
    // The form is given this list itself, so stepping through cards there moves the current row
    // here, and the grid ends on the last card reached.
    ShowCard(CurrentCode(), "DJB", &ClientDataSet_KPdata);
    try {
        TSystemChanges(cards_.Context()).UpdateStoredBusinessDate();
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

void TForm_KPDJB_new::EditCardClick() {
    if (!HasRows()) return;
    // The edit form is opened by name and takes no argument here, so the code is put into the
    // session before the call.
    Session().GszCardToEdit = CurrentCode();
    RunOpener("OpenCardEditForm", "卡片修改");
}

void TForm_KPDJB_new::ReloadAfterChange() {
    common::ShowWaitBox(0, LoadingText);
    LoadList();
    common::HideWaitBox();
    // ApplyTab reads shown_ and the open dataset, so it has to come after the load.
    ApplyTab();
}

void TForm_KPDJB_new::AuditClick() {
    if (!Right(AuditRight)) {
        vcl::MessageDlg("对不起，您无权审核和编制凭证。", vcl::mtInformation, {vcl::mbOK});
    } else {
        try {
            TSystemChanges(cards_.Context()).UpdateStoredBusinessDate();
        } catch (const base::EDatabaseError&) {
            ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        }
        // "1" is passed when no row is selected and "2" when some are. The selection must still
        // stand at this point; the reload below clears it.
        AuditCards(THDBGrid_KPDJByes->SelectedRows().Count() == 0 ? "1" : "2", this);
    }
    ReloadAfterChange();
    // On the unaudited tab ApplyTab leaves the delete command alone, so it is switched off here
    // until a row of the new list is clicked.
    CommandDelete->SetEnabled(false);
}

void TForm_KPDJB_new::UnauditClick() {
    if (!Right(AuditRight)) {
        vcl::MessageDlg("对不起，您无权销审。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    TCardContext context = cards_.Context();
    try {
        // Once the depreciation voucher of the business date's month is made, the cards behind it
        // must stay audited, so nothing is changed and the list is not reloaded.
        if (TCardLookups(context).MonthDepreciationVoucherMade(context.session.GszBusinessDate)) {
            vcl::MessageDlg("本期折旧凭证已作,不能消审卡片", vcl::mtInformation, {vcl::mbOK});
            return;
        }
        TSystemChanges(context).UpdateStoredBusinessDate();
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        return;
    }
    UnauditCards(THDBGrid_KPDJByes->SelectedRows().Count() == 0 ? "1" : "2", this);
    ReloadAfterChange();
    // The reloaded list has no clicked row yet; GridClick turns showing on again.
    SetShowEnabled(false);
}

void TForm_KPDJB_new::DeleteClick() {
    if (!HasRows()) return;
    if (!Right(DeleteRight)) {
        vcl::MessageDlg("对不起，您无权删除固定资产卡片。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (vcl::MessageDlg("确定删除该固定资产卡片吗？", vcl::mtWarning, {vcl::mbYes, vcl::mbNo}) !=
        vcl::mrYes)
        return;
    TCardContext context = cards_.Context();
    // Code and number are read before the reload can move or close the list; the statements below
    // depend on both.
    const std::string gddm = CurrentCode();
    const int kpbh = base::StrToIntDef(common::FieldText(ClientDataSet_KPdata, "kpbh"), 0);
    CommandAudit->SetEnabled(false);
    CommandDelete->SetEnabled(false);
    SetShowEnabled(false);
    try {
        TSystemChanges(context).UpdateStoredBusinessDate();
        // The card goes with its equipment and the numbers behind it close up, on the card
        // and on its audited copy, all or nothing.
        const std::string company = " where " + context.Company();
        const std::string card = company + " and gddm=" + bde::QuotedStr(gddm);
        // Deleting card 5 of 8 turns 6, 7 and 8 into 5, 6 and 7. Leaving out number 1 keeps a card
        // from dropping to 0: deleting the first of three turns 2 and 3 into 1 and 2.
        const std::string behind = company + " and kpbh<>1 and kpbh>=" + base::IntToStr(kpbh);
        TTransaction transaction(context.db);
        // The card is removed before the update, so its number is free when the next card moves
        // down onto it.
        context.db.Execute("delete from FA_KP" + card);
        context.db.Execute("delete from FA_FSSB" + card);
        context.db.Execute("update FA_KP set kpbh=kpbh-1" + behind);
        context.db.Execute("update FA_KpBak set kpbh=kpbh-1" + behind);
        transaction.Commit();
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    common::ShowWaitBox(0, LoadingText);
    // A find's list was built for the one code just deleted, so it is closed instead of loaded
    // again. HasRows is then false and ApplyTab shows a count of 0.
    if (found_)
        ClientDataSet_KPdata.Close();
    else
        LoadList();
    common::HideWaitBox();
    ApplyTab();
}

void TForm_KPDJB_new::PrintClick(bool preview, bool fromMenu) {
    if (!HasRows()) {
        vcl::MessageDlg(preview ? "没有数据，打印预览功能不能执行。" : "数据库没有打开，不能打印。",
                        vcl::mtWarning, {vcl::mbOK});
        return;
    }
    // Cancelling the set-up ends the command before rows are fetched or the button is disabled.
    if (fromMenu && !FormPrint_KPDJB->PrintSetup()) return;
    FetchAllRows();
    Speed_print->SetEnabled(false);
    // The destructor enables the button again however the method is left, an exception from the
    // print included.
    struct TEnable {
        vcl::TSpeedItem* item;
        ~TEnable() { item->SetEnabled(true); }
    } enable{Speed_print};
    FormPrint_KPDJB->SetGrid(THDBGrid_KPDJByes);
    FormPrint_KPDJB->GridTop = 100;
    common::TOtherItems& items = FormPrint_KPDJB->OtherItems();
    items.Clear();
    // The four items must exist before they are addressed by the indexes 0 to 3 below. Clearing
    // first keeps those of an earlier print from piling up.
    for (int i = 0; i < 4; ++i) items.Add();
    items.Items(0).DataType = common::ptTitle;
    // The title follows the tab, as the rows printed are that tab's cards.
    items.Items(0).Text = tab_ == 0 ? "固定资产已审核卡片" : "固定资产未审核卡片";
    items.Items(1).DataType = common::ptCompany;
    items.Items(1).Text = "单位：" + Session().GszUnitName;
    items.Items(2).DataType = common::ptPrintMan;
    items.Items(2).Text = "打印人：" + Session().GOperator.Name;
    items.Items(3).DataType = common::ptDate;
    items.Items(3).Text = "打印日期：";
    if (preview)
        FormPrint_KPDJB->Preview();
    else
        FormPrint_KPDJB->Print();
}

// A print takes the rows the list holds: first the rest of them, the current row kept.
void TForm_KPDJB_new::FetchAllRows() {
    data::TClientDataSet& list = ClientDataSet_KPdata;
    if (!list.Active() || list.RecordCount() == 0) return;
    // Last makes the dataset fetch the packets still outstanding, and the bookmark brings the
    // user's row back. With controls disabled the grid does not scroll along.
    const data::TBookmark current = list.GetBookmark();
    list.DisableControls();
    list.Last();
    list.GotoBookmark(current);
    list.EnableControls();
}

// Gives the codes of the listed cards with this ysh and with yzx '0', in list order. The filter it
// sets replaces the user's own and stays on afterwards, with the first matching row current. A
// closed list gives no codes.
std::vector<std::string> TForm_KPDJB_new::ShownCards(const std::string& ysh) {
    std::vector<std::string> codes;
    data::TClientDataSet& list = ClientDataSet_KPdata;
    if (!list.Active()) return codes;
    list.SetFiltered(false);
    list.SetFilter("ysh=" + bde::QuotedStr(ysh) + " and yzx='0'");
    list.SetFiltered(true);
    list.DisableControls();
    // Walking to Eof also brings in packets not fetched so far, so the result is not limited to
    // the rows already seen.
    for (list.First(); !list.Eof(); list.Next()) codes.push_back(CurrentCode());
    list.First();
    list.EnableControls();
    return codes;
}

std::vector<std::string> TForm_KPDJB_new::SelectedCards() {
    std::vector<std::string> codes;
    common::TBookmarkList& selected = THDBGrid_KPDJByes->SelectedRows();
    data::TClientDataSet& list = ClientDataSet_KPdata;
    if (!list.Active()) return codes;
    for (int i = 0; i < selected.Count(); ++i) {
        // A bookmark whose row is no longer there is skipped, so there can be fewer codes than
        // selected rows.
        if (!list.BookmarkValid(selected.Items(i))) continue;
        // CurrentCode reads the current row, so the list is moved to each selected card, and the
        // last one visited stays current.
        list.GotoBookmark(selected.Items(i));
        codes.push_back(CurrentCode());
    }
    return codes;
}

void OpenCardRegister() {
    // One of the three rights is enough to enter; the commands inside check the audit and delete
    // rights again.
    if (!HasAnyRight({EditRight, AuditRight, ViewRight}, "对不起，您无权进入卡片登记簿。")) return;
    vcl::TCustomForm* main = vcl::Application->MainForm();
    if (main) {
        for (int i = 0; i < main->MDIChildCount(); ++i) {
            vcl::TCustomForm* open = main->MDIChildren(i);
            // The open register is recognised by the name its constructor sets, so the two texts
            // must stay equal or a second window would open.
            if (open->Name() == "Form_KPDJB_new") {
                open->Show();
                open->BringToFront();
                return;
            }
        }
    }
    // The main window owns the form, and caFree in OnClose deletes it when the user closes it, so
    // there is no delete here.
    auto* form = new TForm_KPDJB_new(main);
    form->SetWindowState(vcl::wsMaximized);
    form->Show();
}

}  // namespace assetdesk
