#pragma once

#include <functional>

#include "assetdesk/reports/forms/formreporttj.h"

// The period of the group reports' dialogs and windows: the year and month spin edits checked
// against the session's business period, Enter stepping from the year to the month and the
// month's Enter loading.
namespace assetdesk {

// The year check, then the month check (`monthFirst` the other way round), each telling its
// own failure.
bool CheckGroupPeriod(vcl::TSpinEdit& year, vcl::TSpinEdit& month, bool monthFirst = false);
// Enter in the year edit checks it and moves to the month; Enter in the month edit checks it and
// runs `load`. Both edits take the period key rules.
void BindGroupPeriodKeys(vcl::TSpinEdit& year, vcl::TSpinEdit& month, std::function<void()> load);

// A group report's condition dialog: a line for its code edit under the period, the dialog's
// checks of the period (year, then month), Enter in a period edit running OK, and a failed
// count told as "打开数据库失败！" with the dialog kept open.
class TFormGroupReportTj : public TFormReportTj {
public:
    TFormGroupReportTj(vcl::TComponent* owner, const TSetup& setup);

protected:
    bool CheckPeriod() override;
    const char* CountFailedText() const override { return "打开数据库失败！"; }
    std::string CountFailedMessage(const std::string& reason) const override {
        return std::string(CountFailedText()) + "\r" + reason;
    }
    void FormShow() override;
    // Enter in the edit runs OK.
    void OkOnEnter(vcl::TSpinEdit& edit);
};

}  // namespace assetdesk
