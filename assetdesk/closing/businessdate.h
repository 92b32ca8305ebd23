#pragma once

#include <string>

// The session's business date as the month-end close and its undo move it.
namespace assetdesk {

// The session moves to the date (yyyymmdd): its year and its period follow it, and the main
// window's status bar shows them.
void MoveBusinessDate(const std::string& date);

// The date panel and the period panel of the main window's status bar show the session's
// business date and period, and the bar is repainted; nothing without a main window.
void ShowBusinessDatePanels();

}  // namespace assetdesk
