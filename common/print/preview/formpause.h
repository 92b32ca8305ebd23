#pragma once

// The box the page printer shows between stored pages printed with a pause: it counts the
// seconds down and closes itself, unless "禁止自动继续" is ticked (remembered across runs).

#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/placement.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TFormPause : public vcl::TForm {
public:
    TFormPause(vcl::TComponent* owner, int seconds);

    vcl::TLabel* LabelHint;
    vcl::TProgressBar* ProgressBar1;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    vcl::TCheckBox* CheckBox1;
    vcl::TTimer* Timer1;
    vcl::TFormStorage* FormStorage1;

private:
    void Timer1Timer(vcl::TObject* sender);
    void CheckBox1Click(vcl::TObject* sender);
    void FormShow(vcl::TObject* sender);
};

// Shows the pause box for that many seconds, modally.
void PausePrinting(int seconds);

}  // namespace common
