/*
 * Runs the window where changes to asset cards are entered, deleted and audited. A tree node, the
 * joint lookup boxes or a search chooses a list of cards through ReadCardList; CurrentCardChanged
 * then reads the current card into card_ and its changes into records_ and audited_, from which
 * FillChangeGrid rebuilds the grid. A new row passes through AddClick, KindPicked and SaveClick,
 * and exists in the grid alone until it is saved. While loading_ is set, the tree and list events
 * are ignored. The enabled state of the save command doubles as the mark for an unsaved row.
 */
#include "assetdesk/cardforms/formkpchange.h"

#include <algorithm>

#include "assetdesk/cardforms/cardformcommands.h"
#include "assetdesk/cardforms/formkprange.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardselects.h"
#include "assetdesk/cards/changekinds.h"
#include "assetdesk/cards/changepicks.h"
#include "assetdesk/cards/changerecordsave.h"
#include "assetdesk/cards/changevoucher.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/codetables/categoryrows.h"
#include "assetdesk/codetables/departmentstaff.h"
#include "assetdesk/register/formkpdispkpdjb.h"
#include "assetdesk/register/formkpfb.h"
#include "assetdesk/register/formkpfind.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/controls/commandbars.h"
#include "common/controls/dbtree.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/toolbarsize.h"
#include "common/controls/wcolumn.h"
#include "common/controls/wstringgrid.h"
#include "common/print/preview/formpageset.h"
#include "common/print/preview/wprinter.h"
#include "common/session/datamodulepubvexo.h"
#include "common/waitbox.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"

namespace assetdesk {

namespace {

// Indexes into the session's FunctionRights. The entry right guards adding, saving and deleting
// and the audit right guards auditing, while the voucher and view rights here count towards
// opening the window and its log title.
constexpr int EntryRight = 47;
constexpr int AuditRight = 48;
constexpr int VoucherRight = 49;
constexpr int ViewRight = 50;

// The kinds the edition without depreciation offers.
const std::vector<std::string> AdministrativeKinds = {
    "资产减少",     "原值增加",     "原值减少",     "部门转移", "使用状况变动",
    "使用部门变动", "使用年限变动", "资产类别变动", "数量变动"};

// Cuts the node's text at the first blank, so "0102 办公室" gives "0102". Without a blank, find
// returns npos and substr keeps the whole text.
std::string CodeOfNode(const vcl::TTreeNode* node) {
    return node->Text().substr(0, node->Text().find(' '));
}

// Counterpart of CodeOfNode: "0102 办公室" gives "办公室", and text without a blank gives an empty
// string.
std::string NamePart(const std::string& chosen) {
    const std::size_t blank = chosen.find(' ');
    return blank == std::string::npos ? std::string() : chosen.substr(blank + 1);
}

}  // namespace

// The order matters. The data sets are bound before LoadTrees requests rows, the kind names are
// ready before BuildControls fills the pick list, and both build steps finish before the trees
// fill boxes and controls.
Tform_KPchange::Tform_KPchange(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("form_KPchange");
    SetCaption("卡片变动(资产变动)");
    SetHelpContext(10150);
    SetBounds(0, 0, 900, 600);
    for (data::TClientDataSet* set :
         {&ClientDataSet_KPdata, &ClientDataSet_LBdbtree, &ClientDataSet_BMTree})
        common::BindToProvider(*set, &TDataModuleConnect::Instance().Connection(),
                               "ProviderTempBrel");
    kindNames_ = ChangeKindNames();
    BuildCommands();
    BuildControls();
    listSource_.SetDataSet(&ClientDataSet_KPdata);
    // Follows the user's moves in the card list. Code that moves the cursor itself sets loading_
    // and calls CurrentCardChanged once afterwards, which spares a database read for each step.
    listSource_.OnDataChange = [this](data::TDataSource*, data::TField*) {
        if (!loading_) CurrentCardChanged();
    };
    THDBGrid_KPlist->SetDataSource(&listSource_);
    LoadTrees();

    // The log title joins the user's rights: entry and voucher rights together give
    // "资产变动录入资产变动制单". Viewing is named only when none of the other three is held. logRow_ keeps
    // the row that OnClose has to end.
    OnShow = [this](vcl::TObject*) {
        std::string title;
        if (Right(EntryRight)) title = "资产变动录入";
        if (Right(AuditRight)) title += "资产变动审核";
        if (Right(VoucherRight)) title += "资产变动制单";
        if (title.empty() && Right(ViewRight)) title = "资产变动查阅";
        logRow_ = BeginOperationLog(title);
        PageControl_BD->SetActivePageIndex(0);
    };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logRow_);
        // The form is created with new in OpenAssetChanges and not deleted there, so closing has
        // to free it.
        action = vcl::caFree;
    };
}

// Members are destroyed before the base class frees the controls it owns, so the grid and trees
// would otherwise keep pointers to dead data sources. The handler goes first, because detaching
// may itself raise a data change.
Tform_KPchange::~Tform_KPchange() {
    listSource_.OnDataChange = nullptr;
    THDBGrid_KPlist->SetDataSource(nullptr);
    DBTree_LB->SetDataSource(nullptr);
    DBTree_BM->SetDataSource(nullptr);
}

// Uses at(), so an index outside the session's list throws instead of reading past it.
bool Tform_KPchange::Right(int index) const {
    return Session().FunctionRights.at(index);
}

// Commands come first, then the buttons and menu rows that refer to them by name. The handlers
// mention controls that BuildControls makes later, which works because they run only on a click.
void Tform_KPchange::BuildCommands() {
    const common::TCommandBuilder build(this);
    // Pointers are kept for the four record commands, since SetRecordCommands switches them; the
    // rest need no handle and pass nullptr.
    build.Commands({
        {nullptr, "CommandPreview", [this] { PrintClick(true, false); }},
        {nullptr, "CommandPrint", [this] { PrintClick(false, false); }},
        {nullptr, "CommandMenuPreview", [this] { PrintClick(true, true); }},
        {nullptr, "CommandMenuPrint", [this] { PrintClick(false, true); }},
        {&CommandSave, "CommandSave", [this] { SaveClick(); }},
        {&CommandAdd, "CommandAdd", [this] { AddClick(); }},
        {&CommandDelete, "CommandDelete", [this] { DeleteClick(); }},
        {&CommandAudit, "CommandAudit", [this] { AuditClick(); }},
        {nullptr, "CommandFind", [this] { FindClick(); }},
        {nullptr, "CommandCard",
         [this] {
             if (!card_.gddm.empty()) ShowRegisterCard(card_.gddm);
         }},
        {nullptr, "CommandRefresh", [this] { ReloadFromBoxes(); }},
        {nullptr, "CommandDistribution", [] { ShowCardDistribution(); }},
        {nullptr, "CommandFirst", [this] { Move(0); }},
        {nullptr, "CommandPrior", [this] { Move(1); }},
        {nullptr, "CommandNext", [this] { Move(2); }},
        {nullptr, "CommandLast", [this] { Move(3); }},
        {nullptr, "CommandHelp", [] { vcl::Application->HelpContext(10150); }},
        {nullptr, "CommandExit",
         [this] {
             if (ConfirmDiscardChanges()) Close();
         }},
    });
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1", 44);
    const std::vector<common::TButtonRow> buttons = {
        {"print", "Speed_Preview", "预览", "CommandPreview", &Speed_Preview},
        {"print", "Speed_Print", "打印", "CommandPrint", &Speed_Print},
        {"File", "speed_save", "保存", "CommandSave", &speed_save},
        {"File", "Speed_add", "增加", "CommandAdd", &Speed_add},
        {"File", "Speed_del", "删除", "CommandDelete", &Speed_del},
        {"check", "Speed_check", "审核", "CommandAudit", &Speed_check},
        {"check", "SpeedItemFind", "查找", "CommandFind", &SpeedItemFind},
        {"check", "Speed_KP", "卡片", "CommandCard", &Speed_KP},
        {"check", "SpeedItemRF", "刷新", "CommandRefresh", &SpeedItemRF},
        {"check", "SpeedItemFB", "分布", "CommandDistribution", &SpeedItemFB},
        {"move", "Speed_first", "首张", "CommandFirst", &Speed_first},
        {"move", "Speed_prev", "上张", "CommandPrior", &Speed_prev},
        {"move", "Speed_next", "下张", "CommandNext", &Speed_next},
        {"move", "Speed_last", "末张", "CommandLast", &Speed_last},
        {"help", "Speed_help", "帮助", "CommandHelp", &Speed_help},
        {"help", "Speed_exit", "退出", "CommandExit", &Speed_exit},
    };
    build.Buttons(*SpeedBar1, buttons);
    const std::pair<vcl::TSpeedItem*, const char*> hints[] = {
        {Speed_Preview, "打印预览"},
        {speed_save, "保存资产变动记录"},
        {Speed_add, "增加资产变动记录"},
        {Speed_del, "删除未审核变动记录"},
        {Speed_check, "审核变动记录"},
        {SpeedItemFind, "查找卡片"},
        {SpeedItemRF, "刷新卡片数据"},
        {SpeedItemFB, "部门类别卡片数量分布"},
        {Speed_KP, "显示卡片,编辑附属设备"},
        {Speed_first, "首张卡片"},
        {Speed_prev, "上张卡片"},
        {Speed_next, "下张卡片"},
        {Speed_last, "末张卡片"},
    };
    // Has to follow the call that builds the buttons, because the item pointers are filled in
    // there.
    for (const auto& [button, hint] : hints) button->SetHint(hint);

    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu1");
    const std::vector<common::TMenuRow> items = {
        {0, "N1", "文件(&F)", nullptr, nullptr},
        {1, "N_preview", "打印预览(&R)", "Ctrl+R", "CommandMenuPreview", &N_preview},
        {1, "N_print", "打印(&P)", "Ctrl+P", "CommandMenuPrint", &N_print},
        {1, "N14", "打印卡片时不打印附属设备", nullptr, nullptr, &N14},
        {1, "N_exit", "退出(&X)", "Ctrl+X", "CommandExit", &N_exit},
        {0, "N2", "执行(&R)", nullptr, nullptr},
        {1, "N_save", "保存变动记录(&S)", "Ctrl+S", "CommandSave", &N_save},
        {1, "N_add", "增加资产变动记录(&A)", "Ctrl+A", "CommandAdd", &N_add},
        {1, "N_del", "删除未审核变动记录(&D)", nullptr, "CommandDelete", &N_del},
        {1, "N_check", "审核变动记录(&C)", "Ctrl+F8", "CommandAudit", &N_check},
        {1, "N16", "部门类别联查", nullptr, nullptr, &N16},
        {1, "N12", "包含下级部门或类别的资产", nullptr, nullptr, &N12},
    };
    build.Menu(*menu->Items(), items);
    // N14, N16 and N12 are plain switches without a command. N14 is read when printing and N12 at
    // the next card query, so toggling either of them changes nothing already on screen.
    N14->OnClick = [this](vcl::TObject*) { N14->SetChecked(!N14->Checked()); };
    // Joint lookup: the tree then merely sets the boxes, and the refresh button runs the query.
    // That is why panel and button follow the check mark.
    N16->OnClick = [this](vcl::TObject*) {
        N16->SetChecked(!N16->Checked());
        PanelCombos->SetVisible(N16->Checked());
        SpeedItemRF->SetEnabled(N16->Checked());
    };
    N12->OnClick = [this](vcl::TObject*) { N12->SetChecked(!N12->Checked()); };
    SetMenu(menu);

    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    const std::vector<common::TMenuRow> popupItems = {
        {0, "Np_add", "增加资产变动记录(&A)", nullptr, "CommandAdd"},
        {0, "Np_save", "保存变动记录(&S)", nullptr, "CommandSave"},
        {0, "Np_del", "删除未审核变动记录(&D)", nullptr, "CommandDelete"},
        {0, "Np_check", "审核变动记录(&C)", nullptr, "CommandAudit"},
    };
    build.Menu(*PopupMenu1->Items(), popupItems);
    SetPopupMenu(PopupMenu1);

    // No card is loaded yet, so everything that needs a card or a record starts disabled.
    SetRecordCommands(false, false, false, false);
    Speed_KP->SetEnabled(false);
    SpeedItemRF->SetEnabled(false);
    SetMovesEnabled(false);
}

void Tform_KPchange::BuildControls() {
    WPrinter_KPchange = new common::TWPrinter(this);
    WPrinter_KPchange->SetName("WPrinter_KPchange");

    PageControl_BD = new vcl::TPageControl(this);
    PageControl_BD->SetName("PageControl_BD");
    PageControl_BD->SetParent(this);
    PageControl_BD->SetAlign(vcl::alLeft);
    PageControl_BD->SetWidth(200);
    auto sheet = [this](const char* name, const char* caption) {
        auto* page = new vcl::TTabSheet(this);
        page->SetName(name);
        page->SetCaption(caption);
        page->SetPageControl(PageControl_BD);
        return page;
    };
    TabSheetLB = sheet("TabSheetLB", "资产类别");
    TabSheetBM = sheet("TabSheetBM", "所属部门");
    PageControl_BD->OnChange = [this](vcl::TObject*) {
        SetRecordCommands(false, false, false, false);
    };
    // Both trees share these handlers and differ in the departments flag. OnChanging may veto the
    // move, which keeps the old node selected when the user declines to drop an unsaved row.
    auto tree = [this](const char* name, vcl::TTabSheet* page, bool departments) {
        auto* t = new common::TDBTree(this);
        t->SetName(name);
        t->SetParent(page);
        t->SetAlign(vcl::alClient);
        t->SetReadOnly(true);
        t->OnChanging = [this](vcl::TObject*, vcl::TTreeNode*, bool& allow) {
            if (!loading_) allow = ConfirmDiscardChanges();
        };
        t->OnChange = [this, t, departments](vcl::TObject*, vcl::TTreeNode* node) {
            if (!loading_ && node) TreeChanged(t, node, departments);
        };
        return t;
    };
    DBTree_LB = tree("DBTree_LB", TabSheetLB, false);
    DBTree_LB->SetHint("选择资产类别");
    DBTree_BM = tree("DBTree_BM", TabSheetBM, true);

    // The card list above the change grid, right of the trees.
    auto* right = new vcl::TPanel(this);
    right->SetName("PanelRight");
    right->SetParent(this);
    right->SetAlign(vcl::alClient);
    right->SetCaption("");
    PanelCombos = new vcl::TPanel(this);
    PanelCombos->SetName("PanelCombos");
    PanelCombos->SetParent(right);
    PanelCombos->SetAlign(vcl::alTop);
    PanelCombos->SetHeight(30);
    PanelCombos->SetCaption("");
    // Shown when N16 is switched on.
    PanelCombos->SetVisible(false);
    auto box = [this](const char* label, const char* name, int left, vcl::TLabel*& caption) {
        caption = new vcl::TLabel(this);
        caption->SetParent(PanelCombos);
        caption->SetCaption(label);
        caption->SetBounds(left, 7, 40, 18);
        auto* combo = new vcl::TComboBox(this);
        combo->SetName(name);
        combo->SetParent(PanelCombos);
        combo->SetStyle(vcl::csDropDownList);
        combo->SetBounds(left + 40, 4, 200, 22);
        return combo;
    };
    ComboBoxBM = box("部门：", "ComboBoxBM", 8, LabelBM);
    ComboBoxLB = box("类别：", "ComboBoxLB", 260, LabelLB);
    THDBGrid_KPlist = new common::TTHDBGrid(this);
    THDBGrid_KPlist->SetName("THDBGrid_KPlist");
    THDBGrid_KPlist->SetParent(right);
    THDBGrid_KPlist->SetAlign(vcl::alTop);
    THDBGrid_KPlist->SetHeight(200);
    THDBGrid_KPlist->SetReadOnly(true);
    THDBGrid_KPlist->SetOptions(THDBGrid_KPlist->Options() +
                                common::TDBGridOptions{common::dgRowSelect});
    // Accounting kind "0" is the edition without depreciation: it drops the depreciation method
    // column and offers the shorter list of kinds.
    const bool administrative = Session().FszAccountingKind == "0";
    for (auto [field, caption, width] : {std::tuple{"kpbh", "卡片号", 50},
                                         {"gddm", "固定资产代码", 90},
                                         {"gdmc", "固定资产名称", 110},
                                         {"lbmc", "类别名称", 70},
                                         {"bmmc", "部门名称", 70},
                                         {"sybm", "使用部门", 70},
                                         {"zkmc", "使用状况", 60},
                                         {"zjffmc", "折旧方法", 90},
                                         {"yjnx", "预计使用年限", 80}}) {
        if (administrative && std::string(field) == "zjffmc") continue;
        common::TColumn* column = THDBGrid_KPlist->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(caption);
        column->SetWidth(width);
    }
    THDBGrid_KPlist->OnDblClick = [this](vcl::TObject*) {
        if (!card_.gddm.empty()) ShowRegisterCard(card_.gddm);
    };

    WStringgrid_BD = new common::TWStringgrid(this);
    common::TWStringgrid* grid = WStringgrid_BD;
    grid->SetName("WStringgrid_BD");
    grid->SetParent(right);
    grid->SetAlign(vcl::alClient);
    grid->SetColCount(9);
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetOptions(grid->Options() + vcl::TGridOptions{vcl::goEditing});
    int col = 0;
    for (auto [title, width] : {std::pair{"变动编号", 60},
                                {"卡片号", 60},
                                {"变动类型", 100},
                                {"变动前内容", 90},
                                {"变动后内容", 90},
                                {"变动原因", 60},
                                {"变动日期", 55},
                                {"录入人", 55},
                                {"审核", 50}}) {
        common::TWColumn* column = grid->Columns().GetColumn(col);
        column->Title().SetCaption(title);
        column->SetWidth(width);
        grid->SetCells(col, 0, title);
        ++col;
    }
    // These cells are filled by AddClick and KindPicked, not by hand.
    for (int fixed : {colNumber, colBefore, colDate, colOperator, colAudit})
        grid->SetColReadOnly(fixed);
    // The kind cell is a pick list. A choice runs KindPicked, which receives the text by reference
    // and can clear it to reject the choice.
    common::TWColumn* kinds = grid->Columns().GetColumn(colKind);
    kinds->SetButtonStyle(common::wbsPicklist);
    kinds->PickList() = administrative ? AdministrativeKinds : kindNames_;
    grid->AfterDropDown = [this](vcl::TObject*, std::string& text) { KindPicked(text); };
    grid->OnElippsisclicked = [this](vcl::TObject*, int c, int r) { EllipsisClicked(c, r); };
    grid->OnCellClick = [this](vcl::TObject*, int, int r) { RowClicked(r); };
    grid->OnGetDrawValues = [this](vcl::TObject*, int, int row, vcl::TGridDrawState,
                                   vcl::TBrush& brush, vcl::TFont&) {
        // Audited rows get their own background. In the VCL byte order of blue, green, red the
        // value is 0xFFFF80, which is red 128, green 255 and blue 255, a light cyan.
        if (row > 0 && WStringgrid_BD->Cells(colAudit, row) == "已审核")
            brush.SetColor(static_cast<vcl::TColor>(128 | (255 << 8) | (255 << 16)));
    };
    // Filters typing in the after cell by input_, which comes from the picked kind: 'F' lets
    // through digits, point and minus, 'I' digits alone, and other values let every key pass. A
    // refused key is turned into a tab.
    grid->OnKeyPress = [this](vcl::TObject*, char& key) {
        // Backspace, Return and Escape keep their work; other keys are filtered.
        if (WStringgrid_BD->Col() != colAfter || key == '\b' || key == '\r' || key == 27) return;
        const bool digit = key >= '0' && key <= '9';
        if ((input_ == 'F' && !digit && key != '.' && key != '-') || (input_ == 'I' && !digit))
            key = '\t';
    };
}

// Sets all four commands together, so a caller always states the complete state. Switching save
// off also tells ConfirmDiscardChanges that nothing is left to lose.
void Tform_KPchange::SetRecordCommands(bool save, bool add, bool del, bool audit) {
    CommandSave->SetEnabled(save);
    CommandAdd->SetEnabled(add);
    CommandDelete->SetEnabled(del);
    CommandAudit->SetEnabled(audit);
}

void Tform_KPchange::SetMovesEnabled(bool on) {
    for (vcl::TSpeedItem* move : {Speed_first, Speed_prev, Speed_next, Speed_last})
        move->SetEnabled(on);
}

// A database failure is shown as a warning and goes no further, so the calling action carries on.
void Tform_KPchange::KeepBusinessDate() {
    try {
        TSystemChanges(cards_.Context()).UpdateStoredBusinessDate();
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

void Tform_KPchange::LoadTrees() {
    const std::string& company = Session().GszCompanyCode;
    // Requests the rows before touching the tree, so a request that throws leaves the old tree in
    // place. The tree is detached while its data is replaced, and loading_ covers attaching and
    // expanding, whose selection events would otherwise start a card query.
    auto load = [this](data::TClientDataSet& set, data::TDataSource& source, common::TDBTree* tree,
                       const std::string& sql, const char* code, const char* name,
                       const std::string& rule, const char* root) {
        data::Variant rows = set.DataRequest(data::Variant(sql));
        tree->SetDataSource(nullptr);
        set.Close();
        set.SetData(rows);
        tree->SetRootName(root);
        tree->SetDataField(code);
        tree->SetFieldCodeName(name);
        tree->SetFieldCodeRule(rule);
        source.SetDataSet(&set);
        loading_ = true;
        tree->SetDataSource(&source);
        tree->FullExpand();
        loading_ = false;
    };
    load(ClientDataSet_LBdbtree, lbSource_, DBTree_LB, CategoryTreeSelect(company), "lbdm", "lbmc",
         Session().FszCategoryCodeRule, "资产类别");
    load(ClientDataSet_BMTree, bmSource_, DBTree_BM, DepartmentNamesSelect(company), "bmdm", "bmmc",
         Session().GszDeptCodeRule, "所有部门");
    // Item 0 stands for "all", and the others read "code name" with one blank between.
    // ReloadFromBoxes cuts the code off at that blank, and TreeChanged compares the whole item
    // with the node's text, so the format must stay the same in all three.
    auto fill = [](vcl::TComboBox* combo, data::TClientDataSet& set, const char* all,
                   const char* code, const char* name) {
        combo->Items().Clear();
        combo->Items().Add(all);
        for (set.First(); !set.Eof(); set.Next())
            combo->Items().Add(std::string(base::Trim(set.FieldByName(code).AsString())) + " " +
                               std::string(base::Trim(set.FieldByName(name).AsString())));
        combo->SetItemIndex(0);
    };
    fill(ComboBoxLB, ClientDataSet_LBdbtree, "全部类别", "lbdm", "lbmc");
    fill(ComboBoxBM, ClientDataSet_BMTree, "全部部门", "bmdm", "bmmc");
}

// Searches the rows already loaded for the tree, so no query is needed. The const_cast is there
// because scanning moves the data set's cursor. An unknown code gives an empty name.
std::string Tform_KPchange::DepartmentName(const std::string& bmdm) const {
    data::TClientDataSet& set = const_cast<data::TClientDataSet&>(ClientDataSet_BMTree);
    for (set.First(); !set.Eof(); set.Next())
        if (base::Trim(set.FieldByName("bmdm").AsString()) == bmdm)
            return std::string(base::Trim(set.FieldByName("bmmc").AsString()));
    return {};
}

std::string Tform_KPchange::CategoryName(const std::string& lbdm) const {
    data::TClientDataSet& set = const_cast<data::TClientDataSet&>(ClientDataSet_LBdbtree);
    for (set.First(); !set.Eof(); set.Next())
        if (base::Trim(set.FieldByName("lbdm").AsString()) == lbdm)
            return std::string(base::Trim(set.FieldByName("lbmc").AsString()));
    return {};
}

// Keeps mode and key so that AuditClick can run the same query again. Mode "G" means a single
// card, "LB" a category, and any other value a department.
void Tform_KPchange::LoadCardList(const std::string& mode, const std::string& key) {
    mode_ = mode;
    key_ = key;
    const TAssetSession& s = Session();
    const TChangeCardsOf of = mode == "G"    ? TChangeCardsOf::Card
                              : mode == "LB" ? TChangeCardsOf::Category
                                             : TChangeCardsOf::Department;
    // Passes the first six characters of the business date as the period, and the N12 switch for
    // including lower levels.
    ReadCardList(ChangeCardsSelect(s.GszCompanyCode, s.GszBusinessDate.substr(0, 6), of, key,
                                   N12->Checked()));
}

// Replaces the card list from any query. The data change events are held back during the swap, and
// CurrentCardChanged is then called once, for an empty result too, so that the old card and its
// records are cleared.
void Tform_KPchange::ReadCardList(const std::string& sql) {
    loading_ = true;
    data::Variant rows = ClientDataSet_KPdata.DataRequest(data::Variant(sql));
    ClientDataSet_KPdata.Close();
    ClientDataSet_KPdata.SetData(rows);
    ClientDataSet_KPdata.First();
    loading_ = false;
    SetMovesEnabled(ClientDataSet_KPdata.RecordCount() > 0);
    CurrentCardChanged();
    if (ClientDataSet_KPdata.RecordCount() > 0) {
        Speed_Preview->SetEnabled(true);
        Speed_Print->SetEnabled(true);
    }
}

// Queries by both boxes at once. It refuses when both are blank or both stand at "all", since that
// would fetch every card.
void Tform_KPchange::ReloadFromBoxes() {
    if ((ComboBoxBM->Text().empty() && ComboBoxLB->Text().empty()) ||
        (ComboBoxBM->ItemIndex() == 0 && ComboBoxLB->ItemIndex() == 0)) {
        vcl::MessageDlg("请选择部门或类别", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // Index 0 is the "all" item and -1 means no selection; both give an empty code, which leaves
    // that side unrestricted.
    auto key = [](vcl::TComboBox* combo) {
        if (combo->ItemIndex() <= 0) return std::string();
        return combo->Text().substr(0, combo->Text().find(' '));
    };
    const std::string sql = ChangeCardsOfCodesSelect(Session().GszCompanyCode, key(ComboBoxBM),
                                                     key(ComboBoxLB), N12->Checked());
    // Recorded as a department query so that mode_ and key_ do not keep describing an older list.
    mode_ = "BM";
    key_ = key(ComboBoxBM);
    ReadCardList(sql);
}

// Three cases: with the joint lookup on, the node only sets its box; the root node clears the
// window; any other node loads its cards.
void Tform_KPchange::TreeChanged(common::TDBTree* tree, vcl::TTreeNode* node, bool departments) {
    SetRecordCommands(false, false, false, false);
    if (N16->Checked()) {
        // The joint lookup: the tree only chooses the box's item.
        vcl::TComboBox* combo = departments ? ComboBoxBM : ComboBoxLB;
        if (node == tree->Items().GetFirstNode()) return combo->SetItemIndex(0);
        for (int i = 0; i < combo->Items().Count(); ++i)
            if (combo->Items()[i] == node->Text()) combo->SetItemIndex(i);
        return;
    }
    // The root would mean every card, so the list is closed and the card, its records and the grid
    // are emptied before the message. Otherwise the former card would remain on screen under a
    // node it does not belong to.
    if (node == tree->Items().GetFirstNode()) {
        for (vcl::TSpeedItem* off : {Speed_Preview, Speed_Print, Speed_KP}) off->SetEnabled(false);
        SetMovesEnabled(false);
        ClientDataSet_KPdata.Close();
        card_ = TAssetCard();
        records_.clear();
        audited_.clear();
        FillChangeGrid();
        vcl::MessageDlg("为避免网络的数据传输量太大,不能显示所有卡片,请选择分类", vcl::mtWarning,
                        {vcl::mbYes});
        return;
    }
    // Keeps the department box in step with the tree even while the panel is hidden, so it shows
    // the same department when the joint lookup is opened.
    if (departments)
        for (int i = 0; i < ComboBoxBM->Items().Count(); ++i)
            if (ComboBoxBM->Items()[i] == node->Text()) ComboBoxBM->SetItemIndex(i);
    LoadCardList(departments ? "BM" : "LB", CodeOfNode(node));
}

// Starts from nothing: commands off, card and records cleared. If reading the card then fails, no
// data of the previous card is left to be changed by mistake.
void Tform_KPchange::CurrentCardChanged() {
    SetRecordCommands(false, false, false, false);
    card_ = TAssetCard();
    records_.clear();
    audited_.clear();
    const bool any = ClientDataSet_KPdata.Active() && ClientDataSet_KPdata.RecordCount() > 0;
    if (any) {
        const std::string gddm(base::Trim(ClientDataSet_KPdata.FieldByName("gddm").AsString()));
        THDBGrid_KPlist->SetHint(
            "选中" + std::string(base::Trim(ClientDataSet_KPdata.FieldByName("kpbh").AsString())) +
            "号卡片");
        try {
            ReadAssetCard(cards_.Context(), gddm, card_);
        } catch (const base::EDatabaseError&) {
            ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        }
        LoadCardChanges();
    } else {
        WStringgrid_BD->SetHint("");
    }
    FillChangeGrid();
    // A card in the list is enough to offer adding; AddClick makes the finer checks. Delete and
    // audit wait for a click on a row.
    CommandAdd->SetEnabled(any);
    Speed_KP->SetEnabled(any);
}

// Fills records_ and audited_ in parallel, so the same index in both means the same change. Code
// that alters one has to alter the other.
void Tform_KPchange::LoadCardChanges() {
    records_.clear();
    audited_.clear();
    try {
        for (const TListedChange& listed :
             TChangeRecordSave(cards_.Context()).CardChanges(card_.gddm)) {
            records_.push_back(listed.record);
            audited_.push_back(listed.audited);
        }
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    // Points at the last record, the one an audit takes when no open row has been clicked; -1
    // means there is none.
    current_ = records_.empty() ? -1 : static_cast<int>(records_.size()) - 1;
}

// Rebuilds the grid from records_ and audited_, so whatever was typed but not saved disappears.
// Two rows are the minimum: the header and one blank row, which AddClick can reuse.
void Tform_KPchange::FillChangeGrid() {
    common::TWStringgrid* grid = WStringgrid_BD;
    grid->SetRowCount(2);
    for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, 1, "");
    grid->ClearRowReadOnly(1);
    const TCardLookups lookups(cards_.Context());
    const int decimals = Session().FiRateDecimals;
    // Turns stored codes into readable text: departments and categories through the loaded trees,
    // other kinds through ChangeValueDisplay. When that throws, the stored text is shown so that
    // one odd value does not stop the whole grid.
    auto shown = [&](char kind, const std::string& text) {
        if (kind == 'Y' || kind == 'U') return DepartmentName(text);
        if (kind == 'T') return CategoryName(text);
        try {
            return ChangeValueDisplay(lookups, kind, text, decimals);
        } catch (const base::Exception&) {
            return text;
        }
    };
    if (records_.empty()) {
        // Without records there is nothing to edit; AddClick switches editing on again.
        grid->SetOptions(grid->Options() - vcl::TGridOptions{vcl::goEditing});
        return;
    }
    // Record i stands in row i + 1 below the header, so three records need four rows.
    grid->SetRowCount(static_cast<int>(records_.size()) + 1);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const TChangeRecord& r = records_[i];
        const int row = static_cast<int>(i) + 1;
        const TChangeKind* kind = FindChangeKind(r.bdlx);
        grid->SetCells(colNumber, row, base::IntToStr(r.bddbh));
        grid->SetCells(colCard, row, base::IntToStr(card_.kpbh));
        grid->SetCells(colKind, row, kind ? kind->name : "");
        grid->SetCells(colBefore, row, shown(r.bdlx, r.bdqnr));
        grid->SetCells(colAfter, row, shown(r.bdlx, r.bdhnr));
        grid->SetCells(colReason, row, r.bmyy);
        grid->SetCells(colDate, row, r.bdrq);
        grid->SetCells(colOperator, row, r.jsr);
        grid->SetCells(colAudit, row, audited_[i] ? "已审核" : "未审核");
        // Read-only marks belong to the row and not to the record, so rows that were audited in an
        // earlier list must be cleared explicitly.
        if (audited_[i])
            grid->SetRowReadOnly(row);
        else
            grid->ClearRowReadOnly(row);
    }
    grid->SetOptions(grid->Options() + vcl::TGridOptions{vcl::goEditing});
}

int Tform_KPchange::CurrentRow() const {
    return WStringgrid_BD->Row();
}

// Sets the commands and pickers for the clicked row. The header row just switches delete and audit
// off.
void Tform_KPchange::RowClicked(int row) {
    common::TWStringgrid* grid = WStringgrid_BD;
    if (row <= 0) {
        SetHint("");
        CommandDelete->SetEnabled(false);
        CommandAudit->SetEnabled(false);
        return;
    }
    if (!records_.empty()) grid->SetHint("选中" + grid->Cells(colNumber, row) + "号变动记录");
    // A row is open while it is unaudited and its date shares the first six characters with the
    // business date. Rows of other months can therefore be neither deleted nor audited from here.
    const bool open =
        grid->Cells(colAudit, row) == "未审核" &&
        grid->Cells(colDate, row).substr(0, 6) == Session().GszBusinessDate.substr(0, 6);
    CommandDelete->SetEnabled(open);
    CommandAudit->SetEnabled(open && !grid->Cells(colNumber, row).empty() &&
                             !grid->Cells(colCard, row).empty() &&
                             !grid->Cells(colKind, row).empty());
    if (open) {
        // Finds the record by its change number rather than by position. An unsaved row matches
        // none, so current_ keeps its former value.
        const int number = base::StrToIntDef(grid->Cells(colNumber, row), 0);
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (records_[i].bddbh == number) current_ = static_cast<int>(i);
    }
    // The after and reason cells take their kind's pickers.
    afterPicker_ = reasonPicker_ = 0;
    const std::string kind = grid->Cells(colKind, row);
    if (!kind.empty() && grid->Cells(colAudit, row) == "未审核") {
        const std::vector<TChangeGridRow> none;
        static const std::vector<std::pair<std::string, std::pair<char, char>>> pickers = {
            {"资产减少", {0, 'J'}},     {"部门转移", {'M', 0}},     {"使用状况变动", {'S', 0}},
            {"折旧方法变动", {'F', 0}}, {"使用部门变动", {'B', 0}}, {"资产类别变动", {'G', 0}}};
        // Kinds that are not listed get no picker and are typed by hand. The pair holds the picker
        // for the after cell and the one for the reason cell.
        for (const auto& [name, kinds] : pickers)
            if (name == kind) {
                afterPicker_ = kinds.first;
                reasonPicker_ = kinds.second;
            }
        if (afterPicker_ == 'M' && Session().FszAccountingKind == "0") afterPicker_ = 'B';
    }
    // The button style belongs to the column, not to the cell, so it is set again at each click to
    // suit the current row.
    grid->Columns().GetColumn(colAfter)->SetButtonStyle(afterPicker_ ? common::wbsEllipsis
                                                                     : common::wbsNone);
    grid->Columns().GetColumn(colReason)->SetButtonStyle(reasonPicker_ ? common::wbsEllipsis
                                                                       : common::wbsNone);
}

// Starts a new change for the current card. The checks run before the grid is touched, so a
// refusal leaves it as it was.
void Tform_KPchange::AddClick() {
    if (!Right(EntryRight)) {
        vcl::MessageDlg("对不起，您无权资产变动。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (card_.gddm.empty()) return;
    TCardContext context = cards_.Context();
    const TCardLookups lookups(context);
    try {
        if (lookups.IsCardWrittenOff(card_.gddm)) {
            vcl::MessageDlg("该资产已注销,不能作变动", vcl::mtInformation, {vcl::mbOK});
            return;
        }
        // Life is counted in months. The last month is refused unless FblBDLastMonth is set, and
        // zero or less unless FblFBD is set.
        const int remaining = lookups.RemainingLifeMonths(card_.gddm);
        if (remaining == 1 && !context.session.FblBDLastMonth) {
            vcl::MessageDlg("该资产的使用期已进入最后一个月,不能增加新的变动", vcl::mtWarning,
                            {vcl::mbYes});
            return;
        }
        if (remaining <= 0 && !context.session.FblFBD) {
            vcl::MessageDlg("逾龄资产不能进行变动操作", vcl::mtWarning, {vcl::mbYes});
            return;
        }
        KeepBusinessDate();
        // The double declining method blocks changes in the last two years: 23 months left is
        // refused, 24 passes.
        if (lookups.MethodNameByCode(card_.zjff) == "双倍余额递减法" && remaining <= 23) {
            vcl::MessageDlg("双倍余额递减法折旧时,剩余使用年限最后两年之中,不能进行业务变动。",
                            vcl::mtWarning, {vcl::mbYes});
            return;
        }
        common::TWStringgrid* grid = WStringgrid_BD;
        int row = 0;
        // With no records the grid still holds its single blank row. It is reused when it is empty
        // or only partly filled; otherwise row stays 0 and a new one is appended below.
        if (records_.empty() && grid->RowCount() == 2) {
            bool full = true;
            for (int c : {colNumber, colCard, colKind, colBefore, colDate, colOperator})
                if (grid->Cells(c, 1).empty()) full = false;
            if (grid->IsRowEmpty(1) || !full) {
                for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, 1, "");
                row = 1;
            }
        }
        if (row == 0) {
            grid->SetRowCount(grid->RowCount() + 1);
            row = grid->RowCount() - 1;
        }
        grid->ClearRowReadOnly(row);
        // Proposes the highest stored number plus one, so 41 gives 42.
        grid->SetCells(colNumber, row, base::IntToStr(lookups.MaxChangeNumber() + 1));
        grid->SetCells(colCard, row, base::IntToStr(card_.kpbh));
        grid->SetOptions(grid->Options() + vcl::TGridOptions{vcl::goEditing});
        grid->SetRow(row);
        grid->SetCol(colKind);
        // Neither 'F' nor 'I', so typing is not filtered until a kind has been picked.
        input_ = 'S';
        // Save on and add off allow one new row at a time, and from here ConfirmDiscardChanges
        // asks before the row is lost.
        CommandSave->SetEnabled(true);
        CommandAdd->SetEnabled(false);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

void Tform_KPchange::KindPicked(std::string& text) {
    common::TWStringgrid* grid = WStringgrid_BD;
    const int row = CurrentRow();
    // Collects kind and audit state of the other rows, leaving out the row being edited so that it
    // cannot conflict with itself.
    std::vector<TChangeGridRow> others;
    for (int r = 1; r < grid->RowCount(); ++r)
        if (r != row) others.push_back({grid->Cells(colKind, r), grid->Cells(colAudit, r)});
    TChangePick pick;
    try {
        pick = TChangePicks(cards_.Context()).Pick(text, card_, others);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        text.clear();
        return;
    }
    // A refused pick shows all its notes now. An accepted one shows only those that are not
    // information, and the information follows once the row is filled, so no note appears twice.
    for (const TCardMessage& note : pick.notes)
        if (!pick.Passed() || note.kind != TCardMessage::Kind::Information) ShowCardMessage(note);
    if (!pick.Passed()) {
        ShowCardMessage({pick.refusalKind, pick.refusal});
        // With keepRow the cells stay but saving is blocked. Otherwise the row is cleared from the
        // kind onwards, keeping its number and card, and keepKind decides whether the chosen kind
        // stays in the cell.
        if (pick.keepRow) {
            CommandSave->SetEnabled(false);
            return;
        }
        for (int c = colKind; c <= colAudit; ++c) grid->SetCells(c, row, "");
        if (!pick.keepKind) text.clear();
        return;
    }
    // Takes over what the kind dictates: the key filter, the contents before and after, and the
    // pickers. Date and operator come from the session, and the row counts as unaudited.
    input_ = pick.input;
    grid->SetCells(colBefore, row, pick.before);
    grid->SetCells(colAfter, row, pick.after);
    grid->SetCells(colDate, row, Session().GszBusinessDate);
    grid->SetCells(colOperator, row, Session().GOperator.Name);
    grid->SetCells(colAudit, row, "未审核");
    afterPicker_ = pick.afterPicker;
    reasonPicker_ = pick.reasonPicker;
    grid->Columns().GetColumn(colAfter)->SetButtonStyle(afterPicker_ ? common::wbsEllipsis
                                                                     : common::wbsNone);
    grid->Columns().GetColumn(colReason)->SetButtonStyle(reasonPicker_ ? common::wbsEllipsis
                                                                       : common::wbsNone);
    for (const TCardMessage& note : pick.notes)
        if (note.kind == TCardMessage::Kind::Information) ShowCardMessage(note);
    CommandSave->SetEnabled(true);
}

// Picks the value for the after or reason cell. Other columns, and kinds without a picker, give 0
// and end here.
void Tform_KPchange::EllipsisClicked(int col, int row) {
    char kind = col == colAfter ? afterPicker_ : col == colReason ? reasonPicker_ : 0;
    if (!kind) return;
    // Non-leaf codes are allowed only in the after cell for 'M', or for 'B' in accounting kind
    // "0", where RowClicked has turned 'M' into 'B'.
    const bool leafOnly =
        !(col == colAfter && (kind == 'M' || (kind == 'B' && Session().FszAccountingKind == "0")));
    const std::string initial = kind == 'B' && Session().FszAccountingKind == "0" ? "1001" : "";
    const std::string chosen = SelectAssetCode(kind, initial, leafOnly);
    // The cell receives the name without its code, as the grid shows names. An empty choice leaves
    // the old content alone.
    if (!chosen.empty()) WStringgrid_BD->SetCells(col, row, NamePart(chosen));
}

// Saves the current row from the texts in its cells. The checked result goes on to Save, so
// CheckForSave has to pass first.
void Tform_KPchange::SaveClick() {
    if (!Right(EntryRight)) {
        vcl::MessageDlg("对不起，您无权资产变动。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    KeepBusinessDate();
    common::TWStringgrid* grid = WStringgrid_BD;
    const int row = CurrentRow();
    if (row <= 0 || grid->IsRowEmpty(row)) {
        PageControl_BD->SetFocus();
        return;
    }
    TChangeEntry entry;
    entry.bddbh = base::StrToIntDef(grid->Cells(colNumber, row), 0);
    entry.kindName = grid->Cells(colKind, row);
    entry.before = grid->Cells(colBefore, row);
    entry.after = grid->Cells(colAfter, row);
    entry.reason = grid->Cells(colReason, row);
    TCardContext context = cards_.Context();
    const TChangeRecordSave save(context);
    try {
        const TChangeSaveCheck checked = save.CheckForSave(entry, card_);
        if (!checked.Passed()) {
            // A refusal that begins with "减值准备金额" is shown as information, any other as a warning.
            ShowCardMessage({checked.refusal.find("减值准备金额") == 0
                                 ? TCardMessage::Kind::Information
                                 : TCardMessage::Kind::Warning,
                             checked.refusal});
            // A refused kind makes the dependent cells meaningless, so they are cleared along with
            // it. Any other refused column loses just its own text and gets the cursor for a new
            // entry; a negative column means no single cell is to blame.
            if (checked.column == colKind)
                for (int c = colKind; c <= colOperator; ++c) grid->SetCells(c, row, "");
            else if (checked.column >= 0) {
                grid->SetCells(checked.column, row, "");
                grid->SetCol(checked.column);
            }
            return;
        }
        // A result of 0 leaves the row and the save command as they are, so the entry is not lost.
        if (save.Save(entry, checked, card_.gddm) == 0) return;
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        return;
    }
    // Reads the records back, so the grid shows what was stored rather than what was typed, and
    // current_ points at the last one.
    LoadCardChanges();
    FillChangeGrid();
    SetRecordCommands(false, true, true, true);
    PageControl_BD->SetFocus();
}

// The commands go off before the delete, and the list is read again even when it fails, so the
// grid returns to the stored state. That reload also drops a row that had not been saved.
void Tform_KPchange::DeleteClick() {
    if (!Right(EntryRight)) {
        vcl::MessageDlg("对不起，您无权删除资产变动。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    KeepBusinessDate();
    SetRecordCommands(false, false, false, false);
    const int number = base::StrToIntDef(WStringgrid_BD->Cells(colNumber, CurrentRow()), 0);
    try {
        TChangeRecordSave(cards_.Context()).DeleteUnaudited(number);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    LoadCardChanges();
    FillChangeGrid();
    CommandAdd->SetEnabled(true);
}

// Audits the record at current_, which LoadCardChanges and RowClicked keep, not the row that holds
// the cursor.
void Tform_KPchange::AuditClick() {
    if (!Right(AuditRight)) {
        vcl::MessageDlg("对不起，您无权审核资产变动。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    KeepBusinessDate();
    if (current_ < 0 || current_ >= static_cast<int>(records_.size())) return;
    const TChangeRecord record = records_[current_];
    TCardContext context = cards_.Context();
    try {
        // Asks the database, because a number held in the window may no longer be stored.
        if (!TCardLookups(context).ChangeNumberExists(record.bddbh)) {
            vcl::MessageDlg("变动记录没有存盘,不能审核", vcl::mtWarning, {vcl::mbYes});
            return;
        }
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        return;
    }
    // Remembered before the commands are switched off for the audit, so that a refusal can restore
    // them.
    const bool add = Speed_add->Enabled(), del = Speed_del->Enabled();
    SetRecordCommands(false, false, false, false);
    common::ShowWaitBox(0, "正在进行资产变动审核操作，请稍候...");
    const bool done = TChangeRecordSave(context).Audit(record, InstalledChangeVoucher());
    common::HideWaitBox();
    if (!done) {
        // A refused record stays as it was, to be audited once its reason is gone.
        SetRecordCommands(false, add, del, true);
        return;
    }
    // Copied, because the reload below resets card_ and makes the first card of the list current.
    const std::string gddm = card_.gddm;
    if (N16->Checked())
        ReloadFromBoxes();
    else
        LoadCardList(mode_, mode_ == "G" ? gddm : key_);
    // Returns to the audited card. The change may have moved it out of the queried department or
    // category, and then the cursor ends at the end of the list.
    for (ClientDataSet_KPdata.First(); !ClientDataSet_KPdata.Eof(); ClientDataSet_KPdata.Next())
        if (base::Trim(ClientDataSet_KPdata.FieldByName("gddm").AsString()) == gddm) break;
    CurrentCardChanged();
}

// A search replaces the list with the one card found; an empty result keeps the present list.
void Tform_KPchange::FindClick() {
    const std::string gddm = FindCard();
    if (gddm.empty()) return;
    LoadCardList("G", gddm);
}

// Asks about an unsaved row before moving, because showing another card rebuilds the grid. The
// value is 0 for first, 1 for prior, 2 for next, and anything else for last.
void Tform_KPchange::Move(int move) {
    data::TClientDataSet& list = ClientDataSet_KPdata;
    if (!list.Active() || list.RecordCount() == 0 || !ConfirmDiscardChanges()) return;
    loading_ = true;
    switch (move) {
        case 0:
            list.First();
            break;
        case 1:
            list.Prior();
            break;
        case 2:
            list.Next();
            break;
        default:
            list.Last();
            break;
    }
    loading_ = false;
    CurrentCardChanged();
    // The two backward buttons go off after a jump to the first card or at the beginning of the
    // list, and the two forward ones likewise at the end.
    Speed_first->SetEnabled(!list.Bof() && move != 0);
    Speed_prev->SetEnabled(!list.Bof() && move != 0);
    Speed_next->SetEnabled(!list.Eof() && move != 3);
    Speed_last->SetEnabled(!list.Eof() && move != 3);
}

// From the menu the printer setup comes first, and cancelling it ends the call before anything
// changes. The toolbar skips that dialog. Cancelling the range question also prints nothing.
void Tform_KPchange::PrintClick(bool preview, bool fromMenu) {
    if (fromMenu && !common::ShowWPrinterSetup(*WPrinter_KPchange)) return;
    SetRecordCommands(false, false, false, false);
    TCardPrintChoice choice;
    if (!AskCardPrintRange(choice)) return;
    TCardPrintRange range;
    range.CategoryPrefix = choice.CategoryCode;
    range.DepartmentPrefix = choice.DepartmentCode;
    range.FromDate = choice.FromDate;
    range.ToDate = choice.ToDate;
    range.FirstCard = choice.FirstCard;
    range.LastCard = choice.LastCard;
    // The menu item reads "do not print the devices", hence the negation.
    range.WithDevices = !N14->Checked();
    range.WithChanges = true;
    PrintAssetCards(*WPrinter_KPchange, range, preview);
}

// True means the caller may go on. The question is asked only while saving is enabled, and any
// answer but yes keeps the user where they are.
bool Tform_KPchange::ConfirmDiscardChanges() {
    if (!speed_save->Enabled()) return true;
    return vcl::MessageDlg("资产变动数据没有存盘，是否放弃?", vcl::mtInformation,
                           {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
}

// One of the four rights is enough to get in; the single actions check their own right again. A
// window that is already open is brought forward, so there is one at a time.
void OpenAssetChanges() {
    if (!HasAnyRight({EntryRight, AuditRight, VoucherRight, ViewRight},
                     "对不起，您无权进入资产变动单元。"))
        return;
    if (BringOpenWindowToFront("form_KPchange")) return;
    auto* form = new Tform_KPchange(vcl::Application->MainForm());
    form->Show();
}

}  // namespace assetdesk
