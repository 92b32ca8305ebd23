/*
 * Builds the controls that the card windows have in common and wraps the change handlers of card
 * panels. The new controls go back to the caller as plain pointers, with the form or component
 * passed in as their VCL owner.
 */
#include "assetdesk/register/cardwindowparts.h"

#include "assetdesk/cardpanels/cardpanels.h"
#include "common/controls/fxpanel.h"
#include "common/controls/thdbgrid.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TCardPicturePanel NewCardPicturePanel(vcl::TWinControl* form) {
    auto* panel = new vcl::TPanel(form);
    panel->SetName("Panel2");
    panel->SetParent(form);
    panel->SetAlign(vcl::alClient);
    // The image covers this caption while it is visible; hiding the image brings the text out.
    panel->SetCaption("没有找到该资产的图片，请确认图片存放路径是否正确。");
    panel->SetVisible(false);
    auto* image = new vcl::TImage(form);
    image->SetName("Image1");
    image->SetParent(panel);
    image->SetAlign(vcl::alClient);
    image->SetStretch(true);
    return {panel, image};
}

vcl::TLabel* NewAuditStamp(vcl::TComponent* owner, vcl::TWinControl* box) {
    auto* stamp = new vcl::TLabel(owner);
    stamp->SetName("THBevelSH");
    stamp->SetParent(box);
    stamp->SetBounds(520, 4, 90, 28);
    stamp->Font().SetColor(vcl::clRed);
    stamp->Font().SetSize(16);
    stamp->SetVisible(false);
    return stamp;
}

void AddEquipmentColumns(common::TTHDBGrid& grid, std::span<const TEquipmentColumn> columns) {
    for (const TEquipmentColumn& c : columns) {
        common::TColumn* column = grid.Columns().Add();
        column->SetFieldName(c.Field);
        column->Title().SetCaption(c.Caption);
        column->SetWidth(c.Width);
    }
}

void MuteCardPanelsWhileFilling(vcl::TWinControl& box, const bool& filling) {
    for (common::TFXPanel* panel : CardPanels(box)) {
        // The old handler is copied into the new one, but filling is held by reference: it must
        // live as long as the panels can raise the event. Handlers set later are not muted.
        vcl::TNotifyEvent change = panel->OnEditChange;
        panel->OnEditChange = [&filling, change](vcl::TObject* sender) {
            if (!filling && change) change(sender);
        };
    }
}

}  // namespace assetdesk
