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
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cardstyles/cardlayout.h"
#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/register/cardwindowparts.h"
#include "common/controls/menuitems.h"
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
#include "platform/bde/sqltext.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"

namespace assetdesk {

using bde::QuotedStr;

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
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1", 44);
    auto button = [this](const char* section, const char* name, const char* caption,
                         std::function<void()> click) {
        return SpeedBar1->AddButton(section, name, caption, [click](vcl::TObject*) { click(); });
    };
    Speed_Preview = button("print", "Speed_Preview", "预览", [this] { PrintClick(true, false); });
    Speed_Print = button("print", "Speed_Print", "打印", [this] { PrintClick(false, false); });
    speed_add = button("File", "speed_add", "增加", [this] { AddClick(); });
    Speed_Save = button("File", "Speed_Save", "保存", [this] { SaveClick(); });
    speed_SH = button("File", "speed_SH", "审核", [this] { AuditClick(); });
    Speededit = button("File", "Speededit", "修改", [this] { EditClick(); });
    Speed_first = button("move", "Speed_first", "首张", [this] { Browse(0); });
    Speed_prev = button("move", "Speed_prev", "上张", [this] { Browse(1); });
    Speed_next = button("move", "Speed_next", "下张", [this] { Browse(2); });
    Speed_last = button("move", "Speed_last", "末张", [this] { Browse(3); });
    Speed_FS = button("card", "Speed_FS", "附属", [this] { EquipmentClick(); });
    Speed_Pic = button("card", "Speed_Pic", "图片", [this] { PictureClick(); });
    Speed_Help = button("help", "Speed_Help", "帮助", [] { vcl::Application->HelpContext(10130); });
    Speed_Exit = button("help", "Speed_Exit", "退出", [this] {
        if (ConfirmDiscardNewCard()) Close();
    });
    SpeedBar1->ArrangeItems();

    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu1");
    vcl::TMenuItem* file = common::AddMenuItem(this, menu->Items(), "N1", "文件(&F)", "", nullptr);
    N_priview = common::AddMenuItem(this, file, "N_priview", "打印预览(&R)", "Ctrl+R",
                            [this](vcl::TObject*) { PrintClick(true, true); });
    N_print = common::AddMenuItem(this, file, "N_print", "打印(&P)", "Ctrl+P",
                          [this](vcl::TObject*) { PrintClick(false, true); });
    N9 = common::AddMenuItem(this, file, "N9", "打印卡片时不打印附属设备", "", nullptr);
    N9->OnClick = [this](vcl::TObject*) { N9->SetChecked(!N9->Checked()); };
    N_exit = common::AddMenuItem(this, file, "N_exit", "退出(&X)", "Ctrl+X",
                         [this](vcl::TObject*) { Close(); });
    vcl::TMenuItem* run = common::AddMenuItem(this, menu->Items(), "N2", "执行(&R)", "", nullptr);
    N_add = common::AddMenuItem(this, run, "N_add", "增加同类卡片(&A)", "Ctrl+A",
                        [this](vcl::TObject*) { AddClick(); });
    N_save = common::AddMenuItem(this, run, "N_save", "保存录入卡片数据(&S)", "Ctrl+S",
                         [this](vcl::TObject*) { SaveClick(); });
    N_SH = common::AddMenuItem(this, run, "N_SH", "审核卡片(&C)", "Ctrl+F8",
                       [this](vcl::TObject*) { AuditClick(); });
    N_first = common::AddMenuItem(this, run, "N_first", "首张卡片(&F)", "",
                          [this](vcl::TObject*) { Browse(0); });
    N_prev = common::AddMenuItem(this, run, "N_prev", "上张卡片(&P)", "",
                         [this](vcl::TObject*) { Browse(1); });
    N_next = common::AddMenuItem(this, run, "N_next", "下张卡片(&N)", "",
                         [this](vcl::TObject*) { Browse(2); });
    N_last = common::AddMenuItem(this, run, "N_last", "末张卡片(&L)", "",
                         [this](vcl::TObject*) { Browse(3); });
    N_FS = common::AddMenuItem(this, run, "N_FS", "增加附属设备(&O)", "",
                       [this](vcl::TObject*) { AddEquipmentClick(); });
    SetMenu(menu);

    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    vcl::TMenuItem* items = PopupMenu1->Items();
    Np_add = common::AddMenuItem(this, items, "Np_add", "增加同类卡片(&A)", "",
                         [this](vcl::TObject*) { AddClick(); });
    NP_SH = common::AddMenuItem(this, items, "NP_SH", "审核卡片(&C)", "",
                        [this](vcl::TObject*) { AuditClick(); });
    Np_first = common::AddMenuItem(this, items, "Np_first", "首张卡片(&F)", "",
                           [this](vcl::TObject*) { Browse(0); });
    Np_prev = common::AddMenuItem(this, items, "Np_prev", "上张卡片(&P)", "",
                          [this](vcl::TObject*) { Browse(1); });
    Np_next = common::AddMenuItem(this, items, "Np_next", "下张卡片(&N)", "",
                          [this](vcl::TObject*) { Browse(2); });
    Np_last = common::AddMenuItem(this, items, "Np_last", "末张卡片(&L)", "",
                          [this](vcl::TObject*) { Browse(3); });
    Np_FS = common::AddMenuItem(this, items, "Np_FS", "增加附属设备(&O)", "",
                        [this](vcl::TObject*) { AddEquipmentClick(); });
    SetPopupMenu(PopupMenu1);

    // At open: a new card may be saved; only the menu's print items are on.
    Speed_Preview->SetEnabled(false);
    Speed_Print->SetEnabled(false);
    SetEnabled3(speed_add, N_add, Np_add, false);
    SetEnabled3(speed_SH, N_SH, NP_SH, false);
    Speededit->SetEnabled(false);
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

void TForm_KPinput::SetEnabled3(vcl::TSpeedItem* button, vcl::TMenuItem* menu,
                                vcl::TMenuItem* popup, bool on) {
    if (button) button->SetEnabled(on);
    if (menu) menu->SetEnabled(on);
    if (popup) popup->SetEnabled(on);
}

void TForm_KPinput::SetBrowseEnabled(bool on) {
    SetEnabled3(Speed_first, N_first, Np_first, on);
    SetEnabled3(Speed_prev, N_prev, Np_prev, on);
    SetEnabled3(Speed_next, N_next, Np_next, on);
    SetEnabled3(Speed_last, N_last, Np_last, on);
}

void TForm_KPinput::SetAddEquipmentEnabled(bool on) {
    N_FS->SetEnabled(on);
    Np_FS->SetEnabled(on);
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
    const std::string sql = "select * from FA_GDLB where gsdm=" +
                            QuotedStr(Session().GszCompanyCode) + " order by lbdm";
    data::Variant rows = ClientDataSet_dbtree.DataRequest(data::Variant(sql));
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
        TQueryRows rows = cards_.Database().Select(
            "select kpys from FA_GDLB where gsdm=" + QuotedStr(Session().GszCompanyCode) +
            " and lbdm=" + QuotedStr(lbdm));
        if (rows.Empty() || rows.rows[0][0].IsNull()) return 0;
        return static_cast<int>(rows.rows[0][0].AsInteger());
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
    SetEnabled3(Speed_Save, N_save, nullptr, true);
}

bool TForm_KPinput::ConfirmDiscardNewCard() {
    if (!Speed_Save->Enabled() || !NewCardTyped(*ScrollBox1)) return true;
    return vcl::MessageDlg("新增卡片的数据没有存盘，是否放弃?", vcl::mtInformation,
                           {vcl::mbYes, vcl::mbNo}) != vcl::mrNo;
}

void TForm_KPinput::SetNewCardCommands() {
    THBevelSH->SetVisible(false);
    mode_.clear();
    Speededit->SetEnabled(false);
    Speed_Preview->SetEnabled(false);
    Speed_Print->SetEnabled(false);
    N_priview->SetEnabled(false);
    N_print->SetEnabled(false);
    SetEnabled3(speed_add, N_add, Np_add, false);
    SetEnabled3(speed_SH, N_SH, NP_SH, false);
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
    SetEnabled3(Speed_Save, N_save, nullptr, true);
}

void TForm_KPinput::PrepareNewCardOfCategory(const std::string& lbdm) {
    TCardContext context = Context();
    TCardLookups lookups(context);
    vcl::TWinControl& box = *ScrollBox1;
    try {
        preparedNumber_ = lookups.MaxCardNumber() + 1;
        std::string code;
        if (context.session.GszAssetCodeKind == "LB" && !lookups.NextAssetCode(lbdm, code)) return;
        TQueryRows rows =
            cards_.Database().Select("select lbmc, yjnx, cjl, jldw, zjff, jtss from FA_GDLB where " +
                                     context.Company() + " and lbdm=" + QuotedStr(lbdm));
        if (rows.Empty()) return;
        const std::vector<data::Variant>& row = rows.rows[0];
        auto text = [&](int i) {
            return row[i].IsNull() ? std::string() : std::string(base::Trim(row[i].AsString()));
        };
        SetCardNumberPanel(preparedNumber_, box);
        if (context.session.GszAssetCodeKind == "LB") SetAssetCodePanel(code, box);
        SetCardPanelContent(lbdm, "类别代码", box);
        SetCardPanelContent(text(0), "类别名称", box);
        SetCardPanelContent(text(1), "预计使用年限", box);
        SetCardPanelNumber("净残值率", box, row[2].IsNull() ? 0 : row[2].AsFloat(),
                           context.session.FiRateDecimals);
        SetCardPanelContent(text(3), "计量单位", box);
        SetCardPanelContent(context.session.OperatorName, "录入人", box);
        SetCardPanelContent(context.session.GszBusinessDate, "录入日期", box);
        const std::string method =
            lookups.MethodNameByCode(row[4].IsNull() ? 0 : static_cast<int>(row[4].AsInteger()));
        SetCardPanelContent(method, "折旧方法", box);
        const std::string jtss = text(5);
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
        const std::string sql = "select gddm, kpbh from FA_KP where gsdm=" +
                                QuotedStr(Session().GszCompanyCode) +
                                " and lbdm=" + QuotedStr(category_) + " order by kpbh";
        data::Variant rows = ClientDataSet_sameLBKP.DataRequest(data::Variant(sql));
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
        const std::string sql = "select * from FA_FSSB where gsdm=" +
                                QuotedStr(Session().GszCompanyCode) +
                                " and gddm=" + QuotedStr(gddm) + " order by sbbh";
        data::Variant rows = ClientDataSet_KPinputFS.DataRequest(data::Variant(sql));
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
    Speededit->SetEnabled(false);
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
    Speed_Preview->SetEnabled(false);
    Speed_Print->SetEnabled(false);
    N_priview->SetEnabled(false);
    N_print->SetEnabled(false);
    SetEnabled3(speed_add, N_add, Np_add, false);
    SetEnabled3(Speed_Save, N_save, nullptr, true);
    SetEnabled3(speed_SH, N_SH, NP_SH, false);
    cardOnScreen_ = 0;
    LoadEquipment("");
    THDBGrid_KPinputFS->SetReadOnly(true);
    SetCardTabOrder(box);
}

// After the save of an edit: the card is browsed again.
void TForm_KPinput::BrowseState(bool auditOn) {
    SetEnabled3(Speed_Save, N_save, nullptr, false);
    SetAddEquipmentEnabled(false);
    SetEnabled3(speed_add, N_add, Np_add, true);
    SetEnabled3(Speed_Preview, N_priview, nullptr, true);
    SetEnabled3(Speed_Print, N_print, nullptr, true);
    if (auditOn) SetEnabled3(speed_SH, N_SH, NP_SH, true);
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
    SetEnabled3(Speed_Save, N_save, nullptr, false);
    SetAddEquipmentEnabled(false);
    SetEnabled3(speed_add, N_add, Np_add, true);
    SetEnabled3(Speed_Preview, N_priview, nullptr, true);
    SetEnabled3(Speed_Print, N_print, nullptr, true);
    SetEnabled3(speed_SH, N_SH, NP_SH, true);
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
    Speededit->SetEnabled(true);
    SetEnabled3(Speed_Preview, N_priview, nullptr, true);
    SetEnabled3(Speed_Print, N_print, nullptr, true);
    SetEnabled3(Speed_Save, N_save, nullptr, false);
    SetAddEquipmentEnabled(false);
    THDBGrid_KPinputFS->SetReadOnly(true);
    data::TClientDataSet& list = ClientDataSet_sameLBKP;
    const TStepEnds ends = StepThroughCards(list, move);
    const std::string gddm(base::Trim(list.FieldByName("gddm").AsString()));
    ShowCard(gddm);
    LoadEquipment(gddm);
    SetEnabled3(Speed_first, N_first, Np_first, ends.First);
    SetEnabled3(Speed_prev, N_prev, Np_prev, ends.First);
    SetEnabled3(Speed_next, N_next, Np_next, ends.Last);
    SetEnabled3(Speed_last, N_last, Np_last, ends.Last);
    SetEnabled3(speed_add, N_add, Np_add, true);
    const bool audited = base::Trim(card_.Value("ysh")) == "1";
    Stamp(audited);
    SetEnabled3(speed_SH, N_SH, NP_SH, !audited);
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
    SetEnabled3(Speed_Save, N_save, nullptr, true);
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
    SetEnabled3(speed_SH, N_SH, NP_SH, false);
    SetEnabled3(speed_add, N_add, Np_add, true);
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
