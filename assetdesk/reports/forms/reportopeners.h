#pragma once

namespace assetdesk {

// Registers the openers of the fixed-asset reports with the main window's commands.
void RegisterReportOpeners();

}  // namespace assetdesk
