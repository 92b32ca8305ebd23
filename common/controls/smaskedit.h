#pragma once

// The mask edit with a small detail button inside its right edge, shown while the box has the
// focus; it filters typed characters for decimal and code values and right-aligns a decimal on
// Enter. Most of them are code entries with a look-up behind the button or F2.

#include "common/controls/gridcol.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/mask.h"

namespace common {

class TSMaskEdit : public vcl::TMaskEdit {
public:
    static constexpr int ButtonShownWidth = 18;

    explicit TSMaskEdit(vcl::TComponent* owner);

    bool LoadButton() const { return loadButton_; }
    // Sets the button's width to 18 or 0, checks the text against the mask and resets the
    // text area.
    void SetLoadButton(bool on);
    TTHDataTypePro DataTypePro() const { return dataTypePro_; }
    void SetDataTypePro(TTHDataTypePro type) { dataTypePro_ = type; }
    int DataWidth() const { return dataWidth_; }
    void SetDataWidth(int width) { dataWidth_ = width; }
    int DataDec() const { return dataDec_; }
    void SetDataDec(int decimals) { dataDec_ = decimals; }
    vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(vcl::TAlignment alignment) { alignment_ = alignment; }
    // Cut and paste keys (Ctrl+X, Ctrl+V, Shift+Del, Shift+Ins) work (with ReadOnly off).
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool on) { editorEnabled_ = on; }

    vcl::TSpeedButton& Button() const { return *button_; }
    // The button was pressed: a beep when read-only, else OnButtonClick.
    void ButtonClick();

    // A decimal text right-aligned to `width` with `decimals` decimals, its minus in front.
    static std::string ReformatDecimal(const std::string& text, int width, int decimals);

    vcl::TNotifyEvent OnButtonClick;

protected:
    void KeyDown(vcl::WORD& key, vcl::TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoEnter() override;
    void DoExit() override;
    void BoundsChanged() override;

private:
    void ShowButton(int width);
    void PlaceButton();
    bool Accepts(char& key) const;

    vcl::TSpeedButton* button_;
    bool loadButton_ = true;
    TTHDataTypePro dataTypePro_ = dpString;
    int dataWidth_ = 0;
    int dataDec_ = 0;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    bool editorEnabled_ = true;
};

}  // namespace common
