/*
 * Places the year and run boxes and the buttons of the condition dialogs, and hangs the typing,
 * entering and leaving rules on them. The limits come from QueryPayYearRange and QueryMaxPayRun.
 * TPayRunBoxes has its handlers share one guard, checking_, so that a check which moves the focus
 * doesn't start another.
 */
#include "paydesk/reportforms/payrunboxes.h"

#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

// Codes 8, 13 and 27 are Backspace, Enter and Esc. Setting the key to 0 is what swallows it, so a
// typed "-" shows the message and never reaches the box.
void DigitsOnly(char& key) {
    if ((key >= '0' && key <= '9') || key == 8 || key == 13 || key == 27) return;
    ShowMessageBox("请输入数字！", pmInformation);
    key = 0;
}

TRunSpanRow PlaceRunSpanRow(vcl::TForm& form, int top) {
    TRunSpanRow row;
    row.Year = vcl::Place<vcl::TSpinEdit>(&form, &form, "SpinEdityear", 24, top, 70, 24);
    vcl::PlaceFixedLabel(&form, &form, "LabelYear", 98, top + 4, 32, 18, "年第");
    row.Start = vcl::Place<vcl::TSpinEdit>(&form, &form, "SpinEditStartCs", 132, top, 50, 24);
    vcl::PlaceFixedLabel(&form, &form, "LabelZhi", 186, top + 4, 16, 18, "至");
    row.End = vcl::Place<vcl::TSpinEdit>(&form, &form, "SpinEditEndCs", 206, top, 50, 24);
    vcl::PlaceFixedLabel(&form, &form, "LabelCi", 260, top + 4, 16, 18, "次");
    return row;
}

TDialogButtons PlaceDialogButtons(vcl::TForm& form, int top, std::function<void()> ok, int helpTopic) {
    TDialogButtons buttons;
    buttons.Ok = vcl::NewButton<vcl::TBitBtn>(&form, &form, "BitBtnOk", "确定(&O)", 30, top, 88, 28, std::move(ok));
    // Enter presses the default button and Esc the cancel button; DigitsOnly lets both keys
    // through.
    buttons.Ok->SetDefault(true);
    buttons.Cancel = vcl::NewButton<vcl::TBitBtn>(&form, &form, "BitBtnCancel", "取消(&C)", 128, top, 88, 28,
                                                  [&form] { form.SetModalResult(vcl::mrCancel); });
    buttons.Cancel->SetCancel(true);
    buttons.Help = vcl::NewButton<vcl::TBitBtn>(&form, &form, "BitBtnHelp", "帮助(&H)", 226, top, 88, 28,
                                                [helpTopic] { vcl::Application->HelpContext(helpTopic); });
    return buttons;
}

void SetUpYearBox(vcl::TSpinEdit& year, std::function<void()> ok) {
    year.SetMaxLength(4);
    // Enter survives DigitsOnly, is cleared so that the box doesn't handle it as well, and then
    // runs `ok`.
    year.OnKeyPress = [ok = std::move(ok)](vcl::TObject*, char& key) {
        DigitsOnly(key);
        if (key == 13) {
            key = 0;
            ok();
        }
    };
}

// With paid years 2019 to 2021 the box is enabled, bounded by them and shows 2021; with 2021 alone
// it shows 2021 but is disabled. A last year of 0 means that no year was paid.
void ShowPayYears(vcl::TSpinEdit& year, const std::string& businessYear) {
    int first = 0, last = 0;
    reports::QueryPayYearRange(first, last);
    year.SetMinValue(first);
    year.SetMaxValue(last);
    year.SetEnabled(first != last);
    year.SetText(last == 0 ? businessYear : std::to_string(last));
}

// The handlers keep `this`, so the object must stay at its address for as long as the boxes can
// raise events.
TPayRunBoxes::TPayRunBoxes(vcl::TSpinEdit* year, vcl::TSpinEdit* start, vcl::TSpinEdit* end)
    : year_(year), start_(start), end_(end) {
    year_->SetMaxLength(4);
    for (vcl::TSpinEdit* box : {year_, start_, end_})
        box->OnKeyPress = [](vcl::TObject*, char& key) { DigitsOnly(key); };
    for (vcl::TSpinEdit* box : {start_, end_}) {
        box->SetMaxLength(2);
        box->SetMinValue(1);
        // The whole text is compared, so "10" stays, and so does an empty box during typing.
        box->OnChange = [box](vcl::TObject*) {
            if (std::string(base::Trim(box->Text())) == "0") box->SetText("1");
        };
        box->OnEnter = [this, box](vcl::TObject*) { EnterRun(box); };
        // Quiet may be unset, and calling an empty std::function throws, hence the test before the
        // call.
        box->OnExit = [this](vcl::TObject*) {
            if (!checking_ && (!Quiet || !Quiet())) CheckRuns();
        };
    }
    year_->OnExit = [this](vcl::TObject*) {
        if (checking_ || (Quiet && Quiet())) return;
        CheckYear();
        // Runs are lowered before the new maximum is set: with 3 runs in the year, a span of 1 to
        // 5 becomes 1 to 3. A count of 0 changes nothing.
        const int runs = reports::QueryMaxPayRun(std::string(base::Trim(year_->Text())));
        for (vcl::TSpinEdit* box : {start_, end_})
            if (runs > 0 && box->Value() > runs) box->SetValue(runs);
        BoundRuns(runs);
    };
}

void TPayRunBoxes::ShowLastRun(const std::string& businessYear) {
    int first = 0, last = 0;
    reports::QueryPayYearRange(first, last);
    year_->SetMinValue(first);
    year_->SetMaxValue(last);
    year_->SetEnabled(first != last);
    year_->SetText(std::to_string(last));
    const int runs = reports::QueryMaxPayRun(std::to_string(last));
    for (vcl::TSpinEdit* box : {start_, end_}) {
        box->SetMaxValue(runs);
        box->SetText(std::to_string(runs));
    }
    if (runs == 0) {
        year_->SetText(businessYear);
        start_->SetEnabled(false);
        end_->SetEnabled(false);
    }
}

// A count of 0 is ignored, since a maximum of 0 would lie below the run boxes' minimum of 1.
void TPayRunBoxes::BoundRuns(int runs) {
    if (runs <= 0) return;
    start_->SetMaxValue(runs);
    end_->SetMaxValue(runs);
}

// With 5 runs in the year and a start of 2, entering the end box bounds it to 2 through 5.
void TPayRunBoxes::EnterRun(vcl::TSpinEdit* box) {
    BoundRuns(reports::QueryMaxPayRun(std::string(base::Trim(year_->Text()))));
    if (box == end_) {
        end_->SetMaxValue(start_->MaxValue());
        end_->SetMinValue(start_->Value());
    }
}

// A check that moves the focus to the box to correct leaves the box it came from: that exit
// checks nothing more.
bool TPayRunBoxes::CheckYear() {
    // The former value is put back, not false, so a check made inside another leaves the guard up
    // for the outer one.
    const bool was = checking_;
    checking_ = true;
    RangeValid = reports::CheckReportYear(*year_);
    checking_ = was;
    return RangeValid;
}

// This overwrites the RangeValid that CheckYear left, so a caller that needs both checks must
// combine their return values.
bool TPayRunBoxes::CheckRuns() {
    const bool was = checking_;
    checking_ = true;
    RangeValid = reports::CheckPayRunRange(*year_, *start_, *end_);
    checking_ = was;
    return RangeValid;
}

}  // namespace paydesk
