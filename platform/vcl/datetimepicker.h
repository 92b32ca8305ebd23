#pragma once

// Date and time pickers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/stdctrls.h"

namespace vcl {

// A date outside a picker's MinDate or MaxDate.
class EDateTimeError : public base::Exception {
    using Exception::Exception;
};

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateFormat { dfShort, dfLong };

// Picks a date (or a time). Dates are TDateTime values, days since 1899-12-30. The user's
// change fires OnChange; setting Date from the program does not. A typed day that the month
// lacks (2024-02-30) is refused with a message, and the picker goes back to the date it held
// when the user came in.
class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* owner);
    double Date() const;
    // Raises EDateTimeError for a date before MinDate or after MaxDate (0 means no limit).
    void SetDate(double date);
    double Time() const;
    void SetTime(double time);
    double DateTime() const;
    void SetDateTime(double value);
    double MinDate() const { return minDate_; }
    void SetMinDate(double date);
    double MaxDate() const { return maxDate_; }
    void SetMaxDate(double date);
    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind kind);
    TDTDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDTDateFormat format);
    bool ShowCheckbox() const { return showCheckbox_; }
    void SetShowCheckbox(bool on) { showCheckbox_ = on; }
    bool Checked() const { return checked_; }
    void SetChecked(bool on) { checked_ = on; }
    // The user picks a date in the drop-down calendar.
    void SimulatePick(double date);

    TNotifyEvent OnChange;

protected:
    void DoEnter() override;
    void KeyPress(char& key) override;

private:
    void Apply(double value);
    double value_;
    double entered_;
    std::string dayTyped_;  // the digits typed in the day, the last two
    int digitSection_ = 0;  // the part of the date the last digit went into, 0 for none
    double minDate_ = 0, maxDate_ = 0;
    TDateTimeKind kind_ = dtkDate;
    TDTDateFormat dateFormat_ = dfShort;
    bool showCheckbox_ = false, checked_ = true;
    bool syncing_ = false;
};

}  // namespace vcl
