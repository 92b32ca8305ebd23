#pragma once

// Number edits of the RX kind: the currency edit, the calculator edit, and the calculator
// dialog they share.

#include <memory>
#include <string>

#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

// An edit of a number. Away from the focus it shows Value in DisplayFormat (",0.00"
// by default, as FormatFloat writes it); while the user edits it shows the plain number.
// Digits, one decimal point and a leading minus may be typed; a letter, typed or pasted, is
// refused with a message naming the field (the caption of the label whose FocusControl it is). A value outside MinValue and
// MaxValue (when they differ) is brought into the range on leaving the edit.
class TCustomNumEdit : public TCustomEdit {
public:
    double Value() const { return value_; }
    void SetValue(double value);
    int DecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(int places);
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& format);
    double MinValue() const { return minValue_; }
    void SetMinValue(double v) { minValue_ = v; }
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double v) { maxValue_ = v; }
    bool ZeroEmpty() const { return zeroEmpty_; }
    void SetZeroEmpty(bool on);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    // The value as shown away from the focus.
    std::string DisplayText() const;

protected:
    TCustomNumEdit(TComponent* owner, QWidget* widget);
    void DoEnter() override;
    void DoExit() override;
    void KeyPress(char& key) override;
    void Change() override;
    void ShowValue(bool editing);

private:
    double Clamp(double v) const;
    std::string FieldName() const;
    void RefuseText();
    double value_ = 0;
    int decimalPlaces_ = 2;
    std::string displayFormat_ = ",0.00";
    double minValue_ = 0, maxValue_ = 0;
    bool zeroEmpty_ = true;
    TAlignment alignment_ = taRightJustify;
    bool showing_ = false;
    std::string typed_;
};

class TCurrencyEdit : public TCustomNumEdit {
public:
    explicit TCurrencyEdit(TComponent* owner);
};

// The calculator: a modal form with the keys of a desk calculator. Value is the number it
// starts with and, after a confirmed Execute, the result. A Tag of '+', '-', '*' or '/' on
// entry presses that key at the start; a confirmed Execute sets Tag to 300, a cancelled
// one to 0.
class TRxCalculator : public TComponent {
public:
    explicit TRxCalculator(TComponent* owner);
    double Value() const { return value_; }
    void SetValue(double value) { value_ = value; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    int Precision() const { return precision_; }
    void SetPrecision(int digits) { precision_ = digits; }
    bool Execute();

    TNotifyEvent OnChange;

private:
    double value_ = 0;
    std::string title_ = "计算器";
    int precision_ = 15;
};

class TCalculatorEngine;

// The calculator's window (class name TCalculatorForm, Name "RxCalculatorForm"): its keys are
// buttons named after them and typed characters work as keys; Return gives "=", then OK.
class TCalculatorForm : public TForm {
public:
    explicit TCalculatorForm(TComponent* owner);
    ~TCalculatorForm() override;
    void Start(double value, char pressedKey);
    double Value() const;
    // Presses a key: '0'..'9', '.', '+', '-', '*', '/', '=', 'C' (clear), '%', and 8
    // (backspace).
    void PressKey(char key);
    std::string DisplayText() const;

    TLabel* LabelDisplay;
    TButton* ButtonOk;
    TButton* ButtonCancel;

private:
    std::unique_ptr<TCalculatorEngine> engine_;
};

// A number edit with a button that opens the calculator on its value.
class TRxCalcEdit : public TCustomNumEdit {
public:
    explicit TRxCalcEdit(TComponent* owner);
    // What the button does: the calculator runs on Value and its confirmed result replaces it.
    void ButtonClick();

    TNotifyEvent OnButtonClick;

protected:
    void BoundsChanged() override;

private:
    QWidget* button_;
};

}  // namespace vcl
