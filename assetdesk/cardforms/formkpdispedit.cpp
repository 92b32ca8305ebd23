/*
 * Shows one stored card at a time in an MDI child window and lets the user move through a list of
 * cards, correct the one shown, and print it. A timer started on activation loads the list; the
 * list's current row then drives the panels, the equipment grid, the stamp and the picture.
 * Editing unlocks panels according to the card's audit state, and saving hands the panel values
 * and equipment rows to one update before locking everything again. The edit mode, the enabled
 * state of the save command and the height of the equipment area are shared by these steps, so a
 * change to one has to keep the others in line.
 */
#include "assetdesk/cardforms/formkpdispedit.h"

#include "assetdesk/cardforms/cardformcommands.h"
#include "assetdesk/cardforms/cardpanelpickers.h"
#include "assetdesk/cardpanels/cardeditchecks.h"
#include "assetdesk/cardpanels/cardinputrules.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardselects.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cardstyles/cardlayout.h"
#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/codetables/categoryrows.h"
#include "assetdesk/register/cardwindowparts.h"
#include "assetdesk/register/formkpfind.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/controls/commandbars.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/toolbarsize.h"
#include "common/print/preview/formpageset.h"
#include "common/print/preview/wprinter.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// The same right opens the window, unlocks a card and is asked again on saving, so all three
// places change together with this number.
constexpr int EntryRight = 38;

// The items an edit leaves as they are, by the card's audit state.
const std::vector<std::string> UnauditedFixed = {"固定资产代码", "卡片编号", "类别名称",
                                                 "对应折旧科目", "月折旧率", "月折旧额",
                                                 "录入人",       "审核人",   "录入日期"};
// Repeats the nine captions of the unaudited list. An item that must stay fixed in both states has
// to be entered in both lists.
const std::vector<std::string> AuditedFixed = {
    "卡片编号",     "固定资产代码", "固定资产名称", "类别代码", "类别名称",     "对应折旧科目",
    "部门名称",     "使用状况",     "减少方式",     "增加方式", "预计使用年限", "折旧方法",
    "开始使用日期", "已计提月份",   "已用月份",     "使用部门", "原值",         "净残值",
    "净残值率",     "累计折旧",     "净值",         "工作总量", "累计工作量",   "工作量单位",
    "月折旧率",     "月折旧额",     "录入人",       "审核人",   "数量",         "录入日期"};

void Warn(const std::string& text) {
    ShowCardMessage({TCardMessage::Kind::Warning, text});
}

}  // namespace

// Members are constructed in declaration order, so cards_ has to stay declared ahead of card_,
// which takes its context here.
TFormKPDispEdit::TFormKPDispEdit(vcl::TComponent* owner)
    : vcl::TForm(owner), card_(cards_.Context()) {
    SetFormStyle(vcl::fsMDIChild);
    // OpenCardEditForm looks for an open window under exactly this name; a changed name there or
    // here would let a second window open.
    SetName("FormKPDispEdit");
    SetCaption("固定资产卡片修改");
    SetBounds(0, 0, 860, 600);
    for (data::TClientDataSet* set : {&ClientDataSet_sameLBKP, &ClientDataSet_KPeditFS})
        common::BindToProvider(*set, &TDataModuleConnect::Instance().Connection(),
                               "ProviderTempBrel");
    // Commands and controls come before the rules, because TCardInputRules is given ScrollBox1 by
    // reference and BuildControls is what creates it.
    BuildCommands();
    BuildControls();
    rules_ = std::make_unique<TCardInputRules>(cards_.Context(), *ScrollBox1);
    rules_->OnPanelButton = [this](common::TFXPanel& panel) {
        PickForCardPanel(panel, *ScrollBox1, cards_.Context(), *OpenDialog_Pic, {true});
    };
    LoadLists();

    // The log row begun on showing is kept in logRow_ so that closing can end the same entry.
    OnShow = [this](vcl::TObject*) { logRow_ = BeginOperationLog("原始固定资产录入"); };
    // Each activation, not only the first, arms the timer and so leads to a refresh.
    OnActivate = [this](vcl::TObject*) { Timer1->SetEnabled(true); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logRow_);
        action = vcl::caFree;
    };
}

// The grid is owned by the form and outlives the form's own members during destruction, so it is
// detached from its data source first. The new-record handler goes too, since it captures this.
TFormKPDispEdit::~TFormKPDispEdit() {
    ClientDataSet_KPeditFS.OnNewRecord = nullptr;
    THDBGrid_KPeditFS->SetDataSource(nullptr);
}

void TFormKPDispEdit::BuildCommands() {
    const common::TCommandBuilder build(this);
    // Commands are registered before the buttons and menus that refer to them by name. A null slot
    // marks a command whose enabled state this window does not change later.
    build.Commands({
        {&CommandPreview, "CommandPreview", [this] { PrintClick(true, false); }},
        {&CommandPrint, "CommandPrint", [this] { PrintClick(false, false); }},
        {&CommandMenuPreview, "CommandMenuPreview", [this] { PrintClick(true, true); }},
        {&CommandMenuPrint, "CommandMenuPrint", [this] { PrintClick(false, true); }},
        {&CommandEdit, "CommandEdit", [this] { EditClick(); }},
        {&CommandSave, "CommandSave", [this] { SaveClick(); }},
        {nullptr, "CommandRefresh", [this] { RefreshClick(); }},
        {nullptr, "CommandEquipment", [this] { EquipmentClick(); }},
        {nullptr, "CommandPicture", [this] { PictureClick(); }},
        {nullptr, "CommandHelp", [] { vcl::Application->HelpContext(11013); }},
        {nullptr, "CommandExit",
         [this] {
             if (ConfirmDiscard()) Close();
         }},
        {nullptr, "CommandMenuExit", [this] { Close(); }},
        {nullptr, "CommandFind", [this] { FindClick(); }},
        {&CommandFirst, "CommandFirst", [this] { Browse(0); }},
        {&CommandPrior, "CommandPrior", [this] { Browse(1); }},
        {&CommandNext, "CommandNext", [this] { Browse(2); }},
        {&CommandLast, "CommandLast", [this] { Browse(3); }},
        {&CommandAddEquipment, "CommandAddEquipment", [this] { AddEquipmentClick(); }},
    });
    SpeedBarYL = common::NewSpeedBar(this, "SpeedBarYL", 44);
    const std::vector<common::TButtonRow> buttons = {
        {"print", "Speed_Preview", "预览", "CommandPreview", &Speed_Preview},
        {"print", "Speed_Print", "打印", "CommandPrint", &Speed_Print},
        {"File", "Speededit", "修改", "CommandEdit", &Speededit},
        {"File", "Speed_Save", "保存", "CommandSave", &Speed_Save},
        {"File", "SpeedItemrfe", "刷新", "CommandRefresh", &SpeedItemrfe},
        {"card", "Speed_FS", "附属", "CommandEquipment", &Speed_FS},
        {"card", "Speed_Pic", "图片", "CommandPicture", &Speed_Pic},
        {"help", "Speed_Help", "帮助", "CommandHelp", &Speed_Help},
        {"help", "Speed_Exit", "退出", "CommandExit", &Speed_Exit},
    };
    build.Buttons(*SpeedBarYL, buttons);
    Speed_Pic->SetHint("显示资产图片|");

    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu_KPedit");
    const std::vector<common::TMenuRow> items = {
        {0, "N1", "  文件(&F) ", nullptr, nullptr},
        {1, "N_priview", "打印预览(&R)", "Ctrl+R", "CommandMenuPreview", &N_priview},
        {1, "N_print", "打印(&P)", "Ctrl+P", "CommandMenuPrint", &N_print},
        {1, "N14", "打印卡片时不打印附属设备", nullptr, nullptr, &N14},
        {1, "N_exit", "退出(&X)", "Ctrl+X", "CommandMenuExit", &N_exit},
        {0, "N2", " 执行(&R) ", nullptr, nullptr},
        {1, "N_save", "保存修改卡片数据(&S)", "Ctrl+S", "CommandSave", &N_save},
        {1, "N_rfe", "刷新(&A)", "Ctrl+A", "CommandRefresh", &N_rfe},
        {1, "N_find", "查找", nullptr, "CommandFind", &N_find},
        {1, "N_first", "首张卡片(&F)", nullptr, "CommandFirst", &N_first},
        {1, "n_prev", "上张卡片(&P)", nullptr, "CommandPrior", &n_prev},
        {1, "N_Next", "下张卡片(&N)", nullptr, "CommandNext", &N_Next},
        {1, "N_last", "末张卡片(&L)", nullptr, "CommandLast", &N_last},
        {1, "N_FS", "增加附属设备(&O)", nullptr, "CommandAddEquipment", &N_FS},
    };
    build.Menu(*menu->Items(), items);
    // The item is a plain switch without a command: a click flips its check mark, and PrintClick
    // reads the mark when a card is printed.
    N14->OnClick = [this](vcl::TObject*) { N14->SetChecked(!N14->Checked()); };
    SetMenu(menu);

    PopupMenu_KPedit = new vcl::TPopupMenu(this);
    PopupMenu_KPedit->SetName("PopupMenu_KPedit");
    const std::vector<common::TMenuRow> popupItems = {
        {0, "Np_rfe", "刷新", nullptr, "CommandRefresh", &Np_rfe},
        {0, "NP_Find", "查找", nullptr, "CommandFind", &NP_Find},
        {0, "Np_FS", "增加附属设备(&O)", nullptr, "CommandAddEquipment", &Np_FS},
    };
    build.Menu(*PopupMenu_KPedit->Items(), popupItems);
    SetPopupMenu(PopupMenu_KPedit);

    // No card is loaded yet. ShowCurrent turns editing and printing on, and EditClick turns saving
    // on.
    for (vcl::TCommand* off : {CommandPreview, CommandPrint, CommandEdit, CommandSave})
        off->SetEnabled(false);
    SetMovesEnabled(false, false);
    SetAddEquipmentEnabled(false);
}

void TFormKPDispEdit::BuildControls() {
    WPrinter_KPedit = new common::TWPrinter(this);
    WPrinter_KPedit->SetName("WPrinter_KPedit");
    OpenDialog_Pic = new vcl::TOpenDialog(this);
    OpenDialog_Pic->SetName("OpenDialog_Pic");
    OpenDialog_Pic->SetFilter(
        "Picture File(*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|All File(*.*)|*.*");
    Timer1 = new vcl::TTimer(this);
    Timer1->SetName("Timer1");
    Timer1->SetEnabled(false);
    Timer1->SetInterval(100);
    // Switches itself off before refreshing, so one activation gives one refresh instead of one
    // every 100 ms.
    Timer1->OnTimer = [this](vcl::TObject*) {
        Timer1->SetEnabled(false);
        RefreshClick();
    };

    Panel1 = new vcl::TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetAlign(vcl::alBottom);
    // Height 0 means the equipment area is closed. EquipmentClick and EditClick read the height as
    // the open or closed state, so there is no separate flag to keep in step.
    Panel1->SetHeight(0);
    Panel1->SetCaption("");
    THDBGrid_KPeditFS = new common::TTHDBGrid(this);
    THDBGrid_KPeditFS->SetName("THDBGrid_KPeditFS");
    THDBGrid_KPeditFS->SetParent(Panel1);
    THDBGrid_KPeditFS->SetAlign(vcl::alClient);
    THDBGrid_KPeditFS->SetReadOnly(true);
    // The record number is kept out of sight: the rows number themselves.
    static constexpr TEquipmentColumn columns[] = {{"sbmc", "附属设备名称", 100},
                                                   {"sbh", "附属设备号", 80},
                                                   {"ggxh", "规格型号", 70},
                                                   {"dw", "单位", 50},
                                                   {"sl", "数量", 50},
                                                   {"zz", "金额", 80},
                                                   {"syrq", "使用日期", 80},
                                                   {"cfbm", "保存地点", 80},
                                                   {"fzr", "负责人", 60},
                                                   {"bz", "备注", 100}};
    AddEquipmentColumns(*THDBGrid_KPeditFS, columns);
    equipmentSource_.SetDataSet(&ClientDataSet_KPeditFS);
    THDBGrid_KPeditFS->SetDataSource(&equipmentSource_);
    ClientDataSet_KPeditFS.OnNewRecord = [this](data::TDataSet*) { NumberEquipmentRow(); };

    const TCardPicturePanel picture = NewCardPicturePanel(this);
    Panel2 = picture.Panel;
    Image1 = picture.Image;

    ScrollBox1 = new vcl::TScrollBox(this);
    ScrollBox1->SetName("ScrollBox1");
    ScrollBox1->SetParent(this);
    ScrollBox1->SetAlign(vcl::alClient);
    THBevelSH = NewAuditStamp(this, ScrollBox1);
}

// Runs once, from the constructor. A database error is reported and the window still opens, with
// whichever lists were read before the failure.
void TFormKPDispEdit::LoadLists() {
    try {
        TCardContext context = cards_.Context();
        items_ = ReadCardItems(context);
        for (const TCategoryStyle& category :
             CategoryStyles(cards_.Database(), context.session.GszCompanyCode))
            categoryStyles_.emplace_back(category.lbdm, category.kpys);
    } catch (const base::EDatabaseError&) {
        Warn(NoDatabaseText);
    }
}

// Gives style 0 for a category code that is not in the list, which includes every code when the
// categories could not be read.
int TFormKPDispEdit::CategoryStyle(const std::string& lbdm) const {
    for (const auto& [code, style] : categoryStyles_)
        if (code == lbdm) return style;
    return 0;
}

// The first flag governs both backward moves and the last flag both forward ones. On the first
// card of a list the call is (false, true).
void TFormKPDispEdit::SetMovesEnabled(bool first, bool last) {
    CommandFirst->SetEnabled(first);
    CommandPrior->SetEnabled(first);
    CommandNext->SetEnabled(last);
    CommandLast->SetEnabled(last);
}

void TFormKPDispEdit::SetAddEquipmentEnabled(bool on) {
    CommandAddEquipment->SetEnabled(on);
}

// Reads the current row of the loaded list, not the panels, so values typed during an edit do not
// show up here.
std::string TFormKPDispEdit::Row(const char* column) const {
    return std::string(base::Trim(ClientDataSet_sameLBKP.FieldByName(column).AsString()));
}

bool TFormKPDispEdit::LoadCards(const std::string& gddm) {
    try {
        // The request is made before the old rows are closed, so a failed request leaves the
        // previous list in place and the caller gets false.
        data::Variant rows = ClientDataSet_sameLBKP.DataRequest(data::Variant(
            CardRowsSelect(Session().GszCompanyCode, {.gddm = gddm, .byNumber = true})));
        ClientDataSet_sameLBKP.Close();
        ClientDataSet_sameLBKP.SetData(rows);
        return true;
    } catch (const base::EDatabaseError&) {
        Warn(NoDatabaseText);
        return false;
    }
}

// The resets of a refresh, a find and a move: not editing, the card shown read-only.
void TFormKPDispEdit::ShowCurrent() {
    mode_.clear();
    editStarted_ = false;
    CommandEdit->SetEnabled(true);
    CommandSave->SetEnabled(false);
    for (vcl::TCommand* on : {CommandPreview, CommandPrint, CommandMenuPreview, CommandMenuPrint})
        on->SetEnabled(true);
    SetAddEquipmentEnabled(false);
    THDBGrid_KPeditFS->SetReadOnly(true);
    ShowCard();
}

// Starts again from the card the session names for editing. If the read fails the window stays as
// it was; if no row comes back, moving and editing are switched off and the stamp is hidden.
void TFormKPDispEdit::RefreshClick() {
    if (!LoadCards(Session().GszCardToEdit)) return;
    if (ClientDataSet_sameLBKP.RecordCount() == 0) {
        SetMovesEnabled(false, false);
        CommandEdit->SetEnabled(false);
        THBevelSH->SetVisible(false);
        return;
    }
    // The first row is about to be shown, so only the forward moves are offered.
    SetMovesEnabled(false, true);
    ClientDataSet_sameLBKP.First();
    ShowCurrent();
}

// Fills the window from the list's current row, so the caller must have positioned the list on an
// existing row. The panels end up locked; EditClick is what opens them.
void TFormKPDispEdit::ShowCard() {
    const std::string gddm = Row("gddm");
    // Kept for PrintClick. A card number that is not numeric gives 0.
    cardOnScreen_ = base::StrToIntDef(Row("kpbh"), 0);
    try {
        // A missing card is raised as a database error so that it takes the same path as a failed
        // read: panels cleared and one warning.
        if (!card_.Load(gddm)) throw base::EDatabaseError("no card " + gddm);
        const int style = CategoryStyle(Row("lbdm"));
        // Panels are rebuilt only when the style changes or none exist. Going from a style 2 card
        // to another of style 2 just refills them; after a failed load the cleared box forces a
        // rebuild even for the same style.
        if (style != style_ || CardPanels(*ScrollBox1).empty()) {
            style_ = style;
            ClearCardPanels(*ScrollBox1);
            ScrollBox1->SetVisible(false);
            BuildCardPanelsFromStyle(style, this, ScrollBox1, false, false);
            ScrollBox1->SetVisible(true);
            // New panels carry no item types or handlers yet, so these steps belong to every
            // rebuild and are not needed when panels are reused.
            rules_->ApplyCardItemTypes(items_);
            rules_->HookCardPanelEvents();
            MuteCardPanelsWhileFilling(*ScrollBox1, filling_);
        }
        // Raised only while stored values are put into the panels, so that filling is not taken
        // for typing by the user.
        filling_ = true;
        card_.Fill(*ScrollBox1, Session().FiMonthRateDecimals);
        filling_ = false;
        data::Variant rows = ClientDataSet_KPeditFS.DataRequest(
            data::Variant(CardEquipmentSelect(Session().GszCompanyCode, gddm)));
        ClientDataSet_KPeditFS.Close();
        ClientDataSet_KPeditFS.SetData(rows);
        // Highest equipment number already used by this card; it is handed to the numbering of new
        // rows and so must be read again for each card shown.
        lastEquipment_ = TCardLookups(cards_.Context()).MaxCardEquipmentNumber(gddm);
        LockAllCardPanels(*ScrollBox1);
    } catch (const base::EDatabaseError&) {
        // Fill may have thrown with the flag still raised; left up, it would keep the panels muted
        // for later typing.
        filling_ = false;
        ClearCardPanels(*ScrollBox1);
        Warn(NoDatabaseText);
    }
    // Being written off takes precedence over the audit state: a card with yzx "1" and ysh "1"
    // shows 已注销. The audit state is looked at only when yzx is "0".
    THBevelSH->SetCaption(Row("yzx") != "0" ? "已注销" : Row("ysh") == "1" ? "已审核" : "未审核");
    THBevelSH->SetVisible(true);
    THBevelSH->BringToFront();
    const std::string picture = CardPictureFile(*ScrollBox1);
    // The image appears only if the file loads, while the button depends on the file name alone. A
    // named file that cannot be loaded therefore leaves the button on and the image hidden.
    Image1->SetVisible(!picture.empty() && LoadCardPicture(*Image1, picture));
    Speed_Pic->SetEnabled(!picture.empty());
}

void TFormKPDispEdit::EditClick() {
    if (ClientDataSet_sameLBKP.RecordCount() == 0) return;
    // Editing is a right of its own, and a card written off is history, not to be corrected.
    if (!Session().FunctionRights.at(EntryRight)) {
        vcl::MessageDlg("对不起，您无权修改资产卡片。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (Row("yzx") != "0") {
        vcl::MessageDlg("该资产已注销,不能修改。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // mode_ picks the fixed list here and later tells SaveClick which checks and which kind of
    // update apply. An empty mode_ means no edit is open.
    mode_ = Row("ysh") == "1" ? "YS" : "NS";
    const std::vector<std::string>& fixed = mode_ == "YS" ? AuditedFixed : UnauditedFixed;
    for (common::TFXPanel* panel : CardPanels(*ScrollBox1)) {
        if (!IsInputPanel(*panel) || panel->Caption() == "固定资产卡片") continue;
        // Captions are matched exactly, and a panel whose caption is not listed becomes writable.
        // A new card item is thus editable by default until it is added to a list.
        panel->SetReadOnly(std::find(fixed.begin(), fixed.end(), panel->Caption()) != fixed.end());
    }
    // Compares the first six characters of the two dates. With lrrq 20240315, a ksrq of 20240301
    // gives 202403 on both sides and the card counts as "KPadd"; a ksrq of 20190612 gives 201906
    // and makes it "KPinput".
    const bool original = Row("lrrq").substr(0, 6) != Row("ksrq").substr(0, 6);
    // Comes after the loop, so whatever it sets on a panel stands over the read-only state chosen
    // from the list.
    ApplyWorkloadPanelsForCardKind(original ? "KPinput" : "KPadd", mode_,
                                   base::StrToIntDef(Row("zjff"), 0) == 4, *ScrollBox1);
    SetCardTabOrder(*ScrollBox1);
    editStarted_ = true;
    CommandSave->SetEnabled(true);
    CommandSave->SetEnabled(true);
    // With the equipment area closed, adding stays off here; EquipmentClick turns it on if the
    // area is opened during the edit.
    if (Panel1->Height() > 0) {
        SetAddEquipmentEnabled(true);
        THDBGrid_KPeditFS->SetReadOnly(false);
    }
}

std::vector<TEquipmentRow> TFormKPDispEdit::EquipmentRows() {
    return EquipmentRowsOf(ClientDataSet_KPeditFS);
}

// Resets commands only. mode_, editStarted_ and the locking of the panels are left to SaveClick.
void TFormKPDispEdit::EndEditing() {
    CommandSave->SetEnabled(false);
    CommandSave->SetEnabled(false);
    SetAddEquipmentEnabled(false);
    CommandPreview->SetEnabled(true);
    CommandPrint->SetEnabled(true);
    CommandMenuPreview->SetEnabled(true);
    CommandMenuPrint->SetEnabled(true);
}

void TFormKPDispEdit::SaveClick() {
    if (!Session().FunctionRights.at(EntryRight)) {
        vcl::MessageDlg("对不起，您无权录入资产卡片，不能保存。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (!ClientDataSet_sameLBKP.Active() || ClientDataSet_sameLBKP.RecordCount() == 0) return;
    // The code is taken from the loaded row, so the update is addressed to the card as it is
    // stored, whatever the panels hold.
    const std::string stored = Row("gddm");
    TCardContext context = cards_.Context();
    if (mode_ == "YS" || mode_ == "NS") {
        // Only an "NS" edit runs TCardEditChecks; for "YS" the condition is already true and the
        // check is not called.
        const bool passed = mode_ == "YS" || TCardEditChecks(context, *ScrollBox1).Check();
        if (passed) {
            try {
                // Done ahead of the card update and separate from it: an error here is reported,
                // and the save goes on.
                TSystemChanges(context).UpdateStoredBusinessDate();
            } catch (const base::EDatabaseError&) {
                Warn(NoDatabaseText);
            }
            const std::vector<TEquipmentRow> equipment = EquipmentRows();
            const TCardUpdate update{stored, mode_, true, true};
            // Card and equipment go together: when the card is refused nothing is changed,
            // and the edit stays open to be saved again.
            if (!TCardSave(context, items_)
                     .UpdateCard(update, CardPanelValues(*ScrollBox1), &equipment))
                return;
        }
        if (mode_ == "NS") editStarted_ = false;
        if (passed) mode_.clear();
        EndEditing();
    }
    // Also reached when no edit was open, in which case locking is all that happens.
    THDBGrid_KPeditFS->SetReadOnly(true);
    LockAllCardPanels(*ScrollBox1);
}

void TFormKPDispEdit::NumberEquipmentRow() {
    assetdesk::NumberEquipmentRow(ClientDataSet_KPeditFS, lastEquipment_, *ScrollBox1);
}

void TFormKPDispEdit::EquipmentClick() {
    if (Panel1->Height() == 0) {
        Panel1->SetHeight(120);
        // Adding rows needs both an open edit and a visible equipment area, so opening the area
        // during an edit offers it and closing the area always withdraws it.
        SetAddEquipmentEnabled(Speed_Save->Enabled() && editStarted_);
    } else {
        Panel1->SetHeight(0);
        SetAddEquipmentEnabled(false);
    }
}

void TFormKPDispEdit::AddEquipmentClick() {
    AppendEquipmentRow(*THDBGrid_KPeditFS, ClientDataSet_KPeditFS, *ScrollBox1);
}

// The picture and the card take turns in the same space. The button's caption and hint name the
// view that the next click brings up, not the one on screen.
void TFormKPDispEdit::PictureClick() {
    if (Panel2->Visible()) {
        Panel2->SetVisible(false);
        ScrollBox1->SetVisible(true);
        Speed_Pic->SetCaption("图片");
        Speed_Pic->SetHint("显示资产图片|");
    } else {
        ScrollBox1->SetVisible(false);
        Panel2->SetVisible(true);
        Panel2->BringToFront();
        Speed_Pic->SetCaption("卡片");
        Speed_Pic->SetHint("显示资产卡片|");
    }
}

void TFormKPDispEdit::PrintClick(bool preview, bool fromMenu) {
    // The check mark on N14 means that equipment is left out, hence the negation. The card is
    // identified by the number kept from the last ShowCard.
    PrintCardOnScreen(*WPrinter_KPedit, cardOnScreen_, !N14->Checked(), preview, fromMenu);
}

// Cancelling, a failed read or an empty result leaves the card on screen. Otherwise the found list
// replaces the browsed one, and moving stays off until a refresh loads the session's list again.
void TFormKPDispEdit::FindClick() {
    const std::string gddm = FindCard();
    if (gddm.empty() || !LoadCards(gddm) || ClientDataSet_sameLBKP.RecordCount() == 0) return;
    ClientDataSet_sameLBKP.First();
    ShowCurrent();
    SetMovesEnabled(false, false);
}

// move is 0 for first, 1 for previous, 2 for next and 3 for last. StepThroughCards positions the
// list and reports which directions remain, so it must run before ShowCurrent reads the row.
void TFormKPDispEdit::Browse(int move) {
    data::TClientDataSet& list = ClientDataSet_sameLBKP;
    if (!list.Active() || list.RecordCount() == 0) return;
    const TStepEnds ends = StepThroughCards(list, move);
    ShowCurrent();
    SetMovesEnabled(ends.First, ends.Last);
}

// Returns true when closing may go ahead. The question appears only while saving is enabled and
// NewCardTyped reports input; any answer other than yes keeps the window open.
bool TFormKPDispEdit::ConfirmDiscard() {
    if (!Speed_Save->Enabled() || !NewCardTyped(*ScrollBox1)) return true;
    return vcl::MessageDlg("新增卡片的数据没有存盘，是否放弃?", vcl::mtInformation,
                           {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
}

void OpenCardEditForm() {
    if (!HasAnyRight({EntryRight}, "对不起，您无权进行原始资产录入操作。")) return;
    if (BringOpenWindowToFront("FormKPDispEdit")) return;
    // The pointer is not deleted here: the close handler asks for caFree, so the window frees
    // itself.
    auto* form = new TFormKPDispEdit(vcl::Application->MainForm());
    form->Show();
}

}  // namespace assetdesk
