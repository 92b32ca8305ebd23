#pragma once

#include "common/controls/arrowbutton.h"
#include "paydesk/close/closelink.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "结帐": the wizard that closes the open pay run of the category in three steps: the
// departments' allocation checked, its vouchers checked (both only warn), then the next run
// opened (payperiodclose.h). In a group account set one click stamps the latest month rows
// and moves the business date. Modal, freed when it closes.
class TFormClose_Off : public vcl::TForm {
public:
    explicit TFormClose_Off(vcl::TComponent* owner);

    vcl::TPanel* Panel2;
    vcl::TLabel* LabelStep1;
    vcl::TLabel* LabelStep2;
    vcl::TLabel* LabelStep3;
    common::TArrowButton* ArrowButtonStep;
    vcl::TLabel* Label1;  // "结账操作步骤："
    vcl::TLabel* StepPrompt;
    vcl::TCheckBox* CheckBoxndjz;
    vcl::TProgressBar* ProgressBarJZ;
    vcl::TLabel* Label_Title;
    vcl::TLabel* LabelJT;
    vcl::TBitBtn* BitBtnNext;
    vcl::TBitBtn* BitBtnExit;
    vcl::TBitBtn* BitBtnHelp;
    vcl::TBitBtn* BitBtnFinish;

    int Step() const { return step_; }
    void FormShow();
    void BitBtnNextClick();

private:
    void NextClickGroup();
    void MarkStep(vcl::TLabel* done, vcl::TLabel* next, int arrowTop);
    bool CreateNextPayRun();

    payclose::TCloseLink link_;
    int step_ = 1;
    int logNumber_ = -1;
};

// "结账(&T)": with the right to close, the wizard.
void OpenPeriodClose();

}  // namespace paydesk
