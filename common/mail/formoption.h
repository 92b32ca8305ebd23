#pragma once

#include "platform/vcl/forms.h"
#include "platform/vcl/placement.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// The mail box's options "选项": the sound of an arriving notice, the received body in a
// reply, a copy in the sent folder (kept; nothing reads it), and marking a selected mail read
// after some seconds.
class TFormOption : public vcl::TForm {
public:
    explicit TFormOption(vcl::TComponent* owner);

    vcl::TCheckBox* CheckBoxArrive = nullptr;
    vcl::TCheckBox* CheckBoxReply = nullptr;
    vcl::TCheckBox* CheckBoxSave = nullptr;
    vcl::TCheckBox* CheckBoxRead = nullptr;
    vcl::TSpinEdit* SpinEditRead = nullptr;
    vcl::TFormStorage* FormStorage1 = nullptr;
};

}  // namespace common
