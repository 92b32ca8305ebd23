/*
 * Builds the options dialog with its defaults and names the control values that FormStorage1 keeps
 * between runs. The mail box restores them right after construction, so a stored value replaces
 * the default set here, and later reads the controls directly whenever it needs an option.
 */
#include "common/mail/formoption.h"

#include "platform/vcl/place.h"

namespace common {

TFormOption::TFormOption(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormOption");
    SetCaption("选项");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(340);
    SetClientHeight(190);
    auto box = [this](const char* name, const char* caption, int top) {
        auto* b = vcl::Place<vcl::TCheckBox>(this, this, name, 16, top, 300, 20, caption);
        b->SetChecked(true);
        return b;
    };
    CheckBoxArrive = box("CheckBoxArrive", "邮件到达时发出声音提示", 12);
    CheckBoxReply = box("CheckBoxReply", "回复邮件时附原邮件内容", 40);
    CheckBoxSave = box("CheckBoxSave", "在\"已发送邮件\"内保存邮件副本", 68);
    CheckBoxRead =
        vcl::Place<vcl::TCheckBox>(this, this, "CheckBoxRead", 16, 96, 80, 20, "阅读邮件");
    CheckBoxRead->SetChecked(true);
    SpinEditRead = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditRead", 100, 94, 56, 22);
    // At 0 the mail box starts no timer, so a selected mail is not marked by itself; the default
    // of 3 gives a delay of 3000 ms.
    SpinEditRead->SetMinValue(0);
    SpinEditRead->SetMaxValue(60);
    SpinEditRead->SetValue(3);
    vcl::Place<vcl::TLabel>(this, this, "LabelRead", 162, 98, 140, 18, "秒后标记为已读");
    auto* ok = vcl::Place<vcl::TButton>(this, this, "ButtonOk", 80, 140, 80, 28, "确定");
    ok->SetModalResult(vcl::mrOk);
    auto* cancel = vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 176, 140, 80, 28, "取消");
    cancel->SetModalResult(vcl::mrCancel);
    // The options outlive the run in the program's placement file.
    FormStorage1 = new vcl::TFormStorage(this);
    FormStorage1->SetName("FormStorage1");
    // Each entry joins a control's name and a property, so it must follow any change to the names
    // passed to Place.
    FormStorage1->StoredProps() = {"CheckBoxArrive.Checked", "CheckBoxReply.Checked",
                                   "CheckBoxSave.Checked", "CheckBoxRead.Checked",
                                   "SpinEditRead.Value"};
}

}  // namespace common
