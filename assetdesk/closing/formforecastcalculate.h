#pragma once

#include <memory>
#include <string>

#include "assetdesk/closing/monthlink.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"

// The forecast's run window: it starts the run the first time it becomes active, shows the
// months done and lets the operator stop between cards.
namespace assetdesk {

class TFormForecastCalculate : public vcl::TForm {
public:
    explicit TFormForecastCalculate(vcl::TComponent* owner);

    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* Labelspeed = nullptr;
    vcl::TProgressBar* ProgressBarMonth = nullptr;
    vcl::TProgressBar* ProgressBarAll = nullptr;
    vcl::TBitBtn* BitBtn1 = nullptr;

    std::string StartPeriod, EndPeriod;
    bool Cancelled = false;  // stopped by the operator, or the run failed: no report

    void FormActivate();
    void BitBtn1Click();
    void RunDepreciationForecast();

private:
    TMonthLink link_;
    bool started_ = false;
    // The run starts from the message loop once the window has been shown.
    vcl::TTimer* startTimer_ = nullptr;
};

// The menu command: the right, the reminder, the period dialog, the run.
void StartDepreciationForecast();
// The run window over the two months; on completion the report follows.
void OpenForecastRun(const std::string& start, const std::string& end);

}  // namespace assetdesk
