#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/customgrid.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"

namespace testsupport {

// Presses a command as the operator does: a button (or any control) with a click, a menu item
// by choosing it, a speed bar's item by clicking its button. A command that is off, or sits in a
// box that is off, cannot be pressed: the test fails and nothing is clicked. A click on a control
// that is off would otherwise still reach its handler, which the operator's mouse never does.
void Press(vcl::TControl* command);
void Press(vcl::TMenuItem* command);
void Press(vcl::TSpeedItem* command);
// Clicks a grid's cell with the mouse, down and up in its middle: the grid moves to the cell
// (and a data grid to its record) and tells its cell click. The grid must be on show.
void ClickCell(vcl::TCustomGrid& grid, int col, int row);
// The same on the grid's current cell (a data grid's: in the row of the current record).
void ClickCell(vcl::TCustomGrid& grid);

}  // namespace testsupport
