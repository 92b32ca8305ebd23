#pragma once

namespace assetdesk {

// Registers the openers of the card entry windows built here with the main window's commands.
void RegisterCardFormOpeners();

}  // namespace assetdesk
