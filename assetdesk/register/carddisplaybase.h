#pragma once

#include <string>

#include "assetdesk/register/cardview.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/vcl/forms.h"

namespace common {
class TTHDBGrid;
}  // namespace common
namespace data {
class TDataSource;
}  // namespace data
namespace vcl {
class TImage;
class TPanel;
class TScrollBox;
class TSpeedBar;
class TSpeedItem;
class TSplitter;
}  // namespace vcl

namespace assetdesk {

// What the windows that show one card read-only share: the card laid out by its style in a
// scroll box, locked, and the asset's picture in a panel of its own that a tool button
// switches to.
class TCardDisplayBase : public vcl::TForm {
public:
    TCardDisplayBase(vcl::TComponent* owner, const char* boxName);
    ~TCardDisplayBase() override;

    vcl::TSpeedBar* SpeedBar1;
    vcl::TScrollBox* ScrollBox;
    vcl::TPanel* Panel2;
    vcl::TImage* Image1;
    vcl::TSpeedItem* Speed_Pic = nullptr;  // made by the window in its place on the bar

    // The card items of the company or all companies (by the window).
    bool itemsOfCompany = true;
    // The decimals the monthly rate is shown with.
    int monthRateDecimals = 4;

    const TCardView& View() const { return view_; }
    // Lays the card of the asset code out and fills it; false when there is no such card.
    bool LoadCard(const std::string& gddm);
    // Frees the card's panels.
    void ClearCard();
    // Fills, locks and shows the picture.
    void FillCard();

protected:
    void PictureClick();
    // The attached equipment under the card: the panel "Panel1" at the bottom, closed (0 high),
    // under the splitter "Splitter1", filled by the read-only grid "THDBGrid_FSSB" on `source`
    // with the equipment columns, all ten or the first seven (name to date of use).
    struct TEquipmentGrid {
        vcl::TPanel* Panel;
        vcl::TSplitter* Splitter;
        common::TTHDBGrid* Grid;
    };
    TEquipmentGrid BuildEquipmentGrid(data::TDataSource& source, bool allColumns);
    TSessionCards cards_;

private:
    TCardView view_;
};

}  // namespace assetdesk
