#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/closing/monthlink.h"
#include "assetdesk/monthend/depreciationrun.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"

// The depreciation command's windows: the workload prompt and the run over a scope.
namespace assetdesk {

class TFormInputGZL : public vcl::TForm {
public:
    explicit TFormInputGZL(vcl::TComponent* owner);

    vcl::TLabel* Label1 = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnExit = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;
};

class TFormCalculateZJSpeed_new : public vcl::TForm {
public:
    explicit TFormCalculateZJSpeed_new(vcl::TComponent* owner);
    ~TFormCalculateZJSpeed_new() override;

    vcl::TLabel* LabelHint = nullptr;
    vcl::TLabel* LabelKp = nullptr;
    vcl::TLabel* LabelNum = nullptr;
    vcl::TProgressBar* PBCalculateSpeed = nullptr;
    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TComboBox* ComboBoxBM = nullptr;
    vcl::TComboBox* ComboBoxLB = nullptr;
    vcl::TCheckBox* CheckBox1 = nullptr;
    vcl::TButton* ButtonStar = nullptr;
    vcl::TButton* Buttonexit = nullptr;
    vcl::TButton* Buttonbreak = nullptr;

    void ButtonStarClick();
    void ButtonbreakClick();
    void ButtonexitClick();

    bool Stopped() const { return stop_; }
    // The text of the last run's exception list (shown in its own window).
    const std::string& Exceptions() const { return exceptions_; }

private:
    void FillRunScopeLists();
    TRunScope Scope() const;
    void Progress(int position, int computed, int total);

    TMonthLink link_;
    std::unique_ptr<TDepreciationRun> run_;
    bool stop_ = false;
    int logRow_ = 0;
    std::string exceptions_;
};

// The depreciation command: the right, the workload prompt, the run window; when the run
// window closes with OK the voucher workbench opens on its depreciation allocation page.
void StartDepreciationRun();
void ShowDepreciationRunWindow();

// The engine's exception box: 0 ignore, 1 ignore all, 2 abort.
std::uint8_t ShowDepreciationExceptionBox(const TEngineNotice& box);
// The engine's message box: its text with the error or information icon, OK.
void ShowDepreciationMessageBox(const TEngineNotice& box);

// The voucher workbench on its depreciation allocation page; until the voucher functions
// register their opener it says that the function is not provided.
void OpenVoucherWorkbenchForDepreciation();

}  // namespace assetdesk
