#pragma once

// The spin edit: a number edit with up and down arrows.

#include "platform/vcl/stdctrls.h"

namespace vcl {

// Value lies between MinValue and MaxValue (no limit while both are 0). Only digits, the
// signs, the decimal point and control keys may be typed; anything else is dropped with a
// beep. A text that is no number reads as MinValue.
class TSpinEdit : public TCustomEdit {
public:
    explicit TSpinEdit(TComponent* owner);
    int MinValue() const { return minValue_; }
    void SetMinValue(int v);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int v);
    int Value() const;
    void SetValue(int v);
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool on) { editorEnabled_ = on; }
    // The arrows (and the Up and Down keys) step the value.
    void UpClick();
    void DownClick();

protected:
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void BoundsChanged() override;

private:
    int CheckValue(int v) const;
    bool IsValidChar(char key) const;
    int minValue_ = 0, maxValue_ = 0, increment_ = 1;
    bool editorEnabled_ = true;
    QWidget* buttons_;
};

}  // namespace vcl
