// The painting of the base grid: the data area with its own colours and line style, and the
// header band in place of the fixed top row.

#include <algorithm>

#include "common/controls/thcustomgrid.h"
#include "platform/vcl/canvas.h"

namespace common {

namespace {

constexpr vcl::TColor Grey = 0x808080;
constexpr vcl::TColor Navy = 0x800000;

// Whether the canvas already draws with the font, so that painting a cell need not set it.
bool SameFont(const vcl::TFont& a, const vcl::TFont& b) {
    return a.Name() == b.Name() && a.Height() == b.Height() && a.Style() == b.Style() &&
           a.Color() == b.Color() && a.Charset() == b.Charset() && a.Pitch() == b.Pitch();
}

std::string BeforeDot(const std::string& caption) {
    std::size_t dot = caption.find('.');
    return dot == std::string::npos ? std::string() : caption.substr(0, dot);
}

}  // namespace

void TTHCustomGrid::Paint() {
    struct PaintingFlag {
        bool& flag;
        explicit PaintingFlag(bool& f) : flag(f) { flag = true; }
        ~PaintingFlag() { flag = false; }
    } painting(painting_);
    vcl::TCanvas& canvas = Canvas();
    SyncHeaderRow();
    canvas.Font().Assign(Font());
    cellTextHeight_ = canvas.TextHeight("Wg");
    if (!ctl3D_) ctl3DThickNess_ = 0;
    // The data area is filled in one go; the cells of the grid's colour then need no fill of
    // their own (the lines lie between the cells and are drawn after this).
    canvas.Brush().SetColor(Color());
    canvas.FillRect(vcl::Rect(FixedWidth(), FixedHeight(), GridRight(), GridBottom()));
    PaintLines(canvas);
    DrawHeader();
    int right = GridRight(), bottom = GridBottom();
    vcl::TGridRect sel = Selection();
    bool active = IsActiveControl();
    auto paintArea = [&](int col0, int col1, bool fixedArea) {
        for (int row = TopRow(); row < RowCount(); ++row) {
            int top = RowTop(row);
            if (top < 0) break;
            for (int col = col0; col < col1; ++col) {
                int left = ColLeft(col);
                if (left < 0) {
                    if (col >= LeftCol()) break;
                    continue;
                }
                vcl::TRect r = CellRect(col, row);
                if (r.IsEmpty()) continue;
                vcl::TGridDrawState state;
                if (fixedArea) state.Include(vcl::gdFixed);
                if (active && col == Col() && row == Row()) state.Include(vcl::gdFocused);
                if (col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom)
                    state.Include(vcl::gdSelected);
                PaintCell(canvas, col, row, r, state, fixedArea);
            }
        }
    };
    paintArea(0, FixedCols(), true);
    paintArea(LeftCol(), ColCount(), false);
    if (Options().Contains(vcl::goRowSelect) && DefaultDrawing() && active) {
        vcl::TRect a = CellRect(FixedCols(), sel.Top);
        vcl::TRect b = CellRect(ColCount() - 1, sel.Bottom);
        if (!a.IsEmpty())
            canvas.DrawFocusRect(
                vcl::Rect(a.Left, a.Top, right, b.IsEmpty() ? a.Bottom : b.Bottom));
    }
    canvas.Brush().SetColor(bkColor_);
    if (right < ClientWidth()) canvas.FillRect(vcl::Rect(right, 0, ClientWidth(), ClientHeight()));
    if (bottom < ClientHeight()) canvas.FillRect(vcl::Rect(0, bottom, right, ClientHeight()));
    DrawDragLine(canvas);
}

void TTHCustomGrid::PaintLines(vcl::TCanvas& canvas) {
    int lineWidth = GridLineWidth();
    if (lineWidth <= 0) return;
    int top = FixedHeight(), bottom = GridBottom();
    canvas.Pen().SetWidth(lineWidth);
    auto pass = [&](int col0, int col1, int x0, int x1, vcl::TColor horzColor,
                    vcl::TColor vertColor) {
        canvas.Pen().SetStyle(col0 > 0 ? lineStyle_ : vcl::psSolid);
        canvas.Pen().SetColor(horzColor);
        for (int row = TopRow(); row < RowCount(); ++row) {
            int y = RowTop(row);
            if (y < 0) break;
            y += std::max(RowHeights(row), 0);
            canvas.MoveTo(x0, y);
            canvas.LineTo(x1, y);
        }
        canvas.Pen().SetColor(vertColor);
        for (int col = col0; col < col1; ++col) {
            int x = ColLeft(col);
            if (x < 0) {
                if (col >= LeftCol()) break;
                continue;
            }
            if (ColWidths(col) <= 0) continue;
            x += ColWidths(col);
            canvas.MoveTo(x, top);
            canvas.LineTo(x, bottom);
        }
    };
    vcl::TGridOptions o = Options();
    if (FixedCols() > 0)
        pass(0, FixedCols(), 0, FixedWidth(),
             o.Contains(vcl::goFixedHorzLine) ? Grey : FixedColor(),
             o.Contains(vcl::goFixedVertLine) ? Grey : FixedColor());
    pass(LeftCol(), ColCount(), FixedWidth(), GridRight(),
         o.Contains(vcl::goHorzLine) ? lineColor_ : Color(),
         o.Contains(vcl::goVertLine) ? lineColor_ : Color());
    canvas.Pen().SetStyle(vcl::psSolid);
    canvas.Pen().SetWidth(1);
}

void TTHCustomGrid::PaintCell(vcl::TCanvas& canvas, int col, int row, const vcl::TRect& rect,
                              vcl::TGridDrawState state, bool fixedArea) {
    bool focused = state.Contains(vcl::gdFocused);
    if (focused && Options().Contains(vcl::goEditing) && EditorMode() &&
        !ComponentState().Contains(vcl::csDesigning))
        return;
    if (DefaultDrawing()) {
        if (!SameFont(canvas.Font(), Font())) canvas.Font().Assign(Font());
        bool selected = state.Contains(vcl::gdSelected);
        if (selected && (!focused || Options().Contains(vcl::goDrawFocusSelected) ||
                         Options().Contains(vcl::goRowSelect))) {
            canvas.Brush().SetColor(vcl::clWhite);
            canvas.Font().SetColor(Navy);
        } else {
            canvas.Brush().SetColor(col < FixedCols() ? FixedColor()
                                                      : (fixedArea ? FixedColor() : Color()));
        }
        if (row >= FixedRows() && col >= FixedCols()) canvas.Brush().SetColor(GetRowColor(row));
        if (fixedArea || canvas.Brush().Color() != Color()) canvas.FillRect(rect);
    }
    DrawCell(col, row, rect, state);
    if (fixedArea && col == 0 && ctl3D_ && ctl3DThickNess_ > 0) {
        vcl::TRect r = rect;
        r.Right += GridLineWidth();
        canvas.Pen().SetColor(vcl::clWhite);
        canvas.MoveTo(r.Left, r.Bottom - 1);
        canvas.LineTo(r.Left, r.Top);
        canvas.LineTo(r.Right - 1, r.Top);
        canvas.Pen().SetColor(Grey);
        canvas.LineTo(r.Right - 1, r.Bottom - 1);
        canvas.LineTo(r.Left, r.Bottom - 1);
    }
    if (DefaultDrawing() && focused && !ComponentState().Contains(vcl::csDesigning) &&
        !(Options().Contains(vcl::goEditing) && Options().Contains(vcl::goAlwaysShowEditor)) &&
        !Options().Contains(vcl::goRowSelect))
        canvas.DrawFocusRect(rect);
}

bool TTHCustomGrid::IsActiveControl() const {
    if (Focused() || (editor_ && editor_->Focused())) return true;
    vcl::TCustomForm* form = vcl::GetParentForm(this);
    return form && form->ActiveControl() == this;
}

// ---- Header band ----------------------------------------------------------------------------

void TTHCustomGrid::LayoutHeader() {
    if (gridCols_->Count() != ColCount() && columnsManaged_ <= 0 && gridCols_->Count() > 0)
        SetColCount(gridCols_->Count());
    int x = 0;
    int step = Options().Contains(vcl::goVertLine) ? 1 : 0;
    for (int i = 0; i < ColCount() && i < gridCols_->Count(); ++i) {
        TGridCol* def = gridCols_->Items(i);
        def->SetWidth(ColWidths(i));
        def->SetHeaderTop(0);
        if (i < FixedCols() || i >= LeftCol()) {
            def->SetHeaderLeft(x);
            x += std::max(def->Width(), 0) + step;
        }
    }
}

void TTHCustomGrid::DrawHeader() {
    if (FixedRows() == 0) return;
    if (OnColumnsNeeded) {
        if (gridCols_->Count() < ColCount()) {
            bool none = gridCols_->Count() == 0;
            EnsureColumnDefinitions();
            OnColumnsNeeded(nullptr);
            if (none) return;
        } else {
            while (gridCols_->Count() > ColCount()) gridCols_->Delete(gridCols_->Count() - 1);
        }
    }
    LayoutHeader();
    if (!painting_) {
        Invalidate();
        return;
    }
    vcl::TCanvas& canvas = Canvas();
    if (!ctl3D_) ctl3DThickNess_ = 0;
    int count = std::min(ColCount(), gridCols_->Count());
    if (count == 0) return;
    TGridCol* last = gridCols_->Items(count - 1);
    const int H = headerHeight_;
    DrawHeaderCell(canvas, 0, 0, last->HeaderLeft() + std::max(last->Width(), 0), H, "", -1,
                   Font());
    int t = ctl3DThickNess_;
    int gx = 0, gw = 0, gc = 1;
    auto takesPart = [&](int i) {
        return (i < FixedCols() || i >= LeftCol()) && gridCols_->Items(i)->Width() > 0;
    };
    for (int i = 0; i < count; ++i) {
        if (!takesPart(i)) continue;
        TGridCol* def = gridCols_->Items(i);
        int x = def->HeaderLeft(), y = def->HeaderTop(), w = def->Width();
        const std::string& c = def->Caption();
        if (gw == 0) gx = x;
        std::size_t dot = c.find('.');
        if (dot == std::string::npos) {
            DrawHeaderCell(canvas, x, y, x + w, H + y, c, t, def->TitleFont());
            continue;
        }
        std::string g = c.substr(0, dot), s = c.substr(dot + 1);
        gw += w;
        bool lastColumn = i == count - 1;
        bool groupEnds = lastColumn;
        if (!lastColumn) {
            TGridCol* next = gridCols_->Items(i + 1);
            groupEnds = BeforeDot(next->Caption()) != g || next->Width() <= 0 ||
                        (i + 1 >= FixedCols() && i + 1 < LeftCol());
        }
        if (groupEnds) {
            DrawHeaderCell(canvas, gx, y, gx + gw, H / 3 + y, g, t, def->TitleFont());
            gw = 0;
        } else {
            if (Options().Contains(vcl::goVertLine)) gw += 1;
            ++gc;
        }
        if (gc > 1) {
            DrawHeaderCell(canvas, x, H / 3 + y + 1, x + w, H + y, s, t, def->TitleFont());
            if (gw == 0) gc = 1;
        } else {
            DrawHeaderCell(canvas, x, y, x + w, H + y, g + ";" + s, t, def->TitleFont());
        }
    }
    if (showLock_ && FixedCols() + lockCount_ > 0) {
        int mark = lockCount_ > 0 ? LeftCol() + lockCount_ - 1 : FixedCols() - 1;
        if (TGridCol* def = ColDef(mark))
            DrawLockMark(canvas, def->HeaderLeft() + def->Width() - 4, 0, vcl::clAqua);
    }
    Fire(OnDrawHeader);
}

void TTHCustomGrid::DrawHeaderCell(vcl::TCanvas& canvas, int left, int top, int right, int bottom,
                                   const std::string& text, int thickness, const vcl::TFont& font) {
    vcl::TRect r = vcl::Rect(left, top, right, bottom);
    bool check = text == ">";
    canvas.Brush().SetColor(check ? vcl::clSilver : headerColor_);
    canvas.FillRect(r);
    canvas.Brush().SetStyle(vcl::bsClear);
    canvas.Font().Assign(font);
    if (canvas.TextHeight("Wg") >= 15) canvas.Font().SetSize(Font().Size());
    int h = canvas.TextHeight("Wg");
    std::string line1 = text, line2;
    bool twoLines = false;
    if (auto semi = text.find(';'); semi != std::string::npos) {
        twoLines = true;
        line1 = text.substr(0, semi);
        line2 = text.substr(semi + 1);
    }
    if (thickness == 0) {
        canvas.Brush().SetColor(check ? vcl::clBlack : Grey);
        canvas.FrameRect(vcl::Rect(left - 1, top - 1, right + 1, bottom + 1));
        canvas.Brush().SetStyle(vcl::bsClear);
    }
    if (check) {
        canvas.Pen().SetColor(vcl::clBlack);
        canvas.Brush().SetColor(vcl::clBlack);
        canvas.Polygon({{left + 6, top + 6}, {left + 10, top + 14}, {left + 14, top + 6}});
        canvas.Pen().SetColor(vcl::clWhite);
        canvas.MoveTo(left + 10, top + 14);
        canvas.LineTo(left + 15, top + 5);
        canvas.Brush().SetStyle(vcl::bsClear);
    } else if (!twoLines) {
        if (!text.empty()) {
            vcl::TRect tr = vcl::Rect(left, top + (r.Height() - h) / 3, right, bottom);
            vcl::DrawText(canvas, text, tr, vcl::DT_CENTER | vcl::DT_WORDBREAK | vcl::DT_NOPREFIX);
        }
    } else {
        int y = (top + bottom - 2 * h - 4) / 2;
        canvas.TextRect(r, left + (r.Width() - canvas.TextWidth(line1)) / 2, y, line1);
        canvas.TextRect(r, left + (r.Width() - canvas.TextWidth(line2)) / 2, y + h + 4, line2);
    }
    if (check) r = vcl::Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    for (int line = 0; line < thickness; ++line) {
        canvas.Pen().SetColor(line == 0 ? vcl::clBlack : Grey);
        canvas.MoveTo(r.Left, r.Bottom - 1);
        canvas.LineTo(r.Right - 1, r.Bottom - 1);
        canvas.LineTo(r.Right - 1, r.Top - 1);
        if (line == 0 || line < thickness - 1) {
            canvas.Pen().SetColor(vcl::clWhite);
            canvas.MoveTo(r.Left, r.Bottom - 1);
            canvas.LineTo(r.Left, r.Top);
            canvas.LineTo(r.Right - 1, r.Top);
        }
        r = vcl::Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    canvas.Brush().SetStyle(vcl::bsSolid);
    canvas.Font().SetSize(Font().Size());
}

void TTHCustomGrid::DrawLockMark(vcl::TCanvas& canvas, int x, int y, vcl::TColor color) {
    canvas.Brush().SetColor(color);
    canvas.Pen().SetColor(vcl::clBlack);
    canvas.Polygon({{x, y}, {x + 9, y}, {x + 9, y + 7}, {x + 4, y + 11}, {x, y + 7}});
    canvas.Pen().SetColor(vcl::clWhite);
    canvas.MoveTo(x + 1, y + 7);
    canvas.LineTo(x + 1, y + 1);
    canvas.LineTo(x + 9, y + 1);
}

}  // namespace common
