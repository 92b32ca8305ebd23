#pragma once

#include <memory>

#include "assetdesk/closing/monthlink.h"
#include "assetdesk/monthend/monthclose.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"

// The month-end close wizard and its reconciliation window.
namespace assetdesk {

// The month's figures beside the ledger's; the administrative edition's form shows the asset
// row alone.
class TFormDZResult : public vcl::TForm {
public:
    TFormDZResult(vcl::TComponent* owner, const TReconciliation& figures);

    vcl::TLabel* LabelGDJg = nullptr;
    vcl::TLabel* LabelGDDg = nullptr;
    vcl::TLabel* LabelGDJz = nullptr;
    vcl::TLabel* LabelGDDz = nullptr;
    vcl::TLabel* LabelLZJg = nullptr;
    vcl::TLabel* LabelLZDg = nullptr;
    vcl::TLabel* LabelLZJz = nullptr;
    vcl::TLabel* LabelLZDz = nullptr;
    vcl::TLabel* LabelResult = nullptr;
    vcl::TBitBtn* BitBtn1 = nullptr;
};

class TFormClose_off : public vcl::TForm {
public:
    explicit TFormClose_off(vcl::TComponent* owner);
    ~TFormClose_off() override;

    vcl::TLabel* Label5 = nullptr;
    vcl::TLabel* StepPrompt = nullptr;
    vcl::TLabel* LabelKp = nullptr;
    vcl::TProgressBar* PBarstep = nullptr;
    vcl::TPanel* Panel2 = nullptr;
    vcl::TLabel* LabelStep[5] = {};
    vcl::TLabel* ArrowButtonStep = nullptr;
    vcl::TLabel* Label_Title = nullptr;
    vcl::TLabel* LabelJT = nullptr;
    vcl::TBitBtn* BitBtnNext = nullptr;
    vcl::TBitBtn* BitBtnFinish = nullptr;
    vcl::TBitBtn* BitBtnExit = nullptr;
    vcl::TBitBtn* BitBtn3 = nullptr;

    int Step() const { return step_; }
    void SetStep(int step);
    void BitBtnNextClick();
    void BitBtnFinishClick();
    void FormShow();

private:
    // How a step ended: passed, failed (only "退出" is left), or to be tried again.
    enum class TStepEnd { Passed, Failed, Again };
    TStepEnd RunStep();
    void Done(const std::string& newDate);

    TMonthLink link_;
    int step_ = 1;
    int logRow_ = 0;
};

// The close command: its right, the start and business dates, then the wizard at step 1.
void OpenMonthEndClose();

}  // namespace assetdesk
