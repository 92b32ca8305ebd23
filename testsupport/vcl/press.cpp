/*
 * Clicks commands and grid cells for a test, after checking that the operator could do the same. A
 * failed ASSERT returns from the helper before the click, but the calling test runs on, so one
 * that relies on the click has to check for a fatal failure itself.
 */
#include "testsupport/vcl/press.h"

#include <gtest/gtest.h>

namespace testsupport {

void Press(vcl::TControl* command) {
    ASSERT_NE(command, nullptr);
    // A control can be enabled itself and still lie in a disabled parent, so the whole chain is
    // checked and the message names the one that is off.
    for (const vcl::TControl* c = command; c; c = c->Parent())
        ASSERT_TRUE(c->Enabled()) << command->Name() << " is off (" << c->Name() << ")";
    command->Click();
}

void Press(vcl::TMenuItem* command) {
    ASSERT_NE(command, nullptr);
    for (const vcl::TMenuItem* m = command; m; m = m->Parent()) {
        ASSERT_TRUE(m->Enabled()) << command->Name() << " is off (" << m->Name() << ")";
        ASSERT_TRUE(m->Visible()) << command->Name() << " is hidden (" << m->Name() << ")";
    }
    command->Click();
}

void Press(vcl::TSpeedItem* command) {
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->Visible()) << command->Name() << " is hidden";
    // The overload for controls then checks the button for null and for being enabled.
    Press(command->Button());
}

void ClickCell(vcl::TCustomGrid& grid, int col, int row) {
    ASSERT_TRUE(grid.Showing()) << grid.Name() << " is not on show";
    const vcl::TRect cell = grid.CellRect(col, row);
    // An empty rectangle has no middle to click, so the test fails here instead of clicking
    // elsewhere.
    ASSERT_GT(cell.Right, cell.Left)
        << grid.Name() << ": the cell " << col << "," << row << " is out of sight";
    // Edges of 10 and 31 give x = 41 / 2 = 20, inside the cell.
    const int x = (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
    grid.SimulateMouseDown(vcl::mbLeft, {}, x, y);
    grid.SimulateMouseUp(vcl::mbLeft, {}, x, y);
}

// Clicks the cell the grid currently stands on.
void ClickCell(vcl::TCustomGrid& grid) {
    ClickCell(grid, grid.Col(), grid.Row());
}

}  // namespace testsupport
