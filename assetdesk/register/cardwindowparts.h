#pragma once

#include <span>

namespace common {
class TTHDBGrid;
}  // namespace common
namespace vcl {
class TComponent;
class TImage;
class TLabel;
class TPanel;
class TWinControl;
}  // namespace vcl

// What the windows of one card build alike: the picture panel, the audit stamp over the card,
// the columns of the attached-equipment grid, the panels left alone while a card is filled.
namespace assetdesk {

// The asset's picture in a hidden panel "Panel2" filling the form, its caption saying so when
// no picture loads, the stretched image "Image1" on it.
struct TCardPicturePanel {
    vcl::TPanel* Panel;
    vcl::TImage* Image;
};
TCardPicturePanel NewCardPicturePanel(vcl::TWinControl* form);

// The red stamp "THBevelSH" at the top right of the card in the box ("已审核", "未审核"),
// hidden until a card is shown.
vcl::TLabel* NewAuditStamp(vcl::TComponent* owner, vcl::TWinControl* box);

// A column of the equipment grid: its field of FA_FSSB, title and width.
struct TEquipmentColumn {
    const char* Field;
    const char* Caption;
    int Width;
};
void AddEquipmentColumns(common::TTHDBGrid& grid, std::span<const TEquipmentColumn> columns);

// A stored card shown on the panels is no typing: the change handlers of the box's card panels
// stay quiet while `filling` is set, so its figures stand as they were stored.
void MuteCardPanelsWhileFilling(vcl::TWinControl& box, const bool& filling);

}  // namespace assetdesk
