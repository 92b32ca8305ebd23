#include "assetdesk/register/carddisplaybase.h"

#include "assetdesk/cards/cardpanels.h"
#include "assetdesk/register/registermenus.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"

namespace assetdesk {

TCardDisplayBase::TCardDisplayBase(vcl::TComponent* owner, const char* boxName)
    : vcl::TForm(owner), view_(cards_.Context()) {
    SetCaption("固定资产卡片");
    SetPosition(vcl::poDesktopCenter);
    SetClientWidth(640);
    SetClientHeight(520);
    SpeedBar1 = NewSpeedBar(this, "SpeedBar1");
    Panel2 = new vcl::TPanel(this);
    Panel2->SetName("Panel2");
    Panel2->SetParent(this);
    Panel2->SetAlign(vcl::alClient);
    Panel2->SetCaption("没有找到该资产的图片，请确认图片存放路径是否正确。");
    Panel2->SetVisible(false);
    Image1 = new vcl::TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(Panel2);
    Image1->SetAlign(vcl::alClient);
    Image1->SetStretch(true);
    ScrollBox = new vcl::TScrollBox(this);
    ScrollBox->SetName(boxName);
    ScrollBox->SetParent(this);
    ScrollBox->SetAlign(vcl::alClient);
}

TCardDisplayBase::~TCardDisplayBase() = default;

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

}  // namespace assetdesk
