#pragma once

namespace assetdesk {

// Registers the openers of the card register's windows with the main window's commands.
void RegisterCardRegisterOpeners();

}  // namespace assetdesk
