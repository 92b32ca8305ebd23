#include "assetdesk/cardforms/formkpinput.h"

#include "assetdesk/cardforms/cardformcommands.h"
#include "assetdesk/cardforms/cardpanelpickers.h"
#include "assetdesk/cardforms/formdisppic.h"
#include "assetdesk/cards/cardaudit.h"
#include "assetdesk/cardpanels/cardentrychecks.h"
#include "assetdesk/cardpanels/cardinputrules.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cardpanels/newcardstore.h"
#include "assetdesk/cards/cardselects.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cardstyles/cardlayout.h"
#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/codetables/categoryrows.h"
#include "assetdesk/register/cardwindowparts.h"
#include "common/controls/commandbars.h"
#include "common/controls/toolbarsize.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/controls/dbtree.h"
#include "common/controls/thdbgrid.h"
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
#include "platform/vcl/treeview.h"

namespace assetdesk {

namespace {

constexpr int EntryRight = 38;
constexpr int AuditRight = 39;

std::string CodeOfNode(const vcl::TTreeNode* node) {
    const std::string& text = node->Text();
    return text.substr(0, text.find(' '));
}

}  // namespace

TForm_KPinput::TForm_KPinput(vcl::TComponent* owner)
    : vcl::TForm(owner), card_(cards_.Context()) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("Form_KPinput");
    SetCaption("原始资产卡片录入");
    SetBounds(0, 0, 860, 600);
    // A clerk goes from item to item with Return as with Tab.
    SetEnterMovesFocus(true);
    for (data::TClientDataSet* set :
         {&ClientDataSet_dbtree, &ClientDataSet_sameLBKP, &ClientDataSet_KPinputFS})
        common::BindToProvider(*set, &TDataModuleConnect::Instance().Connection(),
                               "ProviderTempBrel");
    BuildCommands();
    BuildControls();
    rules_ = std::make_unique<TCardInputRules>(Context(), *ScrollBox1);
    rules_->OnPanelButton = [this](common::TFXPanel& panel) {
        PickForCardPanel(panel, *ScrollBox1, Context(), *OpenDialog_Pic);
    };
    rules_->OnAssetCode = [this](const std::string& gddm) { LoadEquipment(gddm); };
    LoadItems();
    LoadTree();

    OnShow = [this](vcl::TObject*) {
        logRow_ = BeginOperationLog(Right(EntryRight) ? "原始固定资产录入" : "");
    };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logRow_);
        action = vcl::caFree;
    };
}

TForm_KPinput::~TForm_KPinput() {
    ClientDataSet_KPinputFS.OnNewRecord = nullptr;
    THDBGrid_KPinputFS->SetDataSource(nullptr);
    DBTree1->SetDataSource(nullptr);
}

bool TForm_KPinput::Right(int index) const {
    return Session().FunctionRights.at(index);
}

TCardContext TForm_KPinput::Context() {
    return cards_.Context();
}

void TForm_KPinput::BuildCommands() {
    // The tool bar's print buttons and the menu's print items are commands apart: the menu
    // asks for the printer setup first, and at open only the menu's items are on.
    const common::TCommandBuilder build(this);
    build.Commands({
        {&CommandPreview, "CommandPreview", [this] { PrintClick(true, false); }},
        {&CommandPrint, "CommandPrint", [this] { PrintClick(false, false); }},
        {&CommandMenuPreview, "CommandMenuPreview", [this] { PrintClick(true, true); }},
        {&CommandMenuPrint, "CommandMenuPrint", [this] { PrintClick(false, true); }},
        {&CommandAdd, "CommandAdd", [this] { AddClick(); }},
        {&CommandSave, "CommandSave", [this] { SaveClick(); }},
        {&CommandAudit, "CommandAudit", [this] { AuditClick(); }},
        {&CommandEdit, "CommandEdit", [this] { EditClick(); }},
        {&CommandFirst, "CommandFirst", [this] { Browse(0); }},
        {&CommandPrior, "CommandPrior", [this] { Browse(1); }},
        {&CommandNext, "CommandNext", [this] { Browse(2); }},
        {&CommandLast, "CommandLast", [this] { Browse(3); }},
        {nullptr, "CommandEquipment", [this] { EquipmentClick(); }},
        {nullptr, "CommandPicture", [this] { PictureClick(); }},
        {nullptr, "CommandHelp", [] { vcl::Application->HelpContext(10130); }},
        {nullptr, "CommandExit",
         [this] {
             if (ConfirmDiscardNewCard()) Close();
         }},
        {nullptr, "CommandClose", [this] { Close(); }},
        {&CommandAddEquipment, "CommandAddEquipment", [this] { AddEquipmentClick(); }},
    });
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1", 44);
    const std::vector<common::TButtonRow> buttons = {
        {"print", "Speed_Preview", "预览", "CommandPreview", &Speed_Preview},
        {"print", "Speed_Print", "打印", "CommandPrint", &Speed_Print},
        {"File", "speed_add", "增加", "CommandAdd", &speed_add},
        {"File", "Speed_Save", "保存", "CommandSave", &Speed_Save},
        {"File", "speed_SH", "审核", "CommandAudit", &speed_SH},
        {"File", "Speededit", "修改", "CommandEdit", &Speededit},
        {"move", "Speed_first", "首张", "CommandFirst", &Speed_first},
        {"move", "Speed_prev", "上张", "CommandPrior", &Speed_prev},
        {"move", "Speed_next", "下张", "CommandNext", &Speed_next},
        {"move", "Speed_last", "末张", "CommandLast", &Speed_last},
        {"card", "Speed_FS", "附属", "CommandEquipment", &Speed_FS},
        {"card", "Speed_Pic", "图片", "CommandPicture", &Speed_Pic},
        {"help", "Speed_Help", "帮助", "CommandHelp", &Speed_Help},
        {"help", "Speed_Exit", "退出", "CommandExit", &Speed_Exit},
    };
    build.Buttons(*SpeedBar1, buttons);

    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu1");
    const std::vector<common::TMenuRow> items = {
        {0, "N1", "文件(&F)", nullptr, nullptr},
        {1, "N_priview", "打印预览(&R)", "Ctrl+R", "CommandMenuPreview", &N_priview},
        {1, "N_print", "打印(&P)", "Ctrl+P", "CommandMenuPrint", &N_print},
        {1, "N9", "打印卡片时不打印附属设备", nullptr, nullptr, &N9},
        {1, "N_exit", "退出(&X)", "Ctrl+X", "CommandClose", &N_exit},
        {0, "N2", "执行(&R)", nullptr, nullptr},
        {1, "N_add", "增加同类卡片(&A)", "Ctrl+A", "CommandAdd", &N_add},
        {1, "N_save", "保存录入卡片数据(&S)", "Ctrl+S", "CommandSave", &N_save},
        {1, "N_SH", "审核卡片(&C)", "Ctrl+F8", "CommandAudit", &N_SH},
        {1, "N_first", "首张卡片(&F)", nullptr, "CommandFirst", &N_first},
        {1, "N_prev", "上张卡片(&P)", nullptr, "CommandPrior", &N_prev},
        {1, "N_next", "下张卡片(&N)", nullptr, "CommandNext", &N_next},
        {1, "N_last", "末张卡片(&L)", nullptr, "CommandLast", &N_last},
        {1, "N_FS", "增加附属设备(&O)", nullptr, "CommandAddEquipment", &N_FS},
    };
    build.Menu(*menu->Items(), items);
    N9->OnClick = [this](vcl::TObject*) { N9->SetChecked(!N9->Checked()); };
    // The menu's print items run their command on a click in any state, as a button does: the
    // print itself refuses while no card is on screen.
    for (auto [item, command] :
         {std::pair{N_priview, CommandMenuPreview}, std::pair{N_print, CommandMenuPrint}})
        item->OnClick = [command](vcl::TObject*) { command->OnExecute(); };
    SetMenu(menu);

    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    const std::vector<common::TMenuRow> popupItems = {
        {0, "Np_add", "增加同类卡片(&A)", nullptr, "CommandAdd", &Np_add},
        {0, "NP_SH", "审核卡片(&C)", nullptr, "CommandAudit", &NP_SH},
        {0, "Np_first", "首张卡片(&F)", nullptr, "CommandFirst", &Np_first},
        {0, "Np_prev", "上张卡片(&P)", nullptr, "CommandPrior", &Np_prev},
        {0, "Np_next", "下张卡片(&N)", nullptr, "CommandNext", &Np_next},
        {0, "Np_last", "末张卡片(&L)", nullptr, "CommandLast", &Np_last},
        {0, "Np_FS", "增加附属设备(&O)", nullptr, "CommandAddEquipment", &Np_FS},
    };
    build.Menu(*PopupMenu1->Items(), popupItems);
    SetPopupMenu(PopupMenu1);

    // At open: a new card may be saved; only the menu's print items are on.
    CommandPreview->SetEnabled(false);
    CommandPrint->SetEnabled(false);
    CommandAdd->SetEnabled(false);
    CommandAudit->SetEnabled(false);
    CommandEdit->SetEnabled(false);
    SetBrowseEnabled(false);
    SetAddEquipmentEnabled(false);
}

void TForm_KPinput::BuildControls() {
    WPrinter_KPinput = new common::TWPrinter(this);
    WPrinter_KPinput->SetName("WPrinter_KPinput");
    OpenDialog_Pic = new vcl::TOpenDialog(this);
    OpenDialog_Pic->SetName("OpenDialog_Pic");
    OpenDialog_Pic->SetFilter(
        "Picture File(*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|All File(*.*)|*.*");

    DBTree1 = new common::TDBTree(this);
    DBTree1->SetName("DBTree1");
    DBTree1->SetParent(this);
    DBTree1->SetAlign(vcl::alLeft);
    DBTree1->SetWidth(190);
    DBTree1->SetReadOnly(true);
    DBTree1->OnChanging = [this](vcl::TObject*, vcl::TTreeNode*, bool& allow) {
        if (!choosing_) allow = ConfirmDiscardNewCard();
    };
    DBTree1->OnChange = [this](vcl::TObject*, vcl::TTreeNode* node) {
        if (!choosing_ && node) CategoryChosen(node);
    };

    Panel3 = new vcl::TPanel(this);
    Panel3->SetName("Panel3");
    Panel3->SetParent(this);
    Panel3->SetAlign(vcl::alBottom);
    Panel3->SetHeight(0);
    Panel3->SetCaption("");
    THDBGrid_KPinputFS = new common::TTHDBGrid(this);
    THDBGrid_KPinputFS->SetName("THDBGrid_KPinputFS");
    THDBGrid_KPinputFS->SetParent(Panel3);
    THDBGrid_KPinputFS->SetAlign(vcl::alClient);
    THDBGrid_KPinputFS->SetReadOnly(true);
    // The equipment number is kept out of sight: the rows number themselves.
    static constexpr TEquipmentColumn columns[] = {
        {"sbmc", "附属设备名称", 100}, {"sbh", "附属设备号", 80}, {"ggxh", "规格型号", 70},
        {"dw", "单位", 50},            {"sl", "数量", 60},         {"zz", "金额", 80},
        {"syrq", "使用日期", 80}};
    AddEquipmentColumns(*THDBGrid_KPinputFS, columns);
    equipmentSource_.SetDataSet(&ClientDataSet_KPinputFS);
    THDBGrid_KPinputFS->SetDataSource(&equipmentSource_);
    ClientDataSet_KPinputFS.OnNewRecord = [this](data::TDataSet*) { NumberEquipmentRow(); };

    ScrollBox1 = new vcl::TScrollBox(this);
    ScrollBox1->SetName("ScrollBox1");
    ScrollBox1->SetParent(this);
    ScrollBox1->SetAlign(vcl::alClient);
    THBevelSH = NewAuditStamp(this, ScrollBox1);
}

void TForm_KPinput::SetBrowseEnabled(bool on) {
    for (vcl::TCommand* step : {CommandFirst, CommandPrior, CommandNext, CommandLast})
        step->SetEnabled(on);
}

void TForm_KPinput::SetAddEquipmentEnabled(bool on) {
    CommandAddEquipment->SetEnabled(on);
}

void TForm_KPinput::Stamp(bool audited) {
    THBevelSH->SetCaption(audited ? "已审核" : "未审核");
    THBevelSH->SetVisible(true);
    THBevelSH->BringToFront();
}

void TForm_KPinput::LoadItems() {
    try {
        items_ = ReadCardItems(Context());
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

void TForm_KPinput::LoadTree() {
    data::Variant rows = ClientDataSet_dbtree.DataRequest(
        data::Variant(CategoryTreeSelect(Session().GszCompanyCode)));
    DBTree1->SetDataSource(nullptr);
    ClientDataSet_dbtree.Close();
    ClientDataSet_dbtree.SetData(rows);
    DBTree1->SetRootName("固定资产类型");
    DBTree1->SetDataField("lbdm");
    DBTree1->SetFieldCodeName("lbmc");
    DBTree1->SetFieldCodeRule(Session().FszCategoryCodeRule);
    treeSource_.SetDataSet(&ClientDataSet_dbtree);
    choosing_ = true;
    DBTree1->SetDataSource(&treeSource_);
    DBTree1->FullExpand();
    choosing_ = false;
}

int TForm_KPinput::CategoryStyle(const std::string& lbdm) {
    try {
        return assetdesk::CategoryStyle(cards_.Database(), Session().GszCompanyCode, lbdm);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        return 0;
    }
}

void TForm_KPinput::BuildStyle(int style) {
    style_ = style;
    ScrollBox1->SetVisible(false);
    ClearCardPanels(*ScrollBox1);
    BuildCardPanelsFromStyle(style, this, ScrollBox1, false, false);
    rules_->ApplyCardItemTypes(items_);
    rules_->HookCardPanelEvents();
    MuteCardPanelsWhileFilling(*ScrollBox1, filling_);
    ScrollBox1->SetVisible(true);
    THBevelSH->BringToFront();
}

void TForm_KPinput::StartOnFirstCategory() {
    vcl::TTreeNode* node = DBTree1->Items().GetFirstNode();
    while (node && node->GetFirstChild()) node = node->GetFirstChild();
    if (node && node != DBTree1->Items().GetFirstNode()) {
        choosing_ = true;
        DBTree1->SetSelected(node);
        choosing_ = false;
        category_ = CodeOfNode(node);
    }
    BuildStyle(CategoryStyle(category_));
    PrepareNewCardOfCategory(category_);
    ApplyWorkloadPanelState(*ScrollBox1, "Y");
    SetCardTabOrder(*ScrollBox1);
    try {
        lastEquipment_ = TCardLookups(Context()).MaxAttachedEquipmentNumber();
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    LoadEquipment("");
    LoadCategoryCards();
    CommandSave->SetEnabled(true);
}

bool TForm_KPinput::ConfirmDiscardNewCard() {
    if (!Speed_Save->Enabled() || !NewCardTyped(*ScrollBox1)) return true;
    return vcl::MessageDlg("新增卡片的数据没有存盘，是否放弃?", vcl::mtInformation,
                           {vcl::mbYes, vcl::mbNo}) != vcl::mrNo;
}

void TForm_KPinput::SetNewCardCommands() {
    THBevelSH->SetVisible(false);
    mode_.clear();
    CommandEdit->SetEnabled(false);
    for (vcl::TCommand* print : {CommandPreview, CommandPrint, CommandMenuPreview, CommandMenuPrint})
        print->SetEnabled(false);
    CommandAdd->SetEnabled(false);
    CommandAudit->SetEnabled(false);
    SetAddEquipmentEnabled(false);
}

void TForm_KPinput::CategoryChosen(vcl::TTreeNode* node) {
    SetNewCardCommands();
    Panel3->SetHeight(0);
    THDBGrid_KPinputFS->SetReadOnly(true);
    if (node == DBTree1->Items().GetFirstNode()) {
        vcl::MessageDlg("为避免网络的数据传输量太大,不能选择所有类别,请选择分类", vcl::mtWarning,
                        {vcl::mbYes});
    } else {
        category_ = CodeOfNode(node);
        const int style = CategoryStyle(category_);
        if (style == style_) {
            filling_ = true;
            for (common::TFXPanel* panel : CardPanels(*ScrollBox1))
                if (IsInputPanel(*panel) && panel->Caption() != "开始使用日期")
                    panel->SetContent("");
            filling_ = false;
            SetNewCardPanelsEditable(*ScrollBox1, "KPinput", Session().GszAssetCodeKind);
        } else {
            BuildStyle(style);
        }
        cardOnScreen_ = 0;
        PrepareNewCardOfCategory(category_);
        ApplyWorkloadPanelState(*ScrollBox1, "Y");
        SetCardTabOrder(*ScrollBox1);
        try {
            lastEquipment_ = TCardLookups(Context()).MaxAttachedEquipmentNumber();
        } catch (const base::EDatabaseError&) {
            ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        }
        LoadCategoryCards();
        LoadEquipment("");
    }
    CommandSave->SetEnabled(true);
}

void TForm_KPinput::PrepareNewCardOfCategory(const std::string& lbdm) {
    TCardContext context = Context();
    TCardLookups lookups(context);
    vcl::TWinControl& box = *ScrollBox1;
    try {
        preparedNumber_ = lookups.MaxCardNumber() + 1;
        std::string code;
        if (context.session.GszAssetCodeKind == "LB" && !lookups.NextAssetCode(lbdm, code)) return;
        TCategoryDefaults category;
        if (!ReadCategoryDefaults(cards_.Database(), context.session.GszCompanyCode, lbdm,
                                  category))
            return;
        SetCardNumberPanel(preparedNumber_, box);
        if (context.session.GszAssetCodeKind == "LB") SetAssetCodePanel(code, box);
        SetCardPanelContent(lbdm, "类别代码", box);
        SetCardPanelContent(category.lbmc, "类别名称", box);
        SetCardPanelContent(category.yjnx, "预计使用年限", box);
        SetCardPanelNumber("净残值率", box, category.cjl, context.session.FiRateDecimals);
        SetCardPanelContent(category.jldw, "计量单位", box);
        SetCardPanelContent(context.session.OperatorName, "录入人", box);
        SetCardPanelContent(context.session.GszBusinessDate, "录入日期", box);
        const std::string method = lookups.MethodNameByCode(category.zjff);
        SetCardPanelContent(method, "折旧方法", box);
        const std::string& jtss = category.jtss;
        for (common::TFXPanel* panel : CardPanels(box)) {
            if (panel->Caption() != "折旧方法") continue;
            if (jtss == "0") panel->SetReadOnly(true);
            if (jtss == "1" || jtss == "2") panel->SetReadOnly(method == "不提折旧");
        }
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

void TForm_KPinput::LoadCategoryCards() {
    try {
        data::Variant rows = ClientDataSet_sameLBKP.DataRequest(
            data::Variant(CategoryCardKeysSelect(Session().GszCompanyCode, category_, false)));
        ClientDataSet_sameLBKP.Close();
        ClientDataSet_sameLBKP.SetData(rows);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        return;
    }
    const bool any = ClientDataSet_sameLBKP.RecordCount() > 0;
    if (any) ClientDataSet_sameLBKP.Last();
    SetBrowseEnabled(any);
}

void TForm_KPinput::LoadEquipment(const std::string& gddm) {
    try {
        data::Variant rows = ClientDataSet_KPinputFS.DataRequest(
            data::Variant(CardEquipmentSelect(Session().GszCompanyCode, gddm)));
        ClientDataSet_KPinputFS.Close();
        ClientDataSet_KPinputFS.SetData(rows);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

void TForm_KPinput::NumberEquipmentRow() {
    assetdesk::NumberEquipmentRow(ClientDataSet_KPinputFS, lastEquipment_, *ScrollBox1);
}

std::vector<TEquipmentRow> TForm_KPinput::EquipmentRows() {
    return EquipmentRowsOf(ClientDataSet_KPinputFS);
}

void TForm_KPinput::PrepareSameCategoryCard() {
    vcl::TWinControl& box = *ScrollBox1;
    TCardContext context = Context();
    try {
        preparedNumber_ = TCardLookups(context).MaxCardNumber() + 1;
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    SetCardNumberPanel(preparedNumber_, box);
    SetCardPanelContent("", "固定资产代码", box);
    // The original value last: its change recomputes the net value and salvage from the
    // others, already zero by then.
    for (const char* caption :
         {"累计工作量", "累计折旧", "净值", "净残值", "月折旧率", "月折旧额", "原值"})
        SetCardPanelContent("0", caption, box);
    for (const char* caption : {"已计提月份", "已用月份", "审核人"})
        SetCardPanelContent("", caption, box);
    SetCardPanelContent(context.session.OperatorName, "录入人", box);
    SetCardPanelContent(context.session.GszBusinessDate, "录入日期", box);
}

void TForm_KPinput::AddClick() {
    mode_.clear();
    THBevelSH->SetVisible(false);
    CommandEdit->SetEnabled(false);
    PrepareSameCategoryCard();
    vcl::TWinControl& box = *ScrollBox1;
    TCardContext context = Context();
    SetNewCardPanelsEditable(box, "KPinput", context.session.GszAssetCodeKind);
    ApplyWorkloadPanelState(box, "Y");
    try {
        TCardLookups lookups(context);
        std::string code;
        bool made = false;
        if (context.session.GszAssetCodeKind == "LB")
            made = lookups.NextAssetCode(
                std::string(base::Trim(GetCardPanelContent("类别代码", box))), code);
        else if (context.session.GszAssetCodeKind == "BM")
            made = lookups.NextAssetCode(
                lookups.DepartmentCodeByName(GetCardPanelContent("部门名称", box)), code);
        if (made && !code.empty()) SetAssetCodePanel(code, box);
        if (lookups.IsNonDepreciatingCategory(
                std::string(base::Trim(GetCardPanelContent("类别代码", box)))))
            for (common::TFXPanel* panel : CardPanels(box))
                if (panel->Caption() == "折旧方法") panel->SetReadOnly(true);
        lastEquipment_ = lookups.MaxAttachedEquipmentNumber();
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    for (vcl::TCommand* print : {CommandPreview, CommandPrint, CommandMenuPreview, CommandMenuPrint})
        print->SetEnabled(false);
    CommandAdd->SetEnabled(false);
    CommandSave->SetEnabled(true);
    CommandAudit->SetEnabled(false);
    cardOnScreen_ = 0;
    LoadEquipment("");
    THDBGrid_KPinputFS->SetReadOnly(true);
    SetCardTabOrder(box);
}

// After the save of an edit: the card is browsed again.
void TForm_KPinput::BrowseState(bool auditOn) {
    CommandSave->SetEnabled(false);
    SetAddEquipmentEnabled(false);
    CommandAdd->SetEnabled(true);
    CommandPreview->SetEnabled(true);
    CommandMenuPreview->SetEnabled(true);
    CommandPrint->SetEnabled(true);
    CommandMenuPrint->SetEnabled(true);
    if (auditOn) CommandAudit->SetEnabled(true);
}

void TForm_KPinput::SaveClick() {
    if (!Right(EntryRight)) {
        vcl::MessageDlg("对不起，您无权录入资产卡片，不能保存。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    LoadItems();
    // Leaving the panel being typed runs its exit rules first.
    DBTree1->SetFocus();
    vcl::TWinControl& box = *ScrollBox1;
    const std::string gddm(base::Trim(GetCardPanelContent("固定资产代码", box)));
    TCardContext context = Context();
    const TCardEntryChecks checks(context, box);
    auto keepDate = [&] {
        try {
            TSystemChanges(context).UpdateStoredBusinessDate();
        } catch (const base::EDatabaseError&) {
            ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        }
    };
    if (mode_ == "YS" || mode_ == "NS") {
        const std::string mode = mode_;
        const bool passed =
            mode == "YS" || (checks.CheckCardEntry(false) && checks.CheckRequiredCardItems());
        if (passed) {
            keepDate();
            LoadItems();
            // The card is written under the code it was shown with.
            const std::string stored(base::Trim(card_.Value("gddm")));
            TCardSave(context, items_).UpdateCard({stored, mode}, CardPanelValues(box), nullptr);
            mode_.clear();
            LockAllCardPanels(box);
            if (gddm.empty() || !ShowCard(gddm)) ShowCard(stored);
        }
        BrowseState(mode == "NS");
        return;
    }
    if (!checks.CheckCardEntry(true) || !checks.CheckRequiredCardItems()) return;
    keepDate();
    if (!InsertWithRetry()) return;
    CommandSave->SetEnabled(false);
    SetAddEquipmentEnabled(false);
    CommandAdd->SetEnabled(true);
    CommandPreview->SetEnabled(true);
    CommandMenuPreview->SetEnabled(true);
    CommandPrint->SetEnabled(true);
    CommandMenuPrint->SetEnabled(true);
    CommandAudit->SetEnabled(true);
}

bool TForm_KPinput::InsertWithRetry() {
    vcl::TWinControl& box = *ScrollBox1;
    const int kpbh = TNewCardStore(Context(), box, items_).Store(EquipmentRows());
    if (kpbh == 0) return false;
    cardOnScreen_ = kpbh;
    THDBGrid_KPinputFS->SetReadOnly(true);
    LockAllCardPanels(box);
    const std::string gddm(base::Trim(GetCardPanelContent("固定资产代码", box)));
    LoadCategoryCards();
    card_.Load(gddm);
    return true;
}

bool TForm_KPinput::ShowCard(const std::string& gddm) {
    if (!card_.Load(gddm)) return false;
    if (card_.Style() != style_) BuildStyle(card_.Style());
    filling_ = true;
    card_.Fill(*ScrollBox1, Session().FiMonthRateDecimals);
    filling_ = false;
    LockAllCardPanels(*ScrollBox1);
    cardOnScreen_ = card_.CardNumber();
    return true;
}

void TForm_KPinput::Browse(int move) {
    if (!ClientDataSet_sameLBKP.Active() || ClientDataSet_sameLBKP.RecordCount() == 0) return;
    if (!ConfirmDiscardNewCard()) return;
    mode_.clear();
    CommandEdit->SetEnabled(true);
    CommandPreview->SetEnabled(true);
    CommandMenuPreview->SetEnabled(true);
    CommandPrint->SetEnabled(true);
    CommandMenuPrint->SetEnabled(true);
    CommandSave->SetEnabled(false);
    SetAddEquipmentEnabled(false);
    THDBGrid_KPinputFS->SetReadOnly(true);
    data::TClientDataSet& list = ClientDataSet_sameLBKP;
    const TStepEnds ends = StepThroughCards(list, move);
    const std::string gddm(base::Trim(list.FieldByName("gddm").AsString()));
    ShowCard(gddm);
    LoadEquipment(gddm);
    CommandFirst->SetEnabled(ends.First);
    CommandPrior->SetEnabled(ends.First);
    CommandNext->SetEnabled(ends.Last);
    CommandLast->SetEnabled(ends.Last);
    CommandAdd->SetEnabled(true);
    const bool audited = base::Trim(card_.Value("ysh")) == "1";
    Stamp(audited);
    CommandAudit->SetEnabled(!audited);
    DBTree1->SetFocus();
}

void TForm_KPinput::EditClick() {
    if (cardOnScreen_ == 0) return;
    const bool audited = base::Trim(card_.Value("ysh")) == "1";
    mode_ = audited ? "YS" : "NS";
    const std::string lrrq(card_.Value("lrrq")), ksrq(card_.Value("ksrq"));
    const bool original = lrrq.substr(0, 6) != ksrq.substr(0, 6);
    const char* kind = original ? "KPinput" : "KPadd";
    SetCardPanelsEditable(kind, mode_, *ScrollBox1);
    ApplyWorkloadPanelsForCardKind(kind, mode_, base::StrToIntDef(card_.Value("zjff"), 0) == 4,
                                   *ScrollBox1);
    SetCardTabOrder(*ScrollBox1);
    CommandSave->SetEnabled(true);
}

void TForm_KPinput::AuditClick() {
    if (!Right(AuditRight)) {
        vcl::MessageDlg("对不起，您无权审核。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    mode_.clear();
    const std::string gddm(base::Trim(GetCardPanelContent("固定资产代码", *ScrollBox1)));
    TCardContext context = Context();
    if (!TCardAudit(context).AuditOriginalCard(gddm)) return;
    Stamp(true);
    SetCardPanelContent(context.session.OperatorName, "审核人", *ScrollBox1);
    card_.Load(gddm);
    try {
        TSystemChanges changes(context);
        if (GetCardPanelContent("折旧方法", *ScrollBox1) == "工作量法")
            changes.AddWorkloadYearRow(gddm, card_.Value("gzldw"));
        const std::string ksrq(card_.Value("ksrq")), lrrq(card_.Value("lrrq"));
        // An original card has its history before the books began; a card of the month is
        // a new asset with its own change records.
        if (ksrq.substr(0, 6) == lrrq.substr(0, 6) &&
            !TCardLookups(context).HasNewAssetChangeRecord(gddm))
            changes.AddNewAssetChangeRecords(gddm);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    CommandAudit->SetEnabled(false);
    CommandAdd->SetEnabled(true);
}

void TForm_KPinput::EquipmentClick() {
    if (Panel3->Height() == 0) {
        Panel3->SetHeight(120);
        SetAddEquipmentEnabled(Speed_Save->Enabled() && !Speededit->Enabled());
    } else {
        Panel3->SetHeight(0);
        SetAddEquipmentEnabled(false);
    }
}

void TForm_KPinput::AddEquipmentClick() {
    AppendEquipmentRow(*THDBGrid_KPinputFS, ClientDataSet_KPinputFS, *ScrollBox1);
}

void TForm_KPinput::PictureClick() {
    ShowCardPicture(*ScrollBox1);
}

void TForm_KPinput::PrintClick(bool preview, bool fromMenu) {
    PrintCardOnScreen(*WPrinter_KPinput, cardOnScreen_, !N9->Checked(), preview, fromMenu);
}

void OpenOriginalCardEntry() {
    if (!HasAnyRight({EntryRight, AuditRight}, "对不起，您无权进行原始资产录入操作。")) return;
    if (BringOpenWindowToFront("Form_KPinput")) return;
    auto* form = new TForm_KPinput(vcl::Application->MainForm());
    form->StartOnFirstCategory();
    form->Show();
    form->DBTree1->SetFocus();
}

}  // namespace assetdesk
