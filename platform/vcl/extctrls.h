#pragma once

// Panels, bevels, shapes, images, paint boxes, timers, radio groups, splitters, notebooks.

#include <memory>
#include <string>

#include "platform/vcl/canvas.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// A container that draws its bevels and its caption.
class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel bevel);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel bevel);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

protected:
    void Paint() override;
    void TextChanged() override { Invalidate(); }
    TRect AlignArea() const override;

private:
    TPanelBevel bevelOuter_ = bvRaised;
    TPanelBevel bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TAlignment alignment_ = taCenter;
};

// Draws a frame of the panel's bevel kind in r and shrinks r by it.
void Frame3D(TCanvas& canvas, TRect& r, TColor topColor, TColor bottomColor, int width);

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* owner);
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle style);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);
    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType shape);
    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }

protected:
    void Paint() override;

private:
    TShapeType shape_ = stRectangle;
    TPen pen_;
    TBrush brush_;
};

// Shows a picture, loaded from a BMP, JPEG, GIF, PNG or icon file.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;
    TPicture& Picture() { return *picture_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);
    bool Proportional() const { return proportional_; }
    void SetProportional(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    // The rectangle the picture is drawn in.
    TRect DestRect() const;

protected:
    void Paint() override;

private:
    void PictureChanged();
    std::unique_ptr<TPicture> picture_;
    bool stretch_ = false, center_ = false, proportional_ = false, transparent_ = false,
         autoSize_ = false;
};

// A surface that the program paints in OnPaint on Canvas().
class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* owner);
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

// Fires OnTimer every Interval milliseconds while Enabled; Tick fires it once at once, as
// the window system's timer would.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    void Tick();

    TNotifyEvent OnTimer;

private:
    void Update();
    bool enabled_ = true;
    unsigned interval_ = 1000;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A group of radio buttons made from Items; ItemIndex is the one checked (-1 for none).
// A change of ItemIndex, by the user or the program, fires OnClick.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* owner);
    ~TRadioGroup() override;
    TStrings& Items() { return *items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    // The user clicks the item's button.
    void SimulateSelect(int index);

protected:
    void SetTextValue(const std::string& text) override;
    void BoundsChanged() override;
    bool WantsKey(WORD key, TShiftState shift) const override;

private:
    void Rebuild();
    void Arrange();
    std::unique_ptr<TStrings> items_;
    int itemIndex_ = -1;
    int columns_ = 1;
    std::vector<QWidget*> buttons_;
};

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

// A bar between aligned controls that resizes the control before it (in its own alignment)
// when dragged.
class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* owner);
    int MinSize() const { return minSize_; }
    void SetMinSize(int size) { minSize_ = size; }
    TResizeStyle ResizeStyle() const { return resizeStyle_; }
    void SetResizeStyle(TResizeStyle style) { resizeStyle_ = style; }
    // The user drags the bar by `delta` pixels (right or down is positive).
    void SimulateDrag(int delta);

    TNotifyEvent OnMoved;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint() override;

private:
    TControl* FindControl() const;
    void MoveBy(int delta);
    int minSize_ = 30;
    TResizeStyle resizeStyle_ = rsPattern;
    bool dragging_ = false;
    int dragStart_ = 0;
};

class TNotebook;

// A page of a notebook; the page's controls are parented to it.
class TPage : public TWinControl {
public:
    TPage(TComponent* owner, TNotebook* notebook);
};

// Pages on top of each other, one shown. Pages names the pages.
class TNotebook : public TWinControl {
public:
    explicit TNotebook(TComponent* owner);
    ~TNotebook() override;
    TStrings& Pages() { return *pages_; }
    TPage* Page(int index) const;
    int PageIndex() const { return pageIndex_; }
    void SetPageIndex(int index);
    std::string ActivePage() const;
    void SetActivePage(const std::string& name);

    TNotifyEvent OnPageChanged;

private:
    void Rebuild();
    std::unique_ptr<TStrings> pages_;
    std::vector<TPage*> pageControls_;
    int pageIndex_ = -1;
};

}  // namespace vcl
