#pragma once

namespace assetdesk {

// Registers the openers of the group menu's reports with the main window's commands.
void RegisterGroupReportOpeners();

}  // namespace assetdesk
