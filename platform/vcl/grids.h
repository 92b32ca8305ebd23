#pragma once

// The class library's grid model: cells in rows and columns with leading fixed rows and
// columns, per-column widths and per-row heights, a current cell and a selected range, scroll
// bars, sizing and moving of columns and rows with the mouse, and an in-place editor. The
// grid paints itself cell by cell through DrawCell; TDrawGrid hands that to OnDrawCell and
// TStringGrid keeps a text (and an object) for every cell.
//
// Coordinates are the grid's client area; the scroll bars stand at its right and bottom
// edges when the cells do not fit. Scrolling moves the first scrollable column and row
// shown (LeftCol, TopRow); the fixed cells stay.
//
// Each family has its own header; this one gathers them: customgrid.h (TCustomGrid, its
// in-place editor TInplaceEdit, the coordinates), drawgrid.h (TDrawGrid), stringgrid.h
// (TStringGrid and its cells).

#include "platform/vcl/customgrid.h"
#include "platform/vcl/drawgrid.h"
#include "platform/vcl/stringgrid.h"
