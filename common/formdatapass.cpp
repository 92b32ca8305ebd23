/*
 * Shows a transfer's progress and lets the user stop it. The stop button only calls Close; the
 * close query then asks the question, and Yes sets the caller's flag, which must outlive the form.
 */
#include "common/formdatapass.h"

#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

TFormDataPass::TFormDataPass(vcl::TComponent* owner, bool& stop, std::string question)
    : vcl::TForm(owner), stop_(stop), question_(std::move(question)) {
    SetName("FormDataPass");
    SetCaption("正在传递数据");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(130);
    GroupBoxDone =
        vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxDone", 12, 8, 336, 60, " 已完成(&F) ");
    Gauge1 = vcl::Place<vcl::TProgressBar>(this, GroupBoxDone, "Gauge1", 12, 24, 312, 22);
    ButtonStop =
        vcl::NewButton(this, this, "ButtonStop", "终止", 136, 84, 88, 28, [this] { Close(); });
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) {
        canClose = vcl::MessageDlg(question_, vcl::mtWarning, {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
        if (canClose) stop_ = true;
    };
}

void TFormDataPass::Advance(int by) {
    Gauge1->SetPosition(Gauge1->Position() + by);
    // Handles waiting window messages while the transfer loop runs; without this a click on the
    // stop button would wait until the loop ended.
    vcl::Application->ProcessMessages();
}

}  // namespace common
