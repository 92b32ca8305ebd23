#include "assetdesk/cardforms/formkpdispedit.h"

#include "assetdesk/cardforms/cardformcommands.h"
#include "assetdesk/cardforms/cardpanelpickers.h"
#include "assetdesk/cardpanels/cardeditchecks.h"
#include "assetdesk/cardpanels/cardinputrules.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cardstyles/cardlayout.h"
#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/register/cardwindowparts.h"
#include "assetdesk/register/formkpfind.h"
#include "common/controls/menuitems.h"
#include "common/controls/toolbarsize.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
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

namespace assetdesk {

using bde::QuotedStr;

namespace {

constexpr int EntryRight = 38;

// The items an edit leaves as they are, by the card's audit state.
const std::vector<std::string> UnauditedFixed = {
    "固定资产代码", "卡片编号", "类别名称", "对应折旧科目", "月折旧率",
    "月折旧额",     "录入人",   "审核人",   "录入日期"};
const std::vector<std::string> AuditedFixed = {
    "卡片编号",   "固定资产代码", "固定资产名称", "类别代码",   "类别名称",
    "对应折旧科目", "部门名称",   "使用状况",     "减少方式",   "增加方式",
    "预计使用年限", "折旧方法",   "开始使用日期", "已计提月份", "已用月份",
    "使用部门",   "原值",         "净残值",       "净残值率",   "累计折旧",
    "净值",       "工作总量",     "累计工作量",   "工作量单位", "月折旧率",
    "月折旧额",   "录入人",       "审核人",       "数量",       "录入日期"};

void Warn(const std::string& text) {
    ShowCardMessage({TCardMessage::Kind::Warning, text});
}

}  // namespace

TFormKPDispEdit::TFormKPDispEdit(vcl::TComponent* owner)
    : vcl::TForm(owner), card_(cards_.Context()) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("FormKPDispEdit");
    SetCaption("固定资产卡片修改");
    SetBounds(0, 0, 860, 600);
    for (data::TClientDataSet* set : {&ClientDataSet_sameLBKP, &ClientDataSet_KPeditFS})
        common::BindToProvider(*set, &TDataModuleConnect::Instance().Connection(),
                               "ProviderTempBrel");
    BuildCommands();
    BuildControls();
    rules_ = std::make_unique<TCardInputRules>(cards_.Context(), *ScrollBox1);
    rules_->OnPanelButton = [this](common::TFXPanel& panel) {
        PickForCardPanel(panel, *ScrollBox1, cards_.Context(), *OpenDialog_Pic, {true});
    };
    LoadLists();

    OnShow = [this](vcl::TObject*) { logRow_ = BeginOperationLog("原始固定资产录入"); };
    OnActivate = [this](vcl::TObject*) { Timer1->SetEnabled(true); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logRow_);
        action = vcl::caFree;
    };
}

TFormKPDispEdit::~TFormKPDispEdit() {
    ClientDataSet_KPeditFS.OnNewRecord = nullptr;
    THDBGrid_KPeditFS->SetDataSource(nullptr);
}

void TFormKPDispEdit::BuildCommands() {
    SpeedBarYL = common::NewSpeedBar(this, "SpeedBarYL", 44);
    auto button = [this](const char* section, const char* name, const char* caption,
                         std::function<void()> click) {
        return SpeedBarYL->AddButton(section, name, caption, [click](vcl::TObject*) { click(); });
    };
    Speed_Preview = button("print", "Speed_Preview", "预览", [this] { PrintClick(true, false); });
    Speed_Print = button("print", "Speed_Print", "打印", [this] { PrintClick(false, false); });
    Speededit = button("File", "Speededit", "修改", [this] { EditClick(); });
    Speed_Save = button("File", "Speed_Save", "保存", [this] { SaveClick(); });
    SpeedItemrfe = button("File", "SpeedItemrfe", "刷新", [this] { RefreshClick(); });
    Speed_FS = button("card", "Speed_FS", "附属", [this] { EquipmentClick(); });
    Speed_Pic = button("card", "Speed_Pic", "图片", [this] { PictureClick(); });
    Speed_Pic->SetHint("显示资产图片|");
    Speed_Help = button("help", "Speed_Help", "帮助", [] { vcl::Application->HelpContext(11013); });
    Speed_Exit = button("help", "Speed_Exit", "退出", [this] {
        if (ConfirmDiscard()) Close();
    });
    SpeedBarYL->ArrangeItems();

    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu_KPedit");
    vcl::TMenuItem* file = common::AddMenuItem(this, menu->Items(), "N1", "  文件(&F) ", "", nullptr);
    N_priview = common::AddMenuItem(this, file, "N_priview", "打印预览(&R)", "Ctrl+R",
                            [this](vcl::TObject*) { PrintClick(true, true); });
    N_print = common::AddMenuItem(this, file, "N_print", "打印(&P)", "Ctrl+P",
                          [this](vcl::TObject*) { PrintClick(false, true); });
    N14 = common::AddMenuItem(this, file, "N14", "打印卡片时不打印附属设备", "", nullptr);
    N14->OnClick = [this](vcl::TObject*) { N14->SetChecked(!N14->Checked()); };
    N_exit = common::AddMenuItem(this, file, "N_exit", "退出(&X)", "Ctrl+X",
                         [this](vcl::TObject*) { Close(); });
    vcl::TMenuItem* run = common::AddMenuItem(this, menu->Items(), "N2", " 执行(&R) ", "", nullptr);
    N_save = common::AddMenuItem(this, run, "N_save", "保存修改卡片数据(&S)", "Ctrl+S",
                         [this](vcl::TObject*) { SaveClick(); });
    N_rfe = common::AddMenuItem(this, run, "N_rfe", "刷新(&A)", "Ctrl+A",
                        [this](vcl::TObject*) { RefreshClick(); });
    N_find = common::AddMenuItem(this, run, "N_find", "查找", "", [this](vcl::TObject*) { FindClick(); });
    N_first = common::AddMenuItem(this, run, "N_first", "首张卡片(&F)", "",
                          [this](vcl::TObject*) { Browse(0); });
    n_prev = common::AddMenuItem(this, run, "n_prev", "上张卡片(&P)", "",
                         [this](vcl::TObject*) { Browse(1); });
    N_Next = common::AddMenuItem(this, run, "N_Next", "下张卡片(&N)", "",
                         [this](vcl::TObject*) { Browse(2); });
    N_last = common::AddMenuItem(this, run, "N_last", "末张卡片(&L)", "",
                         [this](vcl::TObject*) { Browse(3); });
    N_FS = common::AddMenuItem(this, run, "N_FS", "增加附属设备(&O)", "",
                       [this](vcl::TObject*) { AddEquipmentClick(); });
    SetMenu(menu);

    PopupMenu_KPedit = new vcl::TPopupMenu(this);
    PopupMenu_KPedit->SetName("PopupMenu_KPedit");
    vcl::TMenuItem* items = PopupMenu_KPedit->Items();
    Np_rfe = common::AddMenuItem(this, items, "Np_rfe", "刷新", "", [this](vcl::TObject*) { RefreshClick(); });
    NP_Find = common::AddMenuItem(this, items, "NP_Find", "查找", "", [this](vcl::TObject*) { FindClick(); });
    Np_FS = common::AddMenuItem(this, items, "Np_FS", "增加附属设备(&O)", "",
                        [this](vcl::TObject*) { AddEquipmentClick(); });
    SetPopupMenu(PopupMenu_KPedit);

    for (vcl::TSpeedItem* off : {Speed_Preview, Speed_Print, Speededit, Speed_Save})
        off->SetEnabled(false);
    N_save->SetEnabled(false);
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
    Timer1->OnTimer = [this](vcl::TObject*) {
        Timer1->SetEnabled(false);
        RefreshClick();
    };

    Panel1 = new vcl::TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetAlign(vcl::alBottom);
    Panel1->SetHeight(0);
    Panel1->SetCaption("");
    THDBGrid_KPeditFS = new common::TTHDBGrid(this);
    THDBGrid_KPeditFS->SetName("THDBGrid_KPeditFS");
    THDBGrid_KPeditFS->SetParent(Panel1);
    THDBGrid_KPeditFS->SetAlign(vcl::alClient);
    THDBGrid_KPeditFS->SetReadOnly(true);
    // The record number is kept out of sight: the rows number themselves.
    static constexpr TEquipmentColumn columns[] = {
        {"sbmc", "附属设备名称", 100}, {"sbh", "附属设备号", 80}, {"ggxh", "规格型号", 70},
        {"dw", "单位", 50},            {"sl", "数量", 50},         {"zz", "金额", 80},
        {"syrq", "使用日期", 80},      {"cfbm", "保存地点", 80},   {"fzr", "负责人", 60},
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

void TFormKPDispEdit::LoadLists() {
    try {
        TCardContext context = cards_.Context();
        items_ = ReadCardItems(context);
        TQueryRows rows = cards_.Database().Select("select lbdm, kpys from FA_GDLB where " +
                                                   context.Company() + " order by lbdm");
        for (const auto& row : rows.rows)
            categoryStyles_.emplace_back(
                std::string(base::Trim(row[0].AsString())),
                row[1].IsNull() ? 0 : static_cast<int>(row[1].AsInteger()));
    } catch (const base::EDatabaseError&) {
        Warn(NoDatabaseText);
    }
}

int TFormKPDispEdit::CategoryStyle(const std::string& lbdm) const {
    for (const auto& [code, style] : categoryStyles_)
        if (code == lbdm) return style;
    return 0;
}

void TFormKPDispEdit::SetMovesEnabled(bool first, bool last) {
    N_first->SetEnabled(first);
    n_prev->SetEnabled(first);
    N_Next->SetEnabled(last);
    N_last->SetEnabled(last);
}

void TFormKPDispEdit::SetAddEquipmentEnabled(bool on) {
    N_FS->SetEnabled(on);
    Np_FS->SetEnabled(on);
}

std::string TFormKPDispEdit::Row(const char* column) const {
    return std::string(base::Trim(ClientDataSet_sameLBKP.FieldByName(column).AsString()));
}

bool TFormKPDispEdit::LoadCards(const std::string& gddm) {
    try {
        std::string sql = "select * from FA_KP where gsdm=" + QuotedStr(Session().GszCompanyCode);
        if (!gddm.empty()) sql += " and gddm=" + QuotedStr(gddm);
        data::Variant rows = ClientDataSet_sameLBKP.DataRequest(data::Variant(sql + " order by kpbh"));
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
    Speededit->SetEnabled(true);
    Speed_Save->SetEnabled(false);
    N_save->SetEnabled(false);
    Speed_Preview->SetEnabled(true);
    Speed_Print->SetEnabled(true);
    N_priview->SetEnabled(true);
    N_print->SetEnabled(true);
    SetAddEquipmentEnabled(false);
    THDBGrid_KPeditFS->SetReadOnly(true);
    ShowCard();
}

void TFormKPDispEdit::RefreshClick() {
    if (!LoadCards(Session().GszCardToEdit)) return;
    if (ClientDataSet_sameLBKP.RecordCount() == 0) {
        SetMovesEnabled(false, false);
        Speededit->SetEnabled(false);
        THBevelSH->SetVisible(false);
        return;
    }
    SetMovesEnabled(false, true);
    ClientDataSet_sameLBKP.First();
    ShowCurrent();
}

void TFormKPDispEdit::ShowCard() {
    const std::string gddm = Row("gddm");
    cardOnScreen_ = base::StrToIntDef(Row("kpbh"), 0);
    try {
        if (!card_.Load(gddm)) throw base::EDatabaseError("no card " + gddm);
        const int style = CategoryStyle(Row("lbdm"));
        if (style != style_ || CardPanels(*ScrollBox1).empty()) {
            style_ = style;
            ClearCardPanels(*ScrollBox1);
            ScrollBox1->SetVisible(false);
            BuildCardPanelsFromStyle(style, this, ScrollBox1, false, false);
            ScrollBox1->SetVisible(true);
            rules_->ApplyCardItemTypes(items_);
            rules_->HookCardPanelEvents();
            MuteCardPanelsWhileFilling(*ScrollBox1, filling_);
        }
        filling_ = true;
        card_.Fill(*ScrollBox1, Session().FiMonthRateDecimals);
        filling_ = false;
        data::Variant rows = ClientDataSet_KPeditFS.DataRequest(data::Variant(
            "select * from FA_FSSB where gsdm=" + QuotedStr(Session().GszCompanyCode) +
            " and gddm=" + QuotedStr(gddm) + " order by sbbh"));
        ClientDataSet_KPeditFS.Close();
        ClientDataSet_KPeditFS.SetData(rows);
        TQueryRows highest = cards_.Database().Select(
            "select max(sbbh) from FA_FSSB where gsdm=" + QuotedStr(Session().GszCompanyCode) +
            " and gddm=" + QuotedStr(gddm));
        lastEquipment_ = highest.Empty() || highest.rows[0][0].IsNull()
                             ? 0
                             : static_cast<int>(highest.rows[0][0].AsInteger());
        LockAllCardPanels(*ScrollBox1);
    } catch (const base::EDatabaseError&) {
        filling_ = false;
        ClearCardPanels(*ScrollBox1);
        Warn(NoDatabaseText);
    }
    THBevelSH->SetCaption(Row("yzx") != "0" ? "已注销" : Row("ysh") == "1" ? "已审核" : "未审核");
    THBevelSH->SetVisible(true);
    THBevelSH->BringToFront();
    const std::string picture = CardPictureFile(*ScrollBox1);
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
    mode_ = Row("ysh") == "1" ? "YS" : "NS";
    const std::vector<std::string>& fixed = mode_ == "YS" ? AuditedFixed : UnauditedFixed;
    for (common::TFXPanel* panel : CardPanels(*ScrollBox1)) {
        if (!IsInputPanel(*panel) || panel->Caption() == "固定资产卡片") continue;
        panel->SetReadOnly(std::find(fixed.begin(), fixed.end(), panel->Caption()) != fixed.end());
    }
    const bool original = Row("lrrq").substr(0, 6) != Row("ksrq").substr(0, 6);
    ApplyWorkloadPanelsForCardKind(original ? "KPinput" : "KPadd", mode_,
                                   base::StrToIntDef(Row("zjff"), 0) == 4, *ScrollBox1);
    SetCardTabOrder(*ScrollBox1);
    editStarted_ = true;
    Speed_Save->SetEnabled(true);
    N_save->SetEnabled(true);
    if (Panel1->Height() > 0) {
        SetAddEquipmentEnabled(true);
        THDBGrid_KPeditFS->SetReadOnly(false);
    }
}

std::vector<TEquipmentRow> TFormKPDispEdit::EquipmentRows() {
    return EquipmentRowsOf(ClientDataSet_KPeditFS);
}

void TFormKPDispEdit::EndEditing() {
    Speed_Save->SetEnabled(false);
    N_save->SetEnabled(false);
    SetAddEquipmentEnabled(false);
    Speed_Preview->SetEnabled(true);
    Speed_Print->SetEnabled(true);
    N_priview->SetEnabled(true);
    N_print->SetEnabled(true);
}

void TFormKPDispEdit::SaveClick() {
    if (!Session().FunctionRights.at(EntryRight)) {
        vcl::MessageDlg("对不起，您无权录入资产卡片，不能保存。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (!ClientDataSet_sameLBKP.Active() || ClientDataSet_sameLBKP.RecordCount() == 0) return;
    const std::string stored = Row("gddm");
    TCardContext context = cards_.Context();
    if (mode_ == "YS" || mode_ == "NS") {
        const bool passed = mode_ == "YS" || TCardEditChecks(context, *ScrollBox1).Check();
        if (passed) {
            try {
                TSystemChanges(context).UpdateStoredBusinessDate();
            } catch (const base::EDatabaseError&) {
                Warn(NoDatabaseText);
            }
            const std::vector<TEquipmentRow> equipment = EquipmentRows();
            const TCardUpdate update{stored, mode_, true, true};
            // Card and equipment go together: when the card is refused nothing is changed,
            // and the edit stays open to be saved again.
            if (!TCardSave(context, items_).UpdateCard(update, CardPanelValues(*ScrollBox1),
                                                        &equipment))
                return;
        }
        if (mode_ == "NS") editStarted_ = false;
        if (passed) mode_.clear();
        EndEditing();
    }
    THDBGrid_KPeditFS->SetReadOnly(true);
    LockAllCardPanels(*ScrollBox1);
}

void TFormKPDispEdit::NumberEquipmentRow() {
    assetdesk::NumberEquipmentRow(ClientDataSet_KPeditFS, lastEquipment_, *ScrollBox1);
}

void TFormKPDispEdit::EquipmentClick() {
    if (Panel1->Height() == 0) {
        Panel1->SetHeight(120);
        SetAddEquipmentEnabled(Speed_Save->Enabled() && editStarted_);
    } else {
        Panel1->SetHeight(0);
        SetAddEquipmentEnabled(false);
    }
}

void TFormKPDispEdit::AddEquipmentClick() {
    AppendEquipmentRow(*THDBGrid_KPeditFS, ClientDataSet_KPeditFS, *ScrollBox1);
}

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
    PrintCardOnScreen(*WPrinter_KPedit, cardOnScreen_, !N14->Checked(), preview, fromMenu);
}

void TFormKPDispEdit::FindClick() {
    const std::string gddm = FindCard();
    if (gddm.empty() || !LoadCards(gddm) || ClientDataSet_sameLBKP.RecordCount() == 0) return;
    ClientDataSet_sameLBKP.First();
    ShowCurrent();
    SetMovesEnabled(false, false);
}

void TFormKPDispEdit::Browse(int move) {
    data::TClientDataSet& list = ClientDataSet_sameLBKP;
    if (!list.Active() || list.RecordCount() == 0) return;
    const TStepEnds ends = StepThroughCards(list, move);
    ShowCurrent();
    SetMovesEnabled(ends.First, ends.Last);
}

bool TFormKPDispEdit::ConfirmDiscard() {
    if (!Speed_Save->Enabled() || !NewCardTyped(*ScrollBox1)) return true;
    return vcl::MessageDlg("新增卡片的数据没有存盘，是否放弃?", vcl::mtInformation,
                           {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
}

void OpenCardEditForm() {
    if (!HasAnyRight({EntryRight}, "对不起，您无权进行原始资产录入操作。")) return;
    if (BringOpenWindowToFront("FormKPDispEdit")) return;
    auto* form = new TFormKPDispEdit(vcl::Application->MainForm());
    form->Show();
}

}  // namespace assetdesk
