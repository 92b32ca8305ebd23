/*
 * Builds the window in which a selection of asset cards is looked through, corrected and saved. A
 * search by department and category, or by one asset code, fills ClientDataSet_sameLBKP, whose
 * current row is the card on screen. Each move of that row runs ShowSelectedCard, which lays out
 * and fills the panels and locks them, then AfterShowing, which puts the commands back to viewing.
 * EditClick picks the edit mode from the stored audit flag and unlocks part of the panels;
 * SaveClick acts on that mode and locks them again. The panel events apply the entry rules while
 * the user types, leaves a panel or presses its button.
 */
#include "assetdesk/cardforms/formkpedit.h"

#include <algorithm>

#include "assetdesk/cardforms/cardformcommands.h"
#include "assetdesk/cardpanels/cardentrychecks.h"
#include "assetdesk/cardpanels/cardinputrules.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cardpanels/editedcardchecks.h"
#include "assetdesk/cards/cardaudit.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardselects.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cardstyles/cardlayout.h"
#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/codes/codetreefill.h"
#include "assetdesk/codetables/categoryrows.h"
#include "assetdesk/codetables/departmentstaff.h"
#include "assetdesk/register/cardview.h"
#include "assetdesk/register/formkpfind.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/controls/commandbars.h"
#include "common/controls/fxpanel.h"
#include "common/controls/mwcombotree.h"
#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/toolbarsize.h"
#include "common/print/preview/formpageset.h"
#include "common/print/preview/wprinter.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// Index of one right in the session's FunctionRights. The same right opens the window, permits
// saving and decides the title of the operation log entry.
constexpr int OriginalEntryRight = 38;

// Items an unaudited card keeps while it is corrected.
const std::vector<std::string> UnauditedLocked = {"固定资产代码", "卡片编号", "类别名称",
                                                  "对应折旧科目", "月折旧率", "月折旧额",
                                                  "录入人",       "审核人",   "录入日期"};
// Items an audited card keeps: every one a change record carries.
const std::vector<std::string> AuditedLocked = {
    "卡片编号",     "固定资产代码", "固定资产名称", "类别代码", "类别名称",     "对应折旧科目",
    "部门名称",     "使用状况",     "减少方式",     "增加方式", "预计使用年限", "折旧方法",
    "开始使用日期", "已计提月份",   "已用月份",     "使用部门", "原值",         "净残值",
    "净残值率",     "累计折旧",     "净值",         "工作总量", "累计工作量",   "工作量单位",
    "月折旧率",     "月折旧额",     "录入人",       "审核人",   "数量",         "录入日期"};

// Compares whole captions, so an entry in the lists above locks a panel only when it matches the
// panel's caption exactly.
bool Among(const std::string& caption, const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), caption) != list.end();
}

// The code of a tree box's text "code name"; none for its root or an empty text.
std::string CodeOf(const std::string& text, const char* root) {
    // The root text stands for no choice and gives an empty code. Otherwise the part before the
    // first space is taken: "0102 办公室" gives "0102", and a text without a space comes back whole,
    // because find then returns npos.
    if (text.empty() || text == root) return {};
    return text.substr(0, text.find(' '));
}

}  // namespace

// The controls must exist before the trees are filled, so both Build calls come first. The
// department and category rows stay loaded afterwards, and ShowSelectedCard searches the category
// rows for the card style.
TFormKPEdit::TFormKPEdit(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("FormKPEdit");
    SetCaption("固定资产卡片修改");
    SetBounds(0, 0, 800, 560);
    BuildCommands();
    BuildScreen();
    const TAssetSession& s = Session();
    Read(ClientDataSetBM, DepartmentNamesSelect(s.GszCompanyCode));
    Read(ClientDataSetLB, CategoryNamesStylesSelect(s.GszCompanyCode));
    try {
        // A database error here ends in a warning and the window still opens, with items_ holding
        // no rows from this read. The same items_ later goes to the input rules and to TCardSave.
        items_ = ReadCardItems(cards_.Context());
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    // Fills one tree box from its rows, folds the nodes and shows the root text. That text must be
    // the same string RefreshClick and CodeOf compare with, since it is how they recognise that
    // nothing was chosen.
    auto fill = [](common::TmwComboTree* box, data::TDataSet& rows, const char* code,
                   const char* name, const std::string& rule, const char* root) {
        FillCodeTree(box->Items(), &rows, code, name, rule, root);
        for (vcl::TTreeNode* node = box->Items().GetFirstNode(); node; node = node->GetNext())
            node->Expand(false);
        box->SetText(root);
    };
    fill(mwComboTreeBM, ClientDataSetBM, "bmdm", "bmmc", s.GszDeptCodeRule, "部门");
    fill(mwComboTreeLB, ClientDataSetLB, "lbdm", "lbmc", s.FszCategoryCodeRule, "类别");
    // The log entry begun on showing is ended on closing through logNumber_. The equipment panel
    // starts folded, at height 0.
    OnShow = [this](vcl::TObject*) {
        logNumber_ = BeginOperationLog(
            Session().FunctionRights.at(OriginalEntryRight) ? "原始固定资产录入" : "");
        PanelFS->SetHeight(0);
    };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logNumber_);
        // caFree makes the form delete itself once closed, so no other owner has to release it
        // after OpenCardModify.
        action = vcl::caFree;
    };
}

TFormKPEdit::~TFormKPEdit() {
    // The grid belongs to the form as a component and is destroyed by the base class, after the
    // members are gone. Detaching it here keeps it from reaching attachmentSource_ once that no
    // longer exists.
    THDBGrid_KPeditFS->SetDataSource(nullptr);
}

// Commands are created first because the button and menu tables below refer to them by name. A
// name changed here has to be changed in those tables as well.
void TFormKPEdit::BuildCommands() {
    const common::TCommandBuilder build(this);
    // Rows with a null first entry are commands the form keeps no pointer to, since it never
    // switches them on or off itself. The step numbers are 0 first, 1 previous, 2 next and 3 last.
    build.Commands({
        {&CommandPreview, "CommandPreview", [this] { PrintClick(true, false); }},
        {&CommandPrint, "CommandPrint", [this] { PrintClick(false, false); }},
        {&CommandMenuPreview, "CommandMenuPreview", [this] { PrintClick(true, true); }},
        {&CommandMenuPrint, "CommandMenuPrint", [this] { PrintClick(false, true); }},
        {nullptr, "CommandRefresh", [this] { RefreshClick(); }},
        {nullptr, "CommandFind", [this] { FindClick(); }},
        {&CommandEdit, "CommandEdit", [this] { EditClick(); }},
        {&CommandSave, "CommandSave", [this] { SaveClick(); }},
        {&CommandFirst, "CommandFirst", [this] { StepClick(0); }},
        {&CommandPrior, "CommandPrior", [this] { StepClick(1); }},
        {&CommandNext, "CommandNext", [this] { StepClick(2); }},
        {&CommandLast, "CommandLast", [this] { StepClick(3); }},
        {nullptr, "CommandAttachments", [this] { AttachmentPanelClick(); }},
        {nullptr, "CommandPicture", [this] { ShowCardPicture(*ScrollBox1); }},
        {nullptr, "CommandHelp", [] { vcl::Application->HelpContext(10998); }},
        {nullptr, "CommandExit", [this] { Close(); }},
        {&CommandAddAttachment, "CommandAddAttachment", [this] { AppendAttachmentClick(); }},
    });
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1", 44);
    const std::vector<common::TButtonRow> buttons = {
        {"File", "Speed_PreviewClic", "预览", "CommandPreview", &Speed_Preview},
        {"File", "Speed_Print", "打印", "CommandPrint", &Speed_Print},
        {"Edit", "SpeedItemrfe", "刷新", "CommandRefresh", &SpeedItemrfe},
        {"Edit", "speed_find", "查找", "CommandFind", &speed_find},
        {"Edit", "Speededit", "修改", "CommandEdit", &Speededit},
        {"Edit", "Speed_Save", "保存", "CommandSave", &Speed_Save},
        {"move", "Speed_first", "首张", "CommandFirst", &Speed_first},
        {"move", "Speed_prev", "上张", "CommandPrior", &Speed_prev},
        {"move", "Speed_next", "下张", "CommandNext", &Speed_next},
        {"move", "Speed_last", "末张", "CommandLast", &Speed_last},
        {"Edit", "Speed_FS", "附属", "CommandAttachments", &Speed_FS},
        {"Edit", "Speed_Pic", "图片", "CommandPicture", &Speed_Pic},
        {"Exit", "Speed_Help", "帮助", "CommandHelp", &Speed_Help},
        {"Exit", "Speed_Exit", "退出", "CommandExit", &Speed_Exit},
    };
    build.Buttons(*SpeedBar1, buttons);

    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu1");
    vcl::TMenuItem *edit = nullptr, *sub = nullptr;
    // The leading number is the depth: 0 opens a top-level menu and the rows with 1 after it
    // become its entries. Rows without a command get their behaviour, if any, from the lines after
    // the table.
    const std::vector<common::TMenuRow> items = {
        {0, "N1", "文件(&F)", nullptr, nullptr},
        {1, "N_priview", "打印预览(&R)", "Ctrl+R", "CommandMenuPreview", &N_priview},
        {1, "N_print", "打印(&P)", "Ctrl+P", "CommandMenuPrint", &N_print},
        {1, "N14", "打印卡片时不打印附属设备", nullptr, nullptr, &N14},
        {1, "N_exit", "退出(&X)", "Ctrl+X", "CommandExit"},
        {0, "N2", "执行(&E)", nullptr, nullptr},
        {1, "N_rfe", "刷新(&A)", "Ctrl+A", "CommandRefresh"},
        {1, "N_find", "查找", nullptr, "CommandFind"},
        {1, "N_edit", "修改", nullptr, nullptr, &edit},
        {1, "N_save", "保存修改卡片数据(&S)", "Ctrl+S", "CommandSave", &N_save},
        {1, "N_first", "首张卡片(&F)", nullptr, "CommandFirst"},
        {1, "N_prev", "上张卡片(&P)", nullptr, "CommandPrior"},
        {1, "N_next", "下张卡片(&N)", nullptr, "CommandNext"},
        {1, "N_last", "末张卡片(&L)", nullptr, "CommandLast"},
        {1, "N_FS", "增加附属设备(&O)", nullptr, "CommandAddAttachment", &N_FS},
        {1, "N12", "包含下级部门或类别的资产", nullptr, nullptr, &sub},
    };
    build.Menu(*menu->Items(), items);
    // The check mark is the only place this choice is kept. PrintClick reads it, and a checked
    // item leaves the equipment out of the print.
    N14->OnClick = [this](vcl::TObject*) { N14->SetChecked(!N14->Checked()); };
    edit->SetEnabled(false);
    sub->SetChecked(true);
    auto* popup = new vcl::TPopupMenu(this);
    popup->SetName("PopupMenu1");
    SetPopupMenu(popup);
    const std::vector<common::TMenuRow> popupItems = {
        {0, "NP_rfe", "刷新", nullptr, "CommandRefresh"},
        {0, "NP_find", "查找", nullptr, "CommandFind"},
        {0, "NP_FS", "增加附属设备(&O)", nullptr, "CommandAddAttachment", &NP_FS},
    };
    build.Menu(*popup->Items(), popupItems);

    // These wait for a card. AfterShowing turns on editing and printing, StepClick the moves, and
    // EditClick saving; adding equipment also needs the equipment panel to be open.
    for (vcl::TCommand* command :
         {CommandPreview, CommandPrint, CommandSave, CommandEdit, CommandFirst, CommandPrior,
          CommandNext, CommandLast, CommandAddAttachment})
        command->SetEnabled(false);
}

// Lays out a search bar at the top, the equipment panel at the bottom and the card's scroll box in
// the space between. The card panels themselves are not made here, because they depend on the
// card's style and are built by ShowSelectedCard.
void TFormKPEdit::BuildScreen() {
    auto* top = new vcl::TPanel(this);
    top->SetParent(this);
    top->SetAlign(vcl::alTop);
    top->SetHeight(32);
    top->SetCaption("");
    auto label = [this, top](const char* caption, int left) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(top);
        l->SetCaption(caption);
        l->SetBounds(left, 8, 40, 18);
        return l;
    };
    auto tree = [this, top](const char* name, int left) {
        auto* t = new common::TmwComboTree(this);
        t->SetName(name);
        t->SetParent(top);
        t->SetBounds(left, 4, 200, 22);
        // Keeping the box read-only means its text comes from the tree, in the form "code name"
        // that CodeOf splits, or is the root text.
        t->SetReadOnly(true);
        return t;
    };
    label("部门：", 8);
    mwComboTreeBM = tree("mwComboTreeBM", 48);
    label("类别：", 260);
    mwComboTreeLB = tree("mwComboTreeLB", 300);
    Labelkpnum = label("", 520);
    Labelkpnum->SetName("Labelkpnum");
    Labelkpnum->SetWidth(200);
    Labelkpnum->SetVisible(false);

    PanelFS = new vcl::TPanel(this);
    PanelFS->SetName("PanelFS");
    PanelFS->SetParent(this);
    PanelFS->SetAlign(vcl::alBottom);
    PanelFS->SetCaption("");
    // The height doubles as the open or closed state: 0 is closed, and EditClick and
    // AttachmentPanelClick test it rather than a separate flag.
    PanelFS->SetHeight(0);
    THDBGrid_KPeditFS = new common::TTHDBGrid(this);
    THDBGrid_KPeditFS->SetName("THDBGrid_KPeditFS");
    THDBGrid_KPeditFS->SetParent(PanelFS);
    THDBGrid_KPeditFS->SetAlign(vcl::alClient);
    THDBGrid_KPeditFS->SetReadOnly(true);
    struct TColumnOf {
        const char* field;
        const char* caption;
    };
    // The fields sbbh, gsdm and gddm have no column here. AppendAttachmentClick fills them in for
    // a new row, so the user does not see or type them in the grid.
    static const TColumnOf columns[] = {
        {"sbmc", "附属设备名称"}, {"sbh", "附属设备号"}, {"ggxh", "规格型号"}, {"dw", "单位"},
        {"sl", "数量"},           {"zz", "金额"},        {"syrq", "使用日期"}, {"cfbm", "保存地点"},
        {"fzr", "负责人"},        {"bz", "备注"}};
    for (const TColumnOf& c : columns) {
        common::TColumn* column = THDBGrid_KPeditFS->Columns().Add();
        column->SetFieldName(c.field);
        column->Title().SetCaption(c.caption);
    }
    common::BindToProvider(ClientDataSet_KPeditFS, &TDataModuleConnect::Instance().Connection(),
                           "ProviderTempBrel");
    attachmentSource_.SetDataSet(&ClientDataSet_KPeditFS);
    THDBGrid_KPeditFS->SetDataSource(&attachmentSource_);
    // The down arrow adds a row, but only while the grid is editable, so moving through the
    // equipment of a card that is merely viewed changes nothing.
    THDBGrid_KPeditFS->OnKeyUp = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_DOWN && !THDBGrid_KPeditFS->ReadOnly()) AppendAttachmentClick();
    };

    ScrollBox1 = new vcl::TScrollBox(this);
    ScrollBox1->SetName("ScrollBox1");
    ScrollBox1->SetParent(this);
    ScrollBox1->SetAlign(vcl::alClient);
    THBevelSH = new common::TTHBevel(this);
    THBevelSH->SetName("THBevelSH");
    THBevelSH->SetParent(ScrollBox1);
    THBevelSH->SetBounds(480, 8, 70, 24);
    THBevelSH->SetVisible(false);
    WPrinter_KPedit = new common::TWPrinter(this);
    WPrinter_KPedit->SetName("WPrinter_KPedit");
    WPrinter_KPedit->SetOrientation(vcl::poPortrait);
}

// Binds the set to the provider, sends it the statement as a data request and replaces the set's
// contents with the answer. Database errors are not caught here; callers that want to go on after
// one catch EDatabaseError themselves.
void TFormKPEdit::Read(data::TClientDataSet& set, const std::string& sql) {
    common::BindToProvider(set, &TDataModuleConnect::Instance().Connection(), "ProviderTempBrel");
    set.SetData(set.DataRequest(data::Variant(sql)));
}

// Reads the selected card as it was loaded, not as it now stands on the panels. A closed or empty
// set, an unknown column and a null all give an empty string, so callers need no checks of their
// own; with an empty "ysh", for instance, EditClick simply returns.
std::string TFormKPEdit::Row(const char* column) const {
    const data::TClientDataSet& set = ClientDataSet_sameLBKP;
    if (!set.Active() || set.RecordCount() == 0) return {};
    const data::TField* field = set.FindField(column);
    return field && !field->IsNull() ? std::string(base::Trim(field->AsString())) : std::string();
}

// The counterpart of Row: the trimmed value now on the panel with this caption, including what the
// user has changed but not saved.
std::string TFormKPEdit::Content(const std::string& caption) const {
    return std::string(base::Trim(GetCardPanelContent(caption, *ScrollBox1)));
}

// Loads the cards of the chosen department and category and shows the first one. At least one of
// the two must be chosen, and the one left at its root adds an empty prefix to the filter.
void TFormKPEdit::RefreshClick() {
    const std::string dept = mwComboTreeBM->Text();
    const std::string category = mwComboTreeLB->Text();
    if ((dept.empty() && category.empty()) || (dept == "部门" && category == "类别")) {
        vcl::MessageDlg("请选择部门或类别，或部门类别组合来选择卡片", vcl::mtWarning, {vcl::mbYes});
        return;
    }
    TCardRowsFilter filter;
    // With "01 房屋" chosen the category prefix becomes "01"; with the root "类别" it stays empty.
    filter.lbdmPrefix = CodeOf(category, "类别");
    filter.bmdmPrefix = CodeOf(dept, "部门");
    LoadCardSelection(filter);
    Labelkpnum->SetVisible(true);
    const int count = ClientDataSet_sameLBKP.Active() ? ClientDataSet_sameLBKP.RecordCount() : 0;
    if (count == 0) {
        Labelkpnum->SetCaption("选择范围内没有卡片");
        // With no card to move to or edit, these commands are switched off and the stamp is
        // hidden, since it would still describe the card shown before.
        for (vcl::TCommand* command :
             {CommandFirst, CommandPrior, CommandNext, CommandLast, CommandEdit})
            command->SetEnabled(false);
        THBevelSH->SetVisible(false);
        return;
    }
    Labelkpnum->SetCaption("卡片数：  " + base::IntToStr(count) + " 张");
    // Going to the first card through StepClick also shows it, resets the commands and sets the
    // four move commands for its position.
    StepClick(0);
}

// Replaces the selection without showing anything. A database error ends in a warning here and is
// not passed on, so callers must test Active and RecordCount before using the set.
void TFormKPEdit::LoadCardSelection(const TCardRowsFilter& filter) {
    try {
        Read(ClientDataSet_sameLBKP, CardRowsSelect(Session().GszCompanyCode, filter));
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

// Selects a single card by its code. An empty answer from the search leaves the present selection
// alone. It bypasses StepClick, because a search by code leaves nothing to step through, and turns
// the move commands off itself.
void TFormKPEdit::FindClick() {
    const std::string code = FindCard();
    if (code.empty()) return;
    LoadCardSelection({.gddm = code});
    if (!ClientDataSet_sameLBKP.Active() || ClientDataSet_sameLBKP.RecordCount() == 0) return;
    ShowSelectedCard();
    AfterShowing();
    for (vcl::TCommand* command : {CommandFirst, CommandPrior, CommandNext, CommandLast})
        command->SetEnabled(false);
}

// Shows the card in the current row of the selection, so the cursor must already be in place. The
// order matters: the panels must exist before they are filled, and they are locked last, when
// their contents are complete.
void TFormKPEdit::ShowSelectedCard() {
    const std::string lbdm = Row("lbdm");
    const std::string gddm = Row("gddm");
    cardNumber_ = base::StrToIntDef(Row("kpbh"), 0);
    int style = 0;
    // Looks up the style of the card's category. When the category is not found the style stays 0.
    for (ClientDataSetLB.First(); !ClientDataSetLB.Eof(); ClientDataSetLB.Next())
        if (base::Trim(ClientDataSetLB.FieldByName("lbdm").AsString()) == lbdm)
            style = ClientDataSetLB.FieldByName("kpys").AsInteger();
    // Panels are rebuilt only when the style differs from the one on screen; cards of the same
    // style reuse them. The box is hidden during the rebuild, so the panels are not seen appearing
    // one after another.
    if (style != style_) {
        style_ = style;
        ClearCardPanels(*ScrollBox1);
        ScrollBox1->SetVisible(false);
        BuildCardPanelsFromStyle(style, this, ScrollBox1, false, false);
        ScrollBox1->SetVisible(true);
        // The rules work on the panels now in the box, so they are created again with each new set
        // of panels. Their handlers must be attached again too, since each captures a pointer to
        // its own panel.
        rules_ = std::make_unique<TCardInputRules>(cards_.Context(), *ScrollBox1);
        rules_->ApplyCardItemTypes(items_);
        rules_->OnAssetCode = [this](const std::string&) {};
        for (common::TFXPanel* panel : CardPanels(*ScrollBox1)) {
            panel->OnEditChange = [this, panel](vcl::TObject*) { PanelEditChange(*panel); };
            panel->OnExit = [this, panel](vcl::TObject*) { PanelExit(*panel); };
            panel->OnButtonClick = [this, panel](vcl::TObject*) { PanelButtonClick(*panel); };
        }
    } else {
        // Reused panels still hold the previous card. Emptying them keeps an old value from
        // remaining where the new card writes nothing; the start date panel is left out of this.
        for (common::TFXPanel* panel : CardPanels(*ScrollBox1))
            if (IsInputPanel(*panel) && panel->Caption() != "开始使用日期") panel->SetContent("");
    }
    TCardView view(cards_.Context());
    if (view.Load(gddm)) view.Fill(*ScrollBox1, Session().FiMonthRateDecimals);
    try {
        Read(ClientDataSet_KPeditFS, CardEquipmentSelect(Session().GszCompanyCode, gddm));
        // Finds the highest equipment number in use, which AppendAttachmentClick counts on from.
        // Rows numbered 1, 2 and 5 give 5, so the next one becomes 6; a card without equipment
        // starts at 1.
        attachmentCounter_ = 0;
        for (ClientDataSet_KPeditFS.First(); !ClientDataSet_KPeditFS.Eof();
             ClientDataSet_KPeditFS.Next())
            attachmentCounter_ = std::max(attachmentCounter_,
                                          ClientDataSet_KPeditFS.FieldByName("sbbh").AsInteger());
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    LockAllCardPanels(*ScrollBox1);
}

// Returns the commands and the grid to viewing. Clearing editMode_ here means an edit begun on one
// card cannot carry over to the next one shown.
void TFormKPEdit::AfterShowing() {
    editMode_.clear();
    CommandEdit->SetEnabled(true);
    CommandSave->SetEnabled(false);
    CommandAddAttachment->SetEnabled(false);
    for (vcl::TCommand* command :
         {CommandPreview, CommandPrint, CommandMenuPreview, CommandMenuPrint})
        command->SetEnabled(true);
    THDBGrid_KPeditFS->SetReadOnly(true);
    SetStamp();
}

// Cancellation is tested before the audit state and wins over it: a card with yzx "1" and ysh "1"
// is stamped 已注销, not 已审核.
void TFormKPEdit::SetStamp() {
    if (Row("yzx") != "0")
        THBevelSH->SetCaption("已注销");
    else if (Row("ysh") == "1")
        THBevelSH->SetCaption("已审核");
    else if (Row("ysh") == "0")
        THBevelSH->SetCaption("未审核");
    THBevelSH->SetVisible(true);
}

// Moves the cursor first, because ShowSelectedCard and AfterShowing both read the current row. The
// flags returned by the move are used directly as the enabled state of the backward and forward
// pairs.
void TFormKPEdit::StepClick(int step) {
    data::TClientDataSet& cards = ClientDataSet_sameLBKP;
    if (!cards.Active() || cards.RecordCount() == 0) return;
    const TStepEnds ends = StepThroughCards(cards, step);
    ShowSelectedCard();
    AfterShowing();
    mwComboTreeBM->SetFocus();
    for (vcl::TCommand* command : {CommandFirst, CommandPrior}) command->SetEnabled(ends.First);
    for (vcl::TCommand* command : {CommandNext, CommandLast}) command->SetEnabled(ends.Last);
}

// Sets the read-only flag of every panel, so it both unlocks and locks. editMode_ must be set
// beforehand, because it selects the list: "YS" takes the audited one, anything else the shorter
// unaudited one.
void TFormKPEdit::SetModifyPanelsEditable() {
    const std::vector<std::string>& locked = editMode_ == "YS" ? AuditedLocked : UnauditedLocked;
    for (common::TFXPanel* panel : CardPanels(*ScrollBox1))
        panel->SetReadOnly(!IsInputPanel(*panel) || panel->Caption() == "固定资产卡片" ||
                           Among(panel->Caption(), locked));
}

// Starts an edit according to the loaded audit flag: "1" gives the mode "YS", "0" gives "NS", and
// any other value leaves the card locked.
void TFormKPEdit::EditClick() {
    const std::string ysh = Row("ysh");
    if (ysh == "1")
        editMode_ = "YS";
    else if (ysh == "0")
        editMode_ = "NS";
    else
        return;
    // Compares the year and month of entry and of first use. Entered 20240315 and used from
    // 20240102 compares "202403" with "202401" and gives "KPinput"; two dates in one month give
    // "KPadd".
    const std::string kind =
        Row("lrrq").substr(0, 6) != Row("ksrq").substr(0, 6) ? "KPinput" : "KPadd";
    // This must run before the workload panels are adjusted, since it sets the flag of every panel
    // and would overwrite what that step had decided.
    SetModifyPanelsEditable();
    ApplyWorkloadPanelsForCardKind(
        kind, editMode_, base::StrToIntDef(Row("zjff"), 0) == WorkloadMethodCode, *ScrollBox1);
    modifying_ = true;
    CommandSave->SetEnabled(true);
    // The grid opens for editing only if its panel is already unfolded. Otherwise
    // AttachmentPanelClick does the same when the user unfolds it during the edit.
    if (PanelFS->Height() > 0) {
        CommandAddAttachment->SetEnabled(true);
        THDBGrid_KPeditFS->SetReadOnly(false);
    }
}

// Chooses the checks by the start date now on the panel, not the loaded one. The months are
// compared as text: "202312" is less than "202401", so that card is checked as an original one; a
// start in the business month itself makes it an added one. The required items are checked last,
// only if the first checks pass.
bool TFormKPEdit::CheckBeforeSave() {
    const TCardContext context = cards_.Context();
    const bool original = Content("开始使用日期").substr(0, 6) < context.session.BusinessMonth();
    TEditedCardChecks checks(context, *ScrollBox1);
    if (!(original ? checks.CheckOriginalCardBeforeSave() : checks.CheckAddedCardBeforeSave()))
        return false;
    return TCardEntryChecks(context, *ScrollBox1).CheckRequiredCardItems(!original);
}

void TFormKPEdit::SaveClick() {
    if (!Session().FunctionRights.at(OriginalEntryRight)) {
        vcl::MessageDlg("对不起，您无权录入资产卡片，不能保存。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (!ClientDataSet_sameLBKP.Active() || ClientDataSet_sameLBKP.RecordCount() == 0) return;
    // Taking the focus off the card makes the panel being edited run its exit handling before the
    // panel values are collected below.
    mwComboTreeBM->SetFocus();
    // The loaded code, rather than the one on the panel, names the card to update.
    const std::string code = Row("gddm");
    const TCardContext context = cards_.Context();
    const std::vector<TEquipmentRow> equipment = EquipmentRowsOf(ClientDataSet_KPeditFS);
    // The card and its equipment are written again together: a card that cannot be updated
    // keeps its equipment as it was.
    if (editMode_ == "YS") {
        TSystemChanges(context).UpdateStoredBusinessDate();
        if (TCardSave(context, items_)
                .UpdateCard({code, "YS", false, true}, CardPanelValues(*ScrollBox1), &equipment))
            editMode_.clear();
    } else if (editMode_ == "NS") {
        // Unlike the audited case above, this one has to pass CheckBeforeSave before the business
        // date or the card is written. In both cases editMode_ is cleared only when the update
        // succeeds.
        modifying_ = false;
        if (CheckBeforeSave()) {
            TSystemChanges(context).UpdateStoredBusinessDate();
            if (TCardSave(context, items_)
                    .UpdateCard({code, "NS", true, true}, CardPanelValues(*ScrollBox1), &equipment))
                editMode_.clear();
        }
    }
    // Reached after a refused or failed save as well. The panels are locked but not reloaded, so
    // the entered values stay on them, and 修改 has to be pressed again to go on editing.
    CommandSave->SetEnabled(false);
    CommandAddAttachment->SetEnabled(false);
    for (vcl::TCommand* command :
         {CommandPreview, CommandPrint, CommandMenuPreview, CommandMenuPrint})
        command->SetEnabled(true);
    THDBGrid_KPeditFS->SetReadOnly(true);
    LockAllCardPanels(*ScrollBox1);
}

void TFormKPEdit::PanelEditChange(common::TFXPanel& panel) {
    if (panel.Caption() == "开始使用日期") {
        // Another start date asks for its months again.
        ClearCardPanelContent("已计提月份", *ScrollBox1);
        ClearCardPanelContent("已用月份", *ScrollBox1);
        return;
    }
    // The focus state goes along with the change, so the rules can tell a change in the panel
    // being edited from one written into it by another step.
    rules_->EditChange(panel, panel.PanelFocused());
}

// Checks a panel as the user leaves it. The asset code and the category code are dealt with here
// alone; other panels reach the general rules, except when the original value or total workload is
// empty.
void TFormKPEdit::PanelExit(common::TFXPanel& panel) {
    // A refusal gives the panel the focus back, which closes its editor once more.
    if (exiting_) return;
    exiting_ = true;
    // The destructor clears the flag on every way out, including the early returns and an
    // exception. Left set, it would make all later exits return unchecked.
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{exiting_};
    const std::string caption = panel.Caption();
    const std::string content(base::Trim(panel.Content()));
    TCardLookups lookups(cards_.Context());
    // Clears the rejected content before returning the focus, so the user starts again from an
    // empty panel.
    auto refuse = [&panel](const std::string& text) {
        ShowCardMessage({TCardMessage::Kind::Warning, text});
        panel.SetContent("");
        panel.SetFocus();
    };
    if (caption == "固定资产代码") {
        // The card's own code is never a duplicate.
        if (!content.empty() && content != Row("gddm") && lookups.AssetCodeExists(content))
            refuse("固定资产代码重复,请重新输入。");
        return;
    }
    if (caption == "类别代码") {
        if (content.empty()) return;
        std::string name;
        if (lookups.CategoryNameByCode(content, name))
            SetCardPanelContent(name, "类别名称", *ScrollBox1);
        else
            refuse("类别代码:" + content + " 不存在，请重新输入！");
        return;
    }
    // Only an empty panel is stopped here. A typed "0" is not empty and goes on to the rules.
    if ((caption == "原值" || caption == "工作总量") && content.empty()) {
        ShowCardMessage({TCardMessage::Kind::Warning, caption == "原值"
                                                          ? "原值不能为零,请重新输入。"
                                                          : "工作总量不能为零,请重新输入。"});
        panel.SetFocus();
        return;
    }
    rules_->Exit(panel);
}

// Offers a choice for the panel whose button was pressed. The picture button asks for a file and
// keeps the present content if none is chosen; other captions are looked up in the table, and one
// that is not listed does nothing.
void TFormKPEdit::PanelButtonClick(common::TFXPanel& panel) {
    const std::string caption = panel.Caption();
    if (caption == "资产图片") {
        if (const std::string file = ChoosePictureFile(this); !file.empty()) panel.SetContent(file);
        return;
    }
    struct TPicker {
        const char* caption;
        char kind;
        bool leafOnly;
    };
    static const TPicker pickers[] = {{"类别代码", 'G', false}, {"折旧方法", 'F', true},
                                      {"使用部门", 'B', false}, {"部门名称", 'M', false},
                                      {"使用状况", 'S', true},  {"减少方式", 'J', true},
                                      {"增加方式", 'Z', true},  {"项目", 'X', true}};
    for (const TPicker& p : pickers) {
        if (caption != p.caption) continue;
        std::string code, name;
        // A picker that returns without a choice leaves the panel and the items derived from it
        // unchanged.
        if (!PickCodeAndName(p.kind, "1001", p.leafOnly, code, name)) return;
        // The category panel holds the code and its name goes to a second panel, whereas the other
        // listed panels hold the name itself.
        if (caption == "类别代码") {
            panel.SetContent(code);
            SetCardPanelContent(name, "类别名称", *ScrollBox1);
            return;
        }
        panel.SetContent(name);
        // The depreciation account follows from the department, so it is looked up again by the
        // chosen code. That panel is locked in both edit modes, which leaves this as its way to
        // change.
        if (caption == "部门名称")
            SetCardPanelContent(TCardLookups(cards_.Context()).DepartmentDepreciationAccount(code),
                                "对应折旧科目", *ScrollBox1);
        return;
    }
}

void TFormKPEdit::AttachmentPanelClick() {
    const bool show = PanelFS->Height() == 0;
    PanelFS->SetHeight(show ? 120 : 0);
    // modifying_ alone is not enough, because it stays set when another card is shown. An enabled
    // save command is what shows that the card on screen is being edited.
    const bool on = show && CommandSave->Enabled() && modifying_;
    CommandAddAttachment->SetEnabled(on);
    if (on) THDBGrid_KPeditFS->SetReadOnly(false);
}

// Adds an equipment row tied to the card by company and asset code. The asset code is required
// first, since the row would otherwise belong to no card.
void TFormKPEdit::AppendAttachmentClick() {
    const std::string code = Content("固定资产代码");
    if (code.empty()) {
        ShowCardMessage({TCardMessage::Kind::Warning, "请先输入固定资产编码。"});
        return;
    }
    data::TClientDataSet& set = ClientDataSet_KPeditFS;
    if (!set.Active()) return;
    // A row still being entered is posted explicitly before the new one is appended, so the two
    // steps stay separate.
    if (set.State() == data::dsInsert || set.State() == data::dsEdit) set.Post();
    ++attachmentCounter_;
    THDBGrid_KPeditFS->SetReadOnly(false);
    set.Append();
    set.FieldByName("sbbh").SetAsInteger(attachmentCounter_);
    set.FieldByName("gsdm").SetAsString(Session().GszCompanyCode);
    set.FieldByName("gddm").SetAsString(code);
}

// The toolbar prints at once and needs a card number other than 0. The menu opens the printer
// setup first, and cancelling it prints nothing.
void TFormKPEdit::PrintClick(bool preview, bool withSetup) {
    if (withSetup) {
        if (!common::ShowWPrinterSetup(*WPrinter_KPedit)) return;
    } else if (cardNumber_ == 0) {
        ShowCardMessage({TCardMessage::Kind::Warning, "没有卡片数据，不能打印和预览"});
        return;
    }
    TCardPrintRange range;
    // The same number at both ends limits the print to the card on screen.
    range.FirstCard = cardNumber_;
    range.LastCard = cardNumber_;
    range.WithDevices = !N14->Checked();
    PrintAssetCards(*WPrinter_KPedit, range, preview);
}

// Checks the right first, then brings an open window forward instead of creating a second one.
// BringOpenWindowToFront searches by name, so the text must match the SetName call in the
// constructor.
void OpenCardModify() {
    if (!HasAnyRight({OriginalEntryRight}, "对不起，您无权进行原始资产录入操作。")) return;
    if (BringOpenWindowToFront("FormKPEdit")) return;
    auto* form = new TFormKPEdit(vcl::Application->MainForm());
    form->Show();
}

}  // namespace assetdesk
