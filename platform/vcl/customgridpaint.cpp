/*
 * Paints the whole grid in layers: cells, then grid lines, then the blank area beyond the last
 * column and row, then the line that follows a drag. The order matters, since the drag line
 * inverts what is already there. The drag position comes from gridState_, sizingPos_ and movePos_,
 * which the mouse handlers keep up to date and then request a repaint.
 */
#include "platform/vcl/customgrid.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdint>

#include "platform/base/gbk.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"

namespace vcl {

// ---- TCustomGrid: painting ------------------------------------------------------------------

void TCustomGrid::DrawDragLine(TCanvas& canvas) {
    if (gridState_ != gsColSizing && gridState_ != gsRowSizing && gridState_ != gsColMoving) return;
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(gridState_ == gsColMoving ? 3 : 1);
    // Inverts the pixels beneath, so the line shows on any cell colour. Mode and width are put
    // back at the end because the canvas is shared.
    canvas.Pen().SetMode(pmNot);
    if (gridState_ == gsColSizing) {
        canvas.MoveTo(sizingPos_, 0);
        canvas.LineTo(sizingPos_, ClientHeight());
    } else if (gridState_ == gsRowSizing) {
        canvas.MoveTo(0, sizingPos_);
        canvas.LineTo(ClientWidth(), sizingPos_);
    } else {
        int x = ColLeft(movePos_);
        if (x >= 0) {
            canvas.MoveTo(x, 0);
            canvas.LineTo(x, ClientHeight());
        }
    }
    canvas.Pen().SetMode(pmCopy);
    canvas.Pen().SetWidth(1);
}

void TCustomGrid::Paint() {
    TCanvas& canvas = Canvas();
    int right = GridRight(), bottom = GridBottom();
    TGridRect sel = Selection();
    auto paintArea = [&](int col0, int col1, int row0, int row1) {
        for (int row = row0; row < row1; ++row) {
            if (row >= fixedRows_ && row < topLeft_.Y) continue;
            int top = RowTop(row);
            // From the top visible row on, a negative top means the rest lie below the view, so
            // the loop ends; for a fixed row just that row is skipped.
            if (top < 0) {
                if (row >= topLeft_.Y) break;
                continue;
            }
            for (int col = col0; col < col1; ++col) {
                if (col >= fixedCols_ && col < topLeft_.X) continue;
                TRect r = CellRect(col, row);
                if (r.IsEmpty()) {
                    // An empty rectangle alone may be a zero-width column with more to paint after
                    // it, so a negative left edge is also required to stop.
                    if (col >= topLeft_.X && ColLeft(col) < 0) break;
                    continue;
                }
                TGridDrawState state;
                bool fixed = col < fixedCols_ || row < fixedRows_;
                if (fixed) state.Include(gdFixed);
                if (!fixed && col >= sel.Left && col <= sel.Right && row >= sel.Top &&
                    row <= sel.Bottom)
                    state.Include(gdSelected);
                if (col == current_.X && row == current_.Y && Focused()) state.Include(gdFocused);
                // Reset for each cell, or the highlight colour of a selected cell would carry over
                // to the next.
                canvas.Font().Assign(Font());
                // The focused cell keeps its normal colours within a selection unless
                // goDrawFocusSelected or goRowSelect is set.
                if (state.Contains(gdSelected) &&
                    (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) ||
                     options_.Contains(goRowSelect))) {
                    canvas.Brush().SetColor(clHighlight);
                    canvas.Font().SetColor(clHighlightText);
                } else {
                    canvas.Brush().SetColor(fixed ? fixedColor_ : Color());
                }
                if (defaultDrawing_) canvas.FillRect(r);
                DrawCell(col, row, r, state);
                if (state.Contains(gdFocused) && !options_.Contains(goRowSelect) && defaultDrawing_)
                    canvas.DrawFocusRect(r);
            }
        }
    };
    paintArea(0, colCount_, 0, rowCount_);
    if (gridLineWidth_ > 0) {
        canvas.Pen().SetWidth(gridLineWidth_);
        canvas.Pen().SetStyle(psSolid);
        for (int col = 0; col < colCount_; ++col) {
            int left = ColLeft(col);
            if (left < 0) continue;
            // The line runs just past the cell: left 40 and width 64 put it at 104. A negative
            // width counts as 0.
            int x = left + std::max(colWidths_[col], 0);
            bool fixedLine = col < fixedCols_;
            canvas.Pen().SetColor(fixedLine ? clBlack : clSilver);
            if (options_.Contains(fixedLine ? goFixedVertLine : goVertLine)) {
                canvas.MoveTo(x, 0);
                canvas.LineTo(x, bottom);
            }
        }
        for (int row = 0; row < rowCount_; ++row) {
            int top = RowTop(row);
            if (top < 0) continue;
            int y = top + std::max(rowHeights_[row], 0);
            bool fixedLine = row < fixedRows_;
            canvas.Pen().SetColor(fixedLine ? clBlack : clSilver);
            if (options_.Contains(fixedLine ? goFixedHorzLine : goHorzLine)) {
                canvas.MoveTo(0, y);
                canvas.LineTo(right, y);
            }
        }
    }
    canvas.Brush().SetColor(Color());
    // The right strip takes the full height and the bottom strip stops at right, so they do not
    // overlap.
    if (right < ClientWidth()) canvas.FillRect(Rect(right, 0, ClientWidth(), ClientHeight()));
    if (bottom < ClientHeight()) canvas.FillRect(Rect(0, bottom, right, ClientHeight()));
    DrawDragLine(canvas);
}

}  // namespace vcl
