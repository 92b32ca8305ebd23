/*
 * Shows a modal box that counts down between printed pages and closes itself when the time is up.
 * The constructor builds the controls with the timer off, and showing the form starts it unless
 * the check box is ticked. Each tick moves the progress bar one step, and the full bar ends the
 * modal loop as the continue button does.
 */
#include "common/print/preview/formpause.h"

#include <memory>

#include "platform/base/formatting.h"

namespace common {

TFormPause::TFormPause(vcl::TComponent* owner, int seconds) : vcl::TForm(owner) {
    SetName("FormPause");
    SetCaption("打印页间暂停");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(340);
    SetClientHeight(130);

    LabelHint = new vcl::TLabel(this);
    LabelHint->SetName("LabelHint");
    LabelHint->SetParent(this);
    LabelHint->SetBounds(12, 10, 316, 36);
    LabelHint->SetWordWrap(true);
    std::string hint = "打印页间暂停,如没有人工干涉,程序将在%s秒内继续打印。";
    // The text must contain the placeholder: if find failed, replace would throw.
    hint.replace(hint.find("%s"), 2, base::IntToStr(seconds));
    LabelHint->SetCaption(hint);

    ProgressBar1 = new vcl::TProgressBar(this);
    ProgressBar1->SetName("ProgressBar1");
    ProgressBar1->SetParent(this);
    ProgressBar1->SetBounds(12, 50, 316, 16);
    ProgressBar1->SetMin(0);
    // The timer fires every 500 ms, so the bar needs two steps a second: 10 seconds give 20 steps.
    ProgressBar1->SetMax(2 * seconds);
    ProgressBar1->SetPosition(0);

    CheckBox1 = new vcl::TCheckBox(this);
    CheckBox1->SetName("CheckBox1");
    CheckBox1->SetParent(this);
    CheckBox1->SetBounds(12, 96, 120, 20);
    CheckBox1->SetCaption("禁止自动继续");

    Button1 = new vcl::TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetBounds(156, 92, 80, 26);
    Button1->SetCaption("继续打印");
    Button1->SetDefault(true);
    Button1->SetModalResult(vcl::mrOk);
    Button2 = new vcl::TButton(this);
    Button2->SetName("Button2");
    Button2->SetParent(this);
    Button2->SetBounds(248, 92, 80, 26);
    Button2->SetCaption("取消打印");
    Button2->SetVisible(false);
    Button2->SetModalResult(vcl::mrCancel);

    Timer1 = new vcl::TTimer(this);
    Timer1->SetName("Timer1");
    Timer1->SetInterval(500);
    Timer1->SetEnabled(false);

    FormStorage1 = new vcl::TFormStorage(this);
    FormStorage1->SetName("FormStorage1");
    FormStorage1->StoredProps().push_back("CheckBox1.Checked");

    Timer1->OnTimer = [this](vcl::TObject* s) { Timer1Timer(s); };
    CheckBox1->OnClick = [this](vcl::TObject* s) { CheckBox1Click(s); };
    OnShow = [this](vcl::TObject* s) { FormShow(s); };
    DoCreate();
}

// Reads the check box at show time, so a remembered tick keeps the countdown from starting.
void TFormPause::FormShow(vcl::TObject*) {
    Timer1->SetEnabled(!CheckBox1->Checked());
}

void TFormPause::Timer1Timer(vcl::TObject*) {
    if (CheckBox1->Checked()) {
        Timer1->SetEnabled(false);
        return;
    }
    ProgressBar1->SetPosition(ProgressBar1->Position() + 1);
    if (ProgressBar1->Position() >= ProgressBar1->Max()) {
        // Stopped before closing, so no further tick arrives.
        Timer1->SetEnabled(false);
        SetModalResult(vcl::mrOk);
    }
}

// The bar is not reset, so unticking resumes the count: stopped at step 12 of 20, it has 8 steps,
// about 4 seconds, left.
void TFormPause::CheckBox1Click(vcl::TObject*) {
    Timer1->SetEnabled(!CheckBox1->Checked());
}

// The modal result is dropped, so the caller cannot tell how the box was closed.
void PausePrinting(int seconds) {
    std::unique_ptr<TFormPause, vcl::FreeDeleter> box(new TFormPause(nullptr, seconds));
    box->ShowModal();
}

}  // namespace common
