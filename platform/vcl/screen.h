#pragma once

// The screen, and a form or control grabbed to a picture.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/customform.h"

namespace vcl {

// The screen: the program's forms, the active one, the mouse cursor and the system fonts.
class TScreen : public TComponent {
public:
    TScreen();
    ~TScreen() override;

    // The top-level forms, the most recently active first.
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int index) const;
    TCustomForm* ActiveForm() const { return activeForm_; }
    TWinControl* ActiveControl() const;
    // The form among the program's forms (MDI children included) with that Name, or with
    // that Caption; nullptr when there is none.
    TCustomForm* FindForm(const std::string& nameOrCaption) const;

    TCursor Cursor() const { return cursor_; }
    // Anything but crDefault shows that cursor over every window of the program.
    void SetCursor(TCursor cursor);
    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return ScreenPixelsPerInch; }
    // The font families installed.
    std::vector<std::string> Fonts() const;
    TFont& IconFont();
    TFont& MenuFont();
    TFont& HintFont();

    TNotifyEvent OnActiveFormChange;
    TNotifyEvent OnActiveControlChange;

private:
    friend void CloseFinishedModalForms();
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);
    void SetActiveForm(TCustomForm* form);

    std::vector<TCustomForm*> forms_;
    std::vector<TCustomForm*> allForms_;
    TCustomForm* activeForm_ = nullptr;
    TCursor cursor_ = crDefault;
    std::unique_ptr<TFont> iconFont_, menuFont_, hintFont_;
};

extern TScreen* const Screen;

// Grabs what a form or control shows to a PNG file; raises base::EInOutError when the file
// cannot be written.
void GrabToPng(TControl& control, const std::string& fileName);

}  // namespace vcl
