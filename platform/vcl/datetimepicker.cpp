#include "platform/vcl/datetimepicker.h"

#include <QDateTimeEdit>
#include <cmath>

#include "platform/base/datetime.h"
#include "platform/vcl/comctrls_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/dialogmessage.h"
#include "platform/vcl/uiscript.h"

namespace vcl {

namespace {

const QDate epoch(1899, 12, 30);

QDateTime ToQDateTime(double value) {
    double days = std::floor(value);
    double fraction = value - days;
    QDate date = epoch.addDays(static_cast<qint64>(days));
    int ms = static_cast<int>(std::llround(fraction * 86400000.0));
    return QDateTime(date, QTime(0, 0).addMSecs(ms));
}

double FromQDateTime(const QDateTime& dt) {
    double days = static_cast<double>(epoch.daysTo(dt.date()));
    return days + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

std::string DateText(double value) {
    return ToQDateTime(value).date().toString("yyyy-MM-dd").toStdString();
}

}  // namespace

TDateTimePicker::TDateTimePicker(TComponent* owner)
    : TWinControl(owner, NewWidget<QDateTimeEdit>()) {
    auto* edit = static_cast<QDateTimeEdit*>(Widget());
    edit->setCalendarPopup(true);
    edit->setDisplayFormat("yyyy-MM-dd");
    value_ = FromQDateTime(QDateTime::currentDateTime());
    entered_ = value_;
    Apply(value_);
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit, [this](const QDateTime& dt) {
        if (syncing_) return;
        double v = FromQDateTime(dt);
        if (kind_ == dtkDate) v = std::floor(v) + (value_ - std::floor(value_));
        RunInput(this, [&] {
            value_ = v;
            Fire(OnChange);
        });
    });
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 186, 21);
}

void TDateTimePicker::Apply(double value) {
    auto* edit = static_cast<QDateTimeEdit*>(Widget());
    syncing_ = true;
    edit->setDateTime(ToQDateTime(value));
    syncing_ = false;
}

void TDateTimePicker::DoEnter() {
    entered_ = value_;
    dayTyped_.clear();
    digitSection_ = QDateTimeEdit::NoSection;
    // Typing starts at the first part of the date whenever the picker is entered, not in the
    // part where the typing of its last visit ended; a click goes on to the part it hits.
    static_cast<QDateTimeEdit*>(Widget())->setCurrentSectionIndex(0);
    TWinControl::DoEnter();
}

void TDateTimePicker::KeyPress(char& key) {
    auto* edit = static_cast<QDateTimeEdit*>(Widget());
    const bool digit = key >= '0' && key <= '9';
    const int section = edit->currentSection();
    if (digit) {
        // The first digit typed into a part of the date replaces what the part held, as in a
        // date field that selects the part it enters: a full year takes no digit inserted.
        if (section != digitSection_) edit->setSelectedSection(edit->currentSection());
        digitSection_ = section;
    } else {
        // A part filled up is left for the next by itself: the separator typed after it
        // moves no further.
        const bool advanced = digitSection_ != QDateTimeEdit::NoSection && section != digitSection_;
        digitSection_ = QDateTimeEdit::NoSection;
        if (advanced && (key == '-' || key == '/' || key == '.' || key == ' ')) {
            key = 0;
            return;
        }
    }
    if (kind_ != dtkDate || !digit || edit->currentSection() != QDateTimeEdit::DaySection) {
        dayTyped_.clear();
        TWinControl::KeyPress(key);
        return;
    }
    // The edit would take the first digit of a day the month lacks as a day of its own (3 for
    // 30 in February): the two digits are judged together, and a day that does not exist is
    // refused rather than moved.
    dayTyped_ += key;
    if (dayTyped_.size() > 2) dayTyped_.erase(0, 1);
    int day = std::stoi(dayTyped_);
    QDate month = edit->date();
    if (dayTyped_.size() == 2 && day > month.daysInMonth() && day <= 31) {
        key = 0;
        dayTyped_.clear();
        std::string typed = month.toString("yyyy-MM-").toStdString() + std::to_string(day);
        if (std::floor(value_) != std::floor(entered_)) {
            value_ = std::floor(entered_) + Time();
            Apply(value_);
            Fire(OnChange);
        }
        MessageDlg(typed + "不是有效的日期，请重新输入", mtWarning, {mbOK});
        return;
    }
    TWinControl::KeyPress(key);
}

double TDateTimePicker::Date() const {
    return std::floor(value_);
}

void TDateTimePicker::SetDate(double date) {
    double day = std::floor(date);
    if (minDate_ != 0 && day < std::floor(minDate_))
        throw EDateTimeError("日期不能早于" + DateText(minDate_));
    if (maxDate_ != 0 && day > std::floor(maxDate_))
        throw EDateTimeError("日期不能晚于" + DateText(maxDate_));
    value_ = day + (value_ - std::floor(value_));
    Apply(value_);
}

double TDateTimePicker::Time() const {
    return value_ - std::floor(value_);
}

void TDateTimePicker::SetTime(double time) {
    value_ = std::floor(value_) + (time - std::floor(time));
    Apply(value_);
}

double TDateTimePicker::DateTime() const {
    return value_;
}

void TDateTimePicker::SetDateTime(double value) {
    SetDate(value);
    SetTime(value);
}

void TDateTimePicker::SetMinDate(double date) {
    if (maxDate_ != 0 && date != 0 && date > maxDate_)
        throw EDateTimeError("日期不能晚于" + DateText(maxDate_));
    minDate_ = date;
    auto* edit = static_cast<QDateTimeEdit*>(Widget());
    syncing_ = true;
    if (date != 0)
        edit->setMinimumDate(ToQDateTime(date).date());
    else
        edit->clearMinimumDate();
    syncing_ = false;
    if (date != 0 && Date() < std::floor(date)) SetDate(date);
}

void TDateTimePicker::SetMaxDate(double date) {
    if (minDate_ != 0 && date != 0 && date < minDate_)
        throw EDateTimeError("日期不能早于" + DateText(minDate_));
    maxDate_ = date;
    auto* edit = static_cast<QDateTimeEdit*>(Widget());
    syncing_ = true;
    if (date != 0)
        edit->setMaximumDate(ToQDateTime(date).date());
    else
        edit->clearMaximumDate();
    syncing_ = false;
    if (date != 0 && Date() > std::floor(date)) SetDate(date);
}

void TDateTimePicker::SetKind(TDateTimeKind kind) {
    kind_ = kind;
    auto* edit = static_cast<QDateTimeEdit*>(Widget());
    edit->setCalendarPopup(kind == dtkDate);
    edit->setDisplayFormat(kind == dtkDate
                               ? (dateFormat_ == dfLong ? "yyyy'年'M'月'd'日'" : "yyyy-MM-dd")
                               : "H:mm:ss");
}

void TDateTimePicker::SetDateFormat(TDTDateFormat format) {
    dateFormat_ = format;
    SetKind(kind_);
}

void TDateTimePicker::SimulatePick(double date) {
    RunInput(this, [&] {
        double day = std::floor(date);
        if ((minDate_ != 0 && day < std::floor(minDate_)) ||
            (maxDate_ != 0 && day > std::floor(maxDate_)))
            return;
        if (day == Date()) return;
        SetDate(day);
        Fire(OnChange);
    });
}

}  // namespace vcl

namespace vcl {
namespace {

// A script's "select PICKER yyyymmdd": the date picked in the drop-down calendar.
const bool picksDates = RegisterUiControlStep("select", [](TComponent& target, const std::string& text) {
    auto* picker = dynamic_cast<TDateTimePicker*>(&target);
    if (!picker) return false;
    picker->SimulatePick(base::YmdToDate(text));
    return true;
});

}  // namespace
}  // namespace vcl
