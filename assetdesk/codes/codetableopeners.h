#pragma once

namespace assetdesk {

// Registers the openers of the code-table windows with the main window's commands.
void RegisterCodeTableOpeners();

}  // namespace assetdesk
