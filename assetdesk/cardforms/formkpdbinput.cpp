#include "assetdesk/cardforms/formkpdbinput.h"

#include "assetdesk/cardforms/cardformcommands.h"
#include "assetdesk/session/openers.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

namespace assetdesk {

void OpenTransferInEntry() {
    if (!HasAnyRight({40, 41, 42}, "对不起，您无权进行资产增加操作。")) return;
    if (BringOpenWindowToFront("FormKPDBinput")) return;
    auto* form = new TFormKPDBinput(vcl::Application->MainForm());
    if (!form->HasCategories()) {
        // The category table could not be read (told already) or holds no category.
        if (form->CategoriesRead())
            vcl::MessageDlg("请先定义固定资产类别", vcl::mtWarning, {vcl::mbYes});
        form->Release();
        return;
    }
    form->OpenNewCard();
}

}  // namespace assetdesk
