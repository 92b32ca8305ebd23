#pragma once

#include <functional>
#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"

namespace paydesk {

// The year and run boxes of the payroll condition dialogs and report windows: only digits,
// Backspace, Enter and Esc may be typed ("请输入数字！" for anything else); a run box that
// becomes 0 reads 1; entering a run box bounds both by the year's run count, the end box also
// from below by the start run; leaving the year box checks it (CheckReportYear), lowers a run
// above the year's count and bounds both; leaving a run box checks the span
// (CheckPayRunRange). The last check's result is RangeValid. No exit check runs while Quiet
// answers true (the Cancel button taking the focus).
class TPayRunBoxes {
public:
    TPayRunBoxes(vcl::TSpinEdit* year, vcl::TSpinEdit* start, vcl::TSpinEdit* end);

    // The opening state: the year box bounded by the pay years (disabled when there is one)
    // and showing the last; both run boxes its run count as value and maximum, or, without a
    // run, the business year in the year box and the run boxes disabled.
    void ShowLastRun(const std::string& businessYear);
    // The checks, in the dialogs' OK order; each sets RangeValid.
    bool CheckYear();
    bool CheckRuns();

    vcl::TSpinEdit* Year() const { return year_; }
    vcl::TSpinEdit* Start() const { return start_; }
    vcl::TSpinEdit* End() const { return end_; }

    bool RangeValid = true;
    std::function<bool()> Quiet;

private:
    void BoundRuns(int runs);
    void EnterRun(vcl::TSpinEdit* box);

    vcl::TSpinEdit* year_;
    vcl::TSpinEdit* start_;
    vcl::TSpinEdit* end_;
    bool checking_ = false;
};

// Swallows a key other than a digit, Backspace, Enter or Esc after "请输入数字！".
void DigitsOnly(char& key);

// The row of a condition dialog with the year and the span of its runs at `top`: the year box,
// "年第", the start run, "至", the end run, "次".
struct TRunSpanRow {
    vcl::TSpinEdit* Year = nullptr;
    vcl::TSpinEdit* Start = nullptr;
    vcl::TSpinEdit* End = nullptr;
};
TRunSpanRow PlaceRunSpanRow(vcl::TForm& form, int top);

// The buttons of a condition dialog at `top`: 确定 (the default, doing `ok`), 取消 (closing
// with cancel) and 帮助 (the help topic).
struct TDialogButtons {
    vcl::TBitBtn* Ok = nullptr;
    vcl::TBitBtn* Cancel = nullptr;
    vcl::TBitBtn* Help = nullptr;
};
TDialogButtons PlaceDialogButtons(vcl::TForm& form, int top, std::function<void()> ok, int helpTopic);

// A year box alone, of the dialogs that choose one year: four digits at most, only digits
// typed, Enter pressing `ok`.
void SetUpYearBox(vcl::TSpinEdit& year, std::function<void()> ok);
// Its opening state: bounded by the pay years, disabled when there is one, the last shown (the
// business year when no year was paid).
void ShowPayYears(vcl::TSpinEdit& year, const std::string& businessYear);

}  // namespace paydesk
