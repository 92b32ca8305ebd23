/*
 * Shows a transfer's progress and turns a confirmed close into a stop request through a flag that
 * belongs to the caller and must outlive the form.
 */
#include "assetdesk/exchange/forms/formdatapass.h"

#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk::exchange {

TFormDataPass::TFormDataPass(vcl::TComponent* owner, bool& stop) : vcl::TForm(owner), stop_(stop) {
    SetName("FormDataPass");
    SetCaption("正在传递数据");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(130);
    GroupBoxDone =
        vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxDone", 12, 8, 336, 60, " 已完成(&F) ");
    Gauge1 = vcl::Place<vcl::TProgressBar>(this, GroupBoxDone, "Gauge1", 12, 24, 312, 22);
    // Close() leads to OnCloseQuery, so the button sets no flag before the question is answered.
    ButtonStop =
        vcl::NewButton(this, this, "ButtonStop", "终止", 136, 84, 88, 28, [this] { Close(); });
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) {
        canClose = vcl::MessageDlg("中断操作可能导致数据不完整!你确定这样做吗?", vcl::mtWarning,
                                   {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
        if (canClose) stop_ = true;
    };
}

void TFormDataPass::Advance(int by) {
    Gauge1->SetPosition(Gauge1->Position() + by);
    // Handles waiting messages, so that the stop button reacts while the transfer loop keeps the
    // thread busy.
    vcl::Application->ProcessMessages();
}

}  // namespace assetdesk::exchange
