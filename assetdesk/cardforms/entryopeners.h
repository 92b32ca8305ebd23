#pragma once

namespace assetdesk {

// Registers the openers of the card entry, change and edit windows with the main window's
// commands.
void RegisterCardEntryOpeners();

}  // namespace assetdesk
