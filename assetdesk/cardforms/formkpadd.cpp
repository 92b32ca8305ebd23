/*
 * Runs one window in two modes, asset additions and transfer-in entry, told apart by transferIn_.
 * The category picked in the tree decides the card style, and the panels built from that style
 * hold the card until saving reads them back. Stored cards are stepped through by a data set of
 * the category's keys and shown through view_. The save depends on editMode_: empty inserts a new
 * card, "NS" updates an unaudited one, "YS" an audited one. Enabled states are set on the
 * commands, so a button and a menu item that share one change together.
 */
#include "assetdesk/cardforms/formkpadd.h"

#include <algorithm>

#include "assetdesk/cardforms/cardformcommands.h"
#include "assetdesk/cardpanels/addedcardchecks.h"
#include "assetdesk/cards/cardaudit.h"
#include "assetdesk/cardpanels/cardentrychecks.h"
#include "assetdesk/cardpanels/cardinputrules.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/cardsave.h"
#include "assetdesk/cards/cardselects.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cardstyles/cardlayout.h"
#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/codetables/categoryrows.h"
#include "assetdesk/register/cardview.h"
#include "common/controls/commandbars.h"
#include "common/controls/toolbarsize.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "assetdesk/vouchers/assetvouchers.h"
#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/fxpanel.h"
#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "common/print/preview/formpageset.h"
#include "common/print/preview/wprinter.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"

namespace assetdesk {

namespace {

// Positions in the session's FunctionRights. Right reads them with at(), so a list that is too
// short raises an exception instead of being read past its end.
constexpr int EntryRight = 40;
constexpr int AuditRight = 41;
constexpr int VoucherRight = 42;

bool Right(int index) {
    return Session().FunctionRights.at(static_cast<std::size_t>(index));
}

// Text that cannot be converted counts as 0, so a half-typed amount does not break the comparison
// in PanelEditChange, which skips its check when the original value is 0.
double NumberOf(const std::string& text) {
    try {
        return ParseAmountText(text).ToDouble();
    } catch (const base::EConvertError&) {
        return 0;
    }
}

}  // namespace

TForm_KPadd::TForm_KPadd(vcl::TComponent* owner) : TForm_KPadd(owner, false) {}

// The order of the steps matters. BuildCommands creates the popup menu that BuildScreen hands to
// the tree, the grid and the scroll box, and LoadCategoryTree needs the tree that BuildScreen
// creates. The finder exists only for asset additions, hence the test before it gets its data set.
TForm_KPadd::TForm_KPadd(vcl::TComponent* owner, bool transferIn)
    : vcl::TForm(owner), transferIn_(transferIn) {
    SetFormStyle(vcl::fsMDIChild);
    // OpenAssetAdditions looks for an open window by this name, so the two modes need different
    // names; otherwise a transfer-in window would be brought to the front in place of the
    // additions window.
    SetName(transferIn ? "FormKPDBinput" : "Form_KPadd");
    SetCaption(transferIn ? "资产调拨录入" : "资产增加");
    SetBounds(0, 0, 800, 560);
    BuildCommands();
    BuildScreen();
    LoadCategoryTree();
    if (FinderLB) FinderLB->SetDataSet(&ClientDataSet_AddDbtree);
    LoadCardItems();
    OnShow = [this](vcl::TObject*) { FormShow(); };
    // Ends the log entry that FormShow began. With caFree the form is deleted after closing, so
    // the code that created it with new does not have to delete it.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logNumber_);
        action = vcl::caFree;
    };
}

// The data sources and data sets are members and are destroyed right after this body, while the
// controls live on until the base class frees its components. Cutting the links here keeps the
// grid and the tree from reaching a source that is already gone.
TForm_KPadd::~TForm_KPadd() {
    THDBGrid_KPaddFS->SetDataSource(nullptr);
    DBTree_KPAdd->SetDataSource(nullptr);
}

void TForm_KPadd::BuildCommands() {
    // Where the tool bar and the menus differ in state or in what a click does, their commands
    // are apart: the menu's print asks for the printer setup first, the save button comes on
    // alone when a card is edited, and the menu's attachment item goes off while the button
    // stays.
    const int help = transferIn_ ? 10879 : 10140;
    // Buttons and menu rows refer to a command by its text name, so a name must be spelt alike in
    // all these tables. A null first entry means that the form keeps no pointer to the command,
    // because it never switches that command on or off.
    const common::TCommandBuilder build(this);
    build.Commands({
        {&CommandPreview, "CommandPreview", [this] { PrintClick(true, false); }},
        {&CommandPrint, "CommandPrint", [this] { PrintClick(false, false); }},
        {&CommandMenuPreview, "CommandMenuPreview", [this] { PrintClick(true, true); }},
        {&CommandMenuPrint, "CommandMenuPrint", [this] { PrintClick(false, true); }},
        {&CommandAdd, "CommandAdd", [this] { AddClick(); }},
        {&CommandSave, "CommandSave", [this] { SaveClick(); }},
        {&CommandMenuSave, "CommandMenuSave", [this] { SaveClick(); }},
        {&CommandAudit, "CommandAudit", [this] { AuditClick(); }},
        {&CommandVoucher, "CommandVoucher", [this] { VoucherClick(); }},
        {&CommandEdit, "CommandEdit", [this] { EditClick(); }},
        {&CommandFirst, "CommandFirst", [this] { StepClick(0); }},
        {&CommandPrior, "CommandPrior", [this] { StepClick(1); }},
        {&CommandNext, "CommandNext", [this] { StepClick(2); }},
        {&CommandLast, "CommandLast", [this] { StepClick(3); }},
        {nullptr, "CommandAttachments", [this] { AttachmentPanelClick(); }},
        {&CommandMenuAttachments, "CommandMenuAttachments", [this] { AttachmentPanelClick(); }},
        {nullptr, "CommandPicture", [this] { ShowCardPicture(*ScrollBox_KPadd); }},
        {nullptr, "CommandHelp", [help] { vcl::Application->HelpContext(help); }},
        {nullptr, "CommandExit",
         [this] {
             if (ConfirmDiscardNewCard()) Close();
         }},
        {&CommandAppendAttachment, "CommandAppendAttachment", [this] { AppendAttachmentClick(); }},
        {nullptr, "CommandFindCategory", [this] { FindCategoryClick(); }},
    });
    speedbarZZ = common::NewSpeedBar(this, transferIn_ ? "SpeedBarZZ" : "speedbarZZ", 44);
    std::vector<common::TButtonRow> buttons = {
        {"File", "Speed_Priview", "预览", "CommandPreview", &Speed_Priview},
        {"File", "Speed_Print", "打印", "CommandPrint", &Speed_Print},
        {"Edit", "Speed_add", "增加", "CommandAdd", &Speed_add},
        {"Edit", "Speed_save", "保存", "CommandSave", &Speed_save},
        {"Edit", "Speed_SH", "审核", "CommandAudit", &Speed_SH},
        {"Edit", "Speed_PZ", "凭证", "CommandVoucher", &Speed_PZ},
        {"Edit", "Speededit", "修改", "CommandEdit", &Speededit},
        {"move", "Speed_first", "首张", "CommandFirst", &Speed_first},
        {"move", "Speed_prev", "上张", "CommandPrior", &Speed_prev},
        {"move", "Speed_next", "下张", "CommandNext", &Speed_next},
        {"move", "Speed_last", "末张", "CommandLast", &Speed_last},
        {"Edit", "Speed_FS", "附属", "CommandAttachments", &Speed_FS},
    };
    // The list is put together in pieces so that the picture button, which transfer-in does not
    // have, comes before help and exit.
    if (!transferIn_) buttons.push_back({"Edit", "Speed_Pic", "图片", "CommandPicture", &Speed_Pic});
    buttons.push_back({"Exit", "Speed_help", "帮助", "CommandHelp", &Speed_help});
    buttons.push_back({"Exit", "SpeedExit", "退出", "CommandExit", &SpeedExit});
    build.Buttons(*speedbarZZ, buttons);

    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu_KPadd");
    std::vector<common::TMenuRow> items = {
        {0, "N1", "文件(&F)", nullptr, nullptr},
        {1, "N_Priview", "打印预览(&R)", "Ctrl+R", "CommandMenuPreview", &N_Priview},
        {1, "N_print", "打印(&P)", nullptr, "CommandMenuPrint", &N_print},
        {1, "N8", "打印卡片时不打印附属设备", nullptr, nullptr, &N8},
    };
    // N11 is made only for asset additions. The loop that wires the toggles and PrintClick
    // therefore both test it for null.
    if (!transferIn_) items.push_back({1, "N11", "打印卡片时不打印变动记录", nullptr, nullptr, &N11});
    const std::vector<common::TMenuRow> rest = {
        {1, "N_exit", "退出(&X)", "Ctrl+X", "CommandExit", &N_exit},
        {0, "N2", "执行(&E)", nullptr, nullptr},
        {1, "N_add", "增加同类别卡片(&A)", "Ctrl+A", "CommandAdd", &N_add},
        {1, "N_save", "保存录入卡片数据(&S)", "Ctrl+S", "CommandMenuSave", &N_save},
        {1, "N_SH", "审核卡片(&C)", "Ctrl+F8", "CommandAudit", &N_SH},
        {1, "N_PZ", "凭证制做(&M)", "F8", "CommandVoucher", &N_PZ},
        {1, "N_first", "首张卡片(&F)", nullptr, "CommandFirst", &N_first},
        {1, "N_prev", "上张卡片(&P)", nullptr, "CommandPrior", &N_prev},
        {1, "N_next", "下张卡片(&N)", nullptr, "CommandNext", &N_next},
        {1, "N_last", "末张卡片(&L)", nullptr, "CommandLast", &N_last},
        {1, "N_FSshow", "增加附属设备记录(&O)", nullptr, "CommandMenuAttachments", &N_FSshow},
    };
    items.insert(items.end(), rest.begin(), rest.end());
    build.Menu(*menu->Items(), items);
    // These two items carry no command: a click only flips the check mark, and PrintClick reads
    // the mark at the moment of printing.
    for (vcl::TMenuItem* toggle : {N8, N11})
        if (toggle) toggle->OnClick = [toggle](vcl::TObject*) { toggle->SetChecked(!toggle->Checked()); };

    auto* popup = new vcl::TPopupMenu(this);
    popup->SetName("PopupMenu_KPadd");
    SetPopupMenu(popup);
    // The leading number is the depth of a row. In the main menu 0 is a heading and 1 an entry
    // below it; here all rows are 0 because a popup menu has no headings.
    std::vector<common::TMenuRow> popupItems = {
        {0, "NP_add", "增加卡片(&A)", "Ctrl+A", "CommandAdd", &NP_add},
        {0, "NP_SH", "审核卡片(&C)", "Ctrl+F8", "CommandAudit", &NP_SH},
        {0, "NP_PZ", "凭证制做(&M)", "F8", "CommandVoucher", &NP_PZ},
        {0, "NP_first", "首张卡片(&F)", nullptr, "CommandFirst", &NP_first},
        {0, "NP_prev", "上张卡片(&P)", nullptr, "CommandPrior", &NP_prev},
        {0, "NP_next", "下张卡片(&N)", nullptr, "CommandNext", &NP_next},
        {0, "NP_last", "末张卡片(&L)", nullptr, "CommandLast", &NP_last},
        {0, "N_FS", "增加附属设备(&O)", nullptr, "CommandAppendAttachment", &N_FS},
    };
    if (!transferIn_) popupItems.push_back({0, "N9", "查找类别(&S)", nullptr, "CommandFindCategory", &N9});
    build.Menu(*popup->Items(), popupItems);
}

// The tree is docked left, the equipment panel at the bottom, and the card's scroll box fills what
// remains. The equipment panel starts with height 0, which is how it is hidden;
// AttachmentPanelClick takes that height as the sign that it is closed.
void TForm_KPadd::BuildScreen() {
    DBTree_KPAdd = new common::TDBTree(this);
    DBTree_KPAdd->SetName("DBTree_KPAdd");
    DBTree_KPAdd->SetParent(this);
    DBTree_KPAdd->SetAlign(vcl::alLeft);
    DBTree_KPAdd->SetWidth(180);
    DBTree_KPAdd->SetPopupMenu(PopupMenu());
    DBTree_KPAdd->OnClick = [this](vcl::TObject*) { TreeClick(); };

    PanelFS = new vcl::TPanel(this);
    PanelFS->SetName("PanelFS");
    PanelFS->SetParent(this);
    PanelFS->SetAlign(vcl::alBottom);
    PanelFS->SetCaption("");
    PanelFS->SetHeight(0);
    THDBGrid_KPaddFS = new common::TTHDBGrid(this);
    THDBGrid_KPaddFS->SetName("THDBGrid_KPaddFS");
    THDBGrid_KPaddFS->SetParent(PanelFS);
    THDBGrid_KPaddFS->SetAlign(vcl::alClient);
    THDBGrid_KPaddFS->SetReadOnly(true);
    THDBGrid_KPaddFS->SetPopupMenu(PopupMenu());
    // Key-up comes after the grid has handled the key press, so AppendAttachmentRow sees the row
    // and the state that the arrow led to. The read-only test limits this to a grid that
    // AppendAttachmentClick has opened for typing.
    THDBGrid_KPaddFS->OnKeyUp = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_DOWN && !THDBGrid_KPaddFS->ReadOnly()) AppendAttachmentRow();
    };
    struct TColumnOf {
        const char* field;
        const char* caption;
        int width;
    };
    // Each field name must be a column of the rows that OpenEmptyAttachments and LoadAttachments
    // request; a column bound to any other name has nothing to show.
    static const TColumnOf columns[] = {{"sbmc", "附属设备名称", 90}, {"sbh", "附属设备号", 80},
                                        {"ggxh", "规格型号", 80},     {"dw", "单位", 60},
                                        {"sl", "数量", 80},           {"zz", "金额", 80},
                                        {"syrq", "使用日期", 70},     {"cfbm", "保存地点", 64},
                                        {"fzr", "负责人", 64},        {"bz", "备注", 64}};
    for (const TColumnOf& c : columns) {
        common::TColumn* column = THDBGrid_KPaddFS->Columns().Add();
        column->SetFieldName(c.field);
        column->Title().SetCaption(c.caption);
        column->SetWidth(c.width);
    }
    attachmentSource_.SetDataSet(&ClientDataSet_KPaddFS);
    THDBGrid_KPaddFS->SetDataSource(&attachmentSource_);

    ScrollBox_KPadd = new vcl::TScrollBox(this);
    ScrollBox_KPadd->SetName("ScrollBox_KPadd");
    ScrollBox_KPadd->SetParent(this);
    ScrollBox_KPadd->SetAlign(vcl::alClient);
    ScrollBox_KPadd->SetPopupMenu(PopupMenu());
    THBevelSH = new common::TTHBevel(this);
    THBevelSH->SetName("THBevelSH");
    THBevelSH->SetParent(ScrollBox_KPadd);
    THBevelSH->SetBounds(480, 8, 70, 24);
    THBevelSH->SetVisible(false);

    if (!transferIn_) {
        FinderLB = new common::TFinder(this);
        FinderLB->SetName("FinderLB");
        FinderLB->SetCaption("查找固定资产类别");
        FinderLB->SetCodeFldName("LBDM");
        FinderLB->SetNameFldName("LBMC");
        // The code is read from the current row of the tree's data set, which is also the set the
        // finder searches. Calling TreeClick makes a find act like a click, including the question
        // about unsaved data.
        FinderLB->OnFound = [this](vcl::TObject*) {
            const std::string lbdm(
                base::Trim(ClientDataSet_AddDbtree.FieldByName("lbdm").AsString()));
            if (vcl::TTreeNode* node = DBTree_KPAdd->FindNode(lbdm)) {
                DBTree_KPAdd->SetSelected(node);
                TreeClick();
            }
        };
    }
    WPrinter_KPadd = new common::TWPrinter(this);
    WPrinter_KPadd->SetName("WPrinter_KPadd");
}

// Keeps the number of the log entry for the close handler. An additions window also loads the
// cards of the first leaf category, so the step commands have a list before the user touches the
// tree.
void TForm_KPadd::FormShow() {
    EnableSave(true);
    logNumber_ = BeginOperationLog(OperationLogTitle());
    if (transferIn_) return;
    category_ = FirstLeafCategory();
    LoadSameCategoryCards(category_);
}

// Adds one text for each right held: entry and audit without voucher give "资产增加录入资产增加审核", and none
// of the three gives an empty title.
std::string TForm_KPadd::OperationLogTitle() const {
    std::string title;
    if (Right(EntryRight)) title += "资产增加录入";
    if (Right(AuditRight)) title += "资产增加审核";
    if (Right(VoucherRight)) title += "资产增加制单";
    return title;
}

void TForm_KPadd::EnableSave(bool on) {
    CommandSave->SetEnabled(on);
    CommandMenuSave->SetEnabled(on);
}

void TForm_KPadd::EnableAdd(bool on) {
    CommandAdd->SetEnabled(on);
}

void TForm_KPadd::EnableAudit(bool on) {
    CommandAudit->SetEnabled(on);
}

void TForm_KPadd::EnableVoucher(bool on) {
    CommandVoucher->SetEnabled(on);
}

void TForm_KPadd::EnablePrint(bool on) {
    for (vcl::TCommand* print : {CommandPreview, CommandPrint, CommandMenuPreview, CommandMenuPrint})
        print->SetEnabled(on);
}

// `first` covers the two commands that go back and `last` the two that go forward, so (false,
// true) is the state at the beginning of the list.
void TForm_KPadd::EnableStep(bool first, bool last) {
    CommandFirst->SetEnabled(first);
    CommandPrior->SetEnabled(first);
    CommandNext->SetEnabled(last);
    CommandLast->SetEnabled(last);
}

void TForm_KPadd::EnableAttachmentItems(bool on) {
    CommandMenuAttachments->SetEnabled(on);
    CommandAppendAttachment->SetEnabled(on);
}

// True means that the caller may go on. The question appears only when saving is enabled and a key
// item has been typed; an untouched entry is dropped silently. Callers must ask before they change
// anything, so that a No leaves the card intact.
bool TForm_KPadd::ConfirmDiscardNewCard() {
    if (!Speed_save->Enabled() || !NewCardTyped(*ScrollBox_KPadd)) return true;
    return vcl::MessageDlg("新增卡片的数据没有存盘，是否放弃?", vcl::mtInformation,
                           {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
}

// A click on a category starts a new entry. The question about unsaved data comes before the first
// change. Edit mode, audit mark and the commands for a stored card are then reset before the root
// is turned down, so a click on the root resets them too.
void TForm_KPadd::TreeClick() {
    if (!ConfirmDiscardNewCard()) return;
    vcl::TTreeNode* node = DBTree_KPAdd->Selected();
    if (!node) return;
    editMode_.clear();
    THBevelSH->SetVisible(false);
    CommandEdit->SetEnabled(false);
    EnablePrint(false);
    EnableAdd(false);
    PanelFS->SetHeight(0);
    EnableAttachmentItems(false);
    THDBGrid_KPaddFS->SetReadOnly(true);
    // Only the root has no parent. It stands for all the categories and so has no single style or
    // code to start a card with.
    if (!node->Parent()) {
        vcl::MessageDlg("为避免网络的数据传输量太大,不能选择所有类别,请选择分类", vcl::mtWarning,
                        {vcl::mbYes});
        return;
    }
    category_ = common::TDBTree::NodeCode(node);
    const int style = CategoryStyleOfTree(category_);
    // Panels are rebuilt only when the style differs from the one on screen, which BuildCard
    // records in style_. With the same style the panels stay and are merely emptied, and the start
    // date survives.
    if (style == style_) {
        ClearPanelsExceptStartDate();
    } else {
        ClearCardPanels(*ScrollBox_KPadd);
        BuildCard(style);
    }
    if (transferIn_) {
        FillNewCardFromCategory(category_);
        SetNewCardPanelsEditable(*ScrollBox_KPadd, "KPinput", Session().GszAssetCodeKind);
        ApplyWorkloadPanelState(*ScrollBox_KPadd, "Y");
    } else {
        // The panels are unlocked before they are filled, because FillNewCardFromCategory may lock
        // "折旧方法" for the category. In the reverse order SetNewCardPanelsEditable could undo that
        // lock.
        SetNewCardPanelsEditable(*ScrollBox_KPadd, "KPadd", Session().GszAssetCodeKind);
        FillNewCardFromCategory(category_);
        ApplyWorkloadPanelState(*ScrollBox_KPadd, "Z");
    }
    SetCardTabOrder(*ScrollBox_KPadd);
    LoadSameCategoryCards(category_);
    // The rows still belong to the card shown before. EmptyDataSet drops them from the client's
    // copy only, and the stored equipment is not touched. A set that is not open cannot be
    // emptied, hence the test.
    if (ClientDataSet_KPaddFS.Active()) ClientDataSet_KPaddFS.EmptyDataSet();
    EnableSave(true);
    EnableAudit(false);
    EnableVoucher(false);
}

// Starts another card of the same category from the one on screen. ResetNewCard changes only the
// items that belong to a single card, so the name, the department and the other panels keep their
// contents as a starting point.
void TForm_KPadd::AddClick() {
    editMode_.clear();
    THBevelSH->SetVisible(false);
    CommandEdit->SetEnabled(false);
    ResetNewCard();
    if (transferIn_) {
        SetTransferInPanelsEditable();
    } else {
        SetNewCardPanelsEditable(*ScrollBox_KPadd, "KPadd", Session().GszAssetCodeKind);
        ApplyWorkloadPanelState(*ScrollBox_KPadd, "Z");
    }
    const std::string& kind = Session().GszAssetCodeKind;
    // Under "LB" the new code is formed from the category on the card, under "BM" from its
    // department. Under other kinds the panel that ResetNewCard emptied waits for the user to type
    // a code.
    if (kind == "LB" || kind == "BM") {
        std::string code;
        TCardLookups(cards_.Context()).NextAssetCode(AssetCodePrefix(), code);
        SetAssetCodePanel(code, *ScrollBox_KPadd);
    }
    // This lock must follow the calls above that make panels editable, or they could open the
    // panel again. If the lookup fails, the panel stays as those calls left it.
    try {
        if (TCardLookups(cards_.Context()).IsNonDepreciatingCategory(category_))
            LockCardPanel("折旧方法", *ScrollBox_KPadd);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    EnablePrint(false);
    EnableAdd(false);
    EnableAudit(false);
    EnableSave(true);
    if (ClientDataSet_KPaddFS.Active()) ClientDataSet_KPaddFS.EmptyDataSet();
    attachmentCounter_ = NextAttachmentNumber();
    EnableAttachmentItems(false);
    THDBGrid_KPaddFS->SetReadOnly(true);
}

// The save takes one of three ways, by editMode_. The lambda afterUpdate sets the commands once an
// update is stored. An update that fails skips it, so the mode and the save command stay and the
// user can correct the card and save again.
void TForm_KPadd::SaveClick() {
    if (!Right(EntryRight)) {
        vcl::MessageDlg("对不起，您无权录入资产卡片，不能保存。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // The panel being edited closes its editor and runs its exit rules first.
    DBTree_KPAdd->SetFocus();
    // Read after the focus has moved, so that it is the code the panel holds once its exit rules
    // are done.
    const std::string code = Content("固定资产代码");
    auto afterUpdate = [this](bool unaudited) {
        editMode_.clear();
        EnableSave(false);
        EnableAttachmentItems(false);
        EnableAdd(true);
        EnablePrint(true);
        if (unaudited) EnableAudit(true);
    };
    // An audited card does not pass through the entry checks below. The card items are read again
    // first because UpdateCardFromPanels hands items_ to the save.
    if (editMode_ == "YS") {
        TSystemChanges(cards_.Context()).UpdateStoredBusinessDate();
        LoadCardItems();
        if (UpdateCardFromPanels(code, "YS")) afterUpdate(false);
        return;
    }
    // The second check runs only when the first has passed, and the stored card is not touched
    // until both have.
    if (!CheckCardBeforeSave() || !CheckRequiredItems()) return;
    TSystemChanges(cards_.Context()).UpdateStoredBusinessDate();
    if (editMode_ == "NS") {
        if (UpdateCardFromPanels(code, "NS")) afterUpdate(true);
        return;
    }
    if (!SaveNewCard()) return;
    THDBGrid_KPaddFS->SetReadOnly(true);
    LockAllCardPanels(*ScrollBox_KPadd);
    // The category's keys are read again so that the new card joins the list for stepping.
    LoadSameCategoryCards(category_);
    // The code is taken from the panel again, not from `code`, because SaveNewCard may have
    // replaced it with the next free one when the first was already in use.
    LoadCard(Content("固定资产代码"));
    EnableSave(false);
    EnableAttachmentItems(false);
    EnableAdd(true);
    EnableAudit(true);
    EnablePrint(true);
}

// --- the category tree and the card -------------------------------------------------------

void TForm_KPadd::LoadCategoryTree() {
    const TAssetSession& s = Session();
    common::BindToProvider(ClientDataSet_AddDbtree, &TDataModuleConnect::Instance().Connection(),
                           "ProviderTempBrel");
    DBTree_KPAdd->SetDataField("lbdm");
    DBTree_KPAdd->SetFieldCodeName("lbmc");
    DBTree_KPAdd->SetFieldCodeRule(s.FszCategoryCodeRule);
    DBTree_KPAdd->SetRootName("固定资产类别");
    treeSource_.SetDataSet(&ClientDataSet_AddDbtree);
    DBTree_KPAdd->SetDataSource(&treeSource_);
    try {
        ClientDataSet_AddDbtree.SetData(ClientDataSet_AddDbtree.DataRequest(
            data::Variant(CategoryTreeSelect(s.GszCompanyCode))));
        // Reached only when the request did not throw, so after a failed read the flag keeps its
        // former value.
        categoriesRead_ = true;
    } catch (const base::EDatabaseError&) {
        // The transfer-in window refuses to open without saying more.
        if (!transferIn_) ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    DBTree_KPAdd->FullExpand();
}

// After a failed read the set may be closed, so that is tested before its rows are counted.
bool TForm_KPadd::HasCategories() const {
    return ClientDataSet_AddDbtree.Active() && ClientDataSet_AddDbtree.RecordCount() > 0;
}

// Follows the first child downwards until a node has none: with the root above 01 and 01 above
// 0101, the result is 0101. A tree that is empty or has only its root gives "0" instead of a
// category code.
std::string TForm_KPadd::FirstLeafCategory() const {
    vcl::TTreeNode* node = DBTree_KPAdd->Items().GetFirstNode();
    if (!node || !node->GetFirstChild()) return "0";
    while (vcl::TTreeNode* child = node->GetFirstChild()) node = child;
    return common::TDBTree::NodeCode(node);
}

// Besides answering, this leaves the data set on the row it found, and the callers read their
// fields from there. After false the cursor is on no matching row, so no field may be read. Only
// the row's code is trimmed; `lbdm` must come without blanks.
bool TForm_KPadd::LocateCategory(const std::string& lbdm) {
    data::TClientDataSet& rows = ClientDataSet_AddDbtree;
    if (!rows.Active()) return false;
    for (rows.First(); !rows.Eof(); rows.Next())
        if (base::Trim(rows.FieldByName("lbdm").AsString()) == lbdm) return true;
    return false;
}

// The field is read from the row that LocateCategory stopped on. A category that is not found gets
// style 0.
int TForm_KPadd::CategoryStyleOfTree(const std::string& lbdm) {
    if (!LocateCategory(lbdm)) return 0;
    return ClientDataSet_AddDbtree.FieldByName("kpys").AsInteger();
}

void TForm_KPadd::LoadCardItems() {
    try {
        items_ = ReadCardItems(cards_.Context());
    } catch (const base::EDatabaseError&) {
        // The card keeps the items it had.
    }
}

// The box is hidden while its panels are replaced, so the user does not see them appear one by
// one. ApplyItemTypes comes before WirePanelEvents because it creates the rules object that the
// panels' handlers call. Recording the style lets TreeClick tell whether the next category needs
// other panels.
void TForm_KPadd::BuildCard(int style) {
    style_ = style;
    ScrollBox_KPadd->SetVisible(false);
    BuildCardPanelsFromStyle(style, this, ScrollBox_KPadd, false, false);
    ScrollBox_KPadd->SetVisible(true);
    ApplyItemTypes();
    WirePanelEvents();
    SetCardTabOrder(*ScrollBox_KPadd);
}

// A new rules object replaces the old one and its OnAssetCode handler with it, so WirePanelEvents
// has to run afterwards, as BuildCard does.
void TForm_KPadd::ApplyItemTypes() {
    rules_ = std::make_unique<TCardInputRules>(cards_.Context(), *ScrollBox_KPadd);
    rules_->ApplyCardItemTypes(items_);
    // The history of an addition starts at zero; a transfer-in card brings it along.
    if (!transferIn_)
        for (const char* caption : {"累计工作量", "已计提月份", "已用月份", "净值"})
            LockCardPanel(caption, *ScrollBox_KPadd);
}

// The handlers are assigned and not added, so a second call, as in OpenNewCard after BuildCard,
// replaces them without making them run twice. New panels have no handlers at first, so this must
// follow each rebuild. An asset code accepted by the rules brings in that asset's equipment.
void TForm_KPadd::WirePanelEvents() {
    if (!rules_) rules_ = std::make_unique<TCardInputRules>(cards_.Context(), *ScrollBox_KPadd);
    rules_->OnAssetCode = [this](const std::string& gddm) { LoadAttachments(gddm); };
    for (common::TFXPanel* panel : CardPanels(*ScrollBox_KPadd)) {
        panel->OnEditChange = [this, panel](vcl::TObject*) { PanelEditChange(*panel); };
        panel->OnExit = [this, panel](vcl::TObject*) { PanelExit(*panel); };
        panel->OnButtonClick = [this, panel](vcl::TObject*) { PanelButtonClick(*panel); };
    }
}

void TForm_KPadd::ApplyNewCardEditable() {
    SetNewCardPanelsEditable(*ScrollBox_KPadd, transferIn_ ? "KPinput" : "KPadd",
                             Session().GszAssetCodeKind);
    ApplyWorkloadPanelState(*ScrollBox_KPadd, transferIn_ ? "Y" : "Z");
}

// Takes the defaults of a new card from the category's row. The steps that can fail come first:
// without a card number, without a generated code under "LB" or without the category's row, the
// method returns before it has written to a panel.
void TForm_KPadd::FillNewCardFromCategory(const std::string& lbdm) {
    const TAssetSession& s = Session();
    vcl::TWinControl& box = *ScrollBox_KPadd;
    TCardLookups lookups(cards_.Context());
    try {
        // One above the highest number in use, so 41 gives 42. This is only a proposal and nothing
        // reserves it: another user can take 42 meanwhile, which SaveNewCard has to deal with.
        newCard_ = lookups.MaxCardNumber() + 1;
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        return;
    }
    std::string code;
    if (s.GszAssetCodeKind == "LB" && !lookups.NextAssetCode(lbdm, code)) return;
    // Also moves the data set to the category's row, from which `row` and `text` read everything
    // below.
    if (!LocateCategory(lbdm)) return;
    data::TClientDataSet& row = ClientDataSet_AddDbtree;
    auto text = [&row](const char* field) {
        return std::string(base::Trim(row.FieldByName(field).AsString()));
    };
    SetCardNumberPanel(newCard_, box);
    if (s.GszAssetCodeKind == "LB") SetAssetCodePanel(code, box);
    SetCardPanelContent(text("lbdm"), "类别代码", box);
    SetCardPanelContent(text("lbmc"), "类别名称", box);
    SetCardPanelContent(text("yjnx"), "预计使用年限", box);
    SetCardPanelNumber("净残值率", box, row.FieldByName("cjl").AsFloat(), s.FiRateDecimals);
    SetCardPanelContent(text("jldw"), "计量单位", box);
    SetCardPanelContent(s.GOperator.Name, "录入人", box);
    SetCardPanelContent(s.GszBusinessDate, "录入日期", box);
    if (!transferIn_) {
        for (const char* caption : {"累计工作量", "累计折旧", "净值"})
            SetCardPanelContent("0.00", caption, box);
        for (const char* caption : {"已计提月份", "已用月份"})
            SetCardPanelContent("0", caption, box);
    }
    const std::string method = lookups.MethodNameByCode(row.FieldByName("zjff").AsInteger());
    SetCardPanelContent(method, "折旧方法", box);
    // The category's jtss decides whether the method may be changed. With "0" it is locked; with
    // "1" or "2" it is locked only if the method is "不提折旧" and is opened otherwise; any other
    // value leaves the panel as it is. The opening is explicit because the panels can be those of
    // the previous category, with a lock set for it.
    const std::string accrual = text("jtss");
    if (accrual == "0" || ((accrual == "1" || accrual == "2") && method == "不提折旧")) {
        LockCardPanel("折旧方法", box);
    } else if (accrual == "1" || accrual == "2") {
        for (common::TFXPanel* panel : CardPanels(box))
            if (panel->Caption() == "折旧方法") panel->SetReadOnly(false);
    }
}

// If the number cannot be read, the warning appears and newCard_ keeps its value, but the method
// goes on, so the panels still lose the code, the auditor and the accumulated figures of the card
// before. Panels not named here keep their contents, which AddClick relies on.
void TForm_KPadd::ResetNewCard() {
    const TAssetSession& s = Session();
    vcl::TWinControl& box = *ScrollBox_KPadd;
    try {
        newCard_ = TCardLookups(cards_.Context()).MaxCardNumber() + 1;
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    SetCardNumberPanel(newCard_, box);
    ClearCardPanelContent("固定资产代码", box);
    ClearCardPanelContent("审核人", box);
    for (const char* caption :
         {"已计提月份", "已用月份", "累计折旧", "累计工作量", "净值", "月折旧率", "月折旧额"})
        SetCardPanelContent("0", caption, box);
    SetCardPanelContent(s.GOperator.Name, "录入人", box);
    SetCardPanelContent(s.GszBusinessDate, "录入日期", box);
}

// The start date is kept for the next card of the same style. Panels that are not input panels are
// passed over.
void TForm_KPadd::ClearPanelsExceptStartDate() {
    for (common::TFXPanel* panel : CardPanels(*ScrollBox_KPadd))
        if (panel->Caption() != "开始使用日期" && IsInputPanel(*panel)) panel->SetContent("");
}

// The list names what stays closed and everything else is opened, so a new card item is editable
// in transfer-in entry until its caption is added here. The asset code is missing from the list
// because a new card may still be given one.
void TForm_KPadd::SetTransferInPanelsEditable() {
    static const std::vector<std::string> locked = {
        "固定资产卡片", "卡片编号", "类别代码", "类别名称", "对应折旧科目",
        "月折旧率",     "月折旧额", "录入人",   "审核人",   "录入日期"};
    for (common::TFXPanel* panel : CardPanels(*ScrollBox_KPadd))
        panel->SetReadOnly(std::find(locked.begin(), locked.end(), panel->Caption()) !=
                           locked.end());
}

// The text comes back trimmed, so callers can compare it or test it for empty without minding
// blanks.
std::string TForm_KPadd::Content(const std::string& caption) const {
    return std::string(base::Trim(GetCardPanelContent(caption, *ScrollBox_KPadd)));
}

// Gives the code under which NextAssetCode looks for the next asset code. The card shows the
// department by name only, so under "BM" the name is turned back into its code. AddClick and
// SaveNewCard call this only for the kinds "LB" and "BM".
std::string TForm_KPadd::AssetCodePrefix() const {
    if (Session().GszAssetCodeKind == "BM")
        return TCardLookups(cards_.Context()).DepartmentCodeByName(Content("部门名称"));
    return Content("类别代码");
}

// --- the panels while the operator types ------------------------------------------------------

void TForm_KPadd::PanelEditChange(common::TFXPanel& panel) {
    const std::string caption = panel.Caption();
    // Changes also come from code that fills the panels. Such a panel does not have the focus, so
    // the depreciation is not compared with an original value that may not be filled in yet.
    const bool typed = panel.PanelFocused();
    // A card of the business month counts its months from the business month: the start
    // date sets none of them.
    if (caption == "开始使用日期") return;
    if (caption == "累计折旧" && typed) {
        // Equal amounts are refused as well: 1000 of depreciation against an original value of
        // 1000 is set back to "0.00". While the original value is empty, unreadable or 0 there is
        // nothing to compare with, and the rules below take over.
        const double yz = NumberOf(Content("原值"));
        if (yz != 0 && NumberOf(panel.Content()) >= yz) {
            ShowCardMessage({TCardMessage::Kind::Warning, "累计折旧不能大于原值,请重新输入！"});
            panel.SetContent("0.00");
            return;
        }
    }
    rules_->EditChange(panel, typed);
    // This comes after the rules, so whatever they do to the accumulated workload when the method
    // changes, an addition ends with that panel locked. PanelExit repeats the lock for the same
    // reason.
    if (!transferIn_ && caption == "折旧方法") LockCardPanel("累计工作量", *ScrollBox_KPadd);
}

void TForm_KPadd::PanelExit(common::TFXPanel& panel) {
    // A refusal gives the panel the focus back, which closes its editor once more.
    if (exiting_) return;
    exiting_ = true;
    // The destructor clears the flag on each way out, early returns and exceptions included. A
    // flag left set would make every later panel exit return at once, without its checks.
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{exiting_};
    const std::string caption = panel.Caption();
    // Only the text "0" is caught here: the panel is emptied and takes the focus back without a
    // message. Other values are left to the rules.
    if (caption == "预计使用年限" && base::Trim(panel.Content()) == "0") {
        panel.SetContent("");
        panel.SetFocus();
        return;
    }
    // An empty original value or total workload is refused like a zero.
    if ((caption == "原值" || caption == "工作总量") && base::Trim(panel.Content()).empty()) {
        ShowCardMessage({TCardMessage::Kind::Warning, caption == "原值"
                                                          ? "原值不能为零,请重新输入。"
                                                          : "工作总量不能为零,请重新输入。"});
        panel.SetFocus();
        return;
    }
    // A refusal by the rules ends the exit here, so no asset code is proposed for a department
    // that was not accepted.
    if (!rules_->Exit(panel)) return;
    if (caption == "部门名称" && !Content(caption).empty())
        ProposeDepartmentCode(
            TCardLookups(cards_.Context()).DepartmentCodeByName(Content(caption)));
    if (!transferIn_ && caption == "折旧方法") LockCardPanel("累计工作量", *ScrollBox_KPadd);
}

// Only a new card under the kind "BM" gets its code from the department. During an edit the code
// identifies the stored card: SaveClick reads it from the panel for the update, so a new proposal
// would direct the changes to another code.
void TForm_KPadd::ProposeDepartmentCode(const std::string& bmdm) {
    if (Session().GszAssetCodeKind != "BM" || editMode_ != "") return;
    std::string code;
    if (TCardLookups(cards_.Context()).NextAssetCode(bmdm, code))
        SetAssetCodePanel(code, *ScrollBox_KPadd);
}

void TForm_KPadd::PanelButtonClick(common::TFXPanel& panel) {
    const std::string caption = panel.Caption();
    if (caption == "资产图片") {
        if (transferIn_) return;
        if (const std::string file = ChoosePictureFile(this); !file.empty()) panel.SetContent(file);
        return;
    }
    struct TPicker {
        const char* caption;
        char kind;
        bool leafOnly;
    };
    static const TPicker pickers[] = {{"折旧方法", 'F', true},  {"使用部门", 'B', false},
                                      {"部门名称", 'M', false}, {"使用状况", 'S', true},
                                      {"增加方式", 'Z', true},  {"项目", 'X', true}};
    for (const TPicker& p : pickers) {
        if (caption != p.caption) continue;
        char kind = p.kind;
        std::string initial = "1001";
        // Only the department picker of an addition departs from the table. With FszAccountingKind
        // "0" it uses kind 'B' and starts at "1001", otherwise kind 'M' with no start code.
        // Transfer-in keeps 'M' and "1001".
        if (caption == "部门名称" && !transferIn_) {
            // Without depreciation the departments carry no account.
            if (Session().FszAccountingKind == "0")
                kind = 'B';
            else
                initial.clear();
        }
        std::string bmdm, name;
        if (!PickCodeAndName(kind, initial, p.leafOnly, bmdm, name)) return;
        panel.SetContent(name);
        if (caption == "部门名称") {
            // The panel keeps only the department's name, so the picked code is used while it is
            // at hand: here for the account and below for the proposed asset code. Later steps
            // have to find the code again through the name.
            SetCardPanelContent(TCardLookups(cards_.Context()).DepartmentDepreciationAccount(bmdm),
                                "对应折旧科目", *ScrollBox_KPadd);
            if (!transferIn_) ProposeDepartmentCode(bmdm);
        }
        return;
    }
}

// --- saving ------------------------------------------------------------------------------

bool TForm_KPadd::CheckRequiredItems() {
    return TCardEntryChecks(cards_.Context(), *ScrollBox_KPadd)
        .CheckRequiredCardItems(!transferIn_);
}

bool TForm_KPadd::CheckCardBeforeSave() {
    return TAddedCardChecks(cards_.Context(), *ScrollBox_KPadd)
        .CheckAddedCard(editMode_.empty(), transferIn_);
}

// Makes up to ten attempts, because another user can take the proposed card number or asset code
// before the insert. When an attempt fails without a refusal of its own, the loop finds out which
// of the two is in use, replaces it in the panel and tries again. Only success returns true.
bool TForm_KPadd::SaveNewCard() {
    // The card and its equipment are stored together or not at all, so a save that failed
    // leaves nothing behind and the next one starts afresh with the same code.
    std::string refusal;
    // The save reports through this copy of the context, so its messages land in `refusal` and not
    // on the screen. That lets the loop retry silently and show only what it cannot settle. The
    // lambda refers to the local variable, so the copy must not be used after this method ends.
    TCardContext quiet = cards_.Context();
    quiet.show = [&refusal](const TCardMessage& message) { refusal = message.text; };
    TCardLookups lookups(cards_.Context());
    const std::vector<TEquipmentRow> equipment = EquipmentRowsOf(ClientDataSet_KPaddFS);
    for (int attempt = 0; attempt < 10; ++attempt) {
        refusal.clear();
        const int kpbh =
            TCardSave(quiet, items_, true).InsertCard(CardPanelValues(*ScrollBox_KPadd), equipment);
        const std::string code = Content("固定资产代码");
        // A positive result is the number the card was stored under. It goes into the panel, and
        // into currentCard_, which PrintClick prints by.
        if (kpbh > 0) {
            SetCardNumberPanel(kpbh, *ScrollBox_KPadd);
            currentCard_ = kpbh;
            newCard_ = kpbh;
            return true;
        }
        // A refusal with a text of its own would come back on a retry, so it is shown and the save
        // ends. An empty text or the general database text may hide a number or code already in
        // use, which the checks below look for.
        if (!refusal.empty() && refusal != NoDatabaseText) {
            ShowCardMessage({TCardMessage::Kind::Warning, refusal});
            return false;
        }
        // The asset code is free, so the card number is the suspect. If 42 was proposed and is now
        // in use with 45 as the highest, 46 goes into the panel for the next attempt. If the
        // number is free too, nothing here can be replaced and the failure is reported.
        if (!lookups.AssetCodeExists(code)) {
            if (lookups.CardNumberExists(newCard_)) {
                newCard_ = lookups.MaxCardNumber() + 1;
                SetCardNumberPanel(newCard_, *ScrollBox_KPadd);
                continue;
            }
            ShowCardMessage({TCardMessage::Kind::Warning,
                             "网络或后台数据库可能工作不正常,请与系统管理员联系或稍后再保存!"});
            return false;
        }
        // The asset code is already in use. Only codes generated under "LB" or "BM" can be
        // exchanged here; a code typed by the user has to be changed by the user.
        const std::string& kind = Session().GszAssetCodeKind;
        if (kind != "LB" && kind != "BM") {
            ShowCardMessage({TCardMessage::Kind::Warning, "固定资产代码重复,请重新输入"});
            return false;
        }
        std::string next;
        if (!lookups.NextAssetCode(AssetCodePrefix(), next) || next.empty()) return false;
        SetAssetCodePanel(next, *ScrollBox_KPadd);
    }
    ShowCardMessage({TCardMessage::Kind::Warning,
                     "网络或后台数据库可能工作不正常,请与系统管理员联系或稍后再保存!"});
    return false;
}

bool TForm_KPadd::UpdateCardFromPanels(const std::string& gddm, const std::string& mode) {
    return TCardSave(cards_.Context(), items_)
        .UpdateCard({gddm, mode, false, false}, CardPanelValues(*ScrollBox_KPadd), nullptr);
}

// --- attached equipment ------------------------------------------------------------------------

void TForm_KPadd::OpenEmptyAttachments() {
    // A new card has no equipment, but the set is opened with a query all the same, because both
    // append methods give up on a closed set.
    common::BindToProvider(ClientDataSet_KPaddFS, &TDataModuleConnect::Instance().Connection(),
                           "ProviderTempBrel");
    try {
        ClientDataSet_KPaddFS.SetData(
            ClientDataSet_KPaddFS.DataRequest(data::Variant(NoEquipmentSelect())));
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

// Relies on the provider binding made in OpenEmptyAttachments. When the request fails, SetData is
// not reached, and the set keeps the rows it had.
void TForm_KPadd::LoadAttachments(const std::string& gddm) {
    try {
        ClientDataSet_KPaddFS.SetData(ClientDataSet_KPaddFS.DataRequest(
            data::Variant(CardEquipmentSelect(Session().GszCompanyCode, gddm))));
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

// Returns the highest number in use and not the next one, because the append methods raise the
// counter before using it: 7 here makes the next row 8. If the lookup fails, the counter comes
// back unchanged, so the caller's assignment has no effect.
int TForm_KPadd::NextAttachmentNumber() {
    try {
        return TCardLookups(cards_.Context()).MaxAttachedEquipmentNumber();
    } catch (const base::EDatabaseError&) {
        return attachmentCounter_;
    }
}

void TForm_KPadd::AppendAttachmentRow() {
    data::TClientDataSet& set = ClientDataSet_KPaddFS;
    if (!set.Active()) return;
    // On a row that already has its asset code the arrow is plain movement and adds nothing. An
    // empty grid, a row in insert state or a row without a code goes on to be numbered. A row
    // already in insert state is filled in place, so no second one is appended after it.
    const bool fresh = set.RecordCount() == 0 || set.State() == data::dsInsert;
    if (!fresh && !base::Trim(set.FieldByName("gddm").AsString()).empty()) return;
    ++attachmentCounter_;
    if (set.State() != data::dsInsert) set.Append();
    set.FieldByName("sbbh").SetAsInteger(attachmentCounter_);
    set.FieldByName("gsdm").SetAsString(Session().GszCompanyCode);
    set.FieldByName("gddm").SetAsString(Content("固定资产代码"));
}

void TForm_KPadd::AppendAttachmentClick() {
    if (Content("固定资产代码").empty()) {
        ShowCardMessage({TCardMessage::Kind::Warning, "请先输入固定资产编码。"});
        return;
    }
    data::TClientDataSet& set = ClientDataSet_KPaddFS;
    if (!set.Active()) return;
    // The row being typed is posted before the counter moves, so a post that fails uses up no
    // number and leaves the user on that row.
    if (set.State() == data::dsInsert || set.State() == data::dsEdit) set.Post();
    // The grid stays read-only until a row is asked for. From here on the down arrow can add rows
    // too, since its handler tests this same state.
    THDBGrid_KPaddFS->SetReadOnly(false);
    ++attachmentCounter_;
    set.Append();
    set.FieldByName("sbbh").SetAsInteger(attachmentCounter_);
    set.FieldByName("gsdm").SetAsString(Session().GszCompanyCode);
    set.FieldByName("gddm").SetAsString(Content("固定资产代码"));
}

// Height 0 means closed, so a click switches between 0 and 120. The items that add rows come on
// only when the panel opens during entry, that is, while saving is enabled. For an addition the
// edit button must also be off, since it is switched on when a stored card is shown.
void TForm_KPadd::AttachmentPanelClick() {
    const bool show = PanelFS->Height() == 0;
    PanelFS->SetHeight(show ? 120 : 0);
    const bool entering = Speed_save->Enabled() && (transferIn_ || !Speededit->Enabled());
    EnableAttachmentItems(show && entering);
}

// --- audit, voucher, stepping ----------------------------------------------------------------

void TForm_KPadd::AuditClick() {
    if (!Right(AuditRight)) {
        vcl::MessageDlg("对不起，您无权审核。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    editMode_.clear();
    const std::string code = Content("固定资产代码");
    const TCardContext context = cards_.Context();
    // The card is read by its code, not from the panels. Nothing is written until it has been
    // found, is known to be unaudited and has passed the check on who entered it.
    TCardAudit audit(context);
    TAuditCard card;
    try {
        if (!audit.ReadCard(code, card)) return;
        // A card audited already has its records.
        if (TCardLookups(context).IsCardAudited(code)) return;
    } catch (const base::EDatabaseError&) {
        return;
    }
    // Unless FblAuditOwn allows it, the operator who entered a card may not audit it: a card whose
    // lrr is the current operator's name is refused.
    if (!context.session.FblAuditOwn && card.lrr == context.session.OperatorName) {
        ShowCardMessage({TCardMessage::Kind::Warning, "卡片录入人员不能审核。"});
        return;
    }
    // The audit, the workload row and the new-asset records are one transaction.
    const std::vector<std::string> lines = audit.AuditCard(card);
    // Success is recognised by the text of the last line alone. If the wording that AuditCard
    // reports changes, this test has to change with it, or an audit that was stored would be
    // treated as failed. With no lines at all the method ends silently.
    if (lines.empty() || lines.back().find("):已审核") == std::string::npos) {
        if (!lines.empty()) ShowCardMessage({TCardMessage::Kind::Warning, lines.back()});
        return;
    }
    THBevelSH->SetCaption("已审核");
    THBevelSH->SetVisible(true);
    SetCardPanelContent(context.session.OperatorName, "审核人", *ScrollBox_KPadd);
    // Loads the card again so that view_ holds its new audit state, which EditClick and
    // IsCardAudited read.
    view_.Load(code);
    EnableAudit(false);
    EnableAdd(true);
    // Only a new asset goes on to a voucher. When vouchers are not made at once, the voucher
    // command is enabled instead, and VoucherClick does the work later.
    if (!card.NewAsset()) return;
    if (!Session().FblVoucherAtOnce) {
        EnableVoucher(true);
        return;
    }
    // The audit is already stored at this point, so each return below gives up only the voucher
    // and leaves the card audited.
    std::string number;
    try {
        number = TCardLookups(context).NewAssetChangeNumberText(code);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        return;
    }
    if (number.empty()) {
        ShowCardMessage({TCardMessage::Kind::Warning, "编制凭证变动单编号不能为空"});
        return;
    }
    if (!IsIntegerText(number)) {
        ShowCardMessage({TCardMessage::Kind::Warning, "编制凭证变动单编号不能为非数字的其他符号"});
        return;
    }
    if (MakeAndShowChangeVoucher(Session().GszCompanyCode, code, "ZCZJ", number,
                                 Session().GszBusinessDate))
        EnableVoucher(false);
}

void TForm_KPadd::VoucherClick() {
    if (!Right(VoucherRight)) {
        vcl::MessageDlg("对不起，您无权编制凭证。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    const TCardContext context = cards_.Context();
    TSystemChanges(context).UpdateStoredBusinessDate();
    editMode_.clear();
    const std::string code = Content("固定资产代码");
    std::string number;
    try {
        // Looks for the change number within the business month, whereas AuditClick asks for the
        // number of the new-asset change. Without a number there is nothing to make a voucher
        // from, and the method stops with a message.
        number =
            TCardLookups(context).ChangeNumberTextInMonth(code, context.session.BusinessMonth());
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        return;
    }
    if (number.empty()) {
        vcl::MessageDlg("资产增加的变动业务编号为空，无法生成凭证。", vcl::mtInformation,
                        {vcl::mbOK});
        return;
    }
    // The command goes off only after a voucher was made; otherwise it stays on for another try.
    if (!code.empty() && MakeAndShowChangeVoucher(Session().GszCompanyCode, code, "ZCZJ", number,
                                                  Session().GszBusinessDate))
        EnableVoucher(false);
}

// Fills the list that StepClick walks through. After a failed read or with an empty category all
// four step commands go off, because there is no row to go to.
void TForm_KPadd::LoadSameCategoryCards(const std::string& lbdm) {
    common::BindToProvider(ClientDataSet_sameLBKP, &TDataModuleConnect::Instance().Connection(),
                           "ProviderTempBrel");
    try {
        ClientDataSet_sameLBKP.SetData(ClientDataSet_sameLBKP.DataRequest(
            data::Variant(CategoryCardKeysSelect(Session().GszCompanyCode, lbdm, true))));
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        EnableStep(false, false);
        return;
    }
    if (ClientDataSet_sameLBKP.RecordCount() == 0) {
        EnableStep(false, false);
        return;
    }
    // Only the cursor moves; the card on screen stays until StepClick loads another, so both
    // directions are open.
    ClientDataSet_sameLBKP.Last();
    EnableStep(true, true);
}

// The question and the check for an empty list come before the first change, so a step that is not
// taken leaves the edit mode and the commands as they were. A step that is taken ends any edit:
// the card comes up locked, with saving off and editing on.
void TForm_KPadd::StepClick(int step) {
    if (!ConfirmDiscardNewCard()) return;
    data::TClientDataSet& cards = ClientDataSet_sameLBKP;
    if (!cards.Active() || cards.RecordCount() == 0) return;
    editMode_.clear();
    CommandEdit->SetEnabled(true);
    EnableSave(false);
    EnablePrint(true);
    EnableAttachmentItems(false);
    THDBGrid_KPaddFS->SetReadOnly(true);
    switch (step) {
        case 0:
            cards.First();
            EnableStep(false, true);
            break;
        case 1:
            cards.Prior();
            // By the data set's convention Bof becomes true when Prior finds no earlier row, not
            // on arriving at the first. From the third card the first press shows the second, the
            // next press the first, and one more press disables this side. Eof works the same way
            // after Next.
            if (cards.Bof())
                EnableStep(false, true);
            else
                EnableStep(true, true);
            break;
        case 2:
            cards.Next();
            if (cards.Eof())
                EnableStep(true, false);
            else
                EnableStep(true, true);
            break;
        default:
            cards.Last();
            EnableStep(true, false);
            break;
    }
    const std::string gddm(base::Trim(cards.FieldByName("gddm").AsString()));
    // This has to come before the audit test below, because IsCardAudited reads the card that
    // view_ loaded last. The number it returns is kept for printing.
    currentCard_ = LoadCardAndShow(gddm);
    LoadAttachments(gddm);
    EnableAdd(true);
    const bool audited = IsCardAudited();
    THBevelSH->SetCaption(audited ? "已审核" : "未审核");
    THBevelSH->SetVisible(true);
    EnableAudit(!audited);
    DBTree_KPAdd->SetFocus();
}

void TForm_KPadd::EditClick() {
    // The stored audit state picks the mode that SaveClick acts on: "1" gives "YS" and "0" gives
    // "NS". Any other value leaves editMode_ unchanged.
    const std::string ysh = view_.Value("ysh");
    if (ysh == "1")
        editMode_ = "YS";
    else if (ysh == "0")
        editMode_ = "NS";
    // Compares the first six characters of the entry date and the start date. With dates written
    // like 20240315 and 20240302 both give 202403, and the card counts as added in its month of
    // entry. If they differ, the workload panels follow the "KPinput" rules instead.
    const bool added = view_.Value("lrrq").substr(0, 6) == view_.Value("ksrq").substr(0, 6);
    const bool workload = base::StrToIntDef(view_.Value("zjff"), 0) == WorkloadMethodCode;
    vcl::TWinControl& box = *ScrollBox_KPadd;
    if (transferIn_) {
        SetTransferInEditMode();
    } else {
        SetCardPanelsEditable(added ? "KPadd" : "", editMode_, box);
    }
    ApplyWorkloadPanelsForCardKind(added ? "KPadd" : "KPinput", editMode_, workload, box);
    CommandSave->SetEnabled(true);
}

// An audited card follows the common rule for "YS". For an unaudited one every input panel outside
// the list is opened. Unlike in SetTransferInPanelsEditable the asset code is locked, because the
// update finds the stored card by it.
void TForm_KPadd::SetTransferInEditMode() {
    if (editMode_ == "YS") {
        SetCardPanelsEditable("", "YS", *ScrollBox_KPadd);
        return;
    }
    if (editMode_ != "NS") return;
    static const std::vector<std::string> locked = {
        "固定资产代码", "卡片编号", "类别代码", "类别名称", "对应折旧科目",
        "月折旧率",     "月折旧额", "录入人",   "审核人",   "录入日期"};
    for (common::TFXPanel* panel : CardPanels(*ScrollBox_KPadd))
        panel->SetReadOnly(!IsInputPanel(*panel) || panel->Caption() == "固定资产卡片" ||
                           std::find(locked.begin(), locked.end(), panel->Caption()) !=
                               locked.end());
}

// A database failure counts as a card that was not loaded and shows no message here.
bool TForm_KPadd::LoadCard(const std::string& gddm) {
    try {
        return view_.Load(gddm);
    } catch (const base::EDatabaseError&) {
        return false;
    }
}

void TForm_KPadd::ShowCardInPanels() {
    view_.Fill(*ScrollBox_KPadd, Session().FiMonthRateDecimals);
}

// The panels are filled first and then locked, so a stored card can only be looked at until
// EditClick opens its panels.
int TForm_KPadd::LoadCardAndShow(const std::string& gddm) {
    LoadCard(gddm);
    ShowCardInPanels();
    LockAllCardPanels(*ScrollBox_KPadd);
    return view_.CardNumber();
}

// Answers for the card that view_ loaded last, whatever the panels hold, so the card has to be
// loaded first.
bool TForm_KPadd::IsCardAudited() const {
    return view_.Value("ysh") == "1";
}

void TForm_KPadd::FindCategoryClick() {
    if (FinderLB) FinderLB->Execute();
}

void TForm_KPadd::PrintClick(bool preview, bool withSetup) {
    // Cancelling the printer setup ends the command before anything is printed.
    if (withSetup && !common::ShowWPrinterSetup(*WPrinter_KPadd)) return;
    TCardPrintRange range;
    // First and last are the same number, so exactly one card is asked for. currentCard_ is set
    // when a new card is saved and when a card is stepped to.
    range.FirstCard = currentCard_;
    range.LastCard = currentCard_;
    // The menu marks mean "do not print", hence the negation. Where N11 does not exist, the change
    // records are printed.
    range.WithChanges = !N11 || !N11->Checked();
    range.WithDevices = !N8->Checked();
    PrintAssetCards(*WPrinter_KPadd, range, preview);
}

// --- the opener -------------------------------------------------------------------------

void TForm_KPadd::OpenNewCard() {
    // The panels have to exist before they can be filled, so the category gives the style, the
    // style gives the panels, and only then do the category's defaults go in.
    category_ = FirstLeafCategory();
    BuildCard(CategoryStyleOfTree(category_));
    FillNewCardFromCategory(category_);
    if (!transferIn_)
        ApplyNewCardEditable();
    else
        ApplyWorkloadPanelState(*ScrollBox_KPadd, "Z");
    WirePanelEvents();
    SetCardTabOrder(*ScrollBox_KPadd);
    OpenEmptyAttachments();
    // No stored card is on screen yet, so the commands that act on one are switched off.
    EnableAdd(false);
    EnableAudit(false);
    EnableVoucher(false);
    CommandEdit->SetEnabled(false);
    for (vcl::TCommand* print : {CommandPreview, CommandPrint}) print->SetEnabled(false);
    EnableAttachmentItems(false);
    SetWindowState(vcl::wsMaximized);
    // Showing the form runs FormShow, which enables saving and begins the log entry. It does not
    // touch the commands switched off above.
    Show();
    LoadSameCategoryCards(category_);
}

// Any one of the three rights is enough to open the window; SaveClick, AuditClick and VoucherClick
// each check their own right again. A window that is already open is brought to the front, so
// there is no second one. The new form belongs to the main form and is freed when it closes.
void OpenAssetAdditions() {
    if (!HasAnyRight({EntryRight, AuditRight, VoucherRight}, "对不起，您无权进行资产增加操作。"))
        return;
    if (BringOpenWindowToFront("Form_KPadd")) return;
    auto* form = new TForm_KPadd(vcl::Application->MainForm());
    form->OpenNewCard();
}

}  // namespace assetdesk
