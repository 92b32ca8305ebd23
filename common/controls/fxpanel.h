#pragma once

// The caption-and-content panel: one field of an asset card. The caption stands on the left,
// the content right-aligned on an underline; while the user works on the field an edit box or
// a date picker lies over the space right of the caption. In design mode (Moveable) the panel
// is dragged and resized with the mouse and shows a placeholder instead of its content.

#include <memory>
#include <string>

#include "common/controls/wedit.h"
#include "platform/base/currency.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"

namespace common {

enum TFXStyle { ftDotLine, ftThinLine, ftThickLine, ftKP, ftNormal, ftDatePicker };

// What a point of a moveable panel grabs.
enum TFXHitArea { fxClient, fxLeftBorder, fxRightBorder };

class TFXPanel : public vcl::TPanel {
public:
    // The text shown in place of the content in design mode.
    static constexpr const char* Placeholder = "[内容]";

    explicit TFXPanel(vcl::TComponent* owner);
    ~TFXPanel() override;

    // The stored text before an inner control exists; then the picker's date (yyyymmdd) or
    // the edit's text, for wdCurrency the currency text of the edit's value.
    std::string Content() const;
    // Raises base::EConvertError for a date-picker panel when the text is not empty and no
    // valid date.
    void SetContent(const std::string& content);
    TFXStyle Style() const { return style_; }
    void SetStyle(TFXStyle style);
    TWDataType DataTypePro() const { return dataTypePro_; }
    void SetDataTypePro(TWDataType type) { dataTypePro_ = type; }
    int DataWidth() const { return dataWidth_; }
    void SetDataWidth(int width) { dataWidth_ = width; }
    int DataDec() const { return dataDec_; }
    void SetDataDec(int decimals) { dataDec_ = decimals; }
    bool LoadButton() const { return loadButton_; }
    void SetLoadButton(bool on);
    // Copied into the edit's button once the edit exists; no effect before.
    void SetButtonBMP(const vcl::TBitmap& bitmap);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    bool Moveable() const { return moveable_; }
    void SetMoveable(bool on);
    // The edit's value; 0 without an edit.
    base::Currency Value() const;
    // Whether the inner control has the focus.
    bool PanelFocused() const;

    TWEdit* Edit() const { return edit_; }
    vcl::TDateTimePicker* DatePicker() const { return picker_; }

    // Creates the inner control once; the card layout calls it when it has loaded the panel.
    void CreateInner();
    // Shows the editor over the content area (unless read-only), then raises OnEnter.
    void ShowEditor();
    // What a point grabs in design mode.
    TFXHitArea HitTest(int x, int y) const;
    // Draws the panel on a canvas as it paints itself, and fits its height to its style.
    void PaintOn(vcl::TCanvas& canvas);

    // The content's date; today for an empty content. Raises base::EConvertError.
    static double ContentToDate(const std::string& content);

    vcl::TNotifyEvent OnButtonClick;
    vcl::TNotifyEvent OnEditChange;

protected:
    void Paint() override;
    void DoEnter() override;
    void DoExit() override {}
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    bool WantsKey(vcl::WORD key, vcl::TShiftState shift) const override;
    void KeyDown(vcl::WORD& key, vcl::TShiftState shift) override;

private:
    void LeaveEditor();
    void EditChanged();
    void FitHeight(int height);
    int CaptionWidth();

    std::string content_;
    TFXStyle style_ = ftKP;
    TWDataType dataTypePro_ = wdString;
    int dataWidth_ = 0;
    int dataDec_ = 0;
    bool loadButton_ = false;
    bool readOnly_ = false;
    bool moveable_ = false;
    TWEdit* edit_ = nullptr;
    vcl::TDateTimePicker* picker_ = nullptr;

    // A drag of design mode: what it grabbed, where (in the parent) and the bounds then.
    TFXHitArea dragArea_ = fxClient;
    bool dragging_ = false;
    vcl::TPoint dragStart_{};
    vcl::TRect startBounds_{};
};

}  // namespace common
