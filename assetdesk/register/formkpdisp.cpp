/*
 * Shows one asset card with its FA_FSSB equipment rows and lets the user step to other cards, find
 * one or print it. The card list is the caller's dataset: a move shifts that dataset's current row
 * first, then loads the card whose gddm stands there, so the caller's position follows the viewer.
 * The form keeps a plain pointer to it, so the dataset must outlive the form.
 */
#include "assetdesk/register/formkpdisp.h"

#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/register/formkpfind.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/commandbars.h"
#include "common/controls/thdbgrid.h"
#include "common/print/preview/wprinter.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"

namespace assetdesk {

TFormKPdisp::TFormKPdisp(vcl::TComponent* owner, const std::string& kind, data::TDataSet* cards)
    : TCardDisplayBase(owner, "ScrollBox_KPdispDJB"), cards_(cards) {
    SetName("FormKPdisp");
    SetBorderStyle(vcl::bsSingle);
    monthRateDecimals = Session().FiMonthRateDecimals;
    common::BindToProvider(ClientDataSet_KPDJBdispKPFS,
                           &TDataModuleConnect::Instance().Connection(), "ProviderTempBrel");
    equipment_.SetDataSet(&ClientDataSet_KPDJBdispKPFS);

    const common::TCommandBuilder build(this);
    // Panel1's height doubles as its open state: 0 is closed and 120 open. PrintCard reads the
    // same height, so another way of hiding the panel would also change what is printed.
    build.Commands({
        {nullptr, "CommandEquipment",
         [this] { Panel1->SetHeight(Panel1->Height() == 0 ? 120 : 0); }},
        {nullptr, "CommandPicture", [this] { PictureClick(); }},
        {nullptr, "CommandPreview", [this] { PrintCard(true); }},
        {nullptr, "CommandPrint", [this] { PrintCard(false); }},
        {nullptr, "CommandExit", [this] { Close(); }},
        {nullptr, "CommandFind", [this] { FindClick(); }},
        {nullptr, "CommandFirst", [this] { Move(&data::TDataSet::First); }},
        {nullptr, "CommandPrior", [this] { Move(&data::TDataSet::Prior); }},
        {nullptr, "CommandNext", [this] { Move(&data::TDataSet::Next); }},
        {nullptr, "CommandLast", [this] { Move(&data::TDataSet::Last); }},
    });
    const std::vector<common::TButtonRow> buttons = {
        {"bar", "Speed_FS", "附属", "CommandEquipment", &Speed_FS},
        {"bar", "Speed_Pic", "图片", "CommandPicture", &Speed_Pic},
        {"bar", "Speed_pre", "预览", "CommandPreview", &Speed_pre},
        {"bar", "Speed_print", "打印", "CommandPrint", &Speed_print},
        {"bar", "Speed_exit", "退出", "CommandExit", &Speed_exit},
        {"Explorer", "Speed_find", "查找", "CommandFind", &Speed_find},
        {"Explorer", "Speed_first", "首张", "CommandFirst", &Speed_first},
        {"Explorer", "Speed_prev", "上张", "CommandPrior", &Speed_prev},
        {"Explorer", "Speed_next", "下张", "CommandNext", &Speed_next},
        {"Explorer", "Speed_last", "末张", "CommandLast", &Speed_last},
    };
    build.Buttons(*SpeedBar1, buttons);
    Speed_Pic->SetHint("显示资产图片|");

    const TEquipmentGrid equipment = BuildEquipmentGrid(equipment_, true);
    Panel1 = equipment.Panel;
    Splitter1 = equipment.Splitter;
    THDBGrid_FSSB = equipment.Grid;
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    const std::vector<common::TMenuRow> items = {
        {0, "NP_EDITFS", "显示编辑附属设备((&O)", nullptr, "CommandEquipment", &NP_EDITFS},
    };
    build.Menu(*PopupMenu1->Items(), items);
    SetPopupMenu(PopupMenu1);
    WPrinter_KPadd = new common::TWPrinter(this);
    WPrinter_KPadd->SetName("WPrinter_KPadd");

    // Without a kind there is no list to step through. A kind with null cards keeps the buttons
    // visible, and Move then returns at once.
    if (kind.empty())
        for (vcl::TSpeedItem* item : {Speed_first, Speed_prev, Speed_next, Speed_last, Speed_find})
            item->SetVisible(false);
    if (cards_ && cards_->RecordCount() == 0)
        for (vcl::TSpeedItem* item : {Speed_first, Speed_prev, Speed_next, Speed_last})
            item->SetEnabled(false);
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { ClearCard(); };
}

TFormKPdisp::~TFormKPdisp() {
    // Members are destroyed before the base class part, so the grid must let go of equipment_
    // while it still exists.
    THDBGrid_FSSB->SetDataSource(nullptr);
}

void TFormKPdisp::ShowCardOf(const std::string& gddm) {
    // When the card cannot be loaded the equipment rows of the previous one stay in place.
    if (!LoadCard(gddm)) return;
    FillCard();
    const std::string sql =
        "select * from FA_FSSB where gsdm=" + bde::QuotedStr(Session().GszCompanyCode) +
        " and gddm=" + bde::QuotedStr(View().Value("gddm"));
    // The rows are fetched before the dataset is closed, so a request that throws leaves the old
    // rows standing.
    data::Variant rows = ClientDataSet_KPDJBdispKPFS.DataRequest(data::Variant(sql));
    ClientDataSet_KPDJBdispKPFS.Close();
    ClientDataSet_KPDJBdispKPFS.SetData(rows);
}

void TFormKPdisp::Move(void (data::TDataSet::*step)()) {
    // step is First, Prior, Next or Last of the dataset. Without a current row there would be no
    // gddm to load.
    if (!cards_ || cards_->RecordCount() == 0) return;
    (cards_->*step)();
    UpdateMoves();
    ShowCardOf(common::FieldText(*cards_, "gddm"));
}

void TFormKPdisp::UpdateMoves() {
    // Bof and Eof turn true after First or Last, or when a step finds no further row. Reaching the
    // third of three cards with Next therefore leaves 下张 enabled until one more press.
    Speed_first->SetEnabled(!cards_->Bof());
    Speed_prev->SetEnabled(!cards_->Bof());
    Speed_next->SetEnabled(!cards_->Eof());
    Speed_last->SetEnabled(!cards_->Eof());
}

void TFormKPdisp::FindClick() {
    const std::string gddm = FindCard();
    if (gddm.empty()) return;
    // The null test must come first, as LocateCard takes a reference. If the card is not in the
    // list, the one on screen stays.
    if (!cards_ || !LocateCard(*cards_, gddm)) {
        vcl::MessageDlg("要查找的卡片不在当前部门、类别中。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    ShowCardOf(gddm);
}

void TFormKPdisp::PrintCard(bool preview) {
    TCardPrintRange range;
    // Both ends of the range are the shown card: number 12 prints from 12 to 12.
    range.FirstCard = View().CardNumber();
    range.LastCard = View().CardNumber();
    range.WithDevices = Panel1->Height() != 0;
    PrintAssetCards(*WPrinter_KPadd, range, preview);
}

void ShowCard(const std::string& gddm, const std::string& kind, data::TDataSet* cards) {
    TFormKPdisp form(nullptr, kind, cards);
    // The list is moved to the card first, so that a later step starts from it. The card is shown
    // even if the list does not hold it.
    if (cards) LocateCard(*cards, gddm);
    form.ShowCardOf(gddm);
    form.ShowModal();
    // OnClose calls ClearCard too, so it can run twice for one form.
    form.ClearCard();
}

}  // namespace assetdesk
