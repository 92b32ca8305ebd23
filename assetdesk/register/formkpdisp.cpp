#include "assetdesk/register/formkpdisp.h"

#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/register/formkpfind.h"
#include "common/controls/menuitems.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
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

    auto button = [this](const char* section, const char* name, const char* caption,
                         std::function<void()> click) {
        return SpeedBar1->AddButton(section, name, caption, [click](vcl::TObject*) { click(); });
    };
    Speed_FS = button("bar", "Speed_FS", "附属",
                      [this] { Panel1->SetHeight(Panel1->Height() == 0 ? 120 : 0); });
    Speed_Pic = button("bar", "Speed_Pic", "图片", [this] { PictureClick(); });
    Speed_Pic->SetHint("显示资产图片|");
    Speed_pre = button("bar", "Speed_pre", "预览", [this] { PrintCard(true); });
    Speed_print = button("bar", "Speed_print", "打印", [this] { PrintCard(false); });
    Speed_exit = button("bar", "Speed_exit", "退出", [this] { Close(); });
    Speed_find = button("Explorer", "Speed_find", "查找", [this] { FindClick(); });
    Speed_first =
        button("Explorer", "Speed_first", "首张", [this] { Move(&data::TDataSet::First); });
    Speed_prev = button("Explorer", "Speed_prev", "上张", [this] { Move(&data::TDataSet::Prior); });
    Speed_next = button("Explorer", "Speed_next", "下张", [this] { Move(&data::TDataSet::Next); });
    Speed_last = button("Explorer", "Speed_last", "末张", [this] { Move(&data::TDataSet::Last); });
    SpeedBar1->ArrangeItems();

    const TEquipmentGrid equipment = BuildEquipmentGrid(equipment_, true);
    Panel1 = equipment.Panel;
    Splitter1 = equipment.Splitter;
    THDBGrid_FSSB = equipment.Grid;
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    NP_EDITFS =
        common::AddMenuItem(this, PopupMenu1->Items(), "NP_EDITFS", "显示编辑附属设备((&O)", "", Speed_FS);
    SetPopupMenu(PopupMenu1);
    WPrinter_KPadd = new common::TWPrinter(this);
    WPrinter_KPadd->SetName("WPrinter_KPadd");

    if (kind.empty())
        for (vcl::TSpeedItem* item : {Speed_first, Speed_prev, Speed_next, Speed_last, Speed_find})
            item->SetVisible(false);
    if (cards_ && cards_->RecordCount() == 0)
        for (vcl::TSpeedItem* item : {Speed_first, Speed_prev, Speed_next, Speed_last})
            item->SetEnabled(false);
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { ClearCard(); };
}

TFormKPdisp::~TFormKPdisp() {
    THDBGrid_FSSB->SetDataSource(nullptr);
}

void TFormKPdisp::ShowCardOf(const std::string& gddm) {
    if (!LoadCard(gddm)) return;
    FillCard();
    const std::string sql =
        "select * from FA_FSSB where gsdm=" + bde::QuotedStr(Session().GszCompanyCode) +
        " and gddm=" + bde::QuotedStr(View().Value("gddm"));
    data::Variant rows = ClientDataSet_KPDJBdispKPFS.DataRequest(data::Variant(sql));
    ClientDataSet_KPDJBdispKPFS.Close();
    ClientDataSet_KPDJBdispKPFS.SetData(rows);
}

void TFormKPdisp::Move(void (data::TDataSet::*step)()) {
    if (!cards_ || cards_->RecordCount() == 0) return;
    (cards_->*step)();
    UpdateMoves();
    ShowCardOf(common::FieldText(*cards_, "gddm"));
}

void TFormKPdisp::UpdateMoves() {
    Speed_first->SetEnabled(!cards_->Bof());
    Speed_prev->SetEnabled(!cards_->Bof());
    Speed_next->SetEnabled(!cards_->Eof());
    Speed_last->SetEnabled(!cards_->Eof());
}

void TFormKPdisp::FindClick() {
    const std::string gddm = FindCard();
    if (gddm.empty()) return;
    if (!cards_ || !LocateCard(*cards_, gddm)) {
        vcl::MessageDlg("要查找的卡片不在当前部门、类别中。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    ShowCardOf(gddm);
}

void TFormKPdisp::PrintCard(bool preview) {
    TCardPrintRange range;
    range.FirstCard = View().CardNumber();
    range.LastCard = View().CardNumber();
    range.WithDevices = Panel1->Height() != 0;
    PrintAssetCards(*WPrinter_KPadd, range, preview);
}

void ShowCard(const std::string& gddm, const std::string& kind, data::TDataSet* cards) {
    TFormKPdisp form(nullptr, kind, cards);
    if (cards) LocateCard(*cards, gddm);
    form.ShowCardOf(gddm);
    form.ShowModal();
    form.ClearCard();
}

}  // namespace assetdesk
