#include "assetdesk/cardforms/cardformcommands.h"

#include "assetdesk/cardforms/formdisppic.h"
#include "assetdesk/cards/cardpanels.h"
#include "assetdesk/register/cardview.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

namespace assetdesk {

bool BringOpenWindowToFront(const std::string& name) {
    vcl::TCustomForm* main = vcl::Application->MainForm();
    if (!main) return false;
    for (int i = 0; i < main->MDIChildCount(); ++i) {
        vcl::TCustomForm* open = main->MDIChildren(i);
        if (open->Name() == name) {
            open->Show();
            open->BringToFront();
            return true;
        }
    }
    return false;
}

void ShowCardPicture(const vcl::TWinControl& box) {
    if (!CardPanelExists("资产图片", box)) return;
    const std::string file = CardPictureFile(box);
    if (file.empty()) {
        vcl::MessageDlg("资产图片为空，不能显示固定资产图片。", vcl::mtError, {vcl::mbOK});
        return;
    }
    ShowAssetPicture(file);
}

}  // namespace assetdesk
