/*
 * Shows one picture file in a modal window, or an error box that names the file. The form is made
 * before the loading because the picture goes straight into its image; when loading fails, the
 * form is destroyed without having been shown.
 */
#include "assetdesk/cardforms/formdisppic.h"

#include "assetdesk/register/cardview.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"

namespace assetdesk {

TFormDispPic::TFormDispPic(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormDispPic");
    SetCaption("固定资产图片");
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(480);
    SetClientHeight(360);
    Image1 = new vcl::TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetAlign(vcl::alClient);
    Image1->SetStretch(true);
}

void ShowAssetPicture(const std::string& fileName) {
    const std::string refusal = "不能打开" + fileName + "文件。";
    if (fileName.find('.') == std::string::npos) {
        vcl::MessageDlg(refusal, vcl::mtError, {vcl::mbOK});
        return;
    }
    // With no owner, the local variable alone ends the form's life.
    TFormDispPic form(nullptr);
    // Loaded as a picture and nothing else.
    if (!LoadCardPicture(*form.Image1, fileName)) {
        vcl::MessageDlg(refusal, vcl::mtError, {vcl::mbOK});
        return;
    }
    form.ShowModal();
}

}  // namespace assetdesk
