/*
 * Implements a panel that paints its caption and value, or just a line, and puts a real editor
 * over the value when it is entered. CreateInner makes that editor on first use, either a date
 * picker or a TWEdit, and ShowEditor places it. LeaveEditor hides it and copies its value to
 * content_, which is what gets painted. In moveable mode a mouse press drags or resizes the panel
 * instead of opening the editor.
 */
#include "common/controls/fxpanel.h"

#include <cstdlib>

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/resbitmaps.h"

namespace common {

namespace {

// Width in pixels of the grip at each side; twice this value is also the limit for narrowing by
// drag.
constexpr int SizingBorder = 5;

}  // namespace

TFXPanel::TFXPanel(vcl::TComponent* owner) : vcl::TPanel(owner) {
    SetTabStop(true);
    SetBevelOuter(vcl::bvNone);
    SetColor(vcl::clWhite);
}

TFXPanel::~TFXPanel() = default;

// Does not replace an inner editor that already exists, so choose between the date style and the
// others before the first ShowEditor.
void TFXPanel::SetStyle(TFXStyle style) {
    style_ = style;
    Invalidate();
}

void TFXPanel::SetMoveable(bool on) {
    moveable_ = on;
    Invalidate();
}

// Before the editor exists only the flag is stored; ShowEditor applies it later.
void TFXPanel::SetLoadButton(bool on) {
    loadButton_ = on;
    if (edit_) edit_->SetButtonWidth(on ? edit_->Height() - 3 : 0);
}

// Needs the inner edit to exist, so call CreateInner first; that method also loads the default
// glyph.
void TFXPanel::SetButtonBMP(const vcl::TBitmap& bitmap) {
    if (edit_) edit_->SetGlyph(bitmap);
}

double TFXPanel::ContentToDate(const std::string& content) {
    if (content.empty()) return base::Date();
    std::string sep(1, base::DateSeparator);
    // Cuts the text by position: "20240315" becomes 2024, 03 and 15 joined by the separator. The
    // size tests matter because substr throws when its start lies beyond the end.
    std::string text = content.substr(0, 4) + sep +
                       (content.size() > 4 ? content.substr(4, 2) : "") + sep +
                       (content.size() > 6 ? content.substr(6, 2) : "");
    return base::StrToDate(text);
}

// Once an inner editor exists its value wins over content_, even while it is hidden.
std::string TFXPanel::Content() const {
    if (picker_) return base::DateToYmd(picker_->Date());
    if (edit_)
        return dataTypePro_ == wdCurrency ? TWEdit::CurrencyText(edit_->Value()) : edit_->Text();
    return content_;
}

void TFXPanel::SetContent(const std::string& content) {
    if (picker_) picker_->SetDate(ContentToDate(content));
    content_ = content;
    if (edit_) edit_->SetText(content);
    Invalidate();
}

base::Currency TFXPanel::Value() const {
    return edit_ ? edit_->Value() : base::Currency();
}

bool TFXPanel::PanelFocused() const {
    return (edit_ && edit_->Focused()) || (picker_ && picker_->Focused());
}

// Creates at most one editor and keeps it for the panel's lifetime. It starts hidden with zero
// width, and ShowEditor gives it its real place.
void TFXPanel::CreateInner() {
    if (edit_ || picker_) return;
    if (style_ == ftDatePicker) {
        auto* picker = new vcl::TDateTimePicker(this);
        picker->SetParent(this);
        picker->SetBounds(0, 0, picker->Width(), picker->Height());
        picker->Font().Assign(Font());
        picker->OnExit = [this](vcl::TObject*) { LeaveEditor(); };
        picker->SetDate(ContentToDate(content_));
        // Stores the date in the picker's form, so empty content becomes today's date as soon as
        // the picker is created.
        content_ = base::DateToYmd(picker->Date());
        picker->SetWidth(0);
        picker->Hide();
        picker_ = picker;
        return;
    }
    auto* edit = new TWEdit(this);
    edit->SetParent(this);
    edit->SetBounds(0, 0, edit->Width(), edit->Height());
    edit->Font().Assign(Font());
    edit->SetText(content_);
    edit->OnExit = [this](vcl::TObject*) { LeaveEditor(); };
    edit->OnButtonClick = [this](vcl::TObject*) { Fire(OnButtonClick); };
    edit->OnChange = [this](vcl::TObject*) { EditChanged(); };
    edit->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_F2) Fire(OnButtonClick);
    };
    vcl::TBitmap dots;
    vcl::LoadResourceBitmap(dots, "DOT3");
    edit->SetGlyph(dots);
    edit->SetButtonWidth(0);
    edit->SetWidth(0);
    edit->Hide();
    edit_ = edit;
}

int TFXPanel::CaptionWidth() {
    // TextWidth measures with the canvas font, which painting or other code may have left
    // different.
    Canvas().Font().Assign(Font());
    return Canvas().TextWidth(Caption());
}

// A read-only panel gets no editor but still fires OnEnter. The editor starts 3 pixels after the
// caption and ends at height - 2, where PaintOn draws the underline. An editor 20 high in a panel
// of 23 has its top at 1.
void TFXPanel::ShowEditor() {
    if (!readOnly_) {
        CreateInner();
        int left = CaptionWidth() + 3;
        if (picker_) {
            picker_->SetBounds(left, Height() - picker_->Height() - 2, Width() - left,
                               picker_->Height());
            picker_->Show();
            picker_->SetFocus();
        } else {
            edit_->SetButtonWidth(loadButton_ ? edit_->Height() - 3 : 0);
            // Set on every showing, so that changes made since the last one take effect.
            edit_->SetDataType(dataTypePro_);
            edit_->SetDataWidth(dataWidth_);
            edit_->SetDataDec(dataDec_);
            edit_->SetBounds(left, Height() - edit_->Height() - 2, Width() - left, edit_->Height());
            edit_->Show();
            edit_->SetFocus();
        }
    }
    Invalidate();
    Fire(OnEnter);
}

// Updates content_ before firing events, so handlers see the new value. The picker reports
// OnEditChange here, whereas the edit reports it during typing through EditChanged.
void TFXPanel::LeaveEditor() {
    if (picker_) {
        picker_->Hide();
        content_ = base::DateToYmd(picker_->Date());
        Fire(OnEditChange);
    } else if (edit_) {
        edit_->Hide();
        content_ =
            dataTypePro_ == wdCurrency ? TWEdit::CurrencyText(edit_->Value()) : edit_->Text();
    }
    Fire(OnExit);
    Invalidate();
}

void TFXPanel::EditChanged() {
    // Without a listener content_ waits for LeaveEditor.
    if (!OnEditChange) return;
    content_ = edit_->Text();
    OnEditChange(this);
}

void TFXPanel::DoEnter() {
    ShowEditor();
}

bool TFXPanel::WantsKey(vcl::WORD key, vcl::TShiftState shift) const {
    if (key == vcl::VK_TAB) return true;
    return vcl::TPanel::WantsKey(key, shift);
}

void TFXPanel::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    // A read-only panel holds the focus itself and keeps it on Tab.
    if (key == vcl::VK_TAB) key = 0;
    vcl::TPanel::KeyDown(key, shift);
}

// At width 100 the left grip covers x 0 to 4 and the right one 96 to 99.
TFXHitArea TFXPanel::HitTest(int x, int /*y*/) const {
    if (!moveable_) return fxClient;
    if (x < SizingBorder) return fxLeftBorder;
    if (Width() - x < SizingBorder) return fxRightBorder;
    return fxClient;
}

void TFXPanel::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    vcl::TPanel::MouseDown(button, shift, x, y);
    if (button != vcl::mbLeft) return;
    if (moveable_) {
        dragging_ = true;
        dragArea_ = HitTest(x, y);
        // Kept in the parent's coordinates, because x and y are relative to a panel that moves
        // during the drag.
        dragStart_ = vcl::Point(Left() + x, Top() + y);
        startBounds_ = BoundsRect();
        Fire(OnEnter);
        return;
    }
    ShowEditor();
}

void TFXPanel::MouseMove(vcl::TShiftState shift, int x, int y) {
    vcl::TPanel::MouseMove(shift, x, y);
    if (!dragging_) {
        SetCursor(HitTest(x, y) == fxClient ? vcl::crDefault : vcl::crSizeWE);
        return;
    }
    int dx = Left() + x - dragStart_.X, dy = Top() + y - dragStart_.Y;
    const vcl::TRect& r = startBounds_;
    int width = r.Right - r.Left, height = r.Bottom - r.Top;
    switch (dragArea_) {
        case fxClient:
            SetBounds(r.Left + dx, r.Top + dy, width, height);
            break;
        case fxLeftBorder:
            // Moves the left edge and keeps the right one fixed. From width 100, dx 95 would leave
            // 5, not more than 10, so the step is ignored.
            if (width - dx > 2 * SizingBorder) SetBounds(r.Left + dx, r.Top, width - dx, height);
            break;
        case fxRightBorder:
            if (width + dx > 2 * SizingBorder) SetBounds(r.Left, r.Top, width + dx, height);
            break;
    }
}

void TFXPanel::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (button == vcl::mbLeft) dragging_ = false;
    vcl::TPanel::MouseUp(button, shift, x, y);
}

// Called while painting, so the test is needed: setting the height every time could trigger
// endless repaints.
void TFXPanel::FitHeight(int height) {
    if (Height() != height) SetHeight(height);
}

void TFXPanel::Paint() {
    if (style_ == ftNormal) {
        vcl::TPanel::Paint();
        return;
    }
    PaintOn(Canvas());
}

void TFXPanel::PaintOn(vcl::TCanvas& canvas) {
    int width = Width(), height = Height();
    switch (style_) {
        case ftNormal:
            break;
        case ftDotLine:
        case ftThinLine:
        case ftThickLine: {
            int penWidth = style_ == ftThickLine ? 2 : 1;
            canvas.Pen().SetColor(Font().Color());
            canvas.Pen().SetStyle(style_ == ftDotLine ? vcl::psDot : vcl::psSolid);
            canvas.Pen().SetWidth(penWidth);
            canvas.MoveTo(0, 2);
            canvas.LineTo(width, 2);
            // Gives a height of 5 for the thin and dotted lines and 6 for the thick one.
            FitHeight(penWidth + 4);
            break;
        }
        case ftKP:
        case ftDatePicker: {
            canvas.Brush().SetColor(Color());
            canvas.Brush().SetStyle(vcl::bsSolid);
            canvas.FillRect(vcl::Rect(0, 0, width, height));
            canvas.Brush().SetStyle(vcl::bsClear);
            canvas.Font().Assign(Font());
            int textHeight = canvas.TextHeight("^_");
            canvas.TextOut(0, height - textHeight, Caption());
            std::string shown = moveable_ ? Placeholder : content_;
            canvas.TextOut(width - canvas.TextWidth(shown), height - textHeight - 2, shown);
            canvas.Pen().SetColor(Font().Color());
            canvas.Pen().SetStyle(vcl::psSolid);
            canvas.Pen().SetWidth(1);
            canvas.MoveTo(canvas.TextWidth(Caption()) + 3, height - 2);
            canvas.LineTo(width - 1, height - 2);
            vcl::TWinControl* inner = picker_ ? static_cast<vcl::TWinControl*>(picker_) : edit_;
            // Font height can be negative in VCL, hence abs: -12 gives a panel height of 24 before
            // an editor exists.
            FitHeight(inner ? inner->Height() + 3 : std::abs(Font().Height()) + 12);
            break;
        }
    }
}

}  // namespace common
