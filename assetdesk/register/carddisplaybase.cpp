/*
 * Lays one card out in a scroll box, fills it read-only and switches between it and the asset's
 * picture. LoadCard reads the card through view_ and builds panels without values; FillCard then
 * puts the values in, locks the panels and takes the picture's file name from them, so it has to
 * follow a LoadCard that returned true. The scroll box and the picture panel share the client
 * area, and PictureClick shows one while it hides the other.
 */
#include "assetdesk/register/carddisplaybase.h"

#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/register/cardwindowparts.h"
#include "common/controls/menuitems.h"
#include "common/controls/toolbarsize.h"
#include "common/controls/thdbgrid.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"

namespace assetdesk {

namespace {

// All ten columns; the first seven run from the name to the date of use.
constexpr TEquipmentColumn EquipmentColumns[] = {
    {"sbmc", "附属设备名称", 80}, {"sbh", "附属设备号", 70}, {"ggxh", "规格型号", 60},
    {"dw", "单位", 60},           {"sl", "数量", 70},         {"zz", "金额", 70},
    {"syrq", "使用日期", 80},     {"cfbm", "保存地点", 64},   {"fzr", "负责人", 64},
    {"bz", "备注", 64}};

}  // namespace

// view_ takes its context from cards_, which works because the header declares cards_ first.
TCardDisplayBase::TCardDisplayBase(vcl::TComponent* owner, const char* boxName)
    : vcl::TForm(owner), view_(cards_.Context()) {
    SetCaption("固定资产卡片");
    SetPosition(vcl::poDesktopCenter);
    SetClientWidth(640);
    SetClientHeight(520);
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1", 44);
    const TCardPicturePanel picture = NewCardPicturePanel(this);
    Panel2 = picture.Panel;
    Image1 = picture.Image;
    ScrollBox = new vcl::TScrollBox(this);
    ScrollBox->SetName(boxName);
    ScrollBox->SetParent(this);
    ScrollBox->SetAlign(vcl::alClient);
}

TCardDisplayBase::~TCardDisplayBase() = default;

// The box is emptied before the lookup, so a missing card leaves no panels of the card shown
// before.
bool TCardDisplayBase::LoadCard(const std::string& gddm) {
    ClearCard();
    if (!view_.Load(gddm, itemsOfCompany)) return false;
    view_.Build(this, *ScrollBox);
    return true;
}

void TCardDisplayBase::ClearCard() {
    ClearCardPanels(*ScrollBox);
}

void TCardDisplayBase::FillCard() {
    view_.Fill(*ScrollBox, monthRateDecimals);
    LockAllCardPanels(*ScrollBox);
    // Read from the filled panels, so this line must stay after Fill.
    const std::string picture = CardPictureFile(*ScrollBox);
    if (picture.empty()) {
        Image1->SetVisible(false);
        if (Speed_Pic) Speed_Pic->SetEnabled(false);
        return;
    }
    // A file that is no picture shows nothing; the panel's caption then says so.
    Image1->SetVisible(LoadCardPicture(*Image1, picture));
    if (Speed_Pic) Speed_Pic->SetEnabled(true);
}

// The button names the view the next click opens. Speed_Pic must have been made before this runs.
void TCardDisplayBase::PictureClick() {
    if (Panel2->Visible()) {
        Panel2->SetVisible(false);
        ScrollBox->SetVisible(true);
        ScrollBox->BringToFront();
        Speed_Pic->SetCaption("图片");
        Speed_Pic->SetHint("显示资产图片|");
    } else {
        Panel2->SetVisible(true);
        Panel2->BringToFront();
        ScrollBox->SetVisible(false);
        Speed_Pic->SetCaption("卡片");
        Speed_Pic->SetHint("显示资产卡片|");
    }
}

TCardDisplayBase::TEquipmentGrid TCardDisplayBase::BuildEquipmentGrid(data::TDataSource& source,
                                                                      bool allColumns) {
    auto* panel = new vcl::TPanel(this);
    panel->SetName("Panel1");
    panel->SetParent(this);
    panel->SetAlign(vcl::alBottom);
    panel->SetHeight(0);
    auto* splitter = new vcl::TSplitter(this);
    splitter->SetName("Splitter1");
    splitter->SetParent(this);
    splitter->SetAlign(vcl::alBottom);
    splitter->SetHeight(3);
    auto* grid = new common::TTHDBGrid(this);
    grid->SetName("THDBGrid_FSSB");
    grid->SetParent(panel);
    grid->SetAlign(vcl::alClient);
    grid->SetReadOnly(true);
    // first(7) ends with "syrq"; those seven widths add up to 490, all ten to 682.
    AddEquipmentColumns(*grid, std::span(EquipmentColumns).first(allColumns ? 10 : 7));
    // Only the address of the source is handed over, so the source must outlive the grid or be
    // detached first.
    grid->SetDataSource(&source);
    return {panel, splitter, grid};
}

}  // namespace assetdesk
