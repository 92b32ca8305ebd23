#pragma once

#include "common/controls/wstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/expandprint2.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "部门项目统计表": the page of a department statistics (year, span of runs, department level,
// a grid of departments with their debit and credit accounts and amounts) that computes
// nothing: its grid stays empty and only 数据输出 acts. Its menu command stays hidden; the
// opener shows the one window.
class TFormBMXM : public vcl::TForm {
public:
    explicit TFormBMXM(vcl::TComponent* owner);

    vcl::TSpeedBar* SpeedBar = nullptr;
    vcl::TMainMenu* MainMenuZb = nullptr;
    vcl::TLabel* LabelTitle = nullptr;
    vcl::TSpinEdit* SpinEdityear = nullptr;
    vcl::TSpinEdit* SpinEditStartCs = nullptr;
    vcl::TSpinEdit* SpinEditEndCs = nullptr;
    vcl::TLabel* LabelRS = nullptr;
    vcl::TRadioGroup* RadioGroup1 = nullptr;
    common::TWStringgrid* WStringgrid1 = nullptr;
    common::TFormPrint* FormPrintZB = nullptr;
    common::TExpandPrint2* ExpandPrint21 = nullptr;
};

void OpenDepartmentItemStatistics();

}  // namespace paydesk
