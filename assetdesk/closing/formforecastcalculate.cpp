/*
 * Runs a depreciation forecast over a range of months behind a modal progress window.
 * StartDepreciationForecast checks the right and asks for the period, then OpenForecastRun fills
 * StartPeriod and EndPeriod before ShowModal, because the run reads them from the form. The first
 * activation arms a timer, and its tick calls RunDepreciationForecast on the window's own thread.
 * The run's hooks pump messages so that a click on the button can set Cancelled, and the modal
 * result decides whether the report opens.
 */
#include "assetdesk/closing/formforecastcalculate.h"

#include <cstdio>

#include "assetdesk/closing/formcalculatezj.h"
#include "assetdesk/closing/forminputycrq.h"
#include "assetdesk/forecast/depreciationforecast.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/openers.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

TFormForecastCalculate::TFormForecastCalculate(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormForecastCalculate");
    SetCaption("预测计算");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 400, 200);
    Label1 = new vcl::TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetBounds(20, 16, 300, 20);
    Label1->SetCaption("正在进行预测计算,请稍候．．．");
    Labelspeed = new vcl::TLabel(this);
    Labelspeed->SetName("Labelspeed");
    Labelspeed->SetParent(this);
    Labelspeed->SetBounds(20, 44, 300, 20);
    Labelspeed->SetCaption("");
    ProgressBarAll = new vcl::TProgressBar(this);
    ProgressBarAll->SetName("ProgressBarAll");
    ProgressBarAll->SetParent(this);
    ProgressBarAll->SetBounds(20, 76, 320, 18);
    ProgressBarMonth = new vcl::TProgressBar(this);
    ProgressBarMonth->SetName("ProgressBarMonth");
    ProgressBarMonth->SetParent(this);
    ProgressBarMonth->SetBounds(356, 16, 18, 120);
    ProgressBarMonth->SetOrientation(vcl::pbVertical);
    BitBtn1 = new vcl::TBitBtn(this);
    BitBtn1->SetName("BitBtn1");
    BitBtn1->SetParent(this);
    BitBtn1->SetBounds(150, 120, 84, 28);
    BitBtn1->SetCaption("取消(&C)");
    BitBtn1->OnClick = [this](vcl::TObject*) { BitBtn1Click(); };
    startTimer_ = new vcl::TTimer(this);
    startTimer_->SetEnabled(false);
    startTimer_->SetInterval(1);
    startTimer_->OnTimer = [this](vcl::TObject*) {
        // Switched off before the run starts: the run pumps messages, so a timer left on at 1 ms
        // would tick again inside it and start a second run.
        startTimer_->SetEnabled(false);
        RunDepreciationForecast();
    };
    OnActivate = [this](vcl::TObject*) { FormActivate(); };
    DoCreate();
}

void TFormForecastCalculate::FormActivate() {
    // A form can be activated more than once, for instance when another form over it closes;
    // without this flag each activation would start the forecast again.
    if (started_) return;
    started_ = true;
    startTimer_->SetEnabled(true);
}

void TFormForecastCalculate::BitBtn1Click() {
    // The run waits inside a hook while this question is open. Answering no sets Cancelled to
    // false and the run goes on.
    Cancelled = vcl::MessageDlg("是否真要取消本次预测计算？", vcl::mtConfirmation,
                                {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
    // The modal result does not stop the calculation, since the modal loop sees it only after the
    // timer handler has returned. It is Cancelled, read through stopRequested, that asks the run
    // to end.
    if (Cancelled) SetModalResult(vcl::mrCancel);
}

void TFormForecastCalculate::RunDepreciationForecast() {
    Cancelled = false;
    const int months = MonthsInPeriodRange(StartPeriod, EndPeriod);
    ProgressBarAll->SetMin(0);
    // The scale is in months, so monthDone can use its count directly as the position.
    ProgressBarAll->SetMax(months);
    TForecastHooks hooks;
    hooks.prompt = ShowDepreciationExceptionBox;
    hooks.stopRequested = [this] {
        // Pending clicks are handled before the flag is read; without this the button would not
        // respond while the run holds the thread.
        vcl::Application->ProcessMessages();
        return Cancelled;
    };
    hooks.monthDone = [this](int done, int total) {
        char percent[32];
        // The 100.0 forces floating-point division: 3 of 12 months gives "25.00", where done /
        // total in integers would give 0.
        std::snprintf(percent, sizeof percent, "%4.2f", done * 100.0 / total);
        Labelspeed->SetCaption("已完成 " + std::string(percent) + "%");
        ProgressBarAll->SetPosition(done);
        vcl::Application->ProcessMessages();
    };
    TMonthContext c = link_.Context();
    TDepreciationForecast forecast(c.card, c.options.depreciation, hooks);
    // A run that ends in any other way counts as cancelled. The reverse holds too: a yes given
    // during the last monthDone leaves Cancelled true although Run returns Completed, and the
    // window ends with mrCancel.
    if (forecast.Run(StartPeriod, EndPeriod) != TForecastOutcome::Completed) Cancelled = true;
    SetModalResult(Cancelled ? vcl::mrCancel : vcl::mrOk);
}

void OpenForecastRun(const std::string& start, const std::string& end) {
    std::unique_ptr<TFormForecastCalculate, vcl::FreeDeleter> form(
        new TFormForecastCalculate(nullptr));
    form->StartPeriod = start;
    form->EndPeriod = end;
    // Only a completed run is reported: a cancelled or failed one leaves no report to show.
    if (form->ShowModal() == vcl::mrOk && HasOpener("ShowForecastReport"))
        RunOpener("ShowForecastReport", "预测分析报表", end);
}

void StartDepreciationForecast() {
    if (!HasAnyRight({FunctionRightIndex("(固资)折旧预测")}, "对不起，你没有预测折旧计算的权限。"))
        return;
    vcl::MessageDlg("如果本月没有进行折旧计算，请先进行本月折旧计算。", vcl::mtInformation,
                    {vcl::mbOK});
    std::unique_ptr<TFormInputYCRQ, vcl::FreeDeleter> dialog(new TFormInputYCRQ(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    // The dialog has to outlive this call, because both strings are passed by reference and the
    // end month is read again for the report after the run window closes.
    OpenForecastRun(dialog->StartPeriod, dialog->EndPeriod);
}

}  // namespace assetdesk
