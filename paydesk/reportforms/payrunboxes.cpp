#include "paydesk/reportforms/payrunboxes.h"

#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "platform/base/strutils.h"

namespace paydesk {

void DigitsOnly(char& key) {
    if ((key >= '0' && key <= '9') || key == 8 || key == 13 || key == 27) return;
    ShowMessageBox("请输入数字！", pmInformation);
    key = 0;
}

TPayRunBoxes::TPayRunBoxes(vcl::TSpinEdit* year, vcl::TSpinEdit* start, vcl::TSpinEdit* end)
    : year_(year), start_(start), end_(end) {
    year_->SetMaxLength(4);
    for (vcl::TSpinEdit* box : {year_, start_, end_})
        box->OnKeyPress = [](vcl::TObject*, char& key) { DigitsOnly(key); };
    for (vcl::TSpinEdit* box : {start_, end_}) {
        box->SetMaxLength(2);
        box->SetMinValue(1);
        box->OnChange = [box](vcl::TObject*) {
            if (std::string(base::Trim(box->Text())) == "0") box->SetText("1");
        };
        box->OnEnter = [this, box](vcl::TObject*) { EnterRun(box); };
        box->OnExit = [this](vcl::TObject*) {
            if (!checking_ && (!Quiet || !Quiet())) CheckRuns();
        };
    }
    year_->OnExit = [this](vcl::TObject*) {
        if (checking_ || (Quiet && Quiet())) return;
        CheckYear();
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

void TPayRunBoxes::BoundRuns(int runs) {
    if (runs <= 0) return;
    start_->SetMaxValue(runs);
    end_->SetMaxValue(runs);
}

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
    const bool was = checking_;
    checking_ = true;
    RangeValid = reports::CheckReportYear(*year_);
    checking_ = was;
    return RangeValid;
}

bool TPayRunBoxes::CheckRuns() {
    const bool was = checking_;
    checking_ = true;
    RangeValid = reports::CheckPayRunRange(*year_, *start_, *end_);
    checking_ = was;
    return RangeValid;
}

}  // namespace paydesk
