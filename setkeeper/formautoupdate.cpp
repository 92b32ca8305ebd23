/*
 * Shows the progress of a script update: ShowRun names the run before it starts, and StepRun moves
 * the bar once it is done.
 */
#include "setkeeper/formautoupdate.h"

#include "platform/vcl/place.h"
#include "setkeeper/messages.h"

namespace setkeeper {

TFormAutoUpdate::TFormAutoUpdate(vcl::TComponent* owner, int runs) : vcl::TForm(owner) {
    SetName("FormAutoUpdate");
    SetCaption("自动脚本更新");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 460, 130);
    LabelStatus = vcl::Place<vcl::TLabel>(this, this, "LabelStatus", 16, 16, 420, 36, "更新状态");
    // Automatic sizing goes off before the final bounds are set, so a long wrapped message keeps
    // to the fixed area.
    LabelStatus->SetAutoSize(false);
    LabelStatus->SetWordWrap(true);
    LabelStatus->SetBounds(16, 12, 420, 40);
    ProgressBar = vcl::Place<vcl::TProgressBar>(this, this, "ProgressBar", 16, 64, 420, 18);
    ProgressBar->SetMin(0);
    ProgressBar->SetMax(runs);
    ProgressBar->SetPosition(0);
    DoCreate();
}

void TFormAutoUpdate::ShowRun(const std::string& script, const std::string& database) {
    LabelStatus->SetCaption("正在使用\"" + script + "\"脚本文件对\"" + database +
                            "\"数据库进行更新......");
    Repaint();
    // Lets waiting window messages through, since a long update on this thread would otherwise
    // leave the window unresponsive.
    vcl::Application->ProcessMessages();
}

void TFormAutoUpdate::StepRun() {
    ProgressBar->SetPosition(ProgressBar->Position() + 1);
    Repaint();
}

}  // namespace setkeeper
